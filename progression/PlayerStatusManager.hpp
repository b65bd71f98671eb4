#pragma once
#include <cstdint>
#include <optional>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"
#include "platform/storage/IntDictionary.hpp"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

class PlayerCharacter;
class StatusTabController;
class EquipmentTabController;
class CharacterInfoWindowController;
class WeaponSlot;
class ArmorSlot;

/// Owns the hero's attributes, life, mana and damage values, and which skills and skill slots are
/// unlocked. Lives with the main scene; a second copy removes itself.
class PlayerStatusManager : public engine::Component {
 public:
  /// Points bought with orbs; saved.
  int32_t Strength = 10;
  int32_t Dexterity = 10;
  int32_t Intelligence = 10;

  /// Damage of each weapon family's attacks and skills; always whole numbers.
  float StrDmg = 0;
  float DexDmg = 0;
  float IntDmg = 0;

  /// Attribute points granted by the rare items.
  int32_t rareItemStrength = 0;
  int32_t rareItemDexterity = 0;
  int32_t rareItemIntelligence = 0;

  StatusTabController* statusTabController = nullptr;
  EquipmentTabController* equipmentTabController = nullptr;
  CharacterInfoWindowController* characterInfoWindowController = nullptr;
  PlayerCharacter* playerCharacter = nullptr;
  /// The hero takes its own references to the weapon and armor slots from here.
  WeaponSlot* weaponSlot = nullptr;
  ArmorSlot* armorSlot = nullptr;

  /// The life bar over the hero; its uniform scale pulses when life is refilled.
  engine::GameObject* lifeBar = nullptr;
  engine::Slider* lifeProgressBar = nullptr;
  engine::Slider* manaProgressBar = nullptr;

  /// Skill id to level; a key present means the skill is unlocked. Unset until the load.
  std::optional<engine::IntDictionary> playerSkill;
  /// Equipped-skill slot index to the skill id in it, -1 for an empty slot; an absent index is a
  /// locked slot. Unset until the load.
  std::optional<engine::IntDictionary> playerSkillSetting;

  static PlayerStatusManager* instance;

  static constexpr float baseLife = 200;
  /// Percent.
  static constexpr float baseCriticalChance = 1;
  static constexpr float baseMana = 60;
  /// The scale the life bar rests at and the one it pulses to.
  static constexpr float LIFE_BAR_SCALE = 0.02f;
  static constexpr float LIFE_BAR_PULSE_SCALE = 0.025f;
  static constexpr float LIFE_BAR_PULSE_DURATION = 0.2f;

  /// Whole numbers.
  float maxLife = 0;
  float maxMana = 0;
  /// Fraction of the maximum mana regained per tick before the rare-item bonus.
  float baseManaRegen = 0.05f;
  float CurrentLife = 0;
  /// Factor of the critical-up buff; 1 when it is not running.
  float buffCriticalChanceMultiplier = 1;
  /// Percent, 0 to 100.
  float CurrentCriticalChance = 0;
  float CurrentMana = 0;
  /// Seconds of game time between two regeneration ticks.
  static constexpr float manaRegenTime = 2;

  void Awake() override;
  /// Starts the mana regeneration for the life of the component.
  void Start() override;
  void OnDestroy() override;

  // Attributes.
  void SetStrength(int value);
  void SetDexterity(int value);
  void SetIntelligence(int value);
  /// Buys one point for `cost` orbs of the attribute's colour; false when the orbs do not cover it.
  bool AddStrength(int cost);
  bool AddDexterity(int cost);
  bool AddIntelligence(int cost);
  /// Recompute the values derived from one attribute and push them to the displays. Current life
  /// and mana stay as they are; only the maxima move.
  void StrengthChange();
  void DexterityChange();
  void IntelligenceChange();
  /// All derived values, the stat prices, then full life and mana.
  void InitPlayerStatus();

  // Life and mana.
  /// False when the change killed the hero.
  bool ChangeCurrentLife(int diff, bool isAddition);
  /// The whole maximum life back after a revival.
  void SetZeroToFullLife();
  /// Half of the maximum life back after a cleared level, with a pulse of the bar.
  void LevelClearAddLife();
  /// `rechargeRate` of the maximum life back, with a pulse of the bar.
  void RechargeLife(float rechargeRate);
  void ChangeCurrentMana(int diff, bool isAddition);
  /// Restore a saved value as it was (not clamped), or full when `isMaxLife`.
  void CurrentLifeLoad(float loadedLife, bool isMaxLife);
  void CurrentManaLoad(float loadedMana, bool isMaxMana);

  // Skills and skill slots.
  /// The dictionaries themselves, for callers to change in place; null before the load.
  engine::IntDictionary* GetPlayerSkill();
  engine::IntDictionary* GetPlayerSkillSetting();
  /// Stores the dictionary and lets every skill-list entry read its state from it.
  void SetPlayerSkill(engine::IntDictionary skills);
  /// Stores the dictionary and lets every equipped-skill slot rebuild itself from it.
  void SetPlayerSkillSetting(engine::IntDictionary skillSetting);
  /// Unlocks a skill at level 1; false when it was already unlocked.
  bool UnloackPlayerSkill(int key);
  /// Unlocks an equipped-skill slot, empty; false when it was already unlocked.
  bool UnloackPlayerSkillSettingSlot(int slotIdx);

  WeaponSlot* GetWeaponSlot() const { return weaponSlot; }
  ArmorSlot* GetArmorSlot() const { return armorSlot; }

  /// What a bar shows for `current` of `max`: the fraction in hundredths, rounded down.
  static float BarValue(float current, float max);

 private:
  engine::Routine ManaRegen();
  void RefillWithPulse(float fraction);
  void RefreshLifeBar();
  void RefreshManaBar();
  void PushStatusTab(const char* key, float value);
  void PushInfoWindow(const char* key, float value);

  std::optional<engine::WaitForSeconds> manaRegenWait;
};
