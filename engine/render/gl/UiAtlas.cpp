#include "engine/render/gl/UiAtlas.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/render/gl/Icons.h"

namespace engine {

namespace {

// The fields started ahead by Prewarm(), waiting for an atlas to take them.
struct PendingFields {
  std::mutex mutex;
  std::shared_future<UiAtlas::Fields> fields;
};

PendingFields& ThePending() {
  static PendingFields pending;
  return pending;
}

UiAtlas::Fields MakeFields() {
  UiAtlas::Fields fields;
  for (std::string_view name : IconNames()) {
    std::vector<std::uint8_t> field;
    if (RasterizeIcon(name, UiAtlas::kIconCell, field)) fields.emplace(std::string(name), std::move(field));
  }
  return fields;
}

}  // namespace

void UiAtlas::Prewarm() {
  PendingFields& pending = ThePending();
  std::lock_guard lock(pending.mutex);
  if (!pending.fields.valid()) pending.fields = InBackground(MakeFields);
}

UiAtlas::~UiAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool UiAtlas::Init() {
  startup::Phase phase("interface atlas");
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Immutable storage keeps the driver from guessing about mipmaps later.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, kSize, kSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling an edge texel of a bitmap must never pick up garbage: rows are cleared before the
  // first bitmap goes there. Only those a frame needs: a first frame's few labels do not wait for
  // four megabytes of zeros.
  if (glGetError() != GL_NO_ERROR) {
    log_.Error("renderer: the interface texture cannot be made");
    return false;
  }
  {
    PendingFields& pending = ThePending();
    std::lock_guard lock(pending.mutex);
    fields_ = std::exchange(pending.fields, {});
  }
  if (!fields_.valid()) fields_ = InBackground(MakeFields);
  return true;
}

AtlasRegion UiAtlas::Region(int x, int y, int w, int h) const {
  auto s = static_cast<float>(kSize);
  return {static_cast<float>(x) / s,
          static_cast<float>(y) / s,
          static_cast<float>(x + w) / s,
          static_cast<float>(y + h) / s,
          w,
          h};
}

const AtlasRegion* UiAtlas::Icon(std::string_view name) {
  if (auto it = icons_.find(std::string(name)); it != icons_.end()) return &it->second;
  if (unknownIcons_.count(std::string(name))) return nullptr;
  constexpr int perRow = kSize / kIconCell;
  auto index = static_cast<int>(icons_.size());
  std::vector<std::uint8_t> field;
  startup::Phase phase("icon", name);
  const Fields* made = fields_.valid() ? &fields_.get() : nullptr;
  auto ready = made ? made->find(std::string(name)) : Fields::const_iterator{};
  if (made && ready != made->end()) field = ready->second;
  if (index >= perRow * kIconRows || (field.empty() && !RasterizeIcon(name, kIconCell, field))) {
    log_.Error("renderer: no icon named \"" + std::string(name) + "\"");
    unknownIcons_[std::string(name)] = true;
    return nullptr;
  }
  int x = (index % perRow) * kIconCell, y = (index / perRow) * kIconCell;
  ClearTo(y + kIconCell);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, kIconCell, kIconCell, GL_RED, GL_UNSIGNED_BYTE,
                  field.data());
  // Half a texel in from the cell's edge, so that filtering stays inside the cell.
  AtlasRegion r = Region(x, y, kIconCell, kIconCell);
  float half = 0.5f / static_cast<float>(kSize);
  r.u0 += half, r.v0 += half, r.u1 -= half, r.v1 -= half;
  return &icons_.emplace(std::string(name), r).first->second;
}

bool UiAtlas::PlaceText(int width, int height, const std::uint8_t* pixels, AtlasRegion& out) {
  ShelfPacker::Place place = text_.Allocate(width, height);
  if (!place.ok) return false;
  // Filtering reads half a texel past the bitmap's border: the row under it is clear too.
  ClearTo(place.y + height + 1);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, place.x, place.y, width, height, GL_RED, GL_UNSIGNED_BYTE,
                  pixels);
  out = Region(place.x, place.y, width, height);
  return true;
}

void UiAtlas::ClearTo(int toRow) {
  if (toRow <= clearTo_) return;
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(kSize) * kClearRows, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (; clearTo_ < std::min(toRow, kSize); clearTo_ += kClearRows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, clearTo_, kSize, std::min(kClearRows, kSize - clearTo_),
                    GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

void UiAtlas::ResetText() {
  text_.Reset();
  ++generation_;
  // A bitmap keeps a clear border of one texel, but the shelves leave gaps of every size, and a
  // label drawn between whole pixels (sliding in with its panel, a shadow's offset) samples half
  // a texel past its border: what an earlier round of bitmaps left there would show as faint
  // dashes along its edges after a long session. The text area starts clear again each round,
  // row by row as the shelves reach down.
  clearTo_ = std::min(clearTo_, kIconRows * kIconCell);
}

}  // namespace engine
