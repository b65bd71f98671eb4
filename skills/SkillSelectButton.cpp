/*
 * Shows one skill choice as locked or unlocked by looking its key up in the hero's skills. Without
 * a status or a skill list the choice counts as locked.
 */
#include "skills/SkillSelectButton.hpp"

#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"

void SkillSelectButton::Awake() {
  // The unlock lookup uses this key, so it must be set before the first refresh.
  if (skillInfo != nullptr) skillKey = skillInfo->skillKey;
  if (skillSelectButton == nullptr) skillSelectButton = gameObject().GetComponent<engine::Button>();
}

// Refreshing at each enable picks up skills unlocked while the button was disabled.
void SkillSelectButton::OnEnable() { UpdateSkillSelectButtonUI(); }

void SkillSelectButton::UpdateSkillSelectButtonUI() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  skillUnLocked = status != nullptr && status->playerSkill && status->playerSkill->Contains(skillKey);
  if (iconImage != nullptr) {
    iconImage->sprite = skillInfo == nullptr ? nullptr : skillUnLocked ? skillInfo->sprite : skillInfo->lockedSprite;
    iconImage->color = engine::Color{1, 1, 1, skillUnLocked ? 1.0f : 0.6f};
  }
  if (skillSelectButton != nullptr) skillSelectButton->interactable = skillUnLocked;
}
