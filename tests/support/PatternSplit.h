#pragma once
// A text cut at every match of a regular expression, with PCRE2 (JIT where it is available): the
// reference the string table reader's hand-written splits are measured against.
//
// The text is checked as UTF-8 once, by the first match; the matches after it skip the check
// (PCRE2_NO_UTF_CHECK). Without that each call checks the rest of the text again, and a split of
// a long text costs the square of its length in checks alone: a reference that slow would make
// the reader look many times faster than it is.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class PatternSplit {
 public:
  explicit PatternSplit(std::string_view pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF,
                          &error, &offset, nullptr);
    if (!code_) throw std::runtime_error("pattern does not compile");
    jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~PatternSplit() {
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
  }
  PatternSplit(const PatternSplit&) = delete;
  PatternSplit& operator=(const PatternSplit&) = delete;

  /// True when the pattern runs compiled by PCRE2's JIT (else by its interpreter).
  bool Jit() const { return jit_; }

  /// The pieces between matches, as a regex split gives them (empty pieces kept); the patterns
  /// used here never match the empty text.
  std::vector<std::string_view> Split(std::string_view text) const {
    std::vector<std::string_view> pieces;
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    PCRE2_SIZE start = 0, pieceStart = 0;
    std::uint32_t options = 0;
    while (start <= text.size()) {
      int rc = pcre2_match(code_, subject, text.size(), start, options, match_, nullptr);
      options = PCRE2_NO_UTF_CHECK;
      if (rc == PCRE2_ERROR_NOMATCH) break;
      if (rc < 0) throw std::runtime_error("pattern match failed");
      PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_);
      pieces.push_back(text.substr(pieceStart, ovector[0] - pieceStart));
      pieceStart = start = ovector[1];
    }
    pieces.push_back(text.substr(pieceStart));
    return pieces;
  }

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* match_ = nullptr;
  bool jit_ = false;
};

}  // namespace testing_support
