#pragma once

// A 2-D affine transform as CoreGraphics has it: a point (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty). Video tracks carry one as the way their
// frames are meant to be shown (a quarter turn for a phone held upright).
//
// Contract: plain values; safe on any thread.

#include "foundation/Geometry.h"

namespace media {

struct CGAffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
};

extern const CGAffineTransform CGAffineTransformIdentity;

bool CGAffineTransformIsIdentity(const CGAffineTransform& transform);
foundation::CGPoint CGPointApplyAffineTransform(foundation::CGPoint point, const CGAffineTransform& transform);
// The smallest upright rectangle that holds the rectangle's four corners
// after the transform; its size is never negative.
foundation::CGRect CGRectApplyAffineTransform(const foundation::CGRect& rect, const CGAffineTransform& transform);

}  // namespace media
