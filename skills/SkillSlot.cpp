/*
 * Keeps one entry of the skill list in step with the hero's skills and sells its levels for orbs.
 * InitSkillSlot and UnLockedSkill set the lock state and level, then UpdateSkillSlotUI redraws the
 * entry and stores the next price in nextUpgradeCost. ClickSkillUpButton spends that stored price,
 * writes the new level back to the hero's skills and redraws, so a refresh has to come before the
 * first purchase. Text-table changes take the same redraw path through the subscription begun in
 * Start.
 */
#include "skills/SkillSlot.hpp"

#include <string>

#include "core/Enums.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/Math.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillsTabController.hpp"

namespace {

constexpr const char* CLICK_SOUND = "DM-CGS-01 (Click)";
constexpr const char* CANT_SOUND = "Click_Electronic_02 (Can't)";

void Play(const char* clip) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, SoundType::SFX);
}

InventorySlot* FindStack(int32_t itemIndex) {
  const InventoryManager* inventory = InventoryManager::instance;
  return inventory != nullptr ? inventory->FirstStack(itemIndex) : nullptr;
}

void SetText(engine::Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

// Goes through an integer because std::to_string on a float would print six decimals.
std::string Whole(float value) { return std::to_string(engine::math::SaturatingCast<long long>(value)); }

}  // namespace

int32_t SkillSlot::OrbIndex(const SkillInfo& info) {
  switch (info.skillType) {
    case SkillType::Str: return static_cast<int32_t>(ItemIndex::RedOrb);
    case SkillType::Dex: return static_cast<int32_t>(ItemIndex::GreenOrb);
    case SkillType::Int: return static_cast<int32_t>(ItemIndex::BlueOrb);
    case SkillType::Sup: return -1;
  }
  return -1;
}

void SkillSlot::Start() {
  if (LocalizationManager::instance != nullptr) {
    Subscribe();
  } else {
    // The manager may not exist yet when this entry starts, so the subscription is tried again
    // later; Subscribe tests for null itself.
    Invoke("DelegateAdd", 2, [this] { Subscribe(); });
  }
}

void SkillSlot::Subscribe() {
  LocalizationManager* manager = LocalizationManager::instance;
  // The flag keeps a second call from adding another callback, whose token would overwrite the one
  // OnDestroy needs.
  if (manager == nullptr || subscribed_) return;
  textSubscription_ = manager->changeTextDelegateChain.Subscribe([this] { UpdateSkillSlotUI(); });
  subscribed_ = true;
  // A table loaded before this row listened is shown now.
  if (manager->GetIsReady()) UpdateSkillSlotUI();
}

void SkillSlot::OnDestroy() {
  // The callback captures this, so it must leave the chain before the entry is gone. The manager
  // may have been destroyed first, hence the null test.
  if (subscribed_ && LocalizationManager::instance != nullptr) {
    LocalizationManager::instance->changeTextDelegateChain.Unsubscribe(textSubscription_);
  }
  subscribed_ = false;
}

void SkillSlot::InitSkillSlot() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  // Being present in the hero's skills is what counts as unlocked, whatever level is stored.
  // Without a status manager or skill table the entry shows as locked at level 0.
  const int32_t* level = status != nullptr && status->playerSkill ? status->playerSkill->Find(skillKey) : nullptr;
  skillUnLocked = level != nullptr;
  skillLevel = level != nullptr ? *level : 0;
  UpdateSkillSlotUI();
}

void SkillSlot::UnLockedSkill(int32_t playerSkillLevel) {
  skillUnLocked = true;
  skillLevel = playerSkillLevel;
  UpdateSkillSlotUI();
}

namespace {

// Without a manager the language comes straight from the settings file, so an entry can be drawn
// before the manager exists. With no data folder the answer is English.
Language CurrentLanguage(engine::Engine& engine) {
  if (LocalizationManager::instance != nullptr) return LocalizationManager::instance->selectedLanguage;
  const auto folder = engine.Services().Platform().PersistentDataPath();
  if (folder.empty()) return Language::English;
  engine::KeyValueFile settings(folder, LocalizationManager::SETTING_FILE);
  int32_t stored = 0;
  settings.TryRead(LocalizationManager::LANGUAGE_KEY, stored);
  return static_cast<Language>(stored);
}

}  // namespace

