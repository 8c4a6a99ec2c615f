// The string table reader: its edge cases, and its splits against the patterns they stand for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "localisation/CSVReader.h"
#include "support/PatternSplit.h"
#include "support/TempFolder.h"

namespace helix {
namespace {

using Cells = std::vector<std::string_view>;

// Checks CSVReader in two ways: whole tables against expected text, and the cell and line splits
// against PatternSplit, which runs the reader's own pattern constants as a reference. Show puts
// the type in front of each value, so an int 12, a float 12 and the text "12" cannot pass for one
// another, and ShowTable joins these into one string per table. The split tests first take
// hand-picked edge cases and then random text from a fixed seed, so a failure comes back on the
// next run.
std::string Show(const CellValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  return "text [" + std::get<std::string>(v) + "]";
}

// Each row of the table shown as "key=value|key=value", rows joined by " / ".
std::string ShowTable(const CsvTable& table) {
  std::string out;
  for (const CsvRow& row : table) {
    if (!out.empty()) out += " / ";
    std::string cells;
    // Cells appear in the row's own iteration order, which is by key and not by column: the header
    // "id,en" is expected as "en=...|id=...".
    for (const auto& [key, value] : row) cells += (cells.empty() ? "" : "|") + key + "=" + Show(value);
    out += cells;
  }
  return out;
}

TEST(CsvReaderTest, TablesAsTheFileHoldsThem) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // A comma splits only if an even number of quotes follows it. In a,"b,c the first comma has one
  // quote after it and stays, the second has none and splits, giving a,"b and c. The test for
  // skipping a line must see the first cell before its quotes go: a leading comma leaves it empty,
  // while "" still has two characters. 3000000000 is above 2147483647, so it cannot be an int and
  // becomes a float.
  const Case cases[] = {
      {"nothing at all", "", ""},
      {"a header only", "id,en", ""},
      {"a header and a final break", "id,en\n", ""},
      {"each of the four line ends ends one line",
       "id,en\r\na,x\n\rb,y\nc,z\rd,w",
       "en=text [x]|id=text [a] / en=text [y]|id=text [b] / en=text [z]|id=text [c] / en=text [w]|id=text [d]"},
      {"two CR LF in a row leave an empty line, which is skipped", "id,en\r\na,x\r\n\r\nb,y\r\n",
       "en=text [x]|id=text [a] / en=text [y]|id=text [b]"},
      {"a line starting with a comma is skipped", "id,en\n,lost\nb,y", "en=text [y]|id=text [b]"},
      {"two quotes make an empty first cell, which is kept", "id,en\n\"\",y", "en=text [y]|id=text []"},
      {"a quoted cell keeps its commas and loses its quotes", "id,en\na,\"x, y, z\"",
       "en=text [x, y, z]|id=text [a]"},
      {"doubled quotes inside stay, the three closing ones go", "id,en\na,\"say \"\"hi\"\"\"",
       "en=text [say \"\"hi]|id=text [a]"},
      {"a quote before a blank stays with the blank", "id,en\na,\"x\" ", "en=text [x\" ]|id=text [a]"},
      {"a backslash goes, the letter after it stays", "id,en\na,one\\ntwo", "en=text [onentwo]|id=text [a]"},
      {"an odd quote hides the commas before it", "id,en,fr\na,\"b,c", "en=text [c]|id=text [a,\"b]"},
      {"integers, with sign and blanks", "id,a,b,c\nr,12,-7, 12 ", "a=int 12|b=int -7|c=int 12|id=text [r]"},
      {"a fraction and an integer past 32 bits are floats", "id,a,b\nr,1.5,3000000000",
       "a=float 1.500000|b=float 3000000000.000000|id=text [r]"},
      {"the 32-bit limits are integers", "id,a,b\nr,2147483647,-2147483648",
       "a=int 2147483647|b=int -2147483648|id=text [r]"},
      {"words, empty cells and lone signs stay text", "id,a,b,c,d\nr,word,,+,inf",
       "a=text [word]|b=text []|c=text [+]|d=text [inf]|id=text [r]"},
      {"a quoted header keeps its quotes", "id,\"en\"\nr,x", "\"en\"=text [x]|id=text [r]"},
      {"cells past the header are dropped, missing ones are absent", "id,en,fr\nr,x,y,z\ns,x",
       "en=text [x]|fr=text [y]|id=text [r] / en=text [x]|id=text [s]"},
      {"a repeated key takes the later column", "id,en,en\nr,first,second", "en=text [second]|id=text [r]"},
      {"multi-byte text passes untouched", "id,en\nr,日本語",
       "en=text [日本語]|id=text [r]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowTable(CSVReader::Parse(c.text)), c.expected) << c.what;
}

// A numpunct that reads "1.5" as fifteen, like a device set to German.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits, so that "1.000" reads as one thousand to code that follows the global
  // locale.
  std::string do_grouping() const override { return "\3"; }
};

TEST(CsvReaderTest, NumbersReadTheSameUnderAGermanLocale) {
  // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
  // delete.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
  // The returned text may be overwritten by the next setlocale call, so it is copied before the
  // change.
  std::string cSaved = cBefore ? cBefore : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where the machine has it
  CsvTable table = CSVReader::Parse("id,a,b,c\nr,1.5,\"1,5\",1.000");
  // Both locales are put back before the first assertion, because a failed ASSERT leaves the
  // function and the following tests would run under the changed ones.
  std::setlocale(LC_NUMERIC, cSaved.c_str());
  std::locale::global(before);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(Show(table[0].at("a")), "float 1.500000");
  EXPECT_EQ(Show(table[0].at("b")), "text [1,5]");
  EXPECT_EQ(Show(table[0].at("c")), "float 1.000000");
}

TEST(CsvReaderTest, AMissingResourceThrowsAndAFoundOneIsRead) {
  engine::Log log;
  log.SetEcho(false);
  engine::Resources resources(log);
  testing_support::TempFolder folder("helix-csv");
  {
    // The three leading bytes are the UTF-8 byte order mark. Left in place, they would become part
    // of the first key, and at("id") would throw.
    std::ofstream(folder.path / "tiny.csv", std::ios::binary) << "\xEF\xBB\xBFid,en\nr,x\n";
  }
  resources.SetFolder(folder.path);
  EXPECT_THROW(CSVReader::Read(resources, "expp"), std::runtime_error);
  CsvTable table = CSVReader::Read(resources, "tiny");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(Show(table[0].at("id")), "text [r]") << "the byte order mark is not part of the first key";
}

TEST(CsvReaderTest, ThePatternsHoldTheirExactText) {
  // The split tests build their reference from these same constants, so a changed pattern would
  // shift the reference as well. Fixing the text here makes such a change visible.
  EXPECT_EQ(CSVReader::LINE_SPLIT_RE, "\\r\\n|\\n\\r|\\n|\\r");
  EXPECT_EQ(CSVReader::SPLIT_RE, ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
  EXPECT_EQ(CSVReader::TRIM_CHARS, "\"");
}

// Random text over the characters that matter to a split, in well-formed UTF-8.
std::string RandomText(std::mt19937& random, const std::vector<std::string>& alphabet, std::size_t maxLength) {
  // The length counts alphabet entries, not bytes, and each entry is a whole character, so no
  // multi-byte sequence is ever cut. The alphabet must not be empty, or size() - 1 would wrap
  // around to a huge index.
  std::uniform_int_distribution<std::size_t> length(0, maxLength), pick(0, alphabet.size() - 1);
  std::string out;
  for (std::size_t n = length(random); n > 0; --n) out += alphabet[pick(random)];
  return out;
}

TEST(CsvReaderTest, CellSplitGivesWhatThePatternGives) {
  testing_support::PatternSplit pattern(CSVReader::SPLIT_RE);
  const std::string table[] = {
      "", ",", ",,", "a", "a,b", "a,b,", ",a", "\"", "\",\"", "a,\"b,c\",d", "a,\"b,c", "\"\"\",\"\"",
      "x,\"y\"\"z\",w", "\\\",\\\"", "日本,\"語,\",🙂", "a,\"b\",\"c,d\"\",e\",f",
  };
  for (const std::string& line : table)
    EXPECT_EQ(CSVReader::SplitCells(line), pattern.Split(line)) << "line [" << line << "]";
  std::mt19937 random(20261223);
  // Quotes and commas appear twice to be drawn more often: they make up four of the ten entries,
  // so lines with several of both are common.
  const std::vector<std::string> alphabet = {"\"", "\"", ",", ",", "\\", "a", " ", "é", "日", "🙂"};
  for (int i = 0; i < 5000; ++i) {
    std::string line = RandomText(random, alphabet, 40);
    ASSERT_EQ(CSVReader::SplitCells(line), pattern.Split(line)) << "line [" << line << "]";
  }
}

TEST(CsvReaderTest, LineSplitGivesWhatThePatternGives) {
  testing_support::PatternSplit pattern(CSVReader::LINE_SPLIT_RE);
  // Runs of mixed breaks show which pair is taken first. "\n\r\n" is the pair \n\r and then a
  // single \n, giving three empty pieces, and not \n followed by \r\n.
  const std::string table[] = {"", "a", "\r\n", "\n\r", "\n\n", "\r\r", "\r\n\r\n", "\n\r\n", "\r\n\r",
                               "a\rb\nc\r\nd\n\re", "\n\r\r\n"};
  for (const std::string& text : table)
    EXPECT_EQ(CSVReader::SplitLines(text), pattern.Split(text)) << "text [" << text << "]";
  std::mt19937 random(7);
  const std::vector<std::string> alphabet = {"\r", "\n", "\r", "\n", "a", ",", "ё"};
  for (int i = 0; i < 5000; ++i) {
    std::string text = RandomText(random, alphabet, 30);
    ASSERT_EQ(CSVReader::SplitLines(text), pattern.Split(text)) << "text [" << text << "]";
  }
}

TEST(CsvReaderTest, ALongLineSplitsLikeAShortOne) {
  // Tens of kilobytes on one line: where a backtracking engine runs out of stack.
  std::string line;
  // Every seventh cell is quoted and holds a comma: 1429 cells of 6 bytes and 8571 of 2 make 25716
  // bytes. The line ends in a comma, so a last empty cell is expected too.
  for (int i = 0; i < 10000; ++i) line += i % 7 == 0 ? "\"a,b\"," : "x,";
  testing_support::PatternSplit pattern(CSVReader::SPLIT_RE);
  EXPECT_EQ(CSVReader::SplitCells(line), pattern.Split(line));
}

}  // namespace
}  // namespace helix
