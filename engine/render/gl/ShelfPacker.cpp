#include "engine/render/gl/ShelfPacker.h"

namespace engine {

ShelfPacker::Place ShelfPacker::Allocate(int w, int h) {
  if (nextY_ < 0) nextY_ = top_;
  int gw = w + 1, gh = h + 1;  // the gap keeps linear filtering from bleeding between bitmaps
  if (gw > width_ || w <= 0 || h <= 0) return {};
  // The shortest shelf that fits wastes the least height.
  Shelf* best = nullptr;
  for (int i = 0; i < shelfCount_; ++i) {
    Shelf& s = shelves_[i];
    if (s.height >= gh && s.usedWidth + gw <= width_ && (!best || s.height < best->height))
      best = &s;
  }
  // A shelf much taller than the bitmap would waste most of its row; open a new one if possible.
  if (best && best->height > gh * 2 && nextY_ + gh <= bottom_ && shelfCount_ < kMaxShelves)
    best = nullptr;
  if (!best) {
    if (nextY_ + gh > bottom_ || shelfCount_ >= kMaxShelves) return {};
    best = &shelves_[shelfCount_++];
    *best = Shelf{nextY_, gh, 0};
    nextY_ += gh;
  }
  Place p{best->usedWidth, best->y, true};
  best->usedWidth += gw;
  return p;
}

void ShelfPacker::Reset() {
  shelfCount_ = 0;
  nextY_ = top_;
}

}  // namespace engine
