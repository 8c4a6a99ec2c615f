/*
 * Picks a level's colours by wrapping its number round a fixed table built on first use. When the
 * play scene starts, LevelPalette looks up GameManager3's current level and writes the entry into
 * the camera and two shared materials. The index is read only then, so a later change does not
 * recolour the scene.
 */
#include "scenes/Palettes.h"

#include "gameplay/GameManager3.h"

namespace helix {

const std::vector<Palette>& Palettes() {
  // Safe colours stay at a luma of 0.55 or more: the unsafe red, half of it darkened by its
  // stripes, averages about 0.33, so the two never meet in grey.
  static const std::vector<Palette> palettes = {
      {"Sky", {0.55f, 0.78f, 0.95f, 1}, {0.95f, 0.85f, 0.95f, 1}, {0.24f, 0.70f, 0.96f, 1},
       {0.97f, 0.96f, 0.93f, 1}},
      {"Mint", {0.52f, 0.86f, 0.78f, 1}, {0.98f, 0.96f, 0.84f, 1}, {0.22f, 0.80f, 0.58f, 1},
       {0.98f, 0.97f, 0.93f, 1}},
      {"Dusk", {0.98f, 0.62f, 0.48f, 1}, {0.99f, 0.88f, 0.74f, 1}, {0.62f, 0.52f, 0.96f, 1},
       {0.99f, 0.95f, 0.90f, 1}},
      {"Night", {0.08f, 0.10f, 0.26f, 1}, {0.32f, 0.22f, 0.50f, 1}, {0.30f, 0.88f, 0.92f, 1},
       {0.80f, 0.82f, 0.94f, 1}},
      {"Ocean", {0.16f, 0.46f, 0.76f, 1}, {0.60f, 0.85f, 0.94f, 1}, {0.95f, 0.96f, 0.98f, 1},
       {0.99f, 0.82f, 0.45f, 1}},
      {"Berry", {0.50f, 0.30f, 0.64f, 1}, {0.98f, 0.72f, 0.78f, 1}, {0.99f, 0.80f, 0.55f, 1},
       {0.97f, 0.95f, 0.98f, 1}},
  };
  return palettes;
}

const Palette& PaletteForLevel(int level) {
  const auto& all = Palettes();
  long long n = static_cast<long long>(all.size());
  // Widened before the subtraction, so even the lowest int cannot overflow. With six palettes,
  // level 7 gives 6 % 6 = 0, the first again.
  long long i = (static_cast<long long>(level) - 1) % n;
  // A C++ remainder keeps the dividend's sign: level 0 gives -1, which becomes 5, the last
  // palette.
  if (i < 0) i += n;
  return all[static_cast<std::size_t>(i)];
}

void OutlineForAnySky(engine::Label& label) {
  label.outlineColor = {0.10f, 0.08f, 0.22f, 0.9f};
  label.outlineWidth = 8;
}

void LevelPalette::OnStart() {
  const Palette& p = PaletteForLevel(GameManager3::currentLevelIndex);
  if (engine::Camera* cam = camera.Get()) {
    cam->background = p.skyTop;
    cam->backgroundBottom = p.skyBottom;
  }
  if (safe) safe->color = p.safe;
  if (column) column->color = p.column;
}

}  // namespace helix
