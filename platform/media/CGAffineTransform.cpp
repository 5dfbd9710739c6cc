/*
 * Applies an affine transform to points, and to rectangles by way of their corners.
 */
#include "media/CGAffineTransform.h"

#include <algorithm>
#include <array>

namespace media {

// The member defaults a = d = 1 and all else 0 make this the identity.
const CGAffineTransform CGAffineTransformIdentity{};

bool CGAffineTransformIsIdentity(const CGAffineTransform& transform) {
  return transform == CGAffineTransformIdentity;
}

foundation::CGPoint CGPointApplyAffineTransform(foundation::CGPoint point, const CGAffineTransform& t) {
  return {t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty};
}

foundation::CGRect CGRectApplyAffineTransform(const foundation::CGRect& rect, const CGAffineTransform& transform) {
  const double x0 = rect.origin.x;
  const double y0 = rect.origin.y;
  const double x1 = x0 + rect.size.width;
  const double y1 = y0 + rect.size.height;
  // Every corner is needed because a rotation or flip can move any of them to an edge. A quarter
  // turn (a=0, b=1, c=-1, d=0) of a 1920x1080 rectangle at the origin maps (x, y) to (-y, x),
  // which gives origin (-1080, 0) and size 1080x1920.
  const std::array<foundation::CGPoint, 4> corners{
      CGPointApplyAffineTransform({x0, y0}, transform), CGPointApplyAffineTransform({x1, y0}, transform),
      CGPointApplyAffineTransform({x0, y1}, transform), CGPointApplyAffineTransform({x1, y1}, transform)};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace media
