/*
 * Provides the plain geometry values that layout code computes with. A rectangle may have a
 * negative size; the min, max, width and height accessors even that out, while origin and size
 * keep the raw values. The null rectangle is marked by a special origin and differs from an empty
 * one, which has a position but no area.
 */
#pragma once
// Rectangles, points and sizes, with the Core Graphics operations the system uses.
#include <algorithm>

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

  static CGRect make(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
  static CGRect null() { return CGRect{{kNull, kNull}, {0, 0}}; }

  // With origin.x 10 and width -4, minX is 6, maxX is 10 and width() is 4.
  CGFloat minX() const { return std::min(origin.x, origin.x + size.width); }
  CGFloat minY() const { return std::min(origin.y, origin.y + size.height); }
  CGFloat maxX() const { return std::max(origin.x, origin.x + size.width); }
  CGFloat maxY() const { return std::max(origin.y, origin.y + size.height); }
  CGFloat width() const { return size.width < 0 ? -size.width : size.width; }
  CGFloat height() const { return size.height < 0 ? -size.height : size.height; }
  bool isNull() const { return origin.x == kNull && origin.y == kNull; }
  bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

  // The overlap of two rectangles; the null rectangle when they do not overlap.
  CGRect intersection(const CGRect& o) const {
    if (isNull() || o.isNull()) return null();
    const CGFloat x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    const CGFloat x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // The strict comparison lets touching edges through: (0,0,10,10) and (10,0,5,5) give
    // (10,0,0,5), which is empty but not null, so intersects() is false.
    if (x1 < x0 || y1 < y0) return null();
    return make(x0, y0, x1 - x0, y1 - y0);
  }
  bool intersects(const CGRect& o) const {
    const CGRect i = intersection(o);
    return !i.isNull() && !i.isEmpty();
  }
  // An ordinary offset is lost in rounding against 1e300, so the null rectangle stays null.
  CGRect offsetBy(CGFloat dx, CGFloat dy) const { return make(origin.x + dx, origin.y + dy, size.width, size.height); }

  // Whole numbers of points read as integers.
  json toJSON() const { return json{{"x", number(origin.x)}, {"y", number(origin.y)}, {"width", number(size.width)}, {"height", number(size.height)}}; }

  friend bool operator==(const CGRect&, const CGRect&) = default;

 private:
  static json number(CGFloat v) {
    // The range is tested first because casting a double too large for long long is undefined.
    // 12.0 becomes 12, while 12.5, NaN and the null origin stay doubles.
    if (v > -1e15 && v < 1e15 && v == static_cast<CGFloat>(static_cast<long long>(v))) return static_cast<long long>(v);
    return v;
  }
  static constexpr CGFloat kNull = 1.0e300;  // stands for the infinite origin of the null rectangle
};
