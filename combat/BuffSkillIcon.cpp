/*
 * Shows a skill's cooldown rate as the fill of a cover image, and destroys its own object once
 * that rate is zero.
 */
#include "combat/BuffSkillIcon.hpp"

#include <utility>

#include "platform/Engine.hpp"
#include "platform/ui/Image.hpp"
#include "skills/SkillInfo.hpp"

void BuffSkillIcon::SetSkill(const SkillInfo& skillInfoParam, std::shared_ptr<const engine::Sprite> iconSprite) {
  // Only the address is kept, so the SkillInfo must outlive this icon.
  skillInfo = &skillInfoParam;
  if (iconImage != nullptr) iconImage->sprite = std::move(iconSprite);
}

void BuffSkillIcon::Update() {
  if (skillInfo == nullptr) return;
  const float rate = skillInfo->CoodownRate();
  if (coverImage != nullptr) coverImage->fillAmount = rate;
  if (rate == 0) GetEngine().Destroy(&gameObject());
}
