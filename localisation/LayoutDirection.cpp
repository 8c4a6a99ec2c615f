/*
 * Sets the interface's reading direction once at start from the display language's row; with no
 * language selected it sets left to right explicitly, so an earlier right-to-left setting does not
 * carry over.
 */
#include "localisation/LayoutDirection.h"

#include <optional>

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "localisation/Languages.h"
#include "game/PrefKeys.h"

namespace helix {

void LayoutDirection::OnStart() {
  engine::World& world = GetWorld();
  int stored = world.Prefs().GetInt(prefs::kLanguageStats, 0);
  std::optional<int> number = DisplayLanguage(stored, world.GetPlatform().SystemLanguage());
  const LanguageInfo* language = number ? LanguageByNumber(*number) : nullptr;
  world.GetSystem<engine::UiSystem>().SetRightToLeft(language && language->rightToLeft);
}

void PlaceLayoutDirection(engine::World& world) {
  world.CreateObject("LayoutDirection").AddComponent<LayoutDirection>();
}

}  // namespace helix
