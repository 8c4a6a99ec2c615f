// The stored sound setting as both screens apply it when they start: 0 sounds, 1 is silent, and
// any other value (a damaged or foreign store) leaves the scene as it was built, silently.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"
#include "screens/GameManager.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"
#include "support/PlayScene.h"

namespace helix {
namespace {

struct Case {
  const char* scene;
  std::optional<int> stored;
  bool onShown, offShown;
  float volume;
  const char* logLine;  ///< the game screen's "Sound : N" line, or null for none
};

TEST(SoundSettingTest, EachScreenAppliesTheStoredSettingAtStart) {
  const Case cases[] = {
      {"GameScene", std::nullopt, true, false, 1, "Sound : 0"},
      {"GameScene", 0, true, false, 1, "Sound : 0"},
      {"GameScene", 1, false, true, 0, "Sound : 1"},
      {"GameScene", 7, true, false, 0.5f, nullptr},
      {"MainScene", std::nullopt, true, false, 1, nullptr},
      {"MainScene", 0, true, false, 1, nullptr},
      {"MainScene", 1, false, true, 0, nullptr},
      {"MainScene", -1, true, false, 0.5f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " with SoundCheck " +
                 (c.stored ? std::to_string(*c.stored) : std::string("absent")));
    helix::ResetSharedState();
    engine::World world;
    world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    if (c.stored) world.Prefs().SetInt("SoundCheck", *c.stored);
    // A volume the screens would never set, to see whether start touches it.
    world.GetSystem<engine::AudioSystem>().SetMasterVolume(0.5f);
    RegisterScenes(world);
    ASSERT_TRUE(world.LoadSceneNow(c.scene));
    world.Frame(1.0 / 60);
    // Flags of the buttons themselves: on the game screen they stand on the hidden pause panel.
    EXPECT_EQ(world.FindByName("SoundOnObj")->ActiveSelf(), c.onShown);
    EXPECT_EQ(world.FindByName("SoundOffObj")->ActiveSelf(), c.offShown);
    EXPECT_EQ(world.GetSystem<engine::AudioSystem>().MasterVolume(), c.volume);
    if (std::string(c.scene) == "GameScene") {
      EXPECT_EQ(world.FindByName("SoundManager")->ActiveSelf(), c.volume != 0);
    }
    bool logged = false;
    for (const auto& line : world.GetLog().Lines())
      if (line.text.rfind("Sound : ", 0) == 0) {
        EXPECT_EQ(line.text, c.logLine ? c.logLine : "") << "no line expected";
        logged = true;
      }
    EXPECT_EQ(logged, c.logLine != nullptr);
    // Start saves the store either way; the setting itself is only read.
    EXPECT_EQ(world.Prefs().Saved().count("SoundCheck"), c.stored ? 1u : 0u);
  }
}

}  // namespace
}  // namespace helix
