/*
 * Pins down how a script's text becomes steps and which files are accepted as scripts. ParseScript
 * takes the whole text and returns a result holding the steps and an error, so each test that
 * indexes the steps asserts ok() first. ReadScriptFile works one stage earlier, on the file alone,
 * and hands back the text or an error through its out parameters. No step is executed here.
 * Expected errors are matched by their start or as a substring, so a table entry may give just the
 * part that matters.
 */
#include "automation/Script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

namespace sim {
namespace {

TEST(ScriptTest, ParsesEveryStepWithCommentsAndBlankLines) {
  ParsedScript s = ParseScript(
      "# a comment\n"
      "frames 10\n"
      "\n"
      "press GameStart   # trailing comment\n"
      "tap 540 960.5\n"
      "drag -300 12\n"
      "back\nbackground\nforeground\n"
      "tilt 0 1 -0.5\n"
      "lang ko\nplatform android\nbot win\ndump\nservices cancel");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 13u);
  EXPECT_EQ(s.steps[0].kind, StepKind::kFrames);
  EXPECT_EQ(s.steps[0].count, 10);
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[1].word, "GameStart");
  EXPECT_EQ(s.steps[1].line, 4);
  EXPECT_FLOAT_EQ(s.steps[2].y, 960.5f);
  EXPECT_FLOAT_EQ(s.steps[3].x, -300);
  // A drag keeps its distance in x and its duration in count, the same field that "frames" fills.
  EXPECT_EQ(s.steps[3].count, 12);
  EXPECT_FLOAT_EQ(s.steps[7].z, -0.5f);
  EXPECT_EQ(s.steps[9].word, "android");
  EXPECT_EQ(s.steps[11].kind, StepKind::kDump);
  EXPECT_EQ(s.steps[12].kind, StepKind::kServices);
  EXPECT_EQ(s.steps[12].word, "cancel");
}

TEST(ScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"frames 1\njump 3", "line 2: unknown step \"jump\""},
      {"frames ten", "line 1: malformed frame count \"ten\""},
      {"frames -1", "line 1: malformed frame count \"-1\""},
      {"frames 99999999999", "line 1: malformed frame count"},
      {"tap 1x 2", "line 1: malformed number \"1x\""},
      {"tap 540 2000", "line 1: tap outside the 1080x1920 frame"},
      {"drag 100 0", "line 1: malformed frame count \"0\""},
      {"tilt 0 nan 0", "line 1: malformed number \"nan\""},
      {"tap 1e-320 5", "line 1: number \"1e-320\" out of range"},
      {"tilt 0 0 -1e39", "line 1: number \"-1e39\" out of range"},
      {"\n\npress", "line 3: \"press\" takes 1 argument, got 0"},
      {"dump now", "line 1: \"dump\" takes 0 arguments, got 1"},
      {"platform ios", "line 1: platform must be desktop or android"},
      {"bot maybe", "line 1: bot must be win, lose or off"},
      {"services later", "line 1: services must be ok, fail or cancel"},
  };
  // The numeric cases separate two refusals: "nan" or "1x" is malformed, while 1e-320 and -1e39
  // are well-formed numbers that a float cannot hold (its largest magnitude is about 3.4e38).
  for (const Case& c : cases) {
    ParsedScript s = ParseScript(c.script);
    EXPECT_FALSE(s.ok()) << c.script;
    // rfind with position 0 tests for a prefix, so an entry may stop before the quoted word that
    // ends some messages.
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.script << " gave: " << s.error;
    // Parsing is all or nothing: in "frames 1\njump 3" the good first line must not survive the
    // bad second one.
    EXPECT_TRUE(s.steps.empty());
  }
}

TEST(ScriptTest, NumbersIgnoreTheLocaleAndWindowsLineEnds) {
  // Were the carriage return kept, it would stick to the last word of each line and make "20" and
  // "2" malformed.
  ParsedScript s = ParseScript("tap 10.25 20\r\nframes 2\r\n");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_FLOAT_EQ(s.steps[0].x, 10.25f);
  EXPECT_EQ(s.steps[1].count, 2);
  EXPECT_FALSE(ParseScript("tap 10,25 20").ok());
}

