#include "app/play/Autoplay.hpp"

#include <algorithm>
#include <array>

#include "app/content/GearTableLoader.hpp"
#include "app/play/HeadlessPlayer.hpp"
#include "app/play/PacingTimeline.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonLevelData.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemButton.hpp"
#include "items/MixerSlot.hpp"
#include "items/RareItemSlot.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/StatusTabController.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "skills/SkillSlot.hpp"

namespace {

constexpr std::array<ItemIndex, 3> kOrbs{ItemIndex::RedOrb, ItemIndex::GreenOrb, ItemIndex::BlueOrb};

int32_t StackCount(ItemIndex index) {
  const InventoryManager* inventory = InventoryManager::instance;
  const InventorySlot* stack = inventory != nullptr ? inventory->FirstStack(ToInt(index)) : nullptr;
  return stack != nullptr ? stack->totalStacks : 0;
}

float FamilyDamage(const PlayerStatusManager& status, int family) {
  const float damage = family == 0 ? status.StrDmg : family == 1 ? status.DexDmg : status.IntDmg;
  return std::max(damage, 1.0f);
}

const std::vector<Weapon>* WeaponRecords(const WeaponTables& tables, int family) {
  return family == 0 ? &tables.swordArr : family == 1 ? &tables.bowArr : &tables.staffArr;
}

const std::vector<Armor>* ArmorRecords(const ArmorTables& tables, int family) {
  return family == 0 ? &tables.plateArr : family == 1 ? &tables.leatherArr : &tables.clothArr;
}

/// Where a level of colour `level` sends its coloured enemies: the colour before it in the cycle.
/// White and black enemies treat every colour alike.
int EnemyColourOf(ColorType level) { return (ToInt(level) + 2) % 3; }

/// Damage factor of an attack of colour `attack` on an enemy of colour `enemy`.
float AttackFactor(int attack, int enemy) {
  if (attack == enemy) return 1.0f;
  return enemy == (attack + 1) % 3 ? 1.4f : 0.7f;
}

/// Factor on a hit of colour `hit` on the hero in armor of colour `armor`.
float TakenFactor(int armor, int hit) {
  if (armor == hit) return 1.0f;
  return hit == (armor + 1) % 3 ? 0.7f : 1.4f;
}

std::vector<SkillSlot*> SkillEntries(const engine::Engine& engine) {
  std::vector<SkillSlot*> entries;
  for (engine::GameObject* object : engine.FindGameObjectsWithTag(SkillSlot::TAG)) {
    if (auto* entry = object->GetComponent<SkillSlot>()) entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(), [](const SkillSlot* a, const SkillSlot* b) { return a->skillKey < b->skillKey; });
  return entries;
}

std::vector<SkillSettingSlot*> SettingSlots(const engine::Engine& engine) {
  std::vector<SkillSettingSlot*> slots;
  for (engine::GameObject* object : engine.FindGameObjectsWithTag("SkillSettingSlot")) {
    if (auto* slot = object->GetComponent<SkillSettingSlot>()) slots.push_back(slot);
  }
  std::sort(slots.begin(), slots.end(), [](const SkillSettingSlot* a, const SkillSettingSlot* b) {
    return a->skillSettingSlotIdx < b->skillSettingSlotIdx;
  });
  return slots;
}

bool Equipped(const PlayerStatusManager& status, int32_t skillKey) {
  if (!status.playerSkillSetting) return false;
  for (int32_t slot = 0; slot < 7; ++slot) {
    if (status.playerSkillSetting->Get(slot, -2) == skillKey) return true;
  }
  return false;
}

bool Settled(const engine::PopupView* view) { return view != nullptr && view->isVisible() && !view->IsAnimating(); }
bool Open(const engine::PopupView* view) { return view != nullptr && view->isVisible(); }

}  // namespace

std::map<int32_t, int32_t> Autoplay::Wallet() {
  std::map<int32_t, int32_t> wallet;
  for (ItemIndex orb : kOrbs) wallet[ToInt(orb)] = OrbsOwned(orb);
  return wallet;
}

namespace {
/// The worth of a share of life against the same share of damage, in calm and in danger.
constexpr double LIFE_WORTH = 0.25;
constexpr double WARY_LIFE_WORTH = 1.5;
}  // namespace

