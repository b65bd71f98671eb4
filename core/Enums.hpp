#pragma once
#include <cstdint>

// The closed sets of values every subsystem speaks in. The numbers are fixed: several are array
// indices, stored in save files or compared as plain integers.

enum class ColorType : int32_t { Red = 0, Green = 1, Blue = 2, White = 3, Black = 4 };

enum class ItemSize : int32_t { Small = 0, Medium = 1, Large = 2 };

enum class EnemyType : int32_t { Normal = 0, AttackTwoType = 1, Boss = 2, Treasure = 3 };

enum class EnemySize : int32_t { Small = 0, Medium = 1, Big = 2 };

enum class SpawnEnemyType : int32_t {
  SpawnSmall = 0,
  SpawnMedium = 1,
  SpawnBoss = 2,
  SpawnSpecialBoss = 3,
  SpawnTreasure = 4,
};

enum class ArmorType : int32_t { Plate = 0, Leather = 1, Cloth = 2 };

enum class WeaponType : int32_t { Sword = 0, Bow = 1, Staff = 2 };

enum class ItemType : int32_t { Gem = 0, Crystal = 1, SpecialStone = 2, Other = 3, Rare = 4 };

enum class ItemIndex : int32_t {
  Ruby = 0,
  Emerald = 1,
  Sapphire = 2,
  Crystal = 3,
  PowerStone = 4,
  SkillStone = 5,
  RedOrb = 6,
  GreenOrb = 7,
  BlueOrb = 8,
  GemFragment = 9,
  ManaStone = 10,
  SkillUnlock = 11,
  SealStone = 12,
};

// Powers of four, so that a sum of gems names its combination.
enum class GemType : int32_t { Ruby = 1, Emerald = 4, Sapphire = 16 };

enum class OtherItemType : int32_t {
  RedOrb = 0,
  GreenOrb = 1,
  BlueOrb = 2,
  GemFragment = 3,
  ManaStone = 4,
  SkillUnlock = 5,
  SealStone = 6,
};

// Continues the item numbering, so a pickup index of 13 or more is a rare item. There is no 18.
enum class RareItemIndex : int32_t {
  BeltOfStrength = 13,
  GlovesOfDexterity = 14,
  BraceletOfIntelligence = 15,
  RingOfRegeneration = 16,
  RingOfWind = 17,
  EvasionCloak = 19,
  LuckyPendant = 20,
  LuckyCharm = 21,
  HealthPotion = 22,
  ManaPotion = 23,
};

enum class SpecialStoneType : int32_t { Crystal = 0, PowerStone = 1, SkillStone = 2 };

enum class Language : int32_t { English = 0, Korean = 1 };

// Starts at 2 on purpose: the animation parameters of the hero were numbered that way.
enum class CharacterState : int32_t { Idle = 2, Die = 3, Run = 4, Revive = 5, Attack = 6, IntoThePortal = 7 };

enum class SkillId : int32_t {
  None = 0,
  SpeedUp = 800,
  Thrust = 801,
  SwordBeam = 802,
  ChargeAttack = 803,
  DoubleShot = 804,
  DefenceUp = 805,
  ChargeShot = 808,
  ArrowRain = 812,
  Blizzard = 816,
  Recharge = 817,
  CriticalUp = 820,
  DamageUp = 821,
  PoisonCloud = 832,
  MeteorStrike = 848,
};

enum class Stats : int32_t { Strength = 0, Dexterity = 1, Intelligence = 2 };

enum class AdCallType : int32_t { NoneOrTest = 0, Death = 1, GetSealStone = 2 };

enum class MulNum : int32_t { One = 1, Ten = 10, Hundred = 100 };

enum class RPSResult : int32_t { Win = 0, Lose = 1, Draw = 2 };

enum class SkillType : int32_t { Str = 0, Dex = 1, Int = 2, Sup = 3 };

enum class SoundType : int32_t { SFX = 0, RandomizeSFX = 1, BGM = 2, Ambient = 3 };

enum class Guide : int32_t {
  Default = 0,
  Skill = 1,
  Upgrade = 2,
  Combination = 3,
  RareItem = 4,
  Stats = 5,
  CurrencyItem = 6,
};

enum class PopupIcon : int32_t { Quest = 0, X = 1, Question = 2, Ads = 3, Skull = 4, Information = 5 };

enum class PopupType : int32_t { None = 0, Rebirth = 1, FirstEXE = 2 };

/// The number behind an enumeration value, for indexing and storage.
template <typename E>
constexpr int32_t ToInt(E value) {
  return static_cast<int32_t>(value);
}
