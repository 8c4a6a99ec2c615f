/*
 * Checks a screenshot against the world it was drawn from. CheckScreen scales reference
 * coordinates to picture pixels, sorts the widgets by layer, then samples banners, panels, labels
 * and the 3D view, passing over points that something drawn later may touch. Mismatches become
 * text in the findings, while counters record how much was really compared, so a caller can tell a
 * pass from a check that found nothing to look at. HasContent needs no world and only counts
 * coarse colours.
 */
#include "ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/render/Renderables.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/services/Ads.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace testing_support {

namespace {

using engine::Rect;
using engine::Widget;

// Clamps before scaling, so a component above 1 compares as 255; 0.5 gives 127.5, which rounds to
// 128.
Picture::Pixel Channels(engine::Color c) {
  auto v = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
  return {v(c.r), v(c.g), v(c.b)};
}

// The largest difference in a single channel, not a sum: (10, 20, 30) against (14, 20, 18) gives
// 12.
int Distance(Picture::Pixel a, Picture::Pixel b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Text(Picture::Pixel p) {
  std::ostringstream s;
  s << "(" << p.r << ", " << p.g << ", " << p.b << ")";
  return s.str();
}

// A negative `by` shrinks the rectangle instead; the panel check uses that to stay off the edges.
Rect Grown(Rect r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Starts at the widget's own object, so an image sharing its object with a Button counts, as does
// one further down.
bool OnButton(const Widget& w) {
  for (const engine::GameObject* o = &w.Object(); o; o = o->Parent())
    if (o->GetComponent<engine::Button>()) return true;
  return false;
}

std::vector<Widget*> DrawOrder(engine::World& world) {
  std::vector<Widget*> widgets = world.FindAll<Widget>();
  // Equal layers must keep the order FindAll gave, because position in this list decides what
  // counts as drawn later.
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](const Widget* a, const Widget* b) { return a->layer < b->layer; });
  return widgets;
}

// Shadows and lips reach this far past a widget's rectangle.
constexpr float kReach = 44;

}  // namespace

bool HasContent(const Picture& picture, int colours) {
  std::map<int, int> counts;
  for (int y = 0; y < picture.height; y += 3)
    for (int x = 0; x < picture.width; x += 3) {
      Picture::Pixel p = picture.At(x, y);
      // Eight levels per channel, packed into nine bits: (200, 100, 50) becomes 6, 3, 1 and so key
      // 409. Slight shading thus mostly stays in one bucket.
      ++counts[(p.r / 32) << 6 | (p.g / 32) << 3 | (p.b / 32)];
    }
  // Rounds up to match the loops: a width of 100 is sampled at 0, 3, ... 99, which is 34 columns.
  int total = ((picture.height + 2) / 3) * ((picture.width + 2) / 3), big = 0;
  for (const auto& [colour, n] : counts)
    if (n * 200 > total) ++big;  // half a percent of the picture or more
  return big >= colours;
}

