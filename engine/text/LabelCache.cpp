/*
 * Keeps finished labels in a list ordered by use, beside a hash index whose keys view the list's
 * own entries. A hit moves its entry to the front, and inserting beyond capacity drops entries
 * from the back. An entry must leave the index before its list node is destroyed.
 */
#include "engine/text/LabelCache.h"

#include <functional>
#include <utility>

namespace engine::text {
namespace {

void Mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t LabelCache::KeyHash::operator()(const Key& key) const {
  std::size_t seed = std::hash<std::string_view>{}(key.text);
  Mix(seed, std::hash<int>{}(key.style->pixelSize));
  Mix(seed, std::hash<int>{}(key.style->maxWidth));
  Mix(seed, std::hash<int>{}(static_cast<int>(key.style->align)));
  Mix(seed, std::hash<std::string>{}(key.style->language));
  Mix(seed, std::hash<int>{}(static_cast<int>(key.style->weight)));
  Mix(seed, std::hash<float>{}(key.style->outline));
  return seed;
}

std::shared_ptr<const Label> LabelCache::Find(std::string_view text, const TextStyle& style) {
  auto it = index_.find(Key{text, &style});
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without moving it, so the stored iterator and the key's views stay
  // valid.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->label;
}

void LabelCache::Insert(std::string_view text, const TextStyle& style,
                        std::shared_ptr<const Label> label) {
  if (capacity_ == 0) return;
  if (auto it = index_.find(Key{text, &style}); it != index_.end()) {
    it->second->label = std::move(label);
    order_.splice(order_.begin(), order_, it->second);
    return;
  }
  order_.push_front(Entry{std::string(text), style, std::move(label)});
  // The key has to view the stored entry, because the caller's text and style may be gone after
  // this call.
  index_.emplace(Key{order_.front().text, &order_.front().style}, order_.begin());
  while (order_.size() > capacity_) {
    index_.erase(Key{order_.back().text, &order_.back().style});
    order_.pop_back();
  }
}

void LabelCache::Clear() {
  index_.clear();
  order_.clear();
}

}  // namespace engine::text
