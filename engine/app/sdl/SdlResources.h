#pragma once
// Resources read through SDL's file streams: the same code reads a desktop folder and, on a
// phone, the assets packed inside the application.
#include <optional>
#include <string>

namespace engine {

/// The bytes of the file (or packed asset) at `path`; nullopt when there is none or it cannot
/// be read whole. A Resources::Reader.
std::optional<std::string> ReadThroughSdl(const std::string& path);

}  // namespace engine
