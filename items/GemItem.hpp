#pragma once
#include "items/BaseItem.hpp"

/// A gem; the gem types of the three gem slots add up to the combination's code.
class GemItem : public BaseItem {
 public:
  ~GemItem() override;

  GemType gemType = GemType::Ruby;
};
