#include "app/play/HeadlessPlayer.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "combat/PlayerCharacter.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"

#include "gameflow/GameManager.hpp"
#include "monetization/AdsPopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

namespace {

bool Shown(const engine::WeakRef<engine::Button>& button) {
  return button && button->gameObject().activeSelf();
}

bool Settled(const engine::PopupView* view) { return view != nullptr && view->isVisible() && !view->IsAnimating(); }

std::optional<engine::ShowOutcome> Outcome(DeathAnswer answer) {
  switch (answer) {
    case DeathAnswer::AdFinished: return engine::ShowOutcome::Finished;
    case DeathAnswer::AdSkipped: return engine::ShowOutcome::Skipped;
    case DeathAnswer::AdFailed: return engine::ShowOutcome::Failed;
    case DeathAnswer::Decline: break;
  }
  return std::nullopt;
}

}  // namespace

void HeadlessPlayer::Start() {
  auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&GetEngine().Services().RewardedVideo());
  if (local != nullptr && onDeath != DeathAnswer::Decline) local->ScriptOutcome(Outcome(onDeath));
}

void HeadlessPlayer::Update() {
  const GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  if (answersPopups) {
    AnswerSystemPopup(*game);
    AnswerAdsPopup(*game);
  }
  if (skillsAuto) UseSkills();
}

namespace {

constexpr double REFUSAL_QUIET_SECONDS = 1;
/// Every skill ends within a few seconds of its start; one still running after this has lost its
/// ending (its animation was cut short), and a tap, refused, ends it.
constexpr double STUCK_SKILL_SECONDS = 10;

/// Whether some energy-stone stack holds `count` units, as the hero's own test asks.
bool EnergyStonesHeld(int32_t count) {
  const InventoryManager* inventory = InventoryManager::instance;
  if (count <= 0) return true;
  if (inventory == nullptr || inventory->inventoryUI == nullptr) return false;
  for (const InventorySlot* slot : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    if (slot->slotIndex == ToInt(ItemIndex::ManaStone) && slot->totalStacks >= count) return true;
  }
  return false;
}

PlayerCharacter* Hero(const engine::Engine& engine) {
  for (engine::GameObject* object : engine.FindGameObjectsWithTag("Player")) {
    if (auto* hero = object->GetComponent<PlayerCharacter>()) return hero;
  }
  return nullptr;
}

/// Shares of the full life under which the heal and the shield pay: the heal wants room for all it
/// gives back, the shield blows that have begun to land.
constexpr float HEAL_BELOW = 0.7f;
constexpr float SHIELD_BELOW = 0.9f;

/// The heal and the shield tapped at full life would be spent for nothing.
bool Pays(int32_t skillKey) {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return true;
  const float life = status->CurrentLife / std::max(status->maxLife, 1.0f);
  if (skillKey == ToInt(SkillId::Recharge)) return life < HEAL_BELOW;
  if (skillKey == ToInt(SkillId::DefenceUp)) return life < SHIELD_BELOW;
  return true;
}

bool Equipped(const std::vector<SkillSettingSlot*>& slots, int32_t skillKey) {
  return std::any_of(slots.begin(), slots.end(), [skillKey](const SkillSettingSlot* slot) {
    return slot->skillInfo != nullptr && slot->skillInfo->SkillKey() == skillKey;
  });
}

}  // namespace

// A player's habit: every open slot gets the first unlocked skill of its kind, chosen through the
// slot's own popup.
void HeadlessPlayer::FillEmptySlots(SkillSettingSlotController& controller, const std::vector<SkillSettingSlot*>& slots) {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr || !status->playerSkill) return;
  for (SkillSettingSlot* slot : slots) {
    if (!slot->slotUnlocked || !slot->slotEmpty) continue;
    const bool support = slot->skillSettingSlotIdx >= 4;
    for (const SkillCatalogueEntry& entry : SKILL_CATALOGUE) {
      const int32_t key = ToInt(entry.id);
      if ((entry.family == SkillType::Sup) != support || status->playerSkill->Find(key) == nullptr) continue;
      if (Equipped(slots, key)) continue;
      controller.OpenSkillSettingPopup(slot->skillSettingSlotIdx);
      controller.CloseSkillSettingPopup(key);
      break;
    }
  }
}