// Gains are the relative rise of the family's damage (or, for armor, of the hits it absorbs), so
// that a point of a weak family is worth more than the same point of a strong one.
std::vector<AutoplayOffer> Autoplay::Offers() const {
  std::vector<AutoplayOffer> offers;
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return offers;
  if (const StatusTabController* stats = status->statusTabController) {
    static constexpr std::array<const char*, 3> kNames{"strength", "dexterity", "intelligence"};
    for (int family = 0; family < 3; ++family) {
      // Strength also adds life, worth more while the blows are telling.
      const double life = family == 0 ? 2.0 / std::max(status->maxLife, 1.0f) * (wary_ ? WARY_LIFE_WORTH : LIFE_WORTH) : 0;
      offers.push_back({kNames[family], ToInt(kOrbs[family]), stats->CalcCost(static_cast<Stats>(family)),
                        0.3 / FamilyDamage(*status, family) + life});
    }
  }
  const EquipmentTabController* tab = status->equipmentTabController;
  if (tab != nullptr && weapons != nullptr && status->weaponSlot != nullptr) {
    static constexpr std::array<const char*, 3> kNames{"sword", "bow", "staff"};
    for (int family = 0; family < 3; ++family) {
      const auto type = static_cast<WeaponType>(family);
      const int32_t level = status->weaponSlot->CurrentLevel(type);
      const std::vector<Weapon>& records = *WeaponRecords(*weapons, family);
      if (level < 1 || level >= static_cast<int32_t>(records.size())) continue;
      const Weapon& now = records[static_cast<size_t>(level - 1)];
      const Weapon& next = records[static_cast<size_t>(level)];
      const double perPoint = (next.weaponDamage - now.weaponDamage) / std::max(now.levelUpEXP + 1, 1);
      offers.push_back({kNames[family], ToInt(kOrbs[family]), tab->CalcWeaponCost(type), perPoint / FamilyDamage(*status, family)});
    }
  }
  if (tab != nullptr && armors != nullptr && status->armorSlot != nullptr) {
    static constexpr std::array<const char*, 3> kNames{"plate", "leather", "cloth"};
    for (int family = 0; family < 3; ++family) {
      const auto type = static_cast<ArmorType>(family);
      const int32_t level = status->armorSlot->CurrentLevel(type);
      const std::vector<Armor>& records = *ArmorRecords(*armors, family);
      if (level < 1 || level >= static_cast<int32_t>(records.size())) continue;
      const Armor& now = records[static_cast<size_t>(level - 1)];
      const Armor& next = records[static_cast<size_t>(level)];
      const double bonus = 0.3 * (next.bonus - now.bonus) / FamilyDamage(*status, family);
      const double defence = (next.defense - now.defense) / (now.defense + 100.0);
      const double perPoint = (bonus + 0.5 * defence) / std::max(now.levelUpEXP + 1, 1);
      offers.push_back({kNames[family], ToInt(kOrbs[family]), tab->CalcArmorCost(type), perPoint});
    }
  }
  for (const SkillSlot* entry : SkillEntries(GetEngine())) {
    const SkillInfo* info = entry->skillInfo;
    if (info == nullptr || !entry->skillUnLocked || info->skillType == SkillType::Sup) continue;
    if (entry->skillLevel >= SkillSlot::MAX_SKILL_LEVEL) continue;
    const float now = std::max(info->SkillDamage(entry->skillLevel), 1.0f);
    const float next = info->SkillDamage(entry->skillLevel + 1);
    // A skill in a slot is tapped all the time; one on the shelf only may be some day.
    const double share = Equipped(*status, entry->skillKey) ? 0.5 : 0.02;
    offers.push_back({info->skillName_EN, SkillSlot::OrbIndex(*info), entry->nextUpgradeCost, share * (next - now) / now});
  }
  return offers;
}

