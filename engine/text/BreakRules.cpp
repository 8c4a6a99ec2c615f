#include "engine/text/BreakRules.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstddef>

namespace engine::text {
namespace {

enum class Kind { kHiragana, kKatakana, kHan, kPunctuation, kSpace, kOther };

Kind KindOf(char32_t cp) {
  const auto c = static_cast<UChar32>(cp);
  if (cp == 0x30FB || cp == 0xFF65) return Kind::kPunctuation;  // katakana middle dots
  if (cp == 0x3005 || cp == 0x3006) return Kind::kHan;          // 々 and 〆 stand for kanji
  if (cp >= 0x3041 && cp <= 0x309F) return Kind::kHiragana;
  if ((cp >= 0x30A0 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
      (cp >= 0xFF66 && cp <= 0xFF9F))
    return Kind::kKatakana;
  if (u_isUWhiteSpace(c)) return Kind::kSpace;
  UErrorCode status = U_ZERO_ERROR;
  if (uscript_getScript(c, &status) == USCRIPT_HAN) return Kind::kHan;
  const auto type = static_cast<UCharCategory>(u_charType(c));
  if (u_ispunct(c) || type == U_MATH_SYMBOL || type == U_CURRENCY_SYMBOL ||
      type == U_MODIFIER_SYMBOL || type == U_OTHER_SYMBOL)
    return Kind::kPunctuation;
  return Kind::kOther;
}

char32_t Before(const Utf16Text& text, std::int32_t at) {
  auto i = static_cast<std::size_t>(at - 1);
  if (i > 0 && text.units[i] >= 0xDC00 && text.units[i] <= 0xDFFF && text.units[i - 1] >= 0xD800 &&
      text.units[i - 1] <= 0xDBFF)
    --i;
  std::size_t length = 1;
  return CodePointAt(text.units, i, length);
}

char32_t At(const Utf16Text& text, std::int32_t at) {
  std::size_t length = 1;
  return CodePointAt(text.units, static_cast<std::size_t>(at), length);
}

// Hiragana that close a phrase before a kanji ("メニューに" / "戻りますか", "タップして" / "次の"),
// and the one that closes a phrase before anything ("ゲームを" / "やめて"): the others also stand
// inside words ("です", "できます", "上がる", "やめる").
bool ClosesPhraseBeforeKanji(char32_t cp) {
  constexpr std::u32string_view kParticles = U"をはがにへでともやのらばて";
  return kParticles.find(cp) != std::u32string_view::npos;
}
bool ClosesPhraseBeforeKana(char32_t cp) { return cp == U'を'; }

// Kanji that only follow a word: "ロック中", "獲得済み", "10個".
bool IsJapaneseSuffix(char32_t cp) {
  constexpr std::u32string_view kSuffixes = U"中済個目用数";
  return kSuffixes.find(cp) != std::u32string_view::npos;
}

// Whether a Japanese phrase (bunsetsu) may end between `before` and `after`, read from the kinds
// of the two characters: a phrase is a content word (a kanji compound, a katakana word, a word in
// kana) with its okurigana, verb endings and particles.
bool EndsJapanesePhrase(char32_t before, char32_t after) {
  const Kind a = KindOf(before), b = KindOf(after);
  if (a == Kind::kSpace || a == Kind::kPunctuation || b == Kind::kSpace || b == Kind::kPunctuation)
    return true;
  if (b == Kind::kHan && IsJapaneseSuffix(after)) return false;
  switch (a) {
    case Kind::kHiragana:
      if (b == Kind::kHiragana) return ClosesPhraseBeforeKana(before);  // "落ちま" / "しょう"
      if (b == Kind::kHan) return ClosesPhraseBeforeKanji(before);     // "やり" / "直します"
      return true;                                                     // "この" / "レベル"
    case Kind::kHan:
      // Compounds, okurigana and endings stay with their kanji ("再" / "起動", "確認" / "できます").
      return b == Kind::kKatakana || b == Kind::kOther;
    case Kind::kKatakana:
      // One loanword, and its particles and する ("ゲー" / "ム", "サインイン" / "すると").
      return b == Kind::kHan || b == Kind::kOther;
    default:
      return b != Kind::kHiragana;  // "1" / "つ"
  }
}

// Chinese words that lean on the next one: "重新" / "启动" reads as a broken word.
bool LeansOnNextWord(const Utf16Text& text, std::int32_t begin, std::int32_t end) {
  static const std::u16string_view kLeaning[] = {u"重新"};
  const std::u16string_view word(text.units.data() + begin, static_cast<std::size_t>(end - begin));
  return std::find(std::begin(kLeaning), std::end(kLeaning), word) != std::end(kLeaning);
}

std::int32_t CodePoints(const Utf16Text& text, std::int32_t begin, std::int32_t end) {
  std::int32_t n = 0;
  for (std::int32_t i = begin; i < end; ++i)
    if (text.units[static_cast<std::size_t>(i)] < 0xDC00 || text.units[static_cast<std::size_t>(i)] > 0xDFFF) ++n;
  return n;
}

}  // namespace

BreakStyle BreakStyleOf(std::string_view language) {
  const auto is = [&](std::string_view code) {
    return language.substr(0, code.size()) == code &&
           (language.size() == code.size() || language[code.size()] == '-');
  };
  if (is("ja")) return BreakStyle::kJapanese;
  if (is("zh")) return BreakStyle::kChinese;
  return BreakStyle::kSpaces;
}

void KeepJapanesePhrases(const Utf16Text& text, std::vector<LineBreak>& breaks) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  for (LineBreak& b : breaks)
    if (!b.hard && b.at > 0 && b.at < length && !EndsJapanesePhrase(Before(text, b.at), At(text, b.at)))
      b.fallback = true;
}

void KeepChineseWords(const Utf16Text& text, const std::vector<std::int32_t>& words,
                      std::vector<LineBreak>& breaks) {
  const auto length = static_cast<std::int32_t>(text.units.size());
  // Runs of one-character words are one word the dictionary does not know ("关" "卡" is 关卡).
  std::vector<std::int32_t> units;
  const auto single = [&](std::size_t w) {
    return w + 1 < words.size() && CodePoints(text, words[w], words[w + 1]) == 1 &&
           KindOf(At(text, words[w])) == Kind::kHan;
  };
  for (std::size_t w = 0; w < words.size(); ++w)
    if (w == 0 || w + 1 == words.size() || !(single(w - 1) && single(w))) units.push_back(words[w]);

  std::vector<LineBreak> kept;
  for (LineBreak b : breaks) {
    if (b.hard || b.at <= 0 || b.at >= length) {
      kept.push_back(b);
      continue;
    }
    const Kind before = KindOf(Before(text, b.at)), after = KindOf(At(text, b.at));
    if (before == Kind::kPunctuation || before == Kind::kSpace || after == Kind::kSpace) {
      kept.push_back(b);
      continue;
    }
    auto it = std::lower_bound(units.begin(), units.end(), b.at);
    if (it == units.end() || *it != b.at || it == units.begin() || it + 1 == units.end()) continue;
    const std::int32_t left = *(it - 1), right = *(it + 1);
    b.fallback = CodePoints(text, left, b.at) < 2 || CodePoints(text, b.at, right) < 2 ||
                 LeansOnNextWord(text, left, b.at);
    kept.push_back(b);
  }
  breaks = std::move(kept);
}

bool EndsSentence(const Utf16Text& text, std::int32_t at) {
  while (at > 0 && KindOf(Before(text, at)) == Kind::kSpace) --at;
  if (at <= 0) return false;
  switch (text.units[static_cast<std::size_t>(at - 1)]) {
    case u'.': case u'!': case u'?': case u':': case u';':
    case u'\u0964': case u'\u0965':  // Devanagari danda, double danda
    case u'\u061F': case u'\u061B':  // Arabic question mark, semicolon
    case u'\uFF01': case u'\uFF1F': case u'\uFF1A': case u'\uFF1B':
      return true;
    default:
      return false;
  }
}

bool IsLoneLastLine(const Utf16Text& text, const std::vector<LineBreak>& breaks, BreakStyle style,
                    std::int32_t begin, std::int32_t end) {
  while (end > begin && KindOf(Before(text, end)) == Kind::kSpace) --end;
  if (style != BreakStyle::kSpaces) {
    int characters = 0;
    for (std::int32_t i = begin; i < end; ++i) {
      const char16_t unit = text.units[static_cast<std::size_t>(i)];
      if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
      const Kind kind = KindOf(At(text, i));
      if (kind != Kind::kPunctuation && kind != Kind::kSpace) ++characters;
    }
    return characters <= 1;
  }
  return std::none_of(breaks.begin(), breaks.end(),
                      [&](const LineBreak& b) { return b.at > begin && b.at < end; });
}

}  // namespace engine::text
