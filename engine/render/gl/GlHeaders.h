#pragma once
// The OpenGL ES 3.0 API, included in one place so that every renderer file sees the same
// declarations (desktop Mesa and Android both ship these headers).
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace engine::gl {

/// A byte offset into a bound buffer, in the pointer form the attribute calls take.
inline const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace engine::gl
