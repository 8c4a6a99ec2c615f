#pragma once
// The menu's language chooser: a card with the thirty language buttons, each captioned with the
// language's own name in its own script, and the confirmation asked before the game restarts.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace helix {

class MainLocal;

/// Builds the language panel and its confirmation under `canvas`, both hidden, and wires them,
/// their buttons and their two labels into `local`.
void BuildLanguageChooser(engine::World& world, engine::GameObject& canvas, MainLocal& local);

}  // namespace helix