TEST(ScriptTest, AByteOrderMarkIsNoPartOfLineOne) {
  // The literal is split because a hex escape takes every hex digit that follows, and the "f" of
  // "frames" is one.
  ParsedScript s = ParseScript("\xEF\xBB\xBF" "frames 3\ndump\n");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].count, 3);
  // Only at the very start: elsewhere it is a stray character in a word.
  EXPECT_FALSE(ParseScript("frames 3\n\xEF\xBB\xBF" "dump").ok());
}

TEST(ScriptTest, MessagesQuoteAShortEscapedPrefixOfTheBadWord) {
  struct Case {
    std::string script, error;
  } cases[] = {
      {"jump" + std::string(10'000'000, 'p'),
       "line 1: unknown step \"jum" + std::string(37, 'p') + "\"... (10000004 bytes)"},
      {std::string("fr\0mes 1", 9), "line 1: unknown step \"fr\\x00mes\""},
      {"frames \x1b[2J", "line 1: malformed frame count \"\\x1b[2J\""},
      {"bot \"off\\", "line 1: bot must be win, lose or off, not \"\\\"off\\\\\""},
      {"lang\xff\xfe en", "line 1: unknown step \"lang\\xff\\xfe\""},
      {"한국어 1", "line 1: unknown step \"한국어\""},
      {"go\xF0\x9F\x98\x80 1", "line 1: unknown step \"go\xF0\x9F\x98\x80\""},
      // Well-shaped bytes that are still no character: a surrogate, overlong forms, a value past
      // U+10FFFF; and a C1 control (the terminal's CSI) that is a character but obeyed.
      {"a\xED\xA0\x80 1", "line 1: unknown step \"a\\xed\\xa0\\x80\""},
      {"a\xC0\xAF 1", "line 1: unknown step \"a\\xc0\\xaf\""},
      {"a\xE0\x80\xAF 1", "line 1: unknown step \"a\\xe0\\x80\\xaf\""},
      {"a\xF4\x90\x80\x80 1", "line 1: unknown step \"a\\xf4\\x90\\x80\\x80\""},
      {"a\xC2\x9B" "2J 1", "line 1: unknown step \"a\\xc2\\x9b2J\""},
  };
  for (const Case& c : cases) {
    ParsedScript s = ParseScript(c.script);
    // The first case fixes the cut at 40 bytes: "jum" and 37 p's are quoted, then the full size, 4
    // + 10,000,000, is given.
    EXPECT_EQ(s.error.substr(0, c.error.size()), c.error);
    // The bound holds for the ten-megabyte word too, so a message never grows with its input.
    EXPECT_LT(s.error.size(), 200u);
  }
}

TEST(ScriptTest, OnlyARegularFileOfSaneSizeIsAScript) {
  testing_support::TempFolder tmp("helix-script-files");
  const std::string fifo = tmp.File("pipe.sim"), huge = tmp.File("huge.sim");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Holes read as zeros without taking the disk: a file one byte past the limit.
  std::ofstream(huge).close();
  // resize_file needs an existing file, hence the empty one created just before.
  std::filesystem::resize_file(huge, kMaxScriptBytes + 1);
  struct Case {
    std::string file, error;
  } cases[] = {
      {::testing::TempDir(), "it is a folder"},
      {tmp.File("no-such-script.sim"), "no such file"},
      {"/dev/zero", "it is not a regular file (give - to read standard input)"},
      {fifo, "it is not a regular file"},  // and no wait for a writer that never comes
      {huge, "is longer than 16 MiB"},
      {tmp.File("a\x1b[2J.sim"), "\"" + tmp.File("a\\x1b[2J.sim") + "\": no such file"},
  };
  for (const Case& c : cases) {
    // The marker text shows that a refused read leaves the caller's string alone.
    std::string text = "untouched", error;
    EXPECT_FALSE(ReadScriptFile(c.file, text, error)) << c.file;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    EXPECT_EQ(text, "untouched");
  }
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // it is read back.
  std::ofstream(tmp.File("ok.sim")) << "frames 1\n";
  std::string text, error;
  EXPECT_TRUE(ReadScriptFile(tmp.File("ok.sim"), text, error)) << error;
  EXPECT_EQ(text, "frames 1\n");
}

}  // namespace
}  // namespace sim
