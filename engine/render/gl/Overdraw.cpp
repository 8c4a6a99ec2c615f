#include "engine/render/gl/Overdraw.h"

#include <algorithm>

#include "engine/render/Renderables.h"

namespace engine {

const OverdrawPart* OverdrawReport::Find(std::string_view name) const {
  for (const OverdrawPart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

Color OverdrawCounter::Of(std::string_view name) {
  auto found = std::find(parts_.begin(), parts_.end(), name);
  std::size_t index = static_cast<std::size_t>(found - parts_.begin());
  if (found == parts_.end()) parts_.emplace_back(name);
  // One unit of an 8-bit channel; the target adds them up.
  constexpr float kUnit = 1.0f / 255.0f;
  float channel[kChannels] = {0, 0, 0, 0};
  if (index >= pass_ * kChannels && index < (pass_ + 1) * kChannels)
    channel[index - pass_ * kChannels] = kUnit;
  return {channel[0], channel[1], channel[2], channel[3]};
}

Color OverdrawCounter::Of(const MeshRenderer& renderer) {
  if (meshPart_) return Of(meshPart_(renderer));
  const Material* material = renderer.DrawnMaterial();
  std::string_view name = "meshes";
  if (material && !material->name.empty()) name = material->name;
  // A renderer's own copy of a material counts with the material it was copied from.
  constexpr std::string_view kCopy = " (Instance)";
  if (name.size() > kCopy.size() && name.ends_with(kCopy)) name.remove_suffix(kCopy.size());
  return Of(name);
}

}  // namespace engine
