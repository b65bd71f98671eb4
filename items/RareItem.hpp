#pragma once

/// The authored definition of one rare item.
struct RareItem {
  /// Bonus added per unit.
  float addPerValue = 0;
};
