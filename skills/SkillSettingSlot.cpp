/*
 * Runs one equipped-skill slot from button events, frame updates and outside calls. Pointer down
 * and up bracket a timer that Update advances; once it reaches the hold time, a flag keeps the
 * click that ends the same press from using the skill. The slot is locked, unlocked and empty, or
 * filled, and it has to be unlocked before SetSkill will fill it. The cooldown lives in the shared
 * skill record, which this code reads for the cover and sets back to zero.
 */
#include "skills/SkillSettingSlot.hpp"

#include <string>

#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "skills/SkillSlot.hpp"

namespace {

void Play(const char* clip, SoundType type) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, type);
}

engine::Image* ChildImage(engine::GameObject& object, const char* name) {
  engine::GameObject* child = object.Find(name);
  return child != nullptr ? child->GetComponent<engine::Image>() : nullptr;
}

// Linear search over the tagged list entries; null when none has this key, which SetSkill refuses
// like a locked skill.
SkillSlot* FindSkillSlot(engine::Engine& engine, int32_t skillKey) {
  for (engine::GameObject* object : engine.FindGameObjectsWithTag(SkillSlot::TAG)) {
    SkillSlot* slot = object->GetComponent<SkillSlot>();
    if (slot != nullptr && slot->skillKey == skillKey) return slot;
  }
  return nullptr;
}

}  // namespace

void SkillSettingSlot::Awake() {
  engine::GameObject& self = gameObject();
  // References that are already set are kept; only the null ones are looked up.
  if (coverImage == nullptr) coverImage = ChildImage(self, "Cover");
  if (iconImage == nullptr) iconImage = ChildImage(self, "Icon");
  if (borderImage == nullptr) borderImage = ChildImage(self, "Border");
  if (button == nullptr) button = self.GetComponent<engine::Button>();
  if (skillSettingSlotController == nullptr) {
    // A tagged object without the component leaves the pointer null and the search goes on.
    for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(SkillSettingSlotController::TAG)) {
      if ((skillSettingSlotController = object->GetComponent<SkillSettingSlotController>()) != nullptr) break;
    }
  }
  if (button != nullptr) {
    // The handlers capture this slot, so their tokens are kept for OnDestroy; a button that
    // outlived the slot would otherwise call into a dead object.
    downToken_ = button->onPointerDown.Subscribe([this] { OnPointerDown(); });
    upToken_ = button->onPointerUp.Subscribe([this] { OnPointerUp(); });
    clickToken_ = button->onClick.Subscribe([this] { ClickSkillButton(); });
  }
  // Every slot starts locked; InitSkillSettingSlot or UnlockSkillSettingSlot opens it later.
  skillInfo = nullptr;
  if (iconImage != nullptr) iconImage->sprite = skillSettingSlotLockedSprite;
  slotUnlocked = false;
  skillInUseFlag = false;
  slotEmpty = true;
  SetHelpOpacity(0);
}

void SkillSettingSlot::OnDestroy() {
  if (button == nullptr) return;
  button->onPointerDown.Unsubscribe(downToken_);
  button->onPointerUp.Unsubscribe(upToken_);
  button->onClick.Unsubscribe(clickToken_);
}

void SkillSettingSlot::Update() {
  if (isBtnDown) {
    deltaTimeIncrement += GetEngine().time.deltaTime;
    // Frame times summed in single precision fall a hair short of the whole second they make.
    if (deltaTimeIncrement >= delaySecond - HOLD_TOLERANCE) {
      // With the default delay of 1 second, a sum of 0.99995 already counts, being above 0.9999.
      deltaTimeIncrement = 0;
      pressFlag = true;
      if (slotUnlocked && !skillInUseFlag) {
        Play("Mouse Clicks (Skill Btn Press)", SoundType::SFX);
        if (skillSettingSlotController != nullptr) skillSettingSlotController->OpenSkillSettingPopup(skillSettingSlotIdx);
      }
    }
  }
  if (skillInfo != nullptr && skillInUseFlag && coverImage != nullptr) {
    // The cover shrinks as the cooldown elapses: 2 of 8 seconds leave it 0.75 full.
    coverImage->fillAmount = 1 - skillInfo->CoodownRate();
  }
}

