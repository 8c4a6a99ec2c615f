// A language confirmed on the desktop: the game ends asking to be started again, and the start
// that follows with the same preference file brings both screens up in the new language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/ui/Widgets.h"
#include "support/TempFolder.h"
#include "automation/Script.h"
#include "tools/sim/Runner.h"

namespace sim {
namespace {

// Gives "(none)" both for a missing object and for one without a Label, so a wrong name fails the
// comparison with readable text instead of dereferencing null.
std::string LabelText(Runner& runner, const char* name) {
  engine::GameObject* o = runner.GetWorld().FindByName(name);
  return o && o->GetComponent<engine::Label>() ? o->GetComponent<engine::Label>()->Text() : "(none)";
}

TEST(LanguageRestartTest, AConfirmedPickShowsWhenTheGameIsOpenedAgain) {
  testing_support::TempFolder folder("helix-language");
  RunnerOptions options;
  options.echoLog = false;
  // Both runners below are built from this one options object, so they share the preference file,
  // and the second is again given lang "en". The Japanese text expected there shows that the
  // stored pick wins over that option.
  options.prefsFile = folder.File("prefs.sqlite");
  options.resources = HELIX_SOURCE_DIR "/resources";
  options.lang = "en";
  std::ostringstream out, err;
  {
    // The inner scope destroys this runner before the second one opens the same file, as a closed
    // game would be.
    Runner first(options, out, err);
    ASSERT_TRUE(first.Start());
    auto script = ParseScript("frames 2\npress LANGUAGEPannelOpen\npress JapaneseLANGUAGE\npress LanguageOK\nframes 2\n");
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(first.Run(script.steps), kExitOk) << err.str();
    EXPECT_EQ(LabelText(first, "GameStartText"), "Play") << "the menu keeps its language until it is opened again";
    EXPECT_TRUE(first.GetWorld().GetPlatform().QuitRequested());
    EXPECT_TRUE(first.GetWorld().GetPlatform().RestartRequested());
  }
  {
    Runner second(options, out, err);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.Run(ParseScript("frames 2\n").steps), kExitOk) << err.str();
    EXPECT_EQ(LabelText(second, "GameStartText"), "スタート");
    EXPECT_FALSE(second.GetWorld().FindByName("Laguagebuttn2")->GetComponent<engine::Button>()->interactable);
    // A second Run goes on in the same world, so this press acts on the menu the two earlier
    // frames left standing.
    EXPECT_EQ(second.Run(ParseScript("press GameStart\nframes 2\n").steps), kExitOk) << err.str();
    EXPECT_EQ(LabelText(second, "RETRYText"), "リトライ");
  }
}

}  // namespace
}  // namespace sim
