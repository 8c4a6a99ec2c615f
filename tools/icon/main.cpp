// The game's icon, drawn by the game's own renderer: the top of a tower in the first level's
// colours, a gap with the ball about to drop through it, a red segment beside it, on the menu's
// sky. Written at the sizes the page's manifest names (web/icons/), full bleed, so that the
// phone's launcher may cut it to any shape.
//
//   helix-icon SIZE OUT.png     (needs a display: xvfb-run -a helix-icon 512 icon-512.png)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/sdl/SdlSession.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/render/Renderables.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Png.h"
#include "engine/scene/World.h"
#include "scenes/Palettes.h"
#include "scenes/Tower.h"
#include "scenes/Tuning.h"
#include "scenes/Ui.h"

namespace {

using namespace helix::tuning;

// The rings of the picture, top first: the top ring's gap turned to face the viewer.
void BuildPicture(engine::World& world) {
  const helix::Palette& palette = helix::Palettes().front();
  helix::TowerMaterials materials = helix::MakeTowerMaterials();
  materials.safe->color = palette.safe;
  materials.column->color = palette.column;
  constexpr float kHalf = kSlotDegrees / 2 + 0.05f;
  const engine::Mesh wedge =
      engine::meshes::RingWedge(kInnerRadius, kOuterRadius, kRingThickness, -kHalf, kHalf, 8);
  // The gap at slots 5 and 6 (150 and 180 degrees: in front), red just beside it.
  const char* rings[] = {"SSSSU..SSSSS", "SS..SSSUSSSS", "SSSSSSS..USS"};
  for (int r = 0; r < 3; ++r) {
    auto& ring = world.CreateObject("IconRing");
    ring.SetPosition({0, -kRingDistance * 0.55f * static_cast<float>(r), 0});
    for (int i = 0; i < kSlots; ++i) {
      char kind = rings[r][i];
      if (kind == '.') continue;
      auto& segment = world.CreateObject("IconSegment", &ring);
      segment.SetLocalRotation(engine::Quat::AngleAxis(static_cast<float>(i) * kSlotDegrees, {0, 1, 0}));
      auto& look = segment.AddComponent<engine::MeshRenderer>();
      look.mesh = wedge;
      look.sharedMaterial = kind == 'U' ? materials.unsafe : materials.safe;
    }
  }
  auto& column = world.CreateObject("IconColumn");
  column.SetPosition({0, kRingThickness * 0.5f - 6, 0});
  auto& columnLook = column.AddComponent<engine::MeshRenderer>();
  columnLook.mesh = engine::meshes::Cylinder(kColumnRadius, 12, 32);
  columnLook.sharedMaterial = materials.column;

  auto& ball = world.CreateObject("IconBall");
  ball.SetPosition({0, 1.3f, -kBallOrbit - 0.2f});
  auto& ballLook = ball.AddComponent<engine::MeshRenderer>();
  ballLook.mesh = engine::meshes::Sphere(kBallRadius * 1.5f, 32, 48);
  ballLook.sharedMaterial = engine::MakeMaterial("Ball", helix::ui::colors::kBall);

  auto& cameraObj = world.CreateObject("IconCamera");
  cameraObj.SetPosition({0, 5.0f, -8.6f});
  cameraObj.SetRotation(engine::Quat::Euler(40, 0, 0));
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.verticalFovDegrees = 50;
  camera.background = {0.30f, 0.55f, 0.90f, 1};
  camera.backgroundBottom = {0.52f, 0.44f, 0.84f, 1};
  auto& light = world.CreateObject("IconLight");
  light.SetRotation(engine::Quat::Euler(55, -35, 0));
  light.AddComponent<engine::Light>();
}

// A box filter from `factor` times the size down to the size: smooth edges on any driver.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& rgb, int size, int factor) {
  auto n = static_cast<std::size_t>(size), k = static_cast<std::size_t>(factor);
  std::vector<std::uint8_t> out(n * n * 3);
  for (std::size_t y = 0; y < n; ++y)
    for (std::size_t x = 0; x < n; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        std::size_t sum = 0;
        for (std::size_t dy = 0; dy < k; ++dy)
          for (std::size_t dx = 0; dx < k; ++dx) sum += rgb[((y * k + dy) * n * k + x * k + dx) * 3 + c];
        out[(y * n + x) * 3 + c] = static_cast<std::uint8_t>((sum + k * k / 2) / (k * k));
      }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: helix-icon SIZE OUT.png  (SIZE 16 to 1024)\n");
    return 2;
  }
  engine::SdlSession sdl;
  if (!sdl.Ok()) {
    std::fprintf(stderr, "helix-icon: no display: %s\n", sdl.Error().c_str());
    return 1;
  }
  constexpr int kFactor = 3;
  engine::World world;
  world.GetLog().SetEcho(engine::LogEcho::kErrors);
  engine::WindowOptions options;
  options.title = "Helix Drop icon";
  options.width = options.height = size * kFactor;
  options.vsync = false;
  options.fitToDisplay = false;
  auto window = engine::SdlWindow::Open(options, world.GetLog());
  if (!window) return 1;
  engine::GlRenderer renderer(world.GetLog());
  if (!renderer.Init()) return 1;
  BuildPicture(world);
  world.Frame(1.0 / 60);
  int big = size * kFactor;
  engine::FrameViewport whole{0, 0, big, big};
  renderer.Render(world, big, big, whole);
  std::vector<std::uint8_t> rgb = renderer.ReadFrame(whole);
  window->Swap();
  if (!engine::WritePng(argv[2], size, size, Shrink(rgb, size, kFactor))) {
    std::fprintf(stderr, "helix-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
