#pragma once

// The layout pass of UIView: turns the active constraints and the intrinsic
// content sizes of a view's subviews into their frames.
//
// Contract: places every subview laid out by constraints
// (`translatesAutoresizingMaskIntoConstraints` false) from the constraints
// that tie it to the view itself or to a constant; constraints between
// siblings and inequalities on positions are not solved here. Along each
// axis the size is the equality's value if there is one, else the intrinsic
// size, else the current size, then kept within the "at most" and "at least"
// bounds: when the bounds and an equality conflict, the bounds win, so a
// subview never grows past a container it must fit. The position comes from
// the last equality on an edge or centre; without one the origin stays.
// Threads: main thread only.

namespace ui {

class UIView;

void layoutSubviewsFromConstraints(UIView& view);

}  // namespace ui