void Autoplay::Follow() {
  if (following_ || timeline == nullptr) return;
  DungeonManager* dungeon = DungeonManager::instance;
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (dungeon == nullptr || status == nullptr || status->playerCharacter == nullptr) return;
  following_ = true;
  dungeon->levelCleared.Subscribe([this] {
    if (timeline != nullptr && DungeonManager::instance != nullptr) {
      timeline->LevelCleared(DungeonManager::instance->DungeonLevel(), GetEngine().time.time);
    }
  });
  status->playerCharacter->died.Subscribe([this] {
    if (timeline != nullptr && DungeonManager::instance != nullptr) timeline->Died(DungeonManager::instance->DungeonLevel());
  });
}

// The heal and the shield are worth their slots only while the hero's life runs down.
void Autoplay::WatchLife() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr || sloppy) return;
  wary_ = AutoplayPolicy::Wary(status->CurrentLife / std::max(status->maxLife, 1.0f), wary_);
}

void Autoplay::OnDestroy() {
  if (counting_ && EnemyManager::instance != nullptr) EnemyManager::instance->enemyDamaged.Unsubscribe(damagedToken_);
}

void Autoplay::Update() {
  Follow();
  if (!counting_ && EnemyManager::instance != nullptr) {
    damagedToken_ = EnemyManager::instance->enemyDamaged.Subscribe([this](float damage) { dealtSince_ += damage; });
    counting_ = true;
  }
  const GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  if (timeline != nullptr) timeline->RebirthCount(game->gameData.RebirthCount, GetEngine().time.time);
  if (AnswerSealStonePopup()) return;
  if (game->isPaused || Open(game->sealStonePopup.Get())) return;
  if (GetEngine().time.time < nextRound_) return;
  nextRound_ = GetEngine().time.time + ROUND_SECONDS;
  if (WatchAd()) return;
  WatchLife();
  if (!sloppy || GetEngine().time.time >= nextPurchase_) {
    nextPurchase_ = GetEngine().time.time + SLOPPY_PURCHASE_SECONDS;
    SpendOrbs();
  }
  WearGear();
  ArrangeSkills();
  SpendSealStones();
  KeepSingleSteps();
  Mix();
}

bool Autoplay::Buy(const AutoplayOffer& offer) {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return false;
  const auto before = Wallet();
  const std::string& w = offer.what;
  if (w == "strength" || w == "dexterity" || w == "intelligence") {
    StatusTabController* stats = status->statusTabController;
    if (stats == nullptr) return false;
    if (w == "strength") stats->StrUpClick();
    if (w == "dexterity") stats->DexUpClick();
    if (w == "intelligence") stats->IntUpClick();
  } else if (EquipmentTabController* tab = status->equipmentTabController;
             tab != nullptr && (w == "sword" || w == "plate" || w == "bow" || w == "leather" || w == "staff" || w == "cloth")) {
    static constexpr std::array<const char*, 6> kRows{"sword", "plate", "bow", "leather", "staff", "cloth"};
    const auto row = std::find(kRows.begin(), kRows.end(), w) - kRows.begin();
    tab->ButtonClick(static_cast<int>(row) * 2 + 1);
  } else {
    for (SkillSlot* entry : SkillEntries(GetEngine())) {
      if (entry->skillInfo != nullptr && entry->skillInfo->skillName_EN == w) {
        entry->ClickSkillUpButton();
        break;
      }
    }
  }
  const auto after = Wallet();
  const int64_t spent = static_cast<int64_t>(before.at(offer.stack)) - after.at(offer.stack);
  if (spent > 0 && timeline != nullptr) timeline->OrbsSpent(spent);
  return spent > 0;
}

void Autoplay::SpendOrbs() {
  const std::map<int32_t, int32_t> reserve = policy.Reserve(Wallet());
  for (int purchase = 0; purchase < MAX_PURCHASES_PER_ROUND; ++purchase) {
    const std::vector<AutoplayOffer> offers = Offers();
    const std::optional<size_t> choice = policy.Choose(offers, Wallet(), reserve);
    if (!choice || !Buy(offers[*choice])) return;
  }
}

