#include "skills/SkillSlot.hpp"

#include "progression/PlayerStatusManager.hpp"

void SkillSlot::InitSkillSlot() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  const int32_t* level = status != nullptr && status->playerSkill ? status->playerSkill->Find(skillKey) : nullptr;
  skillUnLocked = level != nullptr;
  skillLevel = level != nullptr ? *level : 0;
  UpdateSkillSlotUI();
}

void SkillSlot::UpdateSkillSlotUI() {
  // The labels join with the skills list.
}
