#pragma once
// A text cut at every match of a regular expression, with PCRE2 (JIT where it is available): the
// reference the string table reader's hand-written splits are measured against.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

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
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~PatternSplit() {
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
  }
  PatternSplit(const PatternSplit&) = delete;
  PatternSplit& operator=(const PatternSplit&) = delete;

  /// The pieces between matches, as a regex split gives them (empty pieces kept); the patterns
  /// used here never match the empty text.
  std::vector<std::string_view> Split(std::string_view text) const {
    std::vector<std::string_view> pieces;
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    PCRE2_SIZE start = 0, pieceStart = 0;
    while (start <= text.size()) {
      int rc = pcre2_match(code_, subject, text.size(), start, 0, match_, nullptr);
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
};

}  // namespace testing_support