namespace {

/// Damage factor of a hit of family colour `attack` on an enemy shown in `enemy`, as the enemy's
/// intake weighs it: white and black bodies take the same from every colour.
float IntakeFactor(int attack, ColorType enemy) {
  if (enemy == ColorType::White) return 1.4f;
  if (enemy == ColorType::Black) return 1.2f;
  return AttackFactor(attack, ToInt(enemy));
}

/// Factor on a hit of the colour `hit` on armor of colour `armor`, as the hero's intake weighs it.
float ArmorFactor(int armor, ColorType hit) {
  if (hit == ColorType::White) return 0.7f;
  if (hit == ColorType::Black) return 1.2f;
  return TakenFactor(armor, ToInt(hit));
}

/// Enemies a spell is counted to strike, since it strikes every enemy of the wave.
constexpr double SPELL_TARGETS = 2;
/// Arrows of an arrow rain counted to strike: about a third of the thirty it looses.
constexpr double ARROW_RAIN_HITS = 10;
/// The support skills in the order a hero who wins its fights wants them: more damage first, the
/// shield last; a hero losing life wants the heal and the shield first.
constexpr std::array<SkillId, 5> SUPPORT_PREFERENCE{SkillId::DamageUp, SkillId::CriticalUp, SkillId::SpeedUp,
                                                    SkillId::Recharge, SkillId::DefenceUp};
constexpr std::array<SkillId, 5> WARY_SUPPORT_PREFERENCE{SkillId::Recharge, SkillId::DefenceUp, SkillId::DamageUp,
                                                         SkillId::CriticalUp, SkillId::SpeedUp};
/// How much more a shelved skill must be worth than the weakest slotted one to take its slot.
constexpr double SKILL_SWAP_MARGIN = 1.15;
/// The first of the support slots; the ones before it take weapon skills.
constexpr int32_t SUPPORT_SLOT_FIRST = 4;

/// The share of a weapon's record kept from one round to the next: its half-life is a minute.
constexpr double RECORD_FADE = 0.9885;

/// The living enemies on the field, each with the life it has left.
std::vector<const Enemy*> LivingEnemies() {
  std::vector<const Enemy*> living;
  const EnemyManager* manager = EnemyManager::instance;
  if (manager == nullptr) return living;
  for (const engine::GameObject* spot : manager->enemySpawnSpot) {
    if (spot == nullptr) continue;
    for (const Enemy* enemy : spot->GetComponentsInChildren<Enemy>()) {
      if (enemy->isAlive && enemy->currentHealth > 0) living.push_back(enemy);
    }
  }
  return living;
}

}  // namespace

// The gear is chosen for the bodies on the field, each weighed by the life it has left, since a
// level's colour turns most of its enemies white or black; between waves the level's colour
// stands for the next wave.
void Autoplay::WearGear() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  const DungeonManager* dungeon = DungeonManager::instance;
  if (status == nullptr || dungeon == nullptr || dungeon->currentDungeonLevelData == nullptr) return;
  EquipmentTabController* tab = status->equipmentTabController;
  if (tab == nullptr || status->weaponSlot == nullptr || status->armorSlot == nullptr) return;
  const ColorType level = dungeon->currentDungeonLevelData->levelColorType;
  std::vector<std::pair<ColorType, float>> field;
  for (const Enemy* enemy : LivingEnemies()) field.emplace_back(enemy->enemyColorType, enemy->currentHealth);
  if (field.empty()) field.emplace_back(ToInt(level) < 3 ? static_cast<ColorType>(EnemyColourOf(level)) : ColorType::White, 1.0f);
  float total = 0;
  for (const auto& [colour, life] : field) total += life;
  const int worn = ToInt(status->weaponSlot->equippedWeaponType);
  std::array<double, 3> promise{};
  for (int family = 0; family < 3; ++family) {
    float factor = 0;
    for (const auto& [colour, life] : field) factor += IntakeFactor(family, colour) * life / total;
    promise[static_cast<size_t>(family)] = factor * FamilyDamage(*status, family);
  }
  // The last round's damage is booked against what the worn weapon promised for it.
  if (worn_ >= 0) {
    WeaponRecord& record = families_[static_cast<size_t>(worn_)];
    record.dealt += dealtSince_;
    record.promised += promisedRate_ * ROUND_SECONDS;
  }
  for (WeaponRecord& record : families_) {
    record.dealt *= RECORD_FADE;
    record.promised *= RECORD_FADE;
  }
  for (double& seconds : wornSeconds_) seconds *= RECORD_FADE;
  if (worn_ >= 0) wornSeconds_[static_cast<size_t>(worn_)] += ROUND_SECONDS;
  const bool fighting = !LivingEnemies().empty();
  worn_ = fighting ? worn : -1;
  promisedRate_ = promise[static_cast<size_t>(std::clamp(worn, 0, 2))];
  dealtSince_ = 0;
  const int weapon = AutoplayPolicy::ChooseWeapon(promise, families_, worn);
  // A swap cuts a skill's animation short, so it waits for the skill to end.
  const PlayerCharacter* hero = status->playerCharacter;
  const bool busy = hero != nullptr && hero->skillId != SkillId::None;
  if (worn != weapon && !busy) tab->ButtonClick(weapon * 4);
  int armor = 0;
  float least = 1e30f;
  for (int family = 0; family < 3; ++family) {
    float factor = 0;
    for (const auto& [colour, life] : field) factor += ArmorFactor(family, colour) / static_cast<float>(field.size());
    const float taken = factor * 100.0f / (status->armorSlot->CurrentDefence(static_cast<ArmorType>(family)) + 100.0f);
    if (taken < least) {
      least = taken;
      armor = family;
    }
  }
  if (ToInt(status->armorSlot->equippedArmorType) != armor) tab->ButtonClick(armor * 4 + 2);
}

