#pragma once
// Where a line may end, beyond ICU's own rules, and how a paragraph's last line is kept from
// standing alone:
// - Japanese breaks between phrases: ICU's breaks between any two kana are kept where the kinds of
//   the characters on either side end a phrase (after a particle, between a kanji compound and a
//   katakana word, ...), never inside a katakana word, a kanji compound with its okurigana and verb
//   endings, or before a suffix such as 中 and 済み. This needs no dictionary (ICU's phrase
//   breaking needs its 2 MB CJK one, which the page does not carry), so every build breaks alike;
// - Chinese breaks at punctuation and between words of two characters or more (ICU's dictionary
//   words, with runs of one-character words kept together and 重新 kept with its verb; where the
//   dictionary is missing, as on the page, at punctuation only), and only where those leave a line
//   too wide, between any two characters;
// - no paragraph ends on a line of one character (Chinese, Japanese) or one word (the others)
//   where moving the line before's last break gives both lines room;
// - in the languages written with spaces, a sentence's first word does not close a line when it
//   can go down with the rest of its sentence without the paragraph taking another line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine::text {

/// A place a line may start at.
struct LineBreak {
  std::int32_t at;        ///< UTF-16 index
  bool hard;              ///< after a line or paragraph separator: a line must start here
  bool fallback = false;  ///< used only when the other breaks leave a line too wide
};

/// How a language's lines break, from its normalised tag ("ja", "zh-tw").
enum class BreakStyle { kSpaces, kJapanese, kChinese };
BreakStyle BreakStyleOf(std::string_view language);

/// Makes fallbacks of `breaks` (ICU's strict breaks of Japanese text) that fall inside a phrase.
void KeepJapanesePhrases(const Utf16Text& text, std::vector<LineBreak>& breaks);

/// Sorts `breaks` (ICU's breaks of Chinese text) by the words they fall between: `words` are the
/// word boundaries of a dictionary word iterator, in order. Breaks inside a word go; breaks between
/// short words become fallbacks.
void KeepChineseWords(const Utf16Text& text, const std::vector<std::int32_t>& words,
                      std::vector<LineBreak>& breaks);

/// Whether the text before `at`, its spaces aside, ends a sentence or a clause that stands alone:
/// . ! ? : ; and their Devanagari, Arabic and full-width forms.
bool EndsSentence(const Utf16Text& text, std::int32_t at);

/// A line [begin, end) too short to end a paragraph on its own: for Chinese and Japanese one
/// character or less besides punctuation, else no break of `breaks` inside it (one word).
bool IsLoneLastLine(const Utf16Text& text, const std::vector<LineBreak>& breaks, BreakStyle style,
                    std::int32_t begin, std::int32_t end);

}  // namespace engine::text
