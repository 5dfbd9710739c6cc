#pragma once

// A benchmark's figure set against its goal: one printed line with the
// figure, the limit and whether the goal is met, so that every benchmark
// reports alike.
// Threads: the main thread (prints to standard output).

#include <string>

namespace bench {

enum class Bound { atMost, atLeast };

// Prints "goal <figure>: <value> (at most|at least <limit>) met|NOT MET" with
// `decimals` digits after the point.
void printAgainstGoal(const std::string& figure, double value, Bound bound, double limit, int decimals = 3);

}  // namespace bench
