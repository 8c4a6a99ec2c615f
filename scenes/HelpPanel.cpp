/*
 * Draws the three help pages out of plain panels and labels and gathers them under one backdrop
 * with a card. BuildHelpPages creates a page object per topic, lets that page's picture function
 * fill it, then adds the text and the row of dots. The picture functions share a counter pattern:
 * a local n goes by reference through Shape and Badge, so the shapes of a page get consecutive
 * names. Coordinates are those of the whole 1080 by 1920 screen, not offsets within the page or
 * card.
 */
#include "scenes/HelpPanel.h"

#include <string>

namespace helix::ui {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::World;

// The card spans y 200 to 1820. The picture ends at 1100 and the text runs from 1130 to 1570,
// which leaves the strip from 1620 free for the previous and next buttons.
constexpr Rect kCardRect{50, 200, 980, 1620};
constexpr Rect kPictureRect{110, 400, 860, 700};
constexpr Rect kTextRect{130, 1130, 820, 440};

// The pages as the string tables' English column has them, so a device language without texts
// reads the same English as an English one.
constexpr std::array<std::string_view, 3> kTexts{
    "Drag left or right to turn the tower.",
    "Fall through the gaps. Red striped segments end your run.",
    "Land on the last ring to clear the level. Each new level adds one ring.",
};

// A named shape of a picture: "<page>Shape<n>" keeps the dump readable.
GameObject& Shape(World& world, GameObject& page, int& n, Rect rect, engine::Color color,
                  float radius) {
  // The increment comes first, so a page's names start at 1, as in "HelpImg1Shape1". The caller
  // keeps one n per page; restarting it midway would give two shapes the same name.
  return Panel(world, page.Name() + "Shape" + std::to_string(++n), &page, rect, color, radius);
}

void Badge(World& world, GameObject& page, int& n, Rect rect, engine::Color color,
           std::string_view icon) {
  // A radius of half the height turns a square rect into a circle.
  ImageOf(Shape(world, page, n, rect, color, rect.h * 0.5f)).icon = icon;
}

// Turning: the tower with three rings, the ball dropping through a gap, a drag either way.
void TurningPicture(World& world, GameObject& page) {
  int n = 0;
  Shape(world, page, n, kPictureRect, colors::kSky, 44);
  Shape(world, page, n, {505, 430, 70, 640}, colors::kColumn, 30);
  // Each row is a ring seen from the side, and its gap value is the x where the opening starts. A
  // gap has to stay between kLeft and kRight - kGap, 260 to 700, or one of the two ring parts gets
  // a negative width.
  const float rows[] = {580, 780, 980};
  const float gaps[] = {600, 370, 580};
  constexpr float kLeft = 260, kRight = 820, kGap = 120;
  for (int r = 0; r < 3; ++r) {
    float y = rows[r], gap = gaps[r];
    // For the first row, gap 600 gives a left part from 260 to 600 and a right part from 720 to
    // 820.
    Shape(world, page, n, {kLeft, y, gap - kLeft, 56}, colors::kSafeRing, 28);
    Shape(world, page, n, {gap + kGap, y, kRight - gap - kGap, 56}, colors::kSafeRing, 28);
  }
  // The ball's centre is at x 660, the middle of the first row's opening (600 to 720), so moving
  // that gap means moving the ball too.
  Shape(world, page, n, {622, 470, 76, 76}, colors::kBall, 38);
  // White arrows on the picture itself, so that they do not read as buttons.
  const engine::Color clear{1, 1, 1, 0};
  Badge(world, page, n, {120, 700, 120, 120}, clear, "arrow-left");
  Badge(world, page, n, {840, 700, 120, 120}, clear, "arrow-right");
}

// Colours: a safe part, a striped unsafe part and the checked last ring, each with its meaning.
void ColoursPicture(World& world, GameObject& page) {
  int n = 0;
  Shape(world, page, n, kPictureRect, colors::kSoft, 44);
  Shape(world, page, n, {180, 450, 500, 160}, colors::kSafeRing, 40);
  Badge(world, page, n, {740, 460, 140, 140}, colors::kGood, "check");

  Shape(world, page, n, {180, 670, 500, 160}, colors::kUnsafeRing, 40);
  const engine::Color stripe{0.70f, 0.12f, 0.20f, 1};
  // Five stripes at a step of 85 run from x 235 to 609, inside the bar's 180 to 680, and stop 12
  // short of its top and bottom edges.
  for (int k = 0; k < 5; ++k)
    Shape(world, page, n, {235 + 85.0f * static_cast<float>(k), 682, 34, 136}, stripe, 8);
  Badge(world, page, n, {740, 680, 140, 140}, colors::kBad, "close");

  Shape(world, page, n, {180, 890, 500, 160}, colors::kLastRing, 40);
  const engine::Color check{0.85f, 0.58f, 0.08f, 1};
  // An even sum of row and column picks alternate squares, 15 of the 30. The 430 by 129 grid sits
  // centred on the bar, 35 in from either end.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 10; ++col)
      if ((row + col) % 2 == 0)
        Shape(world, page, n,
              {215 + 43.0f * static_cast<float>(col), 906 + 43.0f * static_cast<float>(row), 43, 43},
              check, 6);
  Badge(world, page, n, {740, 900, 140, 140}, colors::kAccent, "star");
}

// Levels: three towers, each a ring taller than the one before, the golden ring at the foot.
void LevelsPicture(World& world, GameObject& page) {
  int n = 0;
  Shape(world, page, n, kPictureRect, colors::kSky, 44);
  const float centres[] = {290, 540, 790};
  for (int t = 0; t < 3; ++t) {
    float cx = centres[t];
    int rings = 3 + t;
    // Counted up from the foot, so the last ring lands on y 960 in all three towers and extra
    // rings add height at the top: 3, 4 and 5 rings start at 740, 630 and 520.
    float top = 960 - 110.0f * static_cast<float>(rings - 1);
    // The column rises 30 above the top ring and ends at y 990, behind the last ring, whatever the
    // ring count.
    Shape(world, page, n, {cx - 22, top - 30, 44, 960 - top + 60}, colors::kColumn, 20);
    for (int r = 0; r < rings; ++r) {
      bool last = r == rings - 1;
      Shape(world, page, n, {cx - 95, top + 110.0f * static_cast<float>(r), 190, 40},
            last ? colors::kLastRing : colors::kSafeRing, 20);
    }
    auto& badge = Shape(world, page, n, {cx - 45, 1020, 90, 68}, colors::kAccent, 34);
    Text(world, page.Name() + "Level" + std::to_string(t + 1), &badge, {cx - 45, 1020, 90, 68},
         std::to_string(t + 1), 52, colors::kWhite, kTitleWeight);
  }
}

void PageDots(World& world, GameObject& page, int current) {
  for (int k = 0; k < 3; ++k) {
    // The dots centre on x 480, 540 and 600 and on y 1700, level with the middle of the previous
    // and next buttons.
    float x = 480 + 60.0f * static_cast<float>(k);
    Panel(world, page.Name() + "Dot" + std::to_string(k + 1), &page, {x - 17, 1683, 34, 34},
          k == current ? colors::kAccent : engine::Color{0.78f, 0.80f, 0.86f, 1}, 17);
  }
}

}  // namespace

