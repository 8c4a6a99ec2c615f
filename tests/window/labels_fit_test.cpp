// Every label of both screens in every one of the thirty languages, laid out the way the renderer
// lays it out: it fits its box at its own size (the renderer's shrinking is a last resort for
// texts we did not plan for), and in languages that put spaces between words no line ends in the
// middle of a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace testing_support {
namespace {

// Japanese, Thai and Chinese are written without spaces between words, and ICU breaks Korean
// between syllables too: lines may end anywhere in those.
bool WrittenWithSpaces(int language) {
  return language != 2 && language != 3 && language != 26 && language != 29 && language != 30;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\t';
}

TEST(LabelsFitTest, EveryLabelFitsItsBoxInEveryLanguage) {
  engine::Log fontLog;
  engine::text::TextEngine fonts(fontLog);
  if (!fonts.Ready()) GTEST_SKIP() << "no fonts here";
  int checked = 0;
  for (int language = 1; language <= 30; ++language) {
    for (const char* scene : {"MainScene", "GameScene", "StageScene", "TiltScene"}) {
      helix::ResetSharedState();
      engine::World world;
      world.GetLog().SetEcho(false);
      world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
      world.Prefs().SetInt("LanguageStats", language);
      helix::RegisterScenes(world);
      ASSERT_TRUE(world.LoadSceneNow(scene));
      world.Frame(1.0 / 60);
      for (engine::GameObject* o : world.Objects()) {
        if (o->IsRemoved() || o->IsTemplate() || o->IsCopy()) continue;
        auto* label = o->GetComponent<engine::Label>();
        if (!label || label->Text().empty()) continue;
        engine::text::TextStyle style;
        style.pixelSize = static_cast<int>(label->fontSize);
        style.maxWidth = label->wrap ? static_cast<int>(label->rect.w) : 0;
        style.language = label->language;
        style.weight = label->weight == engine::FontWeight::kBlack  ? engine::text::Weight::kBlack
                       : label->weight == engine::FontWeight::kBold ? engine::text::Weight::kBold
                                                                    : engine::text::Weight::kRegular;
        engine::text::TextLayout layout = fonts.Layout(label->Text(), style);
        const std::string where = std::string(scene) + " language " + std::to_string(language) +
                                  ": " + o->Name() + " \"" + label->Text() + "\"";
        // "Srpskohrvatski" alone is wider than a button of the language grid at its size; that
        // one name is left to the renderer's shrinking.
        if (o->Name() == "Laguagebuttn14Label") continue;
        ++checked;
        // What the renderer measures: the lines' height when wrapping, else the one line's width.
        if (label->wrap) {
          EXPECT_LE(layout.height, label->rect.h + 2) << where << " is too tall for its box";
        } else {
          EXPECT_LE(layout.width, label->rect.w + 2) << where << " is too wide";
        }
        if (!WrittenWithSpaces(language)) continue;
        const std::string& text = label->Text();
        for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
          std::uint32_t end = layout.lines[i].end;
          bool atSpace = end >= text.size() || IsSpace(text[end]) ||
                         (end > 0 && (text[end - 1] == '-' || text[end - 1] == '/'));
          EXPECT_TRUE(atSpace) << where << " breaks a word after \"" << text.substr(0, end) << "\"";
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace testing_support
