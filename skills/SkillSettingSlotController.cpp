/*
 * Links the slots to the two choice popups and works out the family bonuses from what the slots
 * hold. Opening a popup stores the slot's index; the picked skill comes back through
 * CloseSkillSettingPopup, which fills that slot, recounts the families and clears the index. Slots
 * are looked up by tag on each call and not kept in between. The bonus pass writes its results as
 * absolute values, so repeating it never stacks them.
 */
#include "skills/SkillSettingSlotController.hpp"

#include <string>

#include "combat/PlayerCharacter.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"

namespace {

void SetKey(LocalizedText* text, const char* key) {
  if (text != nullptr) text->ChangeTextByKey(key);
}

}  // namespace

void SkillSettingSlotController::Start() {
  // Slots are numbered from 0, so -1 stands for no slot being edited.
  currentSkillSettingSlotIdx = -1;
  skillColorRed = engine::Color::FromBytes(142, 28, 40, 255);
  skillColorGreen = engine::Color::FromBytes(19, 76, 76, 255);
  skillColorBlue = engine::Color::FromBytes(0, 57, 109, 255);
}

SkillSettingSlot* SkillSettingSlotController::FindSlot(int32_t index) const {
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(SkillSettingSlot::TAG)) {
    SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>();
    if (slot != nullptr && slot->skillSettingSlotIdx == index) return slot;
  }
  return nullptr;
}

void SkillSettingSlotController::OpenSkillSettingPopup(int32_t skillSettingSlotIdx) {
  currentSkillSettingSlotIdx = skillSettingSlotIdx;
  // Slot 3 still gets the main popup, slot 4 the support one.
  if (skillSettingSlotIdx > 3) {
    if (supportSkillSettingPopup != nullptr) supportSkillSettingPopup->Show();
    if (supportSkillSettingPopupController != nullptr) {
      SetKey(supportSkillSettingPopupController->titleTextLT, "skill_setting");
      SetKey(supportSkillSettingPopupController->okTextLT, "ok");
    }
    return;
  }
  if (mainSkillSettingPopup != nullptr) mainSkillSettingPopup->Show();
  if (mainSkillSettingPopupController != nullptr) {
    SetKey(mainSkillSettingPopupController->titleTextLT, "skill_setting");
    SetKey(mainSkillSettingPopupController->okTextLT, "ok");
  }
}

void SkillSettingSlotController::CloseSkillSettingPopup(int32_t skillKey) {
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(SkillSettingSlot::TAG)) {
    const SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>();
    // The slot being edited is checked too, so picking the skill it already holds is refused as
    // well. The popup stays open and the index is kept, so another choice can follow.
    if (slot != nullptr && slot->skillInfo != nullptr && slot->skillInfo->skillKey == skillKey) {
      NoticeLine::Post(*this, "notice_skill_already_slotted", NoticeLine::Kind::Refusal);
      if (SoundManager::instance != nullptr) SoundManager::instance->Play("Click_Electronic_02 (Can't)", SoundType::SFX);
      return;
    }
  }
  // With a null list entry the slot looks it up by key itself; the last argument records the
  // choice in the equipped-skill dictionary.
  if (SkillSettingSlot* slot = FindSlot(currentSkillSettingSlotIdx)) slot->SetSkill(skillKey, nullptr, true);
  // Runs after the slot is filled, so the count includes the new skill and no longer the one it
  // replaced.
  SkillSynergyApply(true);
  engine::PopupView* popup = IsSupportSkill(skillKey) ? supportSkillSettingPopup : mainSkillSettingPopup;
  if (popup != nullptr) popup->Hide();
  currentSkillSettingSlotIdx = -1;
}

void SkillSettingSlotController::SkillSynergyApply(bool soundSFXOn) {
  int s = 0;
  int d = 0;
  int i = 0;
  std::vector<SkillSettingSlot*> slots;
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(SkillSettingSlot::TAG)) {
    SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>();
    if (slot == nullptr) continue;
    slots.push_back(slot);
    // Borders go back to plain before any frame is applied, so a bonus that was lost leaves no
    // tint behind.
    if (slot->borderImage != nullptr) {
      slot->borderImage->sprite = borderImg_Synergy0;
      slot->borderImage->color = engine::Color::White();
    }
    // An empty slot keeps the plain border and counts for no family.
    if (slot->skillInfo == nullptr) continue;
    switch (slot->skillInfo->skillType) {
      case SkillType::Str: ++s; break;
      case SkillType::Dex: ++d; break;
      case SkillType::Int: ++i; break;
      case SkillType::Sup: break;
    }
  }
  PlayerCharacter* hero = PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->playerCharacter
                                                                    : nullptr;
  float strMul = 1;
  float dexMul = 1;
  float intMul = 1;
  float critical = 2;
  bool applied = false;
  // Frames only the slots of the given family, and notes that some bonus is active, which the
  // sound at the end depends on.
  const auto frame = [&](SkillType family, const std::shared_ptr<const engine::Sprite>& sprite, engine::Color tint) {
    for (SkillSettingSlot* slot : slots) {
      if (slot->skillInfo == nullptr || slot->skillInfo->skillType != family || slot->borderImage == nullptr) continue;
      slot->borderImage->sprite = sprite;
      slot->borderImage->color = tint;
    }
    applied = true;
  };
  // The comma joins the factor and the frame into one statement, so both hang on the condition;
  // splitting it without braces would draw the frame every time.
  if (s == 3) strMul = 2, frame(SkillType::Str, borderImg_Synergy2, skillColorRed);
  if (d == 3) dexMul = 2, frame(SkillType::Dex, borderImg_Synergy2, skillColorGreen);
  if (i == 3) intMul = 2, frame(SkillType::Int, borderImg_Synergy2, skillColorBlue);
  if (s == 2) strMul = 1.5f, frame(SkillType::Str, borderImg_Synergy1, skillColorRed);
  if (d == 2) dexMul = 1.5f, frame(SkillType::Dex, borderImg_Synergy1, skillColorGreen);
  if (i == 2) intMul = 1.5f, frame(SkillType::Int, borderImg_Synergy1, skillColorBlue);
  // Independent of the family factors: two Str, one Dex and one Int give a Str factor of 1.5 and a
  // critical factor of 3 together.
  const bool allFamilies = s >= 1 && d >= 1 && i >= 1;
  if (allFamilies) critical = 3, applied = true;
  // Written even when no bonus applies, so the factors fall back to 1 and the critical one to 2
  // after a set is broken up.
  if (hero != nullptr) {
    hero->StrSkillDamageMultiplier = strMul;
    hero->DexSkillDamageMultiplier = dexMul;
    hero->IntSkillDamageMultiplier = intMul;
    hero->CriticalHitDamageMultiplier = critical;
  }
  if (skillSynergyBuffGameObject != nullptr) skillSynergyBuffGameObject->SetActive(allFamilies);
  // Callers passing false get the same bonuses in silence.
  if (soundSFXOn && applied && SoundManager::instance != nullptr) {
    SoundManager::instance->Play("power_up_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::SFX);
  }
}
