// Layout across the game's scripts: visual run order, the face chosen per run, shaping, line
// breaking and alignment, all against the Noto fonts the game ships with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "SharedEngine.h"

namespace {

using engine::text::Align;
using engine::text::Direction;
using engine::text::PositionedGlyph;
using engine::text::TextLayout;
using engine::text::TextLine;
using engine::text::TextRun;
using engine::text::TextStyle;

constexpr Direction kLtr = Direction::kLeftToRight;
constexpr Direction kRtl = Direction::kRightToLeft;

using text_test::Engine;
using text_test::Style;
using text_test::LineTexts;


// Offsets are UTF-8 bytes with `end` exclusive: in "Best: 최고", 0 to 6 gives "Best: " and 6 to 12
// the two Hangul syllables at three bytes each. `begin` may not pass the end of `text`, or substr
// throws.
std::string Slice(const std::string& text, std::uint32_t begin, std::uint32_t end) {
  return text.substr(begin, end - begin);
}

// The part of a TextRun that can be written down by hand. It leaves out x and the glyph range,
// which depend on font metrics, and holds the text itself instead of offsets. The defaulted
// comparison covers all four fields, so comparing two vectors checks count, order and content at
// once.
struct RunView {
  std::string text;
  Direction direction;
  // Four-letter script code. Digits and spaces have no script of their own and take one from the
  // text around them, so "12" counts as "Arab" after an Arabic word and "Hebr" after a Hebrew one.
  std::string script;
  std::string family;
  bool operator==(const RunView&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in RunView's namespace.
// Without it a mismatch would be shown as a dump of the struct's bytes.
void PrintTo(const RunView& run, std::ostream* out) {
  *out << "{\"" << run.text << "\", " << (run.direction == kLtr ? "LTR" : "RTL") << ", "
       << run.script << ", " << run.family << "}";
}

// One row of the table: a text with its language, and what its single line should look like.
struct ScriptCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only what
  // googletest accepts there: ASCII letters, digits and underscores.
  std::string name;
  std::string text;
  std::string language;
  Direction paragraph;
  // In a right-to-left paragraph this reverses the stored order: "المستوى 12" lists "12" first,
  // since the number ends the sentence and so stands leftmost. Spaces count too and stay with the
  // run they belong to in the text.
  std::vector<RunView> visualRuns;  // left to right
};

// Keeps the parameter readable in test listings and failures, where the whole row would be too
// long.
void PrintTo(const ScriptCase& c, std::ostream* out) {
  *out << c.name;
}

// The table is built on the first call, so it does not depend on the initialisation order of other
// globals. A new script needs just a row here.
const std::vector<ScriptCase>& ScriptCases() {
  static const std::vector<ScriptCase> cases = {
      {"ArabicWithDigits",
       "المستوى 12",
       "ar",
       kRtl,
       {{"12", kLtr, "Arab", "Noto Sans Arabic"}, {"المستوى ", kRtl, "Arab", "Noto Sans Arabic"}}},
      {"Hebrew", "שלום עולם", "he", kRtl, {{"שלום עולם", kRtl, "Hebr", "Noto Sans Hebrew"}}},
      // Noto Sans Hebrew has no digits: they come from the default face, in their own run.
      {"HebrewWithDigits",
       "שלב 12",
       "he",
       kRtl,
       {{"12", kLtr, "Hebr", "Noto Sans"}, {"שלב ", kRtl, "Hebr", "Noto Sans Hebrew"}}},
      // A face change inside right-to-left text keeps the pieces in right-to-left order.
      {"HebrewWithFallbackDash",
       "שלום — עולם",
       "he",
       kRtl,
       {{" עולם", kRtl, "Hebr", "Noto Sans Hebrew"},
        {"—", kRtl, "Hebr", "Noto Sans"},
        {"שלום ", kRtl, "Hebr", "Noto Sans Hebrew"}}},
      // Leading digits do not decide the direction; the first strong letter does.
      {"DigitsBeforeHebrew",
       "12 נקודות",
       "",
       kRtl,
       {{" נקודות", kRtl, "Hebr", "Noto Sans Hebrew"}, {"12", kLtr, "Hebr", "Noto Sans"}}},
      {"LatinInsideArabic",
       "مرحبا Helix مرحبا",
       "ar",
       kRtl,
       {{" مرحبا", kRtl, "Arab", "Noto Sans Arabic"},
        {"Helix", kLtr, "Latn", "Noto Sans"},
        {"مرحبا ", kRtl, "Arab", "Noto Sans Arabic"}}},
      {"ArabicInsideLatin",
       "Play لعب now",
       "en",
       kLtr,
       {{"Play ", kLtr, "Latn", "Noto Sans"},
        {"لعب", kRtl, "Arab", "Noto Sans Arabic"},
        {" now", kLtr, "Latn", "Noto Sans"}}},
      {"Devanagari", "हिन्दी", "hi", kLtr, {{"हिन्दी", kLtr, "Deva", "Noto Sans Devanagari"}}},
      {"Thai", "เริ่มเกม", "th", kLtr, {{"เริ่มเกม", kLtr, "Thai", "Noto Sans Thai"}}},
      {"Japanese", "ゲーム", "ja", kLtr, {{"ゲーム", kLtr, "Kana", "Noto Sans CJK JP"}}},
      // Without a language, the kana tell that the Han characters are Japanese.
      {"JapaneseWithoutLanguage",
       "日本語のゲーム",
       "",
       kLtr,
       {{"日本語", kLtr, "Hani", "Noto Sans CJK JP"},
        {"の", kLtr, "Hira", "Noto Sans CJK JP"},
        {"ゲーム", kLtr, "Kana", "Noto Sans CJK JP"}}},
      {"Korean", "게임 시작", "ko", kLtr, {{"게임 시작", kLtr, "Hang", "Noto Sans CJK KR"}}},
      {"SimplifiedChinese",
       "开始游戏",
       "zh-CN",
       kLtr,
       {{"开始游戏", kLtr, "Hani", "Noto Sans CJK SC"}}},
      {"TraditionalChinese",
       "開始遊戲",
       "zh-TW",
       kLtr,
       {{"開始遊戲", kLtr, "Hani", "Noto Sans CJK TC"}}},
      {"LatinAndHangul",
       "Best: 최고",
       "",
       kLtr,
       {{"Best: ", kLtr, "Latn", "Noto Sans"}, {"최고", kLtr, "Hang", "Noto Sans CJK KR"}}},
      {"GreekAndCyrillic",
       "Επίπεδο Уровень",
       "",
       kLtr,
       {{"Επίπεδο ", kLtr, "Grek", "Noto Sans"}, {"Уровень", kLtr, "Cyrl", "Noto Sans"}}},
      {"LatinDevanagariKatakana",
       "Helix हेलिक्स ヘリックス",
       "",
       kLtr,
       {{"Helix ", kLtr, "Latn", "Noto Sans"},
        {"हेलिक्स ", kLtr, "Deva", "Noto Sans Devanagari"},
        {"ヘリックス", kLtr, "Kana", "Noto Sans CJK JP"}}},
      {"VietnameseMarks", "Chơi lại", "vi", kLtr, {{"Chơi lại", kLtr, "Latn", "Noto Sans"}}},
  };
  return cases;
}

class ScriptLayoutTest : public testing::TestWithParam<ScriptCase> {};

// The runs are compared by value first, then by position. The vector's order shows how runs are
// stored, and the x check below shows that they are also placed on screen that way.
TEST_P(ScriptLayoutTest, RunsComeInVisualOrderWithTheirFaces) {
  const ScriptCase& c = GetParam();
  const TextLayout layout = Engine().Layout(c.text, Style(c.language));
  // Fatal on purpose: front() on an empty vector is undefined.
  ASSERT_EQ(layout.lines.size(), 1u);
  const TextLine& line = layout.lines.front();
  EXPECT_EQ(line.direction, c.paragraph);
  // Checked apart from the families, since a run can name the expected face and still lack a glyph
  // in it.
  EXPECT_EQ(layout.missingGlyphs, 0);
  EXPECT_FALSE(layout.invalidUtf8);

  std::vector<RunView> runs;
  for (const TextRun& run : line.runs) {
    runs.push_back({Slice(c.text, run.begin, run.end), run.direction, run.script, run.family});
  }
  EXPECT_EQ(runs, c.visualRuns);

  // On screen: runs left to right, and inside a run the characters read in its direction.
  for (std::size_t i = 0; i + 1 < line.runs.size(); ++i) {
    // Strictly less, because two runs starting at the same x would be drawn over each other.
    EXPECT_LT(line.runs[i].x, line.runs[i + 1].x) << "run " << i;
  }
  for (const TextRun& run : line.runs) {
    // firstGlyph indexes the line's glyphs, not a list of the run's own. Starting one later pairs
    // each glyph with its left neighbour: a run with firstGlyph 2 and three glyphs compares 2 with
    // 3 and 3 with 4, and a run of one glyph compares nothing.
    for (std::size_t g = run.firstGlyph + 1; g < run.firstGlyph + run.glyphCount; ++g) {
      const PositionedGlyph& left = line.glyphs[g - 1];
      const PositionedGlyph& right = line.glyphs[g];
      if (run.direction == kLtr) {
        // Equal clusters are allowed because a base letter and its marks may share one.
        EXPECT_LE(left.cluster, right.cluster) << Slice(c.text, run.begin, run.end);
      } else {
        // Clusters are byte offsets into the text, so they fall from left to right here. The run
        // "שלב " has two-byte letters at 0, 2 and 4 and a space at 6, which read 6, 4, 2, 0 across
        // the screen.
        EXPECT_GE(left.cluster, right.cluster) << Slice(c.text, run.begin, run.end);
      }
    }
  }
}

// The name function makes a failing row show up as "Hebrew" or "Thai" instead of as an index,
// which would shift whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptLayoutTest, testing::ValuesIn(ScriptCases()),
                         [](const testing::TestParamInfo<ScriptCase>& param) {
                           return param.param.name;
                         });

// All runs of a name must come from the one family given, so a name that falls back to another
// face for a single letter or space fails even though nothing is missing.
TEST(TextLanguages, EveryLanguageNameLaysOutInItsOwnFaceWithNoMissingGlyph) {
  // The language menu shows each name in its own language, whatever the display language.
  const std::vector<std::tuple<std::string, std::string, std::string>> names = {
      {"en", "English", "Noto Sans"},
      {"ja", "日本語", "Noto Sans CJK JP"},
      {"ko", "한국어", "Noto Sans CJK KR"},
      {"ar", "العربية", "Noto Sans Arabic"},
      {"cs", "Čeština", "Noto Sans"},
      {"da", "Dansk", "Noto Sans"},
      {"de", "Deutsch", "Noto Sans"},
      {"el", "Ελληνικά", "Noto Sans"},
      {"es", "Español", "Noto Sans"},
      {"fi", "Suomi", "Noto Sans"},
      {"fr", "Français", "Noto Sans"},
      {"he", "עברית", "Noto Sans Hebrew"},
      {"hi", "हिन्दी", "Noto Sans Devanagari"},
      {"hr", "Hrvatski", "Noto Sans"},
      {"hu", "Magyar", "Noto Sans"},
      {"id", "Bahasa Indonesia", "Noto Sans"},
      {"it", "Italiano", "Noto Sans"},
      {"nl", "Nederlands", "Noto Sans"},
      {"no", "Norsk", "Noto Sans"},
      {"pl", "Polski", "Noto Sans"},
      {"pt", "Português", "Noto Sans"},
      {"ro", "Română", "Noto Sans"},
      {"ru", "Русский", "Noto Sans"},
      {"sk", "Slovenčina", "Noto Sans"},
      {"sv", "Svenska", "Noto Sans"},
      {"th", "ไทย", "Noto Sans Thai"},
      {"tr", "Türkçe", "Noto Sans"},
      {"vi", "Tiếng Việt", "Noto Sans"},
      {"zh-CN", "简体中文", "Noto Sans CJK SC"},
      {"zh-TW", "繁體中文", "Noto Sans CJK TC"},
  };
  for (const auto& [language, name, family] : names) {
    // Names the row in the failures below, which would otherwise show just a family or a count.
    SCOPED_TRACE(language + " " + name);
    const TextLayout layout = Engine().Layout(name, Style(language));
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    for (const TextRun& run : layout.lines.front().runs) EXPECT_EQ(run.family, family);
  }
}

// Glyph ids of all lines, in stored order, without face or position. An id is an index into a
// font, so comparing ids means something only between layouts drawn from the same font or
// collection.
std::vector<std::uint32_t> Glyphs(const TextLayout& layout) {
  std::vector<std::uint32_t> out;
  for (const TextLine& line : layout.lines) {
    for (const PositionedGlyph& glyph : line.glyphs) out.push_back(glyph.glyph);
  }
  return out;
}

TEST(TextShaping, HanTakesTheRegionalFormOfTheLanguage) {
  // 骨 is drawn differently in Japan, mainland China and Taiwan; each face of the collection
  // maps it to its own glyph.
  const auto japanese = Glyphs(Engine().Layout("骨", Style("ja")));
  const auto simplified = Glyphs(Engine().Layout("骨", Style("zh-CN")));
  // A tag with a script subtag, where the tables above use the plain "zh-TW"; both have to lead to
  // the Traditional face.
  const auto traditional = Glyphs(Engine().Layout("骨", Style("zh-Hant-TW")));
  ASSERT_EQ(japanese.size(), 1u);
  ASSERT_EQ(simplified.size(), 1u);
  ASSERT_EQ(traditional.size(), 1u);
  EXPECT_NE(japanese[0], simplified[0]);
  EXPECT_NE(japanese[0], traditional[0]);
  EXPECT_NE(simplified[0], traditional[0]);
}

// Fewer than three rather than exactly one, which leaves the font free to draw the conjunct as a
// half form plus a full letter.
TEST(TextShaping, DevanagariConjunctShapesToFewerGlyphsThanCharacters) {
  const TextLayout layout = Engine().Layout("क्ष", Style("hi"));  // KA, VIRAMA, SSA
  EXPECT_LT(Glyphs(layout).size(), 3u);
  EXPECT_EQ(layout.missingGlyphs, 0);
}

// The same letter three times, so differing ids can come only from the letter's place in the word.
// Glyphs run left to right, which makes joined[0] the last letter read.
TEST(TextShaping, ArabicLettersJoin) {
  const auto isolated = Glyphs(Engine().Layout("ب", Style("ar")));
  const auto joined = Glyphs(Engine().Layout("ببب", Style("ar")));  // final, medial, initial
  ASSERT_EQ(isolated.size(), 1u);
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_NE(joined[0], joined[1]);
  EXPECT_NE(joined[1], joined[2]);
  EXPECT_NE(joined[0], joined[2]);
  for (std::uint32_t glyph : joined) EXPECT_NE(glyph, isolated[0]);
}

// Three glyphs show that neither mark was dropped or merged into the base; a width equal to the
// bare consonant's shows that neither moves the pen forward.
TEST(TextShaping, ThaiMarksStackWithoutTakingRoom) {
  const TextLayout base = Engine().Layout("ท", Style("th"));
  const TextLayout marked = Engine().Layout("ที่", Style("th"));  // with a vowel and a tone mark
  EXPECT_EQ(Glyphs(marked).size(), 3u);
  EXPECT_FLOAT_EQ(marked.width, base.width);
  EXPECT_EQ(marked.missingGlyphs, 0);
}

struct ThaiCase {
  std::vector<std::string> words;  // as ICU's dictionary splits the sentence
};

// Joins the words without separators and notes the byte offset after each, then expects wrapped
// lines to start only at those offsets. The split is written out in the table, so a dictionary
// that divides a sentence differently makes this fail.
TEST(TextLineBreaking, ThaiWrapsBetweenWordsOnly) {
  const std::vector<ThaiCase> cases = {
      {{"ฉัน", "ชอบ", "เล่น", "เกม", "นี้", "มาก"}},          // I like playing this game a lot
      {{"กด", "เพื่อ", "เริ่ม", "เล่น", "ใหม่", "อีก", "ครั้ง"}},  // tap to play again
  };
  for (const ThaiCase& c : cases) {
    std::string sentence;
    // Zero is in the list because the first line starts there. The second sentence goes on with 6
    // after "กด" (two letters of three bytes) and 21 after "เพื่อ" (five more).
    std::vector<std::uint32_t> boundaries = {0};
    float widestWord = 0;
    for (const std::string& word : c.words) {
      sentence += word;
      boundaries.push_back(static_cast<std::uint32_t>(sentence.size()));
      widestWord = std::max(widestWord, Engine().Layout(word, Style("th")).width);
    }
    // Room for the widest word with some to spare, so no word has to be cut, yet too little for
    // the sentence. Taking it from measured widths keeps this true if the font's metrics change.
    const int maxWidth = static_cast<int>(widestWord * 1.6f);
    const TextLayout layout = Engine().Layout(sentence, Style("th", maxWidth));
    SCOPED_TRACE(sentence);
    // Without a wrap the loop below would pass while proving nothing.
    ASSERT_GT(layout.lines.size(), 1u);
    std::string rejoined;
    for (const TextLine& line : layout.lines) {
      EXPECT_NE(std::find(boundaries.begin(), boundaries.end(), line.begin), boundaries.end())
          << "a line starts inside a word at byte " << line.begin;
      EXPECT_LE(line.width, static_cast<float>(maxWidth));
      rejoined += Slice(sentence, line.begin, line.end);
    }
    // Thai has no spaces at its breaks, so the lines together must hold every byte of the
    // sentence.
    EXPECT_EQ(rejoined, sentence);
    EXPECT_EQ(layout.missingGlyphs, 0);
  }
}

TEST(TextLineBreaking, LatinFillsEachLineBeforeBreakingAtSpaces) {
  const std::string text = "Tap anywhere to start the next level of the tower";
  const int maxWidth = 220;
  const TextLayout layout = Engine().Layout(text, Style("en", maxWidth));
  const std::vector<std::string> lines = LineTexts(text, layout);
  ASSERT_GT(lines.size(), 2u);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    EXPECT_LE(line.width, static_cast<float>(maxWidth)) << lines[i];
    // The first test guards the index: the first line has no byte before it.
    EXPECT_TRUE(line.begin == 0 || text[line.begin - 1] == ' ') << lines[i];
    if (i + 1 < lines.size()) {
      // Greedy: the next line's first word would not have fitted on this one.
      const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
      // A line's range stops before the space it broke at, so the space is put back, and the
      // result is measured without wrapping. When the next line is a single word, find returns
      // npos and the whole line is taken.
      EXPECT_GT(Engine().Layout(lines[i] + " " + nextWord, Style("en")).width,
                static_cast<float>(maxWidth))
          << lines[i] << " | " << nextWord;
    }
  }
}

