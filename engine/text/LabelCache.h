#pragma once
// Least-recently-used labels by (text, style), so that a label whose text does not change costs
// one hash lookup a frame.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/TextEngine.h"

namespace engine::text {

class LabelCache {
 public:
  /// Keeps at most `capacity` labels; 0 keeps none.
  explicit LabelCache(std::size_t capacity) : capacity_(capacity) {}
  LabelCache(const LabelCache&) = delete;
  LabelCache& operator=(const LabelCache&) = delete;

  /// The kept label for (text, style), now the most recently used; null when not kept.
  std::shared_ptr<const Label> Find(std::string_view text, const TextStyle& style);
  /// Keeps `label` as the most recently used, dropping the least recently used beyond capacity.
  void Insert(std::string_view text, const TextStyle& style, std::shared_ptr<const Label> label);
  void Clear();

 private:
  struct Entry {
    std::string text;
    TextStyle style;
    std::shared_ptr<const Label> label;
  };
  // Views into the entry they index (list nodes never move), so a lookup allocates nothing.
  struct Key {
    std::string_view text;
    const TextStyle* style;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const {
      return a.text == b.text && *a.style == *b.style;
    }
  };

  std::size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
};

}  // namespace engine::text
