#include "automation/Script.h"

#include <gtest/gtest.h>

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
      {"\n\npress", "line 3: \"press\" takes 1 argument, got 0"},
      {"dump now", "line 1: \"dump\" takes 0 arguments, got 1"},
      {"platform ios", "line 1: platform must be desktop or android"},
      {"bot maybe", "line 1: bot must be win, lose or off"},
      {"services later", "line 1: services must be ok, fail or cancel"},
  };
  for (const Case& c : cases) {
    ParsedScript s = ParseScript(c.script);
    EXPECT_FALSE(s.ok()) << c.script;
    EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.script << " gave: " << s.error;
    EXPECT_TRUE(s.steps.empty());
  }
}

TEST(ScriptTest, NumbersIgnoreTheLocaleAndWindowsLineEnds) {
  ParsedScript s = ParseScript("tap 10.25 20\r\nframes 2\r\n");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_FLOAT_EQ(s.steps[0].x, 10.25f);
  EXPECT_EQ(s.steps[1].count, 2);
  EXPECT_FALSE(ParseScript("tap 10,25 20").ok());
}

TEST(ScriptTest, AByteOrderMarkIsNoPartOfLineOne) {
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
  };
  for (const Case& c : cases) {
    ParsedScript s = ParseScript(c.script);
    EXPECT_EQ(s.error.substr(0, c.error.size()), c.error);
    EXPECT_LT(s.error.size(), 200u);
  }
}

TEST(ScriptTest, AFolderOrAMissingFileIsNoScript) {
  std::string text = "untouched", error;
  EXPECT_FALSE(ReadScriptFile(::testing::TempDir(), text, error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  EXPECT_FALSE(ReadScriptFile(::testing::TempDir() + "/no-such-script.sim", text, error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  EXPECT_EQ(text, "untouched");
}

}  // namespace
}  // namespace sim