// Reads the key's offset from 800 as three base-4 digits: sapphires, emeralds, rubies. Key 821
// gives 21 = 16 + 4 + 1, one of each; key 800 gives 0, three crystals.
std::vector<std::string> SkillSlot::MixGemKeys(int32_t skillKey) {
  constexpr int32_t FIRST = 800;
  const int32_t code = skillKey - FIRST;
  if (code < 0 || code > 48) return {};
  const int32_t sapphires = code / 16;
  const int32_t emeralds = code % 16 / 4;
  const int32_t rubies = code % 4;
  // A mix has three gems, so larger digit sums match none: key 807 gives 7, which is one emerald
  // and three rubies, four in all.
  if (rubies + emeralds + sapphires > 3) return {};
  std::vector<std::string> keys;
  for (const auto& [key, count] : {std::pair{"ruby", rubies}, std::pair{"emerald", emeralds}, std::pair{"sapphire", sapphires},
                                   std::pair{"crystal", 3 - rubies - emeralds - sapphires}}) {
    for (int32_t i = 0; i < count; ++i) keys.emplace_back(key);
  }
  return keys;
}

namespace {

// A locked row names the mix that teaches its skill, so the mixer is something to aim at.
std::string LockedLine(const LocalizationManager* words, Language language, int32_t skillKey) {
  const std::vector<std::string> gems = SkillSlot::MixGemKeys(skillKey);
  // Until the text table is ready, or when no mix teaches the skill, a built-in line is shown
  // instead of a looked-up one.
  if (words == nullptr || !words->GetIsReady() || gems.empty()) return language == Language::Korean ? "스킬 잠김" : "SKILL LOCKED";
  std::string named;
  for (const std::string& gem : gems) named += (named.empty() ? "" : " + ") + words->GetLocalizedValue(gem);
  std::string line = words->GetLocalizedValue("skill_locked_mix");
  // The three characters of the placeholder give way to the gem names joined by " + "; a text
  // without the placeholder is shown as it stands.
  const size_t at = line.find("{0}");
  if (at != std::string::npos) line.replace(at, 3, named);
  return line;
}

}  // namespace

// A locked entry is drawn and left early, so the code below can rely on skillLevel being an
// unlocked skill's level. Labels may be null, as SetText skips them.
void SkillSlot::UpdateSkillSlotUI() {
  const Language language = CurrentLanguage(GetEngine());
  if (!skillUnLocked) {
    SetText(skillLevelText, "-");
    SetText(skillDamageText, "-");
    SetText(skillDescriptionText, LockedLine(LocalizationManager::instance, language, skillKey));
    if (iconImage != nullptr) {
      iconImage->sprite = skillInfo != nullptr ? skillInfo->lockedSprite : nullptr;
      iconImage->color = engine::Color{1, 1, 1, 0.6f};
    }
    // It stays pressable so that a tap can say how the skill is unlocked.
    if (skillUpButton != nullptr) skillUpButton->interactable = true;
    SetText(skillUpgradeCostText, language == Language::Korean ? "잠김" : "Locked");
    return;
  }
  SetText(skillLevelText, std::to_string(skillLevel));
  if (skillInfo != nullptr) {
    if (language == Language::English) SetText(skillDescriptionText, skillInfo->description_EN);
    if (language == Language::Korean) SetText(skillDescriptionText, skillInfo->description_KR);
  }
  if (iconImage != nullptr) {
    iconImage->sprite = skillInfo != nullptr ? skillInfo->sprite : nullptr;
    iconImage->color = engine::Color::White();
  }
  if (skillUpButton != nullptr) skillUpButton->interactable = true;

  // Runs before the support-skill return below, so equipped support skills are refreshed too.
  // Slots without a skill are passed over.
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag(SkillSettingSlot::TAG)) {
    SkillSettingSlot* slot = object->GetComponent<SkillSettingSlot>();
    if (slot != nullptr && slot->skillInfo != nullptr) slot->UpdateSkillSettingSlotUI(skillKey, skillLevel);
  }

  if (skillInfo == nullptr || skillInfo->skillType == SkillType::Sup) return;
  if (skillLevel >= MAX_SKILL_LEVEL) {
    SetText(skillUpgradeCostText, MAX_TEXT);
  } else {
    // Kept in the field as well as shown, since the next press compares the orbs with this value
    // and pays it.
    nextUpgradeCost = skillInfo->UpgradeCost(skillLevel);
    SetText(skillUpgradeCostText, std::to_string(nextUpgradeCost));
  }
  SetText(skillDamageText, Whole(skillInfo->SkillDamage(skillLevel)));
}