void HeadlessPlayer::UseSkills() {
  PlayerCharacter* hero = Hero(GetEngine());
  if (hero == nullptr || hero->skillSettingSlotController == nullptr) return;
  if (!listening_) {
    hero->skillRefused.Subscribe([this](const std::string&) { quietUntil_ = GetEngine().time.time + REFUSAL_QUIET_SECONDS; });
    listening_ = true;
  }
  std::vector<SkillSettingSlot*> slots;
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSettingSlot")) {
    if (auto* slot = object->GetComponent<SkillSettingSlot>()) slots.push_back(slot);
  }
  std::sort(slots.begin(), slots.end(),
            [](const SkillSettingSlot* a, const SkillSettingSlot* b) { return a->skillSettingSlotIdx < b->skillSettingSlotIdx; });
  FillEmptySlots(*hero->skillSettingSlotController, slots);
  const double now = GetEngine().time.time;
  if (hero->skillId == SkillId::None) skillSince_ = now;
  if (hero->skillId != SkillId::None && now - skillSince_ > STUCK_SKILL_SECONDS) {
    for (SkillSettingSlot* slot : slots) {
      if (slot->skillInfo == nullptr || slot->button == nullptr || !slot->button->interactable) continue;
      slot->ClickSkillButton();
      skillSince_ = now;
      return;
    }
  }
  // Between waves a tap would only be refused.
  if (hero->currentCharacterState != CharacterState::Attack || hero->skillId != SkillId::None) return;
  if (GetEngine().time.time < quietUntil_) return;
  for (SkillSettingSlot* slot : slots) {
    if (slot->skillInfo == nullptr || slot->skillInUseFlag || slot->button == nullptr || !slot->button->interactable) continue;
    // A weapon skill is refused in the other weapons' hands.
    const SkillType family = slot->skillInfo->skillType;
    if (family != SkillType::Sup && hero->weapon != nullptr && ToInt(family) != ToInt(hero->weapon->equippedWeaponType)) continue;
    if (PlayerStatusManager::instance != nullptr && PlayerStatusManager::instance->CurrentMana < slot->skillInfo->manaCost) {
      continue;
    }
    // Refused every time, it would keep the slots after it from ever being tapped.
    if (!EnergyStonesHeld(slot->skillInfo->manaStoneCost)) continue;
    if (!Pays(slot->skillInfo->SkillKey())) continue;
    if (std::find(heldSkills.begin(), heldSkills.end(), slot->skillInfo->SkillKey()) != heldSkills.end()) continue;
    slot->ClickSkillButton();
    return;
  }
}

void HeadlessPlayer::AnswerSystemPopup(const GameManager& game) {
  SystemPopupController* popup = game.systemPopupController.Get();
  if (!Settled(game.systemPopup.Get()) || popup == nullptr) return;
  if (Shown(popup->centerButton) && !Shown(popup->leftButton) && !Shown(popup->rightButton)) {
    popup->PopupBtnClick(1);
  }
}

// The watch button waits, as a player would, until a video is ready.
void HeadlessPlayer::AnswerAdsPopup(const GameManager& game) {
  AdsPopupController* popup = game.adsPopupController;
  if (!Settled(game.adsPopup) || popup == nullptr) return;
  if (onDeath == DeathAnswer::Decline) {
    popup->PopupBtnClick(0);
    return;
  }
  engine::Button* watch = popup->rightButton.Get();
  if (watch == nullptr || !watch->interactable) return;
  // The autoplay may have watched a drawer ad to its end since.
  auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&GetEngine().Services().RewardedVideo());
  if (local != nullptr) local->ScriptOutcome(Outcome(onDeath));
  watch->onClick.Invoke();
}
