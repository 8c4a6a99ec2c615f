/*
 * Turns PNG bytes into RGB rows in three passes: walk the chunks, checking CRCs and joining the
 * compressed data; inflate it in one call; then undo the row filters and drop any alpha. The
 * header must come out of the first pass, because its size and channel count fix how many bytes
 * inflation has to yield. Failures return nullopt with a reason in the error string, and the path
 * version only adds loading the file.
 */
#include "PngDecode.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, so b is returned.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

std::optional<Picture> DecodePng(const std::string& b, std::string& error) {
  if (b.size() < 8 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  Picture pic;
  int channels = 0;
  std::string packed;
  for (std::size_t at = 8; at + 12 <= b.size();) {
    std::uint32_t length = U32(b, at);
    std::string type = b.substr(at + 4, 4);
    // A chunk claiming more bytes than remain ends the walk; the header and inflate checks below
    // then judge what was gathered.
    if (at + 12 + length > b.size()) break;
    std::string body = b.substr(at + 8, length);
    // The CRC covers type and body but not the length field, hence the start at +4 and the extra 4
    // bytes.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(b.data() + at + 4), length + 4);
    if (crc != U32(b, at + 8 + length)) {
      error = "bad checksum in chunk " + type;
      return std::nullopt;
    }
    if (type == "IHDR") {
      pic.width = static_cast<int>(U32(body, 0));
      pic.height = static_cast<int>(U32(body, 4));
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0) {
        error = "only 8-bit RGB or RGBA without interlace is read";
        return std::nullopt;
      }
      channels = body[9] == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      // One zlib stream may be split across IDAT chunks at any byte, so the pieces are joined
      // before inflating.
      packed += body;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (pic.width <= 0 || pic.height <= 0 || channels == 0) {
    error = "no image header";
    return std::nullopt;
  }
  auto w = static_cast<std::size_t>(pic.width), h = static_cast<std::size_t>(pic.height);
  std::size_t row = w * static_cast<std::size_t>(channels);
  // Each row carries a leading filter byte: 2x2 RGB needs (6 + 1) * 2 = 14 bytes.
  std::vector<std::uint8_t> raw((row + 1) * h);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    error = "the picture data does not inflate to its size";
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(row * h);
  auto bpp = static_cast<std::size_t>(channels);
  for (std::size_t y = 0; y < h; ++y) {
    int filter = raw[y * (row + 1)];
    const std::uint8_t* in = &raw[y * (row + 1) + 1];
    std::uint8_t* out = &pixels[y * row];
    const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * row] : nullptr;
    for (std::size_t x = 0; x < row; ++x) {
      // Neighbours come from finished output, so rows and bytes must be rebuilt in order; those
      // outside the picture count as 0.
      int a = x >= bpp ? out[x - bpp] : 0, u = up ? up[x] : 0, c = up && x >= bpp ? up[x - bpp] : 0;
      int predicted = filter == 1   ? a
                      : filter == 2 ? u
                      : filter == 3 ? (a + u) / 2
                      : filter == 4 ? Paeth(a, u, c)
                                    : 0;
      // The sum wraps modulo 256: 200 + 100 is stored as 44.
      out[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  pic.rgb.resize(w * h * 3);
  for (std::size_t i = 0; i < w * h; ++i)
    for (std::size_t k = 0; k < 3; ++k) pic.rgb[i * 3 + k] = pixels[i * bpp + k];
  return pic;
}

std::optional<Picture> ReadPng(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return DecodePng(s.str(), error);
}

}  // namespace testing_support
