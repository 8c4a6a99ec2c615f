#pragma once
// Rectangle packing into a fixed area, shelf by shelf: cheap, and good enough for bitmaps of
// similar heights (lines of text). Space comes back only all at once (Reset).

namespace engine {

class ShelfPacker {
 public:
  /// An area of `width` × `height` texels starting at row `top`.
  ShelfPacker(int width, int top, int height) : width_(width), top_(top), bottom_(top + height) {}

  struct Place {
    int x = 0, y = 0;
    bool ok = false;
  };
  /// Room for a `w` × `h` rectangle (plus a one-texel gap), or !ok when the area is full.
  Place Allocate(int w, int h);
  /// Forgets every allocation.
  void Reset();

 private:
  struct Shelf {
    int y = 0, height = 0, usedWidth = 0;
  };
  int width_, top_, bottom_;
  int nextY_ = -1;  // first free row below the shelves; -1 before the first allocation
  static constexpr int kMaxShelves = 256;
  Shelf shelves_[kMaxShelves];
  int shelfCount_ = 0;
};

}  // namespace engine