TEST(TextLineBreaking, AWordWiderThanTheLineIsCutBetweenLetters) {
  const std::string word = "Supercalifragilisticexpialidocious";
  const TextLayout layout = Engine().Layout(word, Style("en", 120));
  ASSERT_GT(layout.lines.size(), 1u);
  std::string rejoined;
  for (const TextLine& line : layout.lines) {
    EXPECT_LE(line.width, 120.0f);
    // An empty line would pass the width limit and the rejoining below, so it is ruled out here.
    EXPECT_GT(line.width, 0.0f);
    rejoined += Slice(word, line.begin, line.end);
  }
  EXPECT_EQ(rejoined, word);
  // One word spread over n lines takes n - 1 cuts, so four lines mean three.
  EXPECT_EQ(layout.splitWords, static_cast<int>(layout.lines.size()) - 1) << "every cut is counted";
  EXPECT_EQ(Engine().Layout("Two words", Style("en", 120)).splitWords, 0) << "a break at a space is no cut";
}

// Starts each label at 46 pixels, too large for its box, and expects a smaller size at which no
// word is cut. The last check is the counterpart: a label that fits must not shrink.
TEST(TextFitting, LongTranslationsShrinkIntoTheirBoxRatherThanSpillOrCutWords) {
  struct Case {
    const char* text;
    const char* language;
    int maxWidth;  // 0: one line
    float boxW, boxH;
  };
  const Case cases[] = {
      {"Datenschutzerklärung", "de", 240, 240, 100},
      {"Конфиденциальность", "ru", 230, 230, 100},
      {"Zásady ochrany osobních údajů", "cs", 240, 240, 100},
      {"Hrvatski/Srpskohrvatski", "hr", 0, 260, 100},
      {"ข้อกำหนดการให้บริการ", "th", 250, 250, 100},
  };
  for (const Case& c : cases) {
    // Style() sets 32 pixels, so the size has to be replaced after the call.
    TextStyle style = Style(c.language, c.maxWidth);
    style.pixelSize = 46;
    auto fitted = Engine().GetFittedLabel(c.text, style, c.boxW, c.boxH);
    EXPECT_LT(fitted->layout.pixelSize, 46) << c.text << ": it needed to shrink";
    EXPECT_EQ(fitted->layout.splitWords, 0) << c.text;
    // A wrapped label is already held to maxWidth, equal to its box's width in these rows, so
    // height is where it could spill. An unwrapped one can spill sideways.
    if (c.maxWidth > 0) {
      EXPECT_LE(fitted->layout.height, c.boxH) << c.text;
    } else {
      EXPECT_LE(fitted->layout.width, c.boxW) << c.text;
    }
  }
  TextStyle roomy = Style("en", 600);
  roomy.pixelSize = 46;
  EXPECT_EQ(Engine().GetFittedLabel("Play", roomy, 600, 200)->layout.pixelSize, 46) << "what fits keeps its size";
}

