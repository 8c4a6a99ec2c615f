// What the test build of the page (build/web-dev) exports beyond the page players get: the
// runner's dump of the game, where a button stands, and where the game's frame stands in the
// canvas. The page test reads the game through them (web/test-hooks.js wraps them as
// Module.helixDump()); the page players get links none of this, nor the dumps behind it.
#include <emscripten.h>

#include <string>

#include "automation/ScriptPlayer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "web/Page.h"

using helix::web::page;

extern "C" {

/// The game as the script language's `dump` step shows it now, as one JSON line; valid until the
/// next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebDump() {
  static std::string text;
  if (!page || !page->host || !page->host->HasWorld()) return "null";
  text = sim::DumpWorld(page->host->GetWorld()).Dump();
  return text.c_str();
}
/// The centre of the first shown button bound to `operation`, in the frame's reference pixels, as "x y"
/// ("" when there is none); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebButtonCentre(const char* operation) {
  static std::string text;
  text.clear();
  if (!page || !page->host || !page->host->HasWorld()) return text.c_str();
  for (engine::GameObject* o : page->host->GetWorld().Objects()) {
    if (o->IsRemoved() || o->IsTemplate() || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<engine::Button*>(c.get());
      if (!b || b->Operation() != operation) continue;
      engine::Rect at = page->host->GetWorld().GetSystem<engine::UiSystem>().Placed(*b);
      text = std::to_string(at.CenterX()) + " " + std::to_string(at.CenterY());
      return text.c_str();
    }
  }
  return text.c_str();
}
/// Where the game stands in the canvas, as one JSON object: the canvas's drawable pixels, the
/// frame in them (x and y from the top left), its size in reference pixels and its safe area's
/// margins (left, top, right, bottom) in them, and the share of the canvas's pixels the 3D scene
/// is drawn at (dynamic resolution); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebPage() {
  static std::string text;
  if (!page || !page->game) return "null";
  const engine::Letterbox& box = page->game->LastFrame();
  const engine::FrameViewport& v = box.viewport;
  int top = box.drawableHeight - v.y - v.height;
  const engine::ScreenFrame& f = box.frame;
  auto number = [](float x) { return std::to_string(static_cast<double>(x)); };
  text = "{\"canvas\":[" + std::to_string(box.drawableWidth) + "," + std::to_string(box.drawableHeight) +
         "],\"frame\":[" + std::to_string(v.x) + "," + std::to_string(top) + "," + std::to_string(v.width) +
         "," + std::to_string(v.height) + "],\"reference\":[" + number(f.width) + "," + number(f.height) +
         "],\"safe\":[" + number(f.safe.left) + "," + number(f.safe.top) + "," + number(f.safe.right) + "," +
         number(f.safe.bottom) + "],\"sceneScale\":" + number(page->game->SceneScale()) + "}";
  return text.c_str();
}
}