HelpPanel BuildHelpPages(World& world, GameObject* parent, const HelpNames& names) {
  HelpPanel help;
  help.panel = &Backdrop(world, names.panel, parent);
  Card(world, std::string(names.panel) + "Card", help.panel, kCardRect);
  // The title stops at x 850, just short of the close button at 860; the badge is centred on 540
  // instead.
  if (!names.title.empty()) {
    Text(world, names.title, help.panel, {230, 230, 620, 130}, "Help", 84, colors::kInk, kTitleWeight);
  } else {
    auto& badge = Panel(world, std::string(names.panel) + "Badge", help.panel, {470, 230, 140, 140},
                        colors::kAccent, 70);
    ImageOf(badge).icon = "help";
  }
  using Picture = void (*)(World&, GameObject&);
  // The order here must match kTexts and names.pageTexts, since one index k picks the picture, the
  // text and the label name.
  const Picture pictures[] = {TurningPicture, ColoursPicture, LevelsPicture};
  for (int k = 0; k < 3; ++k) {
    auto& page = world.CreateObject("HelpImg" + std::to_string(k + 1), help.panel);
    pictures[k](world, page);
    auto& text = Text(world, names.pageTexts[static_cast<std::size_t>(k)], &page, kTextRect,
                      kTexts[static_cast<std::size_t>(k)], 54, colors::kInk);
    text.wrap = true;
    PageDots(world, page, k);
    // One page is left active at a time, because all three occupy the same area.
    page.SetActive(k == 0);
    help.pages[static_cast<std::size_t>(k)] = &page;
  }
  return help;
}

}  // namespace helix::ui
