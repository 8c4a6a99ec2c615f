#pragma once
// The look of each level: sky gradient, safe segments and column change from level to level,
// from a small table. The unsafe segments (red with dark stripes) and the last ring (gold with
// checks) keep one look in every palette, so what hurts always looks the same; every safe
// colour is light enough that the striped red stands apart from it in greyscale too.
#include <string_view>
#include <vector>

#include "engine/render/Renderables.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Widgets.h"

namespace helix {

struct Palette {
  std::string_view name;
  engine::Color skyTop, skyBottom;
  engine::Color safe, column;
};

/// The palettes in the order the levels take them.
const std::vector<Palette>& Palettes();
/// The palette of a level (1 the first): level 1 the first palette, then one after another,
/// round again after the last. Any level number, stored or not, gets one.
const Palette& PaletteForLevel(int level);

/// Gives a light label over the 3D view a dark rim, so that it reads on every palette's sky and
/// over the tower.
void OutlineForAnySky(engine::Label& label);

/// Dresses the play scene in its level's palette at start, once the level is known: the camera's
/// sky and the shared safe and column materials (every ring copies share them).
class LevelPalette : public engine::ComponentOf<LevelPalette> {
 public:
  engine::Handle<engine::Camera> camera;
  engine::MaterialRef safe, column;
  void OnStart() override;
};

}  // namespace helix
