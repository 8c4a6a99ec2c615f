// The menu after a long session looks as it does on a fresh start. A long session fills the
// interface texture with label bitmaps many times over (here: every language's menu and game
// screen in turn, at full size), and each time it is full it starts afresh; what an earlier round
// left around the new bitmaps must never show, even while a panel slides in and its labels are
// drawn between whole pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Process.h"
#include "WindowFixture.h"
#include "engine/render/gl/Png.h"
#include "tests/support/TempFolder.h"

namespace testing_support {
namespace {

class LongSessionTest : public XServerTest {
 protected:
  // Plays `script` in a full-size window and reads its last frame.
  Picture Play(const std::string& name, const std::string& script) {
    std::filesystem::path file = folder_.path / (name + ".sim"), shot = folder_.path / (name + ".png");
    std::ofstream(file) << script;
    ProcessResult run =
        RunProcess({HELIX_DEV_EXE, "--windowed", "--size", "1080x1920", "--lang", "en", "--seed", "1",
                    "--script", file.string(), "--screenshot", shot.string()},
                   {"DISPLAY=" + server_->Display(), "ALSOFT_DRIVERS=null",
                    "XDG_DATA_HOME=" + folder_.File("data")},
                   std::chrono::seconds(240));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::string error;
    std::optional<Picture> picture = ReadPng(shot.string(), error);
    EXPECT_TRUE(picture) << error;
    if (picture)
      if (const char* keep = std::getenv("HELIX_TEST_PICTURES"))
        engine::WritePng(std::string(keep) + "/long-session-" + name + ".png", picture->width,
                         picture->height, picture->rgb);
    return picture.value_or(Picture{});
  }
  TempFolder folder_{"helix-long-session"};
};

TEST_F(LongSessionTest, TheMenuLooksAsOnAFreshStart) {
  // The menu, with the help panel two frames into its entrance.
  const std::string menu =
      "press GameStart\nframes 4\ncall MainScnen\nframes 30\npress MainHelpButton\nframes 2\n";
  std::string session;
  for (const char* lang :
       {"ja", "ko", "ar", "cs", "da", "de", "el", "es", "fi", "fr", "he", "hr", "hu",    "id",
        "it", "nl", "no", "pl", "pt", "ro", "ru", "sk", "sv", "th", "tr", "vi", "zh-CN", "zh-TW"})
    session +=
        std::string("lang ") + lang + "\npress GameStart\nframes 4\ncall MainScnen\nframes 4\n";
  Picture fresh = Play("fresh", menu);
  Picture later = Play("later", session + "lang en\n" + menu);
  ASSERT_EQ(fresh.width, 1080);
  ASSERT_EQ(later.width, fresh.width);
  ASSERT_EQ(later.height, fresh.height);
  EXPECT_TRUE(SamePicture(fresh, later, 8)) << "the fresh menu against the menu after the session";
}

}  // namespace
}  // namespace testing_support