// Unicode's default rules allow a break between any two Hangul syllables, so this holds only if
// the layout keeps words whole by itself. Many widths are tried because a bad break may show at
// just a few of them.
TEST(TextLineBreaking, KoreanBreaksBetweenWordsOnly) {
  const std::string text = "좌우로 드래그해서 탑을 돌리세요. 빨간 줄무늬 칸에 닿으면 게임 오버!";
  for (int width = 200; width <= 600; width += 23) {
    const TextLayout layout = Engine().Layout(text, Style("ko", width));
    // The last line is left out, since it ends with the text and not at a break.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
      const std::uint32_t end = layout.lines[i].end;
      // Looking at one byte is enough: no byte of a multi-byte UTF-8 character equals an ASCII
      // space.
      EXPECT_TRUE(end == text.size() || text[end] == ' ') << "width " << width << ": a line ends inside a word";
    }
    EXPECT_EQ(layout.splitWords, 0) << "width " << width;
  }
}

TEST(TextLineBreaking, JapaneseLinesNeverStartWithAProlongedSoundMarkOrSmallKana) {
  // Katakana may break between any two letters, but not before ー or a small ッ/ャ.
  const std::string text = "プライバシーポリシーとチェックリストとシャッター";
  for (int width = 100; width <= 400; width += 7) {  // three letters or more a line
    const TextLayout layout = Engine().Layout(text, Style("ja", width));
    for (const TextLine& line : layout.lines) {
      // Three bytes are exactly one kana in UTF-8. This relies on the sample being kana
      // throughout; an ASCII letter in it would make the slice span several characters.
      const std::string start = text.substr(line.begin, 3);
      EXPECT_TRUE(start != "ー" && start != "ッ" && start != "ャ")
          << "width " << width << ": a line starts with " << start;
    }
  }
}

