#pragma once
// Points and rectangles in character cells. A rectangle runs from its top-left
// corner `a` (inclusive) to its bottom-right corner `b` (exclusive), so
// TRect(0, 0, 40, 15) is 40 columns by 15 rows.

#include <algorithm>

namespace tui {

struct TPoint {
  int x = 0;
  int y = 0;

  TPoint& operator+=(TPoint p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  TPoint& operator-=(TPoint p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  friend TPoint operator+(TPoint p, TPoint q) { return p += q; }
  friend TPoint operator-(TPoint p, TPoint q) { return p -= q; }
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  TPoint a;
  TPoint b;

  constexpr TRect() = default;
  constexpr TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  constexpr TRect(TPoint p, TPoint q) : a(p), b(q) {}

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  TPoint size() const { return {b.x - a.x, b.y - a.y}; }

  // Shifts the rectangle by (dx, dy).
  TRect& Move(int dx, int dy) {
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Moves the left and right edges out by dx, top and bottom by dy (negative
  // values shrink).
  TRect& Grow(int dx, int dy) {
    a.x -= dx;
    a.y -= dy;
    b.x += dx;
    b.y += dy;
    return *this;
  }
  // Keeps only the part shared with r; the result may be empty.
  TRect& Intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
    return *this;
  }
  // Becomes the smallest rectangle holding both.
  TRect& Union(const TRect& r) {
    a.x = std::min(a.x, r.a.x);
    a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x);
    b.y = std::max(b.y, r.b.y);
    return *this;
  }
  bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool operator==(const TRect&) const = default;
};

}  // namespace tui