void SkillSettingSlot::OnPointerDown() {
  isBtnDown = true;
  // Cleared here and not on pointer up, because the click comes after the pointer went up and
  // still has to see the flag.
  pressFlag = false;
}

void SkillSettingSlot::OnPointerUp() {
  isBtnDown = false;
  // Drops the partial time, so two taps of half a second never add up to a hold.
  deltaTimeIncrement = 0;
}

void SkillSettingSlot::ClickSkillButton() {
  // The hold flag matters only for an unlocked slot; a long press on a locked one still ends in
  // the offer.
  if (slotUnlocked) {
    if (!pressFlag) UseSkill();
    return;
  }
  if (GameManager::instance != nullptr) {
    GameManager::instance->SealStonePopupBuyOpen("sspop_skill_unlock", UNLOCK_COST,
                                                 [this](int btnIdx) { PopupReturnFunc(btnIdx); });
  }
}

void SkillSettingSlot::UseSkill() {
  Play("DM-CGS-01 (Click)", SoundType::SFX);
  // The click has sounded by now, so tapping an empty slot is heard but triggers nothing.
  if (!slotUnlocked || slotEmpty || skillInfo == nullptr) return;
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("Player")) {
    if (PlayerCharacter* hero = object->GetComponent<PlayerCharacter>()) {
      hero->SkillTrigger(*this);
      return;
    }
  }
}

// Answer 1 pays and unlocks, 2 reports too few seal stones, 0 only plays a sound; other values do
// nothing.
void SkillSettingSlot::PopupReturnFunc(int btnIdx) {
  switch (btnIdx) {
    case 2:
      NoticeLine::Post(*this, "notice_no_seal_stones", NoticeLine::Kind::Refusal, std::to_string(UNLOCK_COST));
      Play("Click back sounds 22 (Mix Can't)", SoundType::RandomizeSFX);
      break;
    case 1: {
      const InventoryManager* inventory = InventoryManager::instance;
      if (InventorySlot* stack = inventory != nullptr ? inventory->FirstStack(ToInt(ItemIndex::SealStone)) : nullptr) {
        stack->SubStacks(UNLOCK_COST);
      }
      if (PlayerStatusManager::instance != nullptr) {
        PlayerStatusManager::instance->UnloackPlayerSkillSettingSlot(skillSettingSlotIdx);
      }
      Play("UI_Synth_02", SoundType::SFX);
      break;
    }
    case 0: Play("Pop sounds_3", SoundType::RandomizeSFX); break;
    default: break;
  }
}

// Covers the slot fully at once; the flag then lets Update shrink the cover, and the button stays
// blocked until SetSkillUseEnd.
void SkillSettingSlot::SetSkillInUse() {
  if (coverImage != nullptr) coverImage->fillAmount = 1;
  skillInUseFlag = true;
  SetSkillBtnInteractable(false);
}

void SkillSettingSlot::SetSkillUseEnd() {
  if (coverImage != nullptr) coverImage->fillAmount = 0;
  skillInUseFlag = false;
  // The record is shared, so the elapsed time is reset for its other holders too.
  if (skillInfo != nullptr) skillInfo->cooldown = 0;
  SetSkillBtnInteractable(true);
}

