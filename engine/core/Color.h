#pragma once
// Colours, for everything the engine draws: materials, widgets, the sky.

namespace engine {

/// An RGBA colour, each channel 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace engine
