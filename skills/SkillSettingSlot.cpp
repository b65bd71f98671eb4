#include "skills/SkillSettingSlot.hpp"

void SkillSettingSlot::SetUnlockedAndEmpty() {
  slotEmpty = true;
  slotUnlocked = true;
}

void SkillSettingSlot::InitSkillSettingSlot() {
  // The slot's contents join with the equipped-skill bar.
}
