#pragma once
// The game screen in the display language: at start the twenty-one texts come from the string
// table "localgameplay" in the stored language (or the device's), then the twenty-two labels
// of the game screen's panels and captions are written from them. With no language selected the
// labels show the texts' scene values.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
}

namespace helix {

class StageLocal : public engine::ComponentOf<StageLocal> {
 public:
  // The texts; their scene values are what shows when no language is selected.
  std::string stagename = "Stage", scorename = "Score", SoundOn = "Sound on",
              SoundOff = "Sound off", Help = "Help", Menu = "Menu", Startagainname = "Restart",
              continuename = "Continue", Gamegiveup = "Give up", GameExit = "Exit",
              Clearname = "Level complete", nextstagename = "Next level", Failedname = "Game over",
              RETRY = "Retry", Help1 = "Drag to turn the tower.",
              Help2 = "Avoid the red segments.", Helpin = "Help", BestScore = "Best",
              HelpString1 = "Drag left or right to turn the tower.",
              HelpString2 = "Fall through the gaps. Red striped segments end the game.",
              HelpString3 = "Reach the bottom ring: the next level has one ring more.";
  // The labels they are written into.
  engine::Handle<engine::Label> stagenameText, scorenameText, SoundOnText, SoundOffText, HelpText,
      MenuText, MenuText1, StartagainnameText, continuenameText, GamegiveupText, GameExitText,
      ClearnameText, nextstagenameText, FailednameText, RETRYText, HelpText1, HelpText2,
      HelpinText, BestScoreText, MenuHelpText1, MenuHelpText2, MenuHelpText3;
  /// 0: follow the device; 1 to 30: the language picked in the menu.
  int LanguageStats = 0;

  /// Reads the stored language and "localgameplay", loads every text, then writes the labels.
  void OnStart() override;
};

}  // namespace helix