// A player's round of the drawer: open it with the top bar's "+", start the ad when one is ready,
// sit through it, and close the drawer when the day's ads are done or none is ready.
bool Autoplay::WatchAd() {
  if (!watchAds) return false;
  GameManager* game = GameManager::instance;
  GetSealStoneController* drawer = game != nullptr ? game->getSealStoneController.Get() : nullptr;
  if (drawer == nullptr) return false;
  engine::RewardedVideo& video = GetEngine().Services().RewardedVideo();
  auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&video);
  if (local != nullptr && local->IsShowing()) return true;
  const engine::PopupView* view = drawer->gameObject().GetComponent<engine::PopupView>();
  engine::GameObject* watchObject = drawer->gameObject().Find("Window/WatchButton");
  engine::GameObject* closeObject = drawer->gameObject().Find("Window/CloseButton");
  engine::Button* watch = watchObject != nullptr ? watchObject->GetComponent<engine::Button>() : nullptr;
  engine::Button* close = closeObject != nullptr ? closeObject->GetComponent<engine::Button>() : nullptr;
  if (view == nullptr || watch == nullptr || close == nullptr) return false;
  const bool wanted = game->gameData.TodayWatchADNumberth() < MAX_AD_COUNT && watch->interactable && !Open(game->adsPopup);
  if (Open(view)) {
    if (!Settled(view)) return true;
    if (!wanted) {
      close->onClick.Invoke();
      return false;
    }
    // Watched to its end: the card's own countdown finishes it.
    if (local != nullptr) local->ScriptOutcome(std::nullopt);
    watch->onClick.Invoke();
    return true;
  }
  if (!wanted) return false;
  for (const auto& root : GetEngine().scenes.ActiveScene()->Roots()) {
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
      if (button->gameObject().name != "SealStoneDrawerButton" || !button->interactable) continue;
      button->onClick.Invoke();
      return true;
    }
  }
  return false;
}

namespace {

// The support slots hold the first unlocked supports of the preference; one change a call. A
// support in use keeps its slot, but the finger leaves it alone so that the slot comes free.
bool ArrangeSupports(const PlayerStatusManager& status, SkillSettingSlotController& controller, bool wary,
                     std::vector<int32_t>* held) {
  if (held != nullptr) held->clear();
  if (!status.playerSkill) return false;
  std::vector<SkillSettingSlot*> slots;
  for (SkillSettingSlot* slot : SettingSlots(controller.GetEngine())) {
    if (slot->skillSettingSlotIdx >= SUPPORT_SLOT_FIRST && slot->slotUnlocked) slots.push_back(slot);
  }
  std::vector<int32_t> wanted;
  for (SkillId skill : wary ? WARY_SUPPORT_PREFERENCE : SUPPORT_PREFERENCE) {
    if (wanted.size() < slots.size() && status.playerSkill->Find(ToInt(skill)) != nullptr) wanted.push_back(ToInt(skill));
  }
  auto isWanted = [&wanted](int32_t key) { return std::find(wanted.begin(), wanted.end(), key) != wanted.end(); };
  const bool missing = std::any_of(wanted.begin(), wanted.end(), [&status](int32_t key) { return !Equipped(status, key); });
  if (!missing) return false;
  for (SkillSettingSlot* slot : slots) {
    const bool keeps = !slot->slotEmpty && slot->skillInfo != nullptr && isWanted(slot->skillInfo->SkillKey());
    if (keeps) continue;
    if (slot->skillInUseFlag) {
      if (held != nullptr && slot->skillInfo != nullptr) held->push_back(slot->skillInfo->SkillKey());
      continue;
    }
    for (int32_t key : wanted) {
      if (Equipped(status, key)) continue;
      controller.OpenSkillSettingPopup(slot->skillSettingSlotIdx);
      controller.CloseSkillSettingPopup(key);
      return true;
    }
  }
  return false;
}

}  // namespace

