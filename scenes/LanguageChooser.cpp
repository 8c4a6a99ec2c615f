#include "scenes/LanguageChooser.h"

#include <string>

#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "scenes/Ui.h"

namespace helix {

namespace {
namespace colors = ui::colors;

// Three columns of ten: every language in reach at once, each button a comfortable thumb target.
constexpr float kCardX = 50, kCardY = 110, kCardW = 980, kCardH = 1720;
constexpr float kButtonW = 296, kButtonH = 124, kGapX = 22, kGapY = 14;
constexpr float kGridX = kCardX + (kCardW - 3 * kButtonW - 2 * kGapX) / 2;
constexpr float kGridY = kCardY + 150;
}  // namespace

void BuildLanguageChooser(engine::World& world, engine::GameObject& canvas, MainLocal& local) {
  auto& panel = ui::Panel(world, "LANGUAGEPannelObj", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::Panel(world, "LanguageCard", &panel, {kCardX, kCardY, kCardW, kCardH}, colors::kCard, 56);
  local.LanguageChoiceText = ui::Text(world, "LanguageChoiceText", &panel,
                                      {kCardX + 40, kCardY + 30, kCardW - 80, 100}, "Choose a language", 64);
  for (int k = 1; k <= 30; ++k) {
    const LanguageInfo& language = *LanguageByNumber(k);
    const MainLocal::LanguageOperation& op = MainLocal::kLanguageOperations[static_cast<std::size_t>(k - 1)];
    int column = (k - 1) % 3, row = (k - 1) / 3;
    engine::Rect rect{kGridX + static_cast<float>(column) * (kButtonW + kGapX),
                      kGridY + static_cast<float>(row) * (kButtonH + kGapY), kButtonW, kButtonH};
    std::string name = "Laguagebuttn" + std::to_string(k);
    auto& button = ui::Button(world, name, &panel, rect, colors::kSoft, local, op.operation, {}, {}, op.name);
    auto& caption = ui::Text(world, name + "Label", &button.Object(), {rect.x + 14, rect.y, rect.w - 28, rect.h},
                             language.nativeName, 46, colors::kInk);
    caption.language = language.fontTag;
    local.LanguageButton(k) = button.Object();
  }
  float closeY = kGridY + 10 * (kButtonH + kGapY) + 10;
  ui::Button(world, "LANGUAGEPannelExit", &panel, {390, closeY, 300, 130}, colors::kInk, local,
             &MainLocal::LANGUAGEPannelExit, {}, "close");
  panel.SetActive(false);
  local.LANGUAGEPannelObj = panel;

  auto& confirm = ui::Panel(world, "LANGUAGEPYesorNo", &canvas, {0, 0, 1080, 1920}, colors::kShade, 0);
  ui::Panel(world, "LanguageConfirmCard", &confirm, {110, 640, 860, 600}, colors::kCard, 56);
  auto& question = ui::Text(world, "LanguageyesnoText", &confirm, {170, 690, 740, 260},
                            "Change the language? The game will restart.", 60);
  question.wrap = true;
  local.LanguageyesnoText = question;
  ui::Button(world, "LanguageOK", &confirm, {170, 1010, 340, 160}, colors::kGood, local,
             &MainLocal::LanguageOK, {}, "check");
  ui::Button(world, "LanguageNO", &confirm, {570, 1010, 340, 160}, colors::kBad, local,
             &MainLocal::LanguageNO, {}, "close");
  confirm.SetActive(false);
  local.LANGUAGEPYesorNo = confirm;
}

}  // namespace helix
