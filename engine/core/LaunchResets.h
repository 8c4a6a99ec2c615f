#pragma once
// Class-wide state (single-instance references, shared flags) that every launch of the game
// must find as a new process has it. Each piece registers its own reset where it is defined,
//
//   [[maybe_unused]] const bool kResets = engine::RegisterLaunchReset("GameManager3", [] { ... });
//
// and the game host runs them all before it makes a world; nothing else needs to know the list.
#include <string>
#include <vector>

namespace engine {

/// Registers `reset` under `name` to run at every launch (RunLaunchResets()); returns true, so
/// that a registration can stand at namespace scope next to what it resets. Safe during static
/// initialisation, in any order.
bool RegisterLaunchReset(const char* name, void (*reset)());
/// Runs every registered reset, in the order they were registered.
void RunLaunchResets();
/// The names of the registered resets, in the order they run.
std::vector<std::string> LaunchResetNames();

}  // namespace engine