// The weapon slots hold the skills that pay most for the weapons really worn: a skill's damage
// per second of its cooldown (a spell strikes every enemy of a wave, about two), times the share of
// the fighting its weapon family does. One change a round, and only for a clear gain.
void Autoplay::ArrangeSkills() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  const PlayerCharacter* hero = status != nullptr ? status->playerCharacter : nullptr;
  if (hero == nullptr || hero->skillSettingSlotController == nullptr || hero->skillId != SkillId::None) return;
  double fought = 0;
  for (double seconds : wornSeconds_) fought += seconds;
  std::map<int32_t, double> worth;
  for (const SkillSlot* entry : SkillEntries(GetEngine())) {
    const SkillInfo* info = entry->skillInfo;
    if (info == nullptr || !entry->skillUnLocked || info->skillType == SkillType::Sup) continue;
    const size_t family = static_cast<size_t>(ToInt(info->skillType));
    if (family > 2) continue;
    const double share = (wornSeconds_[family] + 1) / (fought + 3);
    const double targets = info->skillType == SkillType::Int                  ? SPELL_TARGETS
                           : info->SkillKey() == ToInt(SkillId::ArrowRain) ? ARROW_RAIN_HITS
                                                                           : 1;
    worth[info->SkillKey()] = info->SkillDamage(entry->skillLevel) * targets / std::max(info->maxCooldown, 1.0f) * share;
  }
  SkillSettingSlot* weakest = nullptr;
  double weakestWorth = 0;
  for (SkillSettingSlot* slot : SettingSlots(GetEngine())) {
    if (slot->skillSettingSlotIdx >= SUPPORT_SLOT_FIRST || !slot->slotUnlocked || slot->slotEmpty) continue;
    if (slot->skillInfo == nullptr || slot->skillInUseFlag) continue;
    const auto it = worth.find(slot->skillInfo->SkillKey());
    const double value = it != worth.end() ? it->second : 0;
    if (weakest == nullptr || value < weakestWorth) {
      weakest = slot;
      weakestWorth = value;
    }
    if (it != worth.end()) worth.erase(it);
  }
  if (ArrangeSupports(*status, *hero->skillSettingSlotController, wary_, player != nullptr ? &player->heldSkills : nullptr)) return;
  if (weakest == nullptr) return;
  int32_t best = -1;
  double bestWorth = weakestWorth * SKILL_SWAP_MARGIN;
  for (const auto& [key, value] : worth) {
    if (value > bestWorth && !Equipped(*status, key)) {
      best = key;
      bestWorth = value;
    }
  }
  if (best < 0) return;
  hero->skillSettingSlotController->OpenSkillSettingPopup(weakest->skillSettingSlotIdx);
  hero->skillSettingSlotController->CloseSkillSettingPopup(best);
}

bool Autoplay::AnswerSealStonePopup() {
  const GameManager* game = GameManager::instance;
  if (game == nullptr || !Settled(game->sealStonePopup.Get())) return false;
  if (SealStonePopupController* popup = game->sealStonePopupController.Get()) popup->BuyPopupBtnClick(1);
  return true;
}

