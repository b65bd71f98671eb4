#pragma once
#include <cstdint>

#include "platform/Component.hpp"

/// One entry of the skills list; its object is tagged "SkillSlot".
class SkillSlot : public engine::Component {
 public:
  /// The skill id of this entry (a SkillId value).
  int32_t skillKey = 0;
  /// 0 while locked.
  int32_t skillLevel = 0;
  bool skillUnLocked = false;

  /// Reads the entry's level and lock state from the hero's skills and refreshes it.
  void InitSkillSlot();
  /// Refreshes every label.
  void UpdateSkillSlotUI();
};