void SkillSlot::ClickSkillUpButton() {
  if (!skillUnLocked) {
    NoticeLine::Post(*this, "notice_skill_locked", NoticeLine::Kind::Refusal);
    Play(CANT_SOUND);
    return;
  }
  // These cases must be turned away before the orb lookup: skillInfo is dereferenced there, and a
  // support skill has no orb stack, its index being -1.
  if (skillInfo == nullptr || skillInfo->skillType == SkillType::Sup || skillLevel >= MAX_SKILL_LEVEL) {
    if (skillInfo != nullptr) {
      const char* why = skillInfo->skillType == SkillType::Sup ? "notice_skill_no_levels"
                        : skillLevel >= MAX_SKILL_LEVEL       ? "notice_skill_at_most"
                                                              : "notice_skill_locked";
      NoticeLine::Post(*this, why, NoticeLine::Kind::Refusal);
    }
    Play(CANT_SOUND);
    return;
  }
  InventorySlot* orbs = FindStack(OrbIndex(*skillInfo));
  const int m = skillsTabController != nullptr ? static_cast<int>(skillsTabController->multiplierNumber) : 1;
  // Call only after checking that orbs is not null and covers nextUpgradeCost. The price is taken
  // before the level rises, because it belongs to the level being bought.
  const auto buyOne = [&] {
    orbs->SubStacks(nextUpgradeCost);
    skillLevel += 1;
    if (PlayerStatusManager* status = PlayerStatusManager::instance; status != nullptr && status->playerSkill) {
      status->playerSkill->Set(skillKey, skillLevel);
    }
  };
  const char* sound = CLICK_SOUND;
  if (m == 1) {
    if (orbs != nullptr && orbs->totalStacks >= nextUpgradeCost) {
      buyOne();
    } else {
      sound = CANT_SOUND;
      NoticeLine::Post(*this, skillLevel <= 0 ? "notice_skill_locked" : "notice_no_orbs", NoticeLine::Kind::Refusal);
    }
  } else if (m > 1) {
    // Each round checks and pays for one level, so a run that falls short keeps what it bought.
    // With a multiplier of 10 and orbs for 3 levels, attempts 0 to 2 buy and attempt 3 stops with
    // "notice_bought_fewer" and the count 3, still with the click sound.
    for (int attempt = 0; attempt < m; ++attempt) {
      if (orbs == nullptr || orbs->totalStacks < nextUpgradeCost) {
        if (attempt == 0) sound = CANT_SOUND;
        const char* why = attempt > 0 ? "notice_bought_fewer" : skillLevel <= 0 ? "notice_skill_locked" : "notice_no_orbs";
        NoticeLine::Post(*this, why, attempt > 0 ? NoticeLine::Kind::Loss : NoticeLine::Kind::Refusal,
                         std::to_string(attempt));
        break;
      }
      buyOne();
      // The next round must test the price of the level just reached; the single purchase leaves
      // this to the refresh at the end.
      nextUpgradeCost = skillInfo->UpgradeCost(skillLevel);
      if (skillLevel >= MAX_SKILL_LEVEL) break;
    }
  }
  Play(sound);
  UpdateSkillSlotUI();
}

// Prices a run without buying: the callback steps a local copy of the level, so skillLevel stays
// put. At level 98 it yields the prices for 98 and 99, then -1 because 100 is the top.
RunPrice SkillSlot::PriceOfRun(int units, long long orbs) const {
  if (skillInfo == nullptr) return {};
  int32_t level = skillLevel;
  return ::PriceOfRun(units, orbs, [&]() -> long long {
    if (level >= MAX_SKILL_LEVEL) return -1;
    return skillInfo->UpgradeCost(level++);
  });
}

bool SkillSlot::PricesLevels() const {
  return skillUnLocked && skillInfo != nullptr && skillInfo->skillType != SkillType::Sup &&
         skillLevel < MAX_SKILL_LEVEL;
}
