#include "items/RareItemSlot.hpp"

float RareItemSlot::RareItemValue() const {
  return rareItem != nullptr ? rareItem->addPerValue * static_cast<float>(currentStacks) : 0.0f;
}
