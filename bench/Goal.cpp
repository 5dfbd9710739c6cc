/*
 * Checks a figure against its bound, with the limit itself counting as met either way, and prints
 * one line; 1.3 against at most 1.25 prints NOT MET.
 */
#include "bench/Goal.h"

#include <cstdio>

namespace bench {

void printAgainstGoal(const std::string& figure, double value, Bound bound, double limit, int decimals) {
  const bool met = bound == Bound::atMost ? value <= limit : value >= limit;
  std::printf("goal %s: %.*f (%s %.*f) %s\n", figure.c_str(), decimals, value,
              bound == Bound::atMost ? "at most" : "at least", decimals, limit, met ? "met" : "NOT MET");
}

}  // namespace bench
