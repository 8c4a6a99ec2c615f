#pragma once
// The few standard-library pieces the browser build's libc++ lacks (std::bit_cast, floating
// point std::from_chars / std::to_chars, renameat2), with the same results on both builds.
// Number text never depends on the C locale: "1.5" is one and a half everywhere.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine::compat {

/// The bits of `from` read as a `To` of the same size (std::bit_cast).
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                std::is_trivially_copyable_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Our own parsing and formatting, from the C library alone. The browser build uses them; the
// desktop build uses the standard library's, and its tests check that both agree.
namespace own {
// The length of the longest prefix of [first, last) that std::from_chars would read as a number
// in chars_format::general: [-] digits [. digits] [e [+-] digits], or inf, infinity, nan.
inline std::size_t NumberPrefix(const char* first, const char* last) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto word = [&](const char* w) {
    std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    p += n;
    return true;
  };
  if (word("infinity") || word("inf") || word("nan")) return static_cast<std::size_t>(p - first);
  const char* mantissa = p;
  while (p < last && isDigit(*p)) ++p;
  bool digits = p > mantissa;
  if (p < last && *p == '.') {
    const char* frac = ++p;
    while (p < last && isDigit(*p)) ++p;
    digits = digits || p > frac;
    if (!digits) return 0;
  }
  if (!digits) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    const char* expDigits = e;
    while (e < last && isDigit(*e)) ++e;
    if (e > expDigits) p = e;
  }
  return static_cast<std::size_t>(p - first);
}

template <class T>
std::from_chars_result ParseFloating(const char* first, const char* last, T& value) {
  std::size_t n = NumberPrefix(first, last);
  if (n == 0) return {first, std::errc::invalid_argument};
  // musl's strtod reads '.' as the decimal point whatever the locale.
  std::string text(first, n);
  errno = 0;
  char* end = nullptr;
  T parsed;
  if constexpr (std::is_same_v<T, float>) {
    parsed = std::strtof(text.c_str(), &end);
  } else {
    parsed = std::strtod(text.c_str(), &end);
  }
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}
/// std::from_chars for a double in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return ParseFloating(first, last, value);
}
/// std::from_chars for a float in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return ParseFloating(first, last, value);
}

/// std::to_chars for a double without a format: the shortest text that reads back as the same
/// value, fixed or scientific, whichever is shorter (fixed on a tie).
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  char sci[40];
  int precision = 0;
  for (; precision < 17; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, value);
    if (std::strtod(sci, nullptr) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", precision, value);
  // The exponent of the scientific form says how many places the fixed form needs.
  const char* e = std::strchr(sci, 'e');
  int exponent = e ? std::atoi(e + 1) : 0;
  int places = precision - exponent;
  char fixed[400];
  std::snprintf(fixed, sizeof fixed, "%.*f", places > 0 ? places : 0, value);
  // std::to_chars writes the exponent with at least two digits, as printf does.
  const char* best = std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
  std::size_t n = std::strlen(best);
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, best, n);
  return {first + n, std::errc()};
}
}  // namespace own

#if defined(__EMSCRIPTEN__)
/// std::from_chars for a double in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return own::FromChars(first, last, value);
}
/// std::from_chars for a float in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return own::FromChars(first, last, value);
}
/// std::to_chars for a double without a format (the shortest text that reads back the same).
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return own::ToChars(first, last, value);
}
#else
/// std::from_chars for a double in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
/// std::from_chars for a float in chars_format::general.
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
/// std::to_chars for a double without a format (the shortest text that reads back the same).
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
#endif

}  // namespace engine::compat