void SkillSettingSlot::SetSkillBtnInteractable(bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

void SkillSettingSlot::SetSkill(int32_t skillKey, SkillSlot* skillSlot, bool saveFlag) {
  if (skillSlot == nullptr) skillSlot = FindSkillSlot(GetEngine(), skillKey);
  // Refuses before anything is changed, so the slot keeps what it had.
  if (skillSlot == nullptr || !skillSlot->skillUnLocked || !slotUnlocked) {
    engine::Log::Error("SetSkill 해당 스킬 또는 스킬셋팅슬롯이 언락되어있지 않음! 예외 사항 발생!");
    return;
  }
  if (saveFlag) {
    engine::IntDictionary* setting =
        PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->GetPlayerSkillSetting() : nullptr;
    // A key in the dictionary is what marks a slot as unlocked, so only an existing one is
    // overwritten; adding it here would unlock the slot in the record.
    if (setting != nullptr && setting->Contains(skillSettingSlotIdx)) {
      setting->Set(skillSettingSlotIdx, skillKey);
    } else {
      engine::Log::Error("SetSkill 해당 스킬셋팅슬롯이 언락되어있지 않음! 예외 사항 발생!");
    }
  }
  skillInfo = skillSlot->skillInfo;
  if (skillInfo != nullptr) skillInfo->cooldown = 0;
  if (iconImage != nullptr) {
    iconImage->sprite = skillInfo != nullptr ? skillInfo->sprite : nullptr;
    // Undoes the clear colour that SetUnlockedAndEmpty leaves, without which the new icon would be
    // invisible.
    iconImage->color = engine::Color::White();
  }
  slotEmpty = false;
  slotUnlocked = true;
  SetHelpOpacity(0);
  if (levelText != nullptr) levelText->text = LEVEL_PREFIX + std::to_string(skillSlot->skillLevel);
}

void SkillSettingSlot::SetUnlockedAndEmpty() {
  skillInfo = nullptr;
  if (iconImage != nullptr) {
    iconImage->sprite = nullptr;
    // No picture: nothing but the well shows.
    iconImage->color = engine::Color::Clear();
  }
  slotEmpty = true;
  slotUnlocked = true;
  SetHelpOpacity(0.4f);
  if (levelText != nullptr) levelText->text.clear();
}

void SkillSettingSlot::InitSkillSettingSlot() {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  // The dictionary may not be there yet, so a load is requested and the pointer tested again
  // afterwards.
  if (!status->playerSkillSetting && SaveLoadManager::instance != nullptr) {
    SaveLoadManager::instance->PlayerStatusManagerLoad();
  }
  if (!status->playerSkillSetting) return;
  // No key means the slot stays locked, a value below 1 means unlocked and empty, and 1 or more is
  // the id of the skill placed.
  const int32_t* value = status->playerSkillSetting->Find(skillSettingSlotIdx);
  if (value == nullptr) return;
  // Has to come before SetSkill, which rejects a slot whose unlocked flag is off. The value was
  // just read from the dictionary, so it is not saved back.
  SetUnlockedAndEmpty();
  if (*value >= 1) SetSkill(*value, FindSkillSlot(GetEngine(), *value), false);
}

void SkillSettingSlot::UpdateSkillSettingSlotUI(int32_t skillKeyParam, int32_t skillLevelParam) {
  // A level change of a skill placed elsewhere leaves this label alone.
  if (skillInfo == nullptr || skillInfo->skillKey != skillKeyParam || levelText == nullptr) return;
  levelText->text = LEVEL_PREFIX + std::to_string(skillLevelParam);
}

void SkillSettingSlot::UnlockSkillSettingSlot() {
  engine::IntDictionary* setting =
      PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->GetPlayerSkillSetting() : nullptr;
  if (setting == nullptr) return;
  if (setting->Contains(skillSettingSlotIdx)) {
    engine::Log::Error("UnlockSkillSettingSlot 해당 스킬셋팅슬롯이 언락하는 과정에서 예외 사항 발생!");
    return;
  }
  // The -1 records an unlocked slot without a skill, which InitSkillSettingSlot later reads as
  // empty.
  setting->Set(skillSettingSlotIdx, -1);
  SetUnlockedAndEmpty();
}

void SkillSettingSlot::SetHelpOpacity(float alpha) {
  if (helpText != nullptr) helpText->color.a = alpha;
}
