#pragma once
#include "items/BaseItem.hpp"

/// The crystal, the power stone or the skill stone; in the special slot it picks the recipe.
class SpecialStoneItem : public BaseItem {
 public:
  ~SpecialStoneItem() override;

  SpecialStoneType specialStoneType = SpecialStoneType::Crystal;
};
