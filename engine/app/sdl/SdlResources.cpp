#include "engine/app/sdl/SdlResources.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

std::optional<std::string> ReadThroughSdl(const std::string& path) {
#ifndef __ANDROID__
  // A folder opens as a stream on Linux and reads as nothing; it is not a resource.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
#endif
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string bytes;
  Sint64 size = SDL_RWsize(in);
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[16384];
  for (;;) {
    std::size_t got = SDL_RWread(in, chunk, 1, sizeof chunk);
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  SDL_RWclose(in);
  // A short read is a damaged file or asset, not a shorter resource.
  if (size >= 0 && static_cast<Sint64>(bytes.size()) != size) return std::nullopt;
  return bytes;
}

}  // namespace engine
