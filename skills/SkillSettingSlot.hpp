#pragma once
#include <cstdint>

#include "platform/Component.hpp"

/// One equipped-skill slot; its object is tagged "SkillSettingSlot".
class SkillSettingSlot : public engine::Component {
 public:
  int32_t skillSettingSlotIdx = 0;
  bool slotEmpty = true;
  bool slotUnlocked = false;

  /// To the unlocked and empty state.
  void SetUnlockedAndEmpty();
  /// Rebuilds the slot from the hero's equipped-skill dictionary.
  void InitSkillSettingSlot();
};