// Seal stones open the skill slots first, then the multiplier rows, then rare items; a few are
// always kept back for the next slot.
void Autoplay::SpendSealStones() {
  const int32_t stones = StackCount(ItemIndex::SealStone);
  if (GameManager::instance != nullptr) {
    if (GetSealStoneController* drawer = GameManager::instance->getSealStoneController.Get()) {
      if (StackCount(ItemIndex::GemFragment) > 0) drawer->CombineGemFragmentBtnClick();
    }
  }
  for (SkillSettingSlot* slot : SettingSlots(GetEngine())) {
    if (slot->slotUnlocked) continue;
    if (stones >= SkillSettingSlot::UNLOCK_COST) slot->ClickSkillButton();
    return;
  }
  if (stones >= UpgradeStatsMultiplierController::UNLOCK_COST + SPARE_SEAL_STONES) {
    for (const auto& root : GetEngine().scenes.ActiveScene()->Roots()) {
      for (UpgradeStatsMultiplierController* row : root->GetComponentsInChildren<UpgradeStatsMultiplierController>(true)) {
        for (int index : {1, 2}) {
          const bool locked = index == 1 ? row->btn1IsLocked : row->btn2IsLocked;
          if (!locked) continue;
          row->ButtonClick(index);
          return;
        }
      }
    }
  }
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || inventory->rareItemUI == nullptr) return;
  // Spread over the items, so each bonus grows: the one least paid for so far, the cheaper on a tie.
  RareItemSlot* chosen = nullptr;
  auto paid = [](const RareItemSlot* item) { return static_cast<int64_t>(item->currentStacks) * item->rareItem->ssPerBuy; };
  for (RareItemSlot* item : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
    if (item->isMax || item->rareItem == nullptr || item->rareItem->ssPerBuy <= 0 || item->rareItem->addPerValue <= 0) continue;
    if (stones - item->rareItem->ssPerBuy < SPARE_SEAL_STONES) continue;
    if (chosen == nullptr || paid(item) < paid(chosen) ||
        (paid(item) == paid(chosen) && item->rareItem->ssPerBuy < chosen->rareItem->ssPerBuy)) {
      chosen = item;
    }
  }
  if (chosen != nullptr) chosen->BuyRareItem();
}

// The upgrade rows buy one unit a press, so each purchase is weighed on its own; only the mixer
// keeps a larger multiplier, which makes longer mixes.
void Autoplay::KeepSingleSteps() {
  for (const auto& root : GetEngine().scenes.ActiveScene()->Roots()) {
    for (UpgradeStatsMultiplierController* row : root->GetComponentsInChildren<UpgradeStatsMultiplierController>(true)) {
      const bool mixer = dynamic_cast<CombinationMultiplierController*>(row) != nullptr;
      const int wanted = !mixer ? 0 : !row->btn2IsLocked ? 2 : !row->btn1IsLocked ? 1 : 0;
      if (row->selectedIdx != wanted) row->ButtonClick(wanted);
    }
  }
}

namespace {

constexpr int32_t R = ToInt(ItemIndex::Ruby);
constexpr int32_t E = ToInt(ItemIndex::Emerald);
constexpr int32_t S = ToInt(ItemIndex::Sapphire);
constexpr int32_t C = ToInt(ItemIndex::Crystal);

/// The gems of each gem code, and the skill its skill-stone recipe may unlock (800 + code); the
/// shield and the heal first, since the blows begin to tell before the hero can afford a death.
struct GemRecipe {
  int32_t code;
  std::array<int32_t, 3> gems;
};
constexpr std::array<GemRecipe, 14> kGemRecipes{{{5, {R, E, C}},
                                                 {17, {R, S, C}},
                                                 {0, {C, C, C}},
                                                 {1, {R, C, C}},
                                                 {2, {R, R, C}},
                                                 {3, {R, R, R}},
                                                 {4, {E, C, C}},
                                                 {8, {E, E, C}},
                                                 {12, {E, E, E}},
                                                 {16, {S, C, C}},
                                                 {20, {E, S, C}},
                                                 {21, {R, E, S}},
                                                 {32, {S, S, C}},
                                                 {48, {S, S, S}}}};

/// Stones the mixer makes more of before it turns gems into orbs.
constexpr int32_t STONES_WANTED = 50;

/// How many rolls the stacks pay for: every unit of the gems and the stone, counted together.
int32_t Affordable(const std::array<int32_t, 3>& gems, int32_t stone) {
  std::map<int32_t, int32_t> need;
  for (int32_t gem : gems) need[gem] += 1;
  need[stone] += 1;
  int32_t rolls = 1 << 30;
  for (const auto& [index, units] : need) rolls = std::min(rolls, StackCount(static_cast<ItemIndex>(index)) / units);
  return rolls;
}

ItemButton* ButtonOf(int32_t index) {
  const InventoryManager* inventory = InventoryManager::instance;
  InventorySlot* stack = inventory != nullptr ? inventory->FirstStack(index) : nullptr;
  if (stack == nullptr || inventory->inventoryUI == nullptr) return nullptr;
  for (ItemButton* button : inventory->inventoryUI->GetComponentsInChildren<ItemButton>(true)) {
    InventorySlot* owner = button->stack;
    for (engine::GameObject* object = &button->gameObject(); owner == nullptr && object != nullptr; object = object->Parent()) {
      owner = object->GetComponent<InventorySlot>();
    }
    if (owner == stack) return button;
  }
  return nullptr;
}

}  // namespace

