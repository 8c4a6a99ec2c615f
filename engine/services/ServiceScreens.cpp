/*
 * Builds a pop-up card screen over the game out of ordinary UI objects and takes it down again.
 * Open hangs everything it makes under one root object, so the language, the mirroring and the
 * removal can each be applied to the whole tree. root_ and which_ record what is open; Shown reads
 * them and Close clears them. The close button and the back input, polled in OnEvents, both end in
 * Close.
 */
#include "engine/services/ServiceScreens.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

// The game's own card look: a white card over the game's shade, pale rows in ink, a green row
// for what the player has, a blue close button.
constexpr Color kShade{0.08f, 0.09f, 0.16f, 0.62f};
constexpr Color kCard{1, 1, 1, 1};
constexpr Color kRow{0.92f, 0.93f, 0.97f, 1};
constexpr Color kRowLit{0.06f, 0.58f, 0.37f, 1};
constexpr Color kInk{0.13f, 0.14f, 0.22f, 1};
constexpr Color kOnColour{1, 1, 1, 1};
constexpr Color kDim{0.38f, 0.44f, 0.60f, 1};
constexpr Color kClose{0.20f, 0.48f, 0.86f, 1};

// Images, labels and the close button share kLayer, which keeps the parts of the screen together
// on one layer.
Image& AddImage(GameObject& o, Rect rect, Color color, float radius) {
  auto& image = o.AddComponent<Image>();
  image.rect = rect;
  image.color = color;
  image.cornerRadius = radius;
  image.layer = ServiceScreens::kLayer;
  return image;
}

Label& AddLabel(World& world, std::string_view name, GameObject& parent, Rect rect,
                std::string_view text, float size, Color color, TextAlign align) {
  auto& label = world.CreateObject(name, &parent).AddComponent<Label>();
  label.rect = rect;
  label.fontSize = size;
  label.color = color;
  label.align = align;
  label.layer = ServiceScreens::kLayer;
  label.SetText(text);
  return label;
}

// Walks the whole subtree, so one call on the root reaches the labels nested in rows and in the
// close button.
void SetLanguage(GameObject& o, const std::string& language) {
  if (auto* label = o.GetComponent<Label>()) label->language = language;
  for (GameObject* child : o.Children()) SetLanguage(*child, language);
}

// Visits each component rather than one per object, because the close button's object carries both
// an Image and a Button. Widgets already marked as mirrored are left alone.
void MirrorTree(GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* widget = dynamic_cast<Widget*>(c.get()); widget && !widget->mirrored) UiSystem::Mirror(*widget);
  for (GameObject* child : o.Children()) MirrorTree(*child);
}

}  // namespace

void ServiceScreens::Open(std::string_view which, std::string_view title, std::string_view note,
                          const std::vector<Row>& rows, const Words& words) {
  // At most one screen is open at a time: an earlier one is removed before the new root is made.
  Close();
  World& w = world_;
  GameObject& root = w.CreateObject("ServicesScreen");
  AddImage(root, {0, 0, 1080, 1920}, kShade, 0);  // catches every tap beneath the screen
  // It pops up over the game; closing takes it away at once (its objects go with it).
  auto& entrance = root.AddComponent<Entrance>();
  entrance.overShade = true;
  entrance.duration = 0.3f;
  constexpr float kCardX = 90, kCardW = 900, kRowH = 130, kGap = 22;
  // Rows past the ninth are left out.
  std::size_t shownRows = std::min<std::size_t>(rows.size(), 9);
  // The fixed 420 is 210 above the rows for the title and 210 below them for the close button;
  // each row adds 152. Three rows without a note give a height of 876 and a top edge at 522; with
  // a note they give 1016 and 452. The top edge is never placed above 120.
  float cardH = 420 + static_cast<float>(shownRows) * (kRowH + kGap) + (note.empty() ? 0 : 140);
  float cardY = std::max(120.0f, (1920 - cardH) * 0.5f);
  AddImage(w.CreateObject("ServicesScreenCard", &root), {kCardX, cardY, kCardW, cardH}, kCard, 56);
  AddLabel(w, "ServicesScreenTitle", root, {kCardX, cardY + 50, kCardW, 120}, title, 76, kInk,
           TextAlign::kCenter)
      .weight = FontWeight::kBlack;
  float y = cardY + 210;
  if (!note.empty()) {
    auto& label = AddLabel(w, "ServicesScreenNote", root, {kCardX + 60, y, kCardW - 120, 120}, note,
                           46, kDim, TextAlign::kCenter);
    label.wrap = true;
    // Matches the 140 added to the card's height for a note; the two have to change together.
    y += 140;
  }
  for (std::size_t i = 0; i < shownRows; ++i) {
    const Row& r = rows[i];
    std::string n = std::to_string(i + 1);
    GameObject& row = w.CreateObject("ServicesScreenRow" + n, &root);
    Rect rect{kCardX + 50, y, kCardW - 100, kRowH};
    AddImage(row, rect, r.highlighted ? kRowLit : kRow, 28);
    // Names are short ("10 stars") and details can be long ("Noch keine Punkte"): the detail takes
    // the wider share.
    AddLabel(w, "ServicesScreenRowTitle" + n, row, {rect.x + 40, y, 360, kRowH}, r.title, 50,
             r.highlighted ? kOnColour : kInk, TextAlign::kLeft)
        .weight = FontWeight::kBold;
    // The row spans 140 to 940, so the detail runs from 520 to 900 and ends 40 short of the row's
    // right edge.
    AddLabel(w, "ServicesScreenRowDetail" + n, row, {rect.x + rect.w - 420, y, 380, kRowH}, r.detail,
             46, r.highlighted ? kOnColour : kDim, TextAlign::kRight);
    y += kRowH + kGap;
  }
  GameObject& close = w.CreateObject("CloseServicesScreen", &root);
  // A button 400 wide, centred on the card, with 50 left beneath it (170 less its height of 120).
  Rect closeRect{kCardX + 250, cardY + cardH - 170, kCardW - 500, 120};
  AddImage(close, closeRect, kClose, 60);
  auto& button = close.AddComponent<Button>();
  button.rect = closeRect;
  button.color = kClose;
  button.layer = kLayer;
  button.BindAction([this] { Close(); }, kCloseOperation);
  AddLabel(w, "CloseServicesScreenLabel", close, closeRect, words.close, 50, kOnColour, TextAlign::kCenter)
      .weight = FontWeight::kBold;
  // Done once the tree is complete, since labels added afterwards would miss the language; the
  // same holds for the mirroring below.
  SetLanguage(root, words.language);
  // A screen of a right-to-left interface is laid out right to left from the start.
  if (auto* ui = w.FindSystem<UiSystem>(); ui && ui->RightToLeft()) MirrorTree(root);
  root_ = root;
  which_ = which;
}

void ServiceScreens::Close() {
  // With nothing open, or with the root already gone, this only resets the two fields, so Open and
  // the close button can call it without checking.
  if (GameObject* root = root_.Get()) world_.Remove(*root);
  root_.Reset();
  which_.clear();
}

std::string ServiceScreens::Shown() const {
  GameObject* root = root_.Get();
  // The root may have been removed by something other than Close, in which case which_ still holds
  // the old name and must not be reported.
  return root && !root->IsRemoved() ? which_ : std::string();
}

void ServiceScreens::OnEvents(World& world) {
  // With no screen open the back input is left untouched for the game; it is consumed only when it
  // closes a screen.
  if (Shown().empty()) return;
  Input& input = world.GetInput();
  if (!input.BackReleased()) return;
  input.ConsumeBack();
  Close();
}

}  // namespace engine
