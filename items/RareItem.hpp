#pragma once
#include <cstdint>

/// The authored definition of one rare item.
struct RareItem {
  /// Bonus added per unit.
  float addPerValue = 0;
  /// Highest count.
  int32_t maxStacks = 0;
};
