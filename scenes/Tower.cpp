#include "scenes/Tower.h"

#include <string>

#include "gameplay/Ring.h"
#include "scenes/Bodies.h"
#include "scenes/Tuning.h"
#include "scenes/Ui.h"

namespace helix {

const std::vector<RingDesign>& RingDesigns() {
  // Index:               012345678901
  static const std::vector<RingDesign> designs = {
      {"TopRing",        "SSSSSSSS..SS"},  // no hazard; the gap is a short turn away
      {"RingOpenSides",  "..SSSUSSSSSS"},
      {"RingTwinRed",    "SS..SSUUSSSS"},
      {"RingGuarded",    "SSSU..USSSSS"},
      {"RingTwoGaps",    "S..SSUSSS..S"},
      {"RingRedBand",    "SSSSS..SUUUS"},
      {"RingScattered",  "SUS..SSUSSUS"},
      {"LastRing",       "LLLLLLLLLLLL"},
  };
  return designs;
}

TowerMaterials MakeTowerMaterials() {
  TowerMaterials m;
  // The help pictures draw the segments in these same colours.
  m.safe = engine::MakeMaterial("Safe", ui::colors::kSafeRing);
  m.unsafe = engine::MakeMaterial("Unsafe", ui::colors::kUnsafeRing, engine::SurfacePattern::kStripes);
  m.lastRing = engine::MakeMaterial("LastRing", ui::colors::kLastRing, engine::SurfacePattern::kChecks);
  m.column = engine::MakeMaterial("Column", {0.97f, 0.96f, 0.93f, 1});
  return m;
}

engine::GameObject& BuildRingTemplate(engine::World& world, const RingDesign& design,
                                      const TowerMaterials& materials) {
  using namespace tuning;
  // One wedge shared by every segment: the renderer draws all segments of a material together.
  // A hair wider than its slot, so that neighbouring segments overlap instead of leaving a
  // pixel-wide seam between them.
  constexpr float kHalf = kSlotDegrees / 2 + 0.05f;
  static const engine::Mesh wedge =
      engine::meshes::RingWedge(kInnerRadius, kOuterRadius, kRingThickness, -kHalf, kHalf, 5);
  engine::GameObject& root = world.CreateTemplate(design.name);
  root.AddComponent<Ring>();
  for (std::size_t i = 0; i < design.slots.size(); ++i) {
    char kind = design.slots[i];
    if (kind == '.') continue;
    const engine::MaterialRef& material =
        kind == 'U' ? materials.unsafe : kind == 'L' ? materials.lastRing : materials.safe;
    auto& segment = world.CreateObject(std::string(design.name) + "Segment" + std::to_string(i), &root);
    segment.SetLocalRotation(engine::Quat::AngleAxis(static_cast<float>(i) * kSlotDegrees, {0, 1, 0}));
    auto& renderer = segment.AddComponent<engine::MeshRenderer>();
    renderer.mesh = wedge;
    renderer.sharedMaterial = material;
    AddSegmentCollider(segment, wedge);
  }
  return root;
}

}  // namespace helix