TEST(TextLineBreaking, LineBreaksStartNewLinesAndBlankLinesKeepTheirHeight) {
  const std::string text = "one\n\ntwo\r\nthree";
  const TextLayout layout = Engine().Layout(text, Style("en"));
  // "\n\n" leaves an empty line between its neighbours, while "\r\n" counts as one break, and
  // neither character shows up in a line's text.
  EXPECT_EQ(LineTexts(text, layout), (std::vector<std::string>{"one", "", "two", "three"}));
  float top = 0;
  for (const TextLine& line : layout.lines) {
    // Lines stack without gaps: each top is the sum of the heights above it, and the layout's
    // height is the sum of them all.
    EXPECT_FLOAT_EQ(line.top, top);
    EXPECT_GT(line.height, 0.0f);
    top += line.height;
  }
  EXPECT_FLOAT_EQ(layout.height, top);
}

TEST(TextLineBreaking, ArabicBreaksInReadingOrderThenEachLineRunsRightToLeft) {
  const std::string text = "أكملت المستوى 12 بنجاح وحصلت على نجمة";
  const float fullWidth = Engine().Layout(text, Style("ar")).width;
  // Under half of the unwrapped width, so the sentence must wrap whatever the font's metrics.
  const int maxWidth = static_cast<int>(fullWidth * 0.45f);
  const TextLayout layout = Engine().Layout(text, Style("ar", maxWidth));
  ASSERT_GT(layout.lines.size(), 1u);
  // Breaking has to happen in reading order, before runs are reordered for display. Breaking the
  // reordered line would put the end of the sentence on the first line.
  EXPECT_EQ(layout.lines.front().begin, 0u);
  // Proves that the check on "12" really ran; if the number were merged into an Arabic run, the
  // inner loop would skip it silently.
  bool sawDigits = false;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    SCOPED_TRACE(Slice(text, line.begin, line.end));
    if (i > 0) {
      EXPECT_GT(line.begin, layout.lines[i - 1].begin);
    }
    EXPECT_EQ(line.direction, kRtl);
    EXPECT_NEAR(line.x + line.width, layout.width, 0.01);  // starts at the right edge
    ASSERT_FALSE(line.glyphs.empty());
    // The line's first character in reading order is its rightmost glyph.
    const auto rightmost = std::max_element(
        line.glyphs.begin(), line.glyphs.end(),
        [](const PositionedGlyph& a, const PositionedGlyph& b) { return a.x < b.x; });
    // Clusters count from the start of the whole text, not of the line, so they compare directly
    // with line.begin.
    EXPECT_EQ(rightmost->cluster, line.begin);
    for (const TextRun& run : line.runs) {
      if (Slice(text, run.begin, run.end) != "12") continue;
      sawDigits = true;
      EXPECT_EQ(run.direction, kLtr);
      ASSERT_EQ(run.glyphCount, 2u);
      EXPECT_LT(line.glyphs[run.firstGlyph].cluster, line.glyphs[run.firstGlyph + 1].cluster);
    }
  }
  EXPECT_TRUE(sawDigits);
}

