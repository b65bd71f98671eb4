#pragma once
#include "items/BaseItem.hpp"

/// An orb, a currency or a marker: counted in a stack, never put into the mixer.
class OtherItem : public BaseItem {
 public:
  ~OtherItem() override;

  OtherItemType otherItemType = OtherItemType::RedOrb;
};
