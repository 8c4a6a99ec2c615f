#include "scenes/MenuTower.h"

#include "engine/render/Renderables.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameManager3.h"
#include "scenes/Palettes.h"
#include "scenes/Tower.h"
#include "scenes/Tuning.h"

namespace helix {

void SlowSpin::OnFrame() {
  Object().Rotate({0, 1, 0}, degreesPerSecond * GetWorld().GetTime().UnscaledDeltaTime(),
                  engine::Space::kSelf);
}

void PlaceMenuTower(engine::World& world, engine::GameObject& canvas) {
  using namespace tuning;
  // The level the play would start: the stored one (the level controller is not in this scene).
  int level = world.Prefs().GetInt("CurrentLevelIndex", 1);
  const Palette& palette = PaletteForLevel(level);
  TowerMaterials materials = MakeTowerMaterials();
  materials.safe->color = palette.safe;
  materials.column->color = palette.column;

  // Built as a template and shown as its copy: a picture of a tower, not one the menu's
  // listings (the runner's dump) should count among the scene's own objects.
  constexpr float kHalf = kSlotDegrees / 2 + 0.05f;
  static const engine::Mesh wedge =
      engine::meshes::RingWedge(kInnerRadius, kOuterRadius, kRingThickness, -kHalf, kHalf, 5);
  auto& tower = world.CreateTemplate("MenuTowerPicture");
  constexpr int kRings = 5;  // the lower ones would stand behind the menu's last card
  const auto& designs = RingDesigns();
  for (int r = 0; r < kRings; ++r) {
    const RingDesign& design = designs[static_cast<std::size_t>(r) % (designs.size() - 1)];
    auto& ring = world.CreateObject("MenuRing", &tower);
    ring.SetLocalPosition({0, -kRingDistance * static_cast<float>(r), 0});
    // Each ring a little further round, as a real tower's random rings would be.
    ring.SetLocalRotation(engine::Quat::AngleAxis(static_cast<float>(r) * 75.0f, {0, 1, 0}));
    for (std::size_t i = 0; i < design.slots.size(); ++i) {
      char kind = design.slots[i];
      if (kind == '.') continue;
      auto& segment = world.CreateObject("MenuSegment", &ring);
      segment.SetLocalRotation(
          engine::Quat::AngleAxis(static_cast<float>(i) * kSlotDegrees, {0, 1, 0}));
      auto& look = segment.AddComponent<engine::MeshRenderer>();
      look.mesh = wedge;
      look.sharedMaterial = kind == 'U' ? materials.unsafe : materials.safe;
    }
  }
  auto& column = world.CreateObject("MenuColumn", &tower);
  float height = kRingDistance * kRings + 4;
  column.SetLocalPosition({0, 2 - height * 0.5f, 0});
  auto& columnLook = column.AddComponent<engine::MeshRenderer>();
  columnLook.mesh = engine::meshes::Cylinder(kColumnRadius, height, 24);
  columnLook.sharedMaterial = materials.column;
  columnLook.depthFirst = true;  // inside the rings, as in play
  tower.AddComponent<SlowSpin>();
  world.Instantiate(tower, {0, 0, 0}, engine::Quat{});

  // Seen from further off than in play and a little lower, so the tower stands behind the
  // lower part of the menu, under the title.
  auto& cameraObj = world.CreateObject("MenuCamera");
  cameraObj.SetPosition({0, 1.0f, -15.5f});
  cameraObj.SetRotation(engine::Quat::Euler(20, 0, 0));
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.verticalFovDegrees = kCameraFov;
  // The menu's own sky, deep enough under its white captions whatever the level's palette; the
  // tower keeps the level's colours.
  camera.background = {0.30f, 0.55f, 0.90f, 1};
  camera.backgroundBottom = {0.52f, 0.44f, 0.84f, 1};
  auto& light = world.CreateObject("MenuLight");
  light.SetRotation(engine::Quat::Euler(55, -35, 0));
  light.AddComponent<engine::Light>();

  // The backdrop steps aside for the view (a clear image draws nothing, where a tinted one would
  // cost a blended full-screen pass on top of the sky).
  if (auto* image = canvas.GetComponent<engine::Image>()) image->color.a = 0;
}

void MenuTitleLook(engine::Label& title) {
  // A thin dark rim and a soft drop shadow lift the white title off the sky and the grey column
  // behind it; the heavy face, not a stroke of its own colour, makes it bold.
  title.outlineColor = {0.10f, 0.08f, 0.22f, 0.55f};
  title.outlineWidth = 4;
  title.shadowColor = {0.10f, 0.08f, 0.22f, 0.30f};
  title.shadowOffset = 9;
}

}  // namespace helix
