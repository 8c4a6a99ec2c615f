#pragma once
// A word from outside (a command-line value, a script's word, a file name) quoted back in a
// message, so that a terminal shows it as text and never obeys it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Longest part of a word that a message quotes back, in bytes.
inline constexpr std::size_t kQuotedBytes = 40;
/// Longest part of a file name that a message quotes back, in bytes.
inline constexpr std::size_t kQuotedPathBytes = 1024;
/// `word` in double quotes for a message: at most `maxBytes` of it (then "..."), with quotes,
/// backslashes, control characters and broken UTF-8 escaped ("\"", "\\", "\n", "\x00").
std::string Quote(std::string_view word, std::size_t maxBytes = kQuotedBytes);

}  // namespace engine