ScreenFindings CheckScreen(engine::World& world, const Picture& pic) {
  ScreenFindings f;
  float sx = static_cast<float>(pic.width) / engine::kReferenceWidth;
  float sy = static_cast<float>(pic.height) / engine::kReferenceHeight;
  auto at = [&](float x, float y) {
    // Clamped because a point on the right or bottom edge scales to one past the last pixel: 1080
    // in a 540-wide picture gives 540, read as 539.
    return pic.At(std::clamp(static_cast<int>(x * sx), 0, pic.width - 1),
                  std::clamp(static_cast<int>(y * sy), 0, pic.height - 1));
  };
  std::vector<Widget*> widgets = DrawOrder(world);
  // Banner ads stand over every widget.
  std::vector<Rect> banners;
  if (auto* ads = world.FindSystem<engine::AdSystem>())
    for (const engine::AdArea& a : ads->AreasOnScreen()) banners.push_back({a.x, a.y, a.w, a.h});
  auto underBanner = [&](float x, float y) {
    for (const Rect& b : banners)
      if (Grown(b, 4).Contains(x, y)) return true;
    return false;
  };
  // ... except the screens of a service that covers the whole application, drawn over them.
  auto overBanners = [&](float x, float y) {
    for (Widget* w : widgets)
      if (w->layer >= engine::kOverBannersLayer && Grown(w->rect, 4).Contains(x, y)) return true;
    return false;
  };
  // `index` is a place in the sorted list. Later widgets count by their grown rectangle even if
  // transparent there, so a point may be skipped needlessly but not compared with the wrong colour
  // on their account.
  auto coveredAfter = [&](std::size_t index, float x, float y) {
    if (widgets[index]->layer < engine::kOverBannersLayer && underBanner(x, y)) return true;
    for (std::size_t j = index + 1; j < widgets.size(); ++j)
      if (Grown(widgets[j]->rect, kReach).Contains(x, y)) return true;
    return false;
  };

  // Banners: the card's colour near each corner, clear of its frame and of its caption.
  for (const Rect& b : banners) {
    Picture::Pixel want = Channels(engine::AdSystem::kCardColor);
    for (float fx : {0.05f, 0.95f})
      for (float fy : {0.15f, 0.85f}) {
        float x = b.x + b.w * fx, y = b.y + b.h * fy;
        Picture::Pixel got = at(x, y);
        // What the covering screen should look like here is not known, so only the card's own
        // colour counts as wrong, and the point is left out of bannerPoints.
        if (overBanners(x, y)) {
          if (Distance(want, got) <= 10)
            f.problems.push_back("banner at (" + std::to_string(b.x) + ", " + std::to_string(b.y) +
                                 ") shows through the screen over it at (" + std::to_string(x) +
                                 ", " + std::to_string(y) + ")");
          continue;
        }
        ++f.bannerPoints;
        if (Distance(want, got) > 10)
          f.problems.push_back("banner at (" + std::to_string(b.x) + ", " + std::to_string(b.y) +
                               ") shows " + Text(got) + " at (" + std::to_string(x) + ", " +
                               std::to_string(y) + "), not its card " + Text(want));
      }
  }

  // Panels: opaque plain images, at points well inside them that nothing later comes near.
  int wrong = 0;
  for (float y = 20; y < engine::kReferenceHeight; y += 40)
    for (float x = 20; x < engine::kReferenceWidth; x += 40) {
      // Goes from the topmost widget down, and the first one containing the point settles it:
      // either it is compared or the point is dropped. Testing before the decrement keeps the
      // unsigned index from wrapping below 0.
      for (std::size_t i = widgets.size(); i-- > 0;) {
        if (!widgets[i]->rect.Contains(x, y)) continue;
        const auto* image = dynamic_cast<const engine::Image*>(widgets[i]);
        if (!image || !image->icon.empty() || image->color.a < 1 || OnButton(*image)) break;
        // Keeps clear of rounded corners: radius 65 gives a margin of 69, and a square corner
        // still gets 12.
        float margin = std::max(image->cornerRadius, 8.0f) + 4;
        if (!Grown(image->rect, -margin).Contains(x, y) || coveredAfter(i, x, y)) break;
        // Images under this one cannot show through an opaque one.
        ++f.panelPoints;
        Picture::Pixel want = Channels(image->color), got = at(x, y);
        // The count goes up only on a mismatch, and only the first three are described, so one
        // misdrawn panel does not flood the list.
        if (Distance(want, got) > 10 && ++wrong <= 3)
          f.problems.push_back("panel " + image->Object().Name() + " at (" + std::to_string(x) +
                               ", " + std::to_string(y) + ") is " + Text(got) + ", not " +
                               Text(want));
        break;
      }
    }

  // Labels: some pixels in the label's own colour inside its rectangle.
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const auto* label = dynamic_cast<const engine::Label*>(widgets[i]);
    if (!label || label->Text().empty() || label->fontSize * sy < 12) continue;
    const Rect& r = label->rect;
    if (r.w <= 0 || r.h <= 0 || coveredAfter(i, r.CenterX(), r.CenterY())) continue;
    // Text in nearly the colour of what is behind it cannot be told apart; nor is it meant to be.
    Picture::Pixel want = Channels(label->color);
    int ink = 0, samples = 0, similar = 0;
    // One sample per picture pixel: at half scale the step is 2 units, so a 400 by 160 label takes
    // 200 by 80 samples.
    for (float y = r.y; y < r.y + r.h; y += 1 / sy)
      for (float x = r.x; x < r.x + r.w; x += 1 / sx) {
        ++samples;
        int d = Distance(at(x, y), want);
        if (d <= 40) ++ink;
        if (d <= 60) ++similar;
      }
    if (similar * 10 > samples * 9) continue;  // the background itself is the label's colour
    if (ink >= 12) {
      ++f.labelsInked;
    } else {
      f.problems.push_back("label " + label->Object().Name() + " (\"" + label->Text() +
                           "\") shows no text in " + Text(want));
    }
  }

  // The 3D view: the camera's sky where nothing stands, and something standing in it.
  auto* camera = world.FindFirst<engine::Camera>();
  bool backdrop = false;
  // An opaque image over the whole screen hides the 3D view, so the sky is then not checked and
  // sceneChecked stays false.
  for (Widget* w : widgets) {
    const auto* image = dynamic_cast<const engine::Image*>(w);
    if (image && image->color.a >= 1 && image->rect.x <= 0 && image->rect.y <= 0 &&
        image->rect.w >= engine::kReferenceWidth && image->rect.h >= engine::kReferenceHeight)
      backdrop = true;
  }
  if (camera && !backdrop && !world.FindAll<engine::MeshRenderer>().empty()) {
    f.sceneChecked = true;
    int sky = 0, other = 0;
    for (float y = 10; y < engine::kReferenceHeight; y += 24)
      for (float x = 10; x < engine::kReferenceWidth; x += 24) {
        bool underWidget = underBanner(x, y);
        for (Widget* w : widgets)
          underWidget = underWidget || Grown(w->rect, kReach).Contains(x, y);
        if (underWidget) continue;
        float t = 1 - y / engine::kReferenceHeight;
        // Smoothstep between the two sky colours, with t at 1 on the top edge: at y = 480 of 1920,
        // t is 0.75 and becomes about 0.84, mostly `background`.
        t = t * t * (3 - 2 * t);
        const engine::Color& a = camera->backgroundBottom;
        const engine::Color& b = camera->background;
        Picture::Pixel want =
            Channels({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1});
        if (Distance(at(x, y), want) <= 20) {
          ++sky;
        } else {
          ++other;
        }
      }
    // Sky must fill at least a twentieth of the open points, and objects a fiftieth: of 1000, that
    // is 50 and 20. With no open points both tests stay quiet.
    if (sky * 20 < sky + other)
      f.problems.push_back("the camera's sky shows almost nowhere (" + std::to_string(sky) +
                           " of " + std::to_string(sky + other) + " open points)");
    if (other * 50 < sky + other)
      f.problems.push_back("nothing stands in front of the sky (" + std::to_string(other) + " of " +
                           std::to_string(sky + other) + " open points)");
  }
  return f;
}

}  // namespace testing_support
