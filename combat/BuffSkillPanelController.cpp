/*
 * Adds an icon to the panel whenever the hero raises a timed buff: Start finds the hero and
 * subscribes to its buff event, each event copies the template, and OnDestroy ends the
 * subscription.
 */
#include "combat/BuffSkillPanelController.hpp"

#include <algorithm>

#include "combat/BuffSkillIcon.hpp"
#include "combat/PlayerCharacter.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "skills/SkillInfo.hpp"

void BuffSkillPanelController::Start() {
  for (engine::GameObject* player : GetEngine().FindGameObjectsWithTag("Player")) {
    playerCharacter = player->GetComponent<PlayerCharacter>();
    if (playerCharacter != nullptr) break;
  }
  if (playerCharacter != nullptr) {
    // The callback holds this panel's raw pointer, so the token is kept for OnDestroy; otherwise
    // the hero could call a panel already gone.
    subscription_ = playerCharacter->OnBuffSkillUse.Subscribe([this](const SkillInfo& info) { OnBuffSkillUse(info); });
  }
}

void BuffSkillPanelController::OnDestroy() {
  if (playerCharacter != nullptr && subscription_ != 0) playerCharacter->OnBuffSkillUse.Unsubscribe(subscription_);
  subscription_ = 0;
}

void BuffSkillPanelController::OnBuffSkillUse(const SkillInfo& skillInfo) {
  if (!buffSkillIconTemplate) return;
  engine::GameObject& copy = gameObject().GetScene().Instantiate(buffSkillIconTemplate, "BuffSkillIcon", &gameObject());
  const auto found = std::find_if(buffSkillImageArr.begin(), buffSkillImageArr.end(), [&](const BuffSkillImage& entry) {
    return ToInt(entry.skillId) == skillInfo.SkillKey();
  });
  if (found == buffSkillImageArr.end()) return;
  if (auto* icon = copy.GetComponent<BuffSkillIcon>()) icon->SetSkill(skillInfo, found->sprite);
  // Activated last, so the copy already has its skill and picture when it appears.
  copy.SetActive(true);
}