// First every skill the mixer can still teach, then stones, then orbs of the poorest colour.
bool Autoplay::Mix() {
  InventoryManager* inventory = InventoryManager::instance;
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (inventory == nullptr || status == nullptr || !status->playerSkill || !inventory->firstSlotEmpty) return false;
  engine::Button* mixButton = inventory->mixButton.Get();
  if (mixButton == nullptr) return false;
  const int32_t skillStone = ToInt(ItemIndex::SkillStone);
  const int32_t powerStone = ToInt(ItemIndex::PowerStone);
  std::array<int32_t, 3> gems{};
  int32_t stone = -1;
  int32_t rolls = 0;
  for (const GemRecipe& recipe : kGemRecipes) {
    if (status->playerSkill->Find(800 + recipe.code) != nullptr) continue;
    if ((rolls = Affordable(recipe.gems, skillStone)) > 0) {
      gems = recipe.gems;
      stone = skillStone;
      break;
    }
  }
  if (stone < 0) {
    const bool stonesLow = StackCount(ItemIndex::SkillStone) < STONES_WANTED || StackCount(ItemIndex::PowerStone) < STONES_WANTED;
    int32_t gem = R;
    for (int32_t other : {E, S}) {
      if (StackCount(static_cast<ItemIndex>(other)) > StackCount(static_cast<ItemIndex>(gem))) gem = other;
    }
    if (!stonesLow) {
      // Three of a gem with a power stone make orbs of the gem's colour.
      gem = R;
      for (int32_t other : {E, S}) {
        if (OrbsOwned(kOrbs[static_cast<size_t>(other)]) < OrbsOwned(kOrbs[static_cast<size_t>(gem)])) gem = other;
      }
    }
    gems = {gem, gem, gem};
    stone = stonesLow ? C : powerStone;
    rolls = Affordable(gems, stone);
  }
  // The hold adds the multiplier's units each repeat, so a mix is a whole number of repeats.
  const int32_t perStep = std::max(inventory->mixQtyMultiplier, 1);
  const int32_t steps = std::min(rolls, std::max(MAX_ROLLS_PER_MIX, perStep)) / perStep;
  if (steps <= 0) return false;
  std::array<ItemButton*, 4> buttons{ButtonOf(gems[0]), ButtonOf(gems[1]), ButtonOf(gems[2]), ButtonOf(stone)};
  if (std::find(buttons.begin(), buttons.end(), nullptr) != buttons.end()) return false;
  InventorySlot* first = inventory->FirstStack(gems[0]);
  // The hold on the first item, one repeat at a time.
  buttons[0]->OnPointerDown();
  for (int32_t step = 0; step < steps; ++step) {
    if (!first->ClickInventorySlot()) break;
  }
  buttons[0]->OnPointerUp();
  for (size_t i = 1; i < buttons.size(); ++i) {
    buttons[i]->OnPointerDown();
    buttons[i]->OnPointerUp();
  }
  if (!mixButton->interactable) {
    inventory->ClearAllMixerSlots();
    return false;
  }
  mixButton->onClick.Invoke();
  return true;
}
