/*
 * Builds the language card and the confirmation that follows a pick, and stores the panels,
 * language buttons and two labels in the MainLocal it is given. The buttons call MainLocal's own
 * methods, so this code holds no state after building. Language numbers run from 1 to 30 and tie
 * together the language entry, the operation, the button's name and its slot in MainLocal.
 */
#include "scenes/LanguageChooser.h"

#include <string>

#include "localisation/LanguageQuestion.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "scenes/Ui.h"

namespace helix {

namespace {
namespace colors = ui::colors;

// Three columns of ten on one card: every language in reach at once, each button a comfortable
// thumb target.
constexpr engine::Rect kCard{40, 195, 1000, 1700};
constexpr float kButtonW = 300, kButtonH = 130, kGapX = 20, kGapY = 16;
// Centres the three columns in the card: 3 * 300 + 2 * 20 is 940 wide, which leaves 30 on either
// side and starts the grid at x 70.
constexpr float kGridX = kCard.x + (kCard.w - 3 * kButtonW - 2 * kGapX) / 2;
constexpr float kGridY = 380;
}  // namespace

void BuildLanguageChooser(engine::World& world, engine::GameObject& canvas, MainLocal& local) {
  auto& panel = ui::Backdrop(world, "LANGUAGEPannelObj", &canvas);
  ui::Card(world, "LANGUAGEPannelCard", &panel, kCard);
  auto& title = ui::Text(world, "LanguageChoiceText", &panel, {170, 215, 680, 155}, "Choose a language", 64,
                         colors::kInk, ui::kCaptionWeight);
  title.wrap = true;
  // Set here because the menu's own table of translated labels does not list this one or
  // LanguageyesnoText.
  local.LanguageChoiceText = title;
  ui::Button(world, "LANGUAGEPannelExit", &panel, {880, 215, 130, 130}, colors::kCalm, local,
             &MainLocal::LANGUAGEPannelExit, {.icon = "close"});
  for (int k = 1; k <= 30; ++k) {
    // The result is dereferenced at once, so every number from 1 to 30 needs an entry.
    const LanguageInfo& language = *LanguageByNumber(k);
    // The operations table counts from 0 while the languages count from 1.
    const auto& op = MainLocal::kLanguageOperations[static_cast<std::size_t>(k - 1)];
    // Fills row by row: k = 5 gives column 1, row 1, so its button stands at x 390, y 526. The
    // tenth row ends at y 1824, inside the card's lower edge of 1895.
    int column = (k - 1) % 3, row = (k - 1) / 3;
    engine::Rect rect{kGridX + static_cast<float>(column) * (kButtonW + kGapX),
                      kGridY + static_cast<float>(row) * (kButtonH + kGapY), kButtonW, kButtonH};
    std::string name = "Laguagebuttn" + std::to_string(k);
    auto& button = ui::Button(world, name, &panel, rect, colors::kSoft, local, op.operation, {.operation = op.name});
    // Each name in its own script and faces: 日本語 must not come out in a Chinese face.
    auto& caption = ui::Text(world, name + "Label", &button.Object(), {rect.x + 16, rect.y, rect.w - 32, rect.h},
                             language.nativeName, 46, colors::kInk, ui::kCaptionWeight);
    caption.language = language.fontTag;
    caption.wrap = true;  // "Hrvatski/" over "Srpskohrvatski" rather than one tiny line
    local.LanguageButton(k) = button.Object();
  }
  ui::Enters(panel, engine::MotionStyle::kRise);
  panel.SetActive(false);
  local.LANGUAGEPannelObj = panel;

  // The pick by its own name as the title, then what confirming does.
  auto& confirm = ui::Confirmation(world, "LANGUAGEPYesorNo", canvas);
  auto& asked = ui::Text(world, "LanguagePickText", &confirm, {190, 770, 700, 150}, "", 84, colors::kInk,
                         ui::kTitleWeight);
  auto& question = ui::Text(world, "LanguageyesnoText", &confirm, {190, 930, 700, 220},
                            "The game will restart in this language.", 52);
  question.wrap = true;
  local.LanguageyesnoText = question;
  // Created without a parent, so hiding the confirmation does not deactivate this object along
  // with it.
  auto& pick = world.CreateObject("LanguageQuestion").AddComponent<LanguageQuestion>();
  pick.local = local;
  pick.panel = confirm;
  pick.title = asked;
  ui::Button(world, "LanguageOK", &confirm, ui::kConfirmRect, colors::kGood, local, &MainLocal::LanguageOK,
             {.icon = "check"});
  ui::Button(world, "LanguageNO", &confirm, ui::kCancelRect, colors::kSoft, local, &MainLocal::LanguageNO,
             {.icon = "close"});
  ui::Enters(confirm, engine::MotionStyle::kPop, 0.3f);
  // Hidden once its labels and buttons are in place, and then handed to MainLocal as the panel for
  // the question.
  confirm.SetActive(false);
  local.LANGUAGEPYesorNo = confirm;
}

}  // namespace helix