// Start and end follow the line's direction, so Helix and שלום go to opposite edges under the same
// value. Left, right and centre ignore it.
TEST(TextAlignment, LinesSitWhereTheAlignmentAndTheirDirectionSay) {
  enum class Edge { kLeft, kRight, kCentre };
  const std::vector<std::tuple<std::string, Align, Edge>> cases = {
      {"Helix", Align::kStart, Edge::kLeft},    {"שלום", Align::kStart, Edge::kRight},
      {"Helix", Align::kEnd, Edge::kRight},     {"שלום", Align::kEnd, Edge::kLeft},
      {"שלום", Align::kLeft, Edge::kLeft},      {"Helix", Align::kRight, Edge::kRight},
      {"Helix", Align::kCentre, Edge::kCentre}, {"שלום", Align::kCentre, Edge::kCentre},
  };
  constexpr int kWidth = 300;
  for (const auto& [text, align, edge] : cases) {
    const TextLayout layout = Engine().Layout(text, Style("", kWidth, align));
    SCOPED_TRACE(text + " align " + std::to_string(static_cast<int>(align)));
    ASSERT_EQ(layout.lines.size(), 1u);
    // With a maximum width set, the layout spans all of it instead of shrinking to the text, which
    // is what gives alignment room to act.
    EXPECT_FLOAT_EQ(layout.width, static_cast<float>(kWidth));
    const TextLine& line = layout.lines.front();
    const float left = line.x;
    const float right = static_cast<float>(kWidth) - (line.x + line.width);
    switch (edge) {
      case Edge::kLeft:
        EXPECT_NEAR(left, 0, 0.01);
        break;
      case Edge::kRight:
        EXPECT_NEAR(right, 0, 0.01);
        break;
      case Edge::kCentre:
        EXPECT_NEAR(left, right, 0.01);
        // Two gaps of zero would also be equal, so this makes sure there was room to centre in.
        EXPECT_GT(left, 0);
        break;
    }
    const auto [minGlyph, maxGlyph] = std::minmax_element(
        line.glyphs.begin(), line.glyphs.end(),
        [](const PositionedGlyph& a, const PositionedGlyph& b) { return a.x < b.x; });
    // Glyph positions are in the layout's coordinates, not relative to the line, so this catches a
    // line whose x was moved without its glyphs. The margin absorbs float rounding.
    EXPECT_GE(minGlyph->x, line.x - 0.01f);
    EXPECT_LT(maxGlyph->x, line.x + line.width);
  }
}

}  // namespace
