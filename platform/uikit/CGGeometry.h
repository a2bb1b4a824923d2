#pragma once
// Rectangles, points and sizes, with the Core Graphics operations the system uses, as Core
// Graphics defines them: a size may be negative (the Get* functions and the operations standardise
// it), the null rectangle has an infinite origin and stands for "no rectangle", and NaN flows
// through the arithmetic without being caught (every comparison with it is false).
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/JSON.h"

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0, y = 0;
  friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
  CGFloat width = 0, height = 0;
  friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;

  // Whole numbers of points read as integers; the null rectangle's infinite origin as null.
  json toJSON() const { return json{{"x", number(origin.x)}, {"y", number(origin.y)}, {"width", number(size.width)}, {"height", number(size.height)}}; }

  friend bool operator==(const CGRect&, const CGRect&) = default;

 private:
  static json number(CGFloat v) {
    if (!std::isfinite(v)) return nullptr;
    if (v > -1e15 && v < 1e15 && v == static_cast<CGFloat>(static_cast<long long>(v))) return static_cast<long long>(v);
    return v;
  }
};

inline constexpr CGRect CGRectNull{{std::numeric_limits<CGFloat>::infinity(), std::numeric_limits<CGFloat>::infinity()}, {0, 0}};
inline constexpr CGRect CGRectZero{};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }

inline bool CGRectIsNull(const CGRect& r) { return std::isinf(r.origin.x) || std::isinf(r.origin.y); }

// The same rectangle with a non-negative width and height.
inline CGRect CGRectStandardize(const CGRect& r) {
  if (CGRectIsNull(r)) return CGRectNull;
  CGRect s = r;
  if (s.size.width < 0) {
    s.origin.x += s.size.width;
    s.size.width = -s.size.width;
  }
  if (s.size.height < 0) {
    s.origin.y += s.size.height;
    s.size.height = -s.size.height;
  }
  return s;
}

inline CGFloat CGRectGetMinX(const CGRect& r) { return CGRectStandardize(r).origin.x; }
inline CGFloat CGRectGetMinY(const CGRect& r) { return CGRectStandardize(r).origin.y; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return CGRectStandardize(r).size.width; }
inline CGFloat CGRectGetHeight(const CGRect& r) { return CGRectStandardize(r).size.height; }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return CGRectGetMinX(r) + CGRectGetWidth(r); }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return CGRectGetMinY(r) + CGRectGetHeight(r); }

// Null, or of no width or no height (a NaN size is not empty: it compares unequal to zero).
inline bool CGRectIsEmpty(const CGRect& r) { return CGRectIsNull(r) || r.size.width == 0 || r.size.height == 0; }

// The overlap of two rectangles, standardised; the null rectangle when either is null or they do not
// overlap. Rectangles that only touch overlap in a rectangle of no width or no height.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
  if (CGRectIsNull(a) || CGRectIsNull(b)) return CGRectNull;
  const CGRect s = CGRectStandardize(a), t = CGRectStandardize(b);
  const CGFloat x0 = std::max(s.origin.x, t.origin.x), y0 = std::max(s.origin.y, t.origin.y);
  const CGFloat x1 = std::min(s.origin.x + s.size.width, t.origin.x + t.size.width);
  const CGFloat y1 = std::min(s.origin.y + s.size.height, t.origin.y + t.size.height);
  if (x1 < x0 || y1 < y0) return CGRectNull;
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// The rectangle, standardised, moved by dx and dy; the null rectangle stays null.
inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) {
  if (CGRectIsNull(r)) return CGRectNull;
  const CGRect s = CGRectStandardize(r);
  return CGRectMake(s.origin.x + dx, s.origin.y + dy, s.size.width, s.size.height);
}

// The rectangle, standardised, shrunk by dx on the left and right and dy at the top and bottom; the
// null rectangle when that leaves a negative width or height, or the rectangle is null.
inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
  if (CGRectIsNull(r)) return CGRectNull;
  const CGRect s = CGRectStandardize(r);
  const CGRect inset = CGRectMake(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
  if (inset.size.width < 0 || inset.size.height < 0) return CGRectNull;
  return inset;
}
