// The PNG writer and reader: any picture written reads back pixel for pixel, and any bytes given
// to the reader give a picture or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PngDecode.h"
#include "engine/render/gl/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = testing_support::DecodePng(bytes, error);
  if (decoded && decoded->rgb.size() != static_cast<std::size_t>(decoded->width) *
                                            static_cast<std::size_t>(decoded->height) * 3)
    std::abort();

  // The round trip: the first two bytes give the size, the rest the pixels (repeated).
  if (size < 2) return 0;
  int width = 1 + data[0] % 97;
  int height = 1 + data[1] % 97;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = size > 2 ? data[2 + i % (size - 2)] : static_cast<std::uint8_t>(i);
  std::string png = engine::EncodePng(width, height, rgb);
  auto back = testing_support::DecodePng(png, error);
  if (!back || back->width != width || back->height != height || back->rgb != rgb) std::abort();
  return 0;
}
