/*
 * Turns requested states into animator bools, and animation events into attacks. Awake binds each
 * event name to its method; Start fetches the animator, without which state requests are recorded
 * but not shown. A normal attack arms the melee volume, or aims the thrower and launches a shot
 * along the rotation just set. An enemy's blow passes the dodge roll, the colour weighting, the
 * defence and the rounding before the status manager takes the life. The weapon slot, the recorded
 * state and the death latch are shared with the skill code, which relies on them to bring the loop
 * back after a skill.
 */
#include "combat/PlayerCharacter.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "combat/DamagePopup.hpp"
#include "combat/MeleeCollider.hpp"
#include "combat/ParabolaProjectile.hpp"
#include "combat/StraightProjectile.hpp"
#include "enemies/Enemy.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/Math.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"

namespace {

constexpr float POPUP_RISE = 0.5f;
constexpr engine::Color FLASH_RED{1, 0, 0, 1};
constexpr float FLASH_STEP = 0.1f;
constexpr float FLASH_ALPHA = 0.3f;

// Cleared together before one is set, so the loops exclude each other. A bool that
// SetCharacterState sets but this list lacks would stay true after the next request.
constexpr std::array<const char*, 8> STATE_BOOLS = {"Idle",   "Die",         "Run",        "Revive",
                                                    "Attack", "AttackRange", "AttackMagic", "IntoThePortal"};

// Effects are placed between the speakers where they happen on screen; the hero stands on the left.
void Play(const std::string& clipName, SoundType soundType, const engine::GameObject& at) {
  if (SoundManager::instance != nullptr) SoundManager::instance->PlayAt(clipName, soundType, at.Position());
}

// The hero's damage of a weapon family, from the attributes; none without a status.
float AttributeDamage(const PlayerStatusManager* status, WeaponType weaponType) {
  if (status == nullptr) return 0;
  switch (weaponType) {
    case WeaponType::Sword: return status->StrDmg;
    case WeaponType::Bow: return status->DexDmg;
    case WeaponType::Staff: return status->IntDmg;
  }
  return 0;
}

// A bonus added to the base of 1, not a factor; without a game manager it is 0 and the base stands
// alone.
float AdditionalAttackSpeed() {
  return GameManager::instance != nullptr ? GameManager::instance->gameData.AdditionalAttackSpeed : 0.0f;
}

float DodgeRate() { return GameManager::instance != nullptr ? GameManager::instance->gameData.DodgeRate : 0.0f; }

// Halves go to the even neighbour under the default rounding mode. Enemy damage grows without
// bound over rebirths, so a hit beyond the int range is clamped before the conversion, which would
// otherwise wrap it into a heal.
// A decimal half (0.7 x 5) goes to the even neighbour, whatever the single-precision factor says;
// a hit beyond the int range (enemies grow without bound over rebirths) is clamped, never wrapped.
int RoundDamageTaken(double damage) {
  // NaN fails both comparisons below and would reach the cast, where the result is undefined, so
  // it counts as no damage.
  if (std::isnan(damage)) return 0;
  const double rounded = engine::math::RoundDecimal(damage);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}


float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

// Here 0 means that no buff runs, so it must not be multiplied in, or the attack loops would stand
// still. With a bonus of 0.2 the speed is 1.2, and a buff of 1.5 makes it 1.8.
float PlayerCharacter::CurrentAttackSpeedMultiplier() const {
  const float b = baseAttackSpeedMultiplier + AdditionalAttackSpeed();
  return buffSkillAttackSpeed == 0 ? b : buffSkillAttackSpeed * b;
}

// A slot the status manager lacks leaves the one set by the scene in place. The strings are the
// event names listened for, separate from the method names: renaming a method must leave its
// string alone, odd spelling included.
void PlayerCharacter::Awake() {
  if (const PlayerStatusManager* status = PlayerStatusManager::instance) {
    if (status->weaponSlot != nullptr) weapon = status->weaponSlot;
    if (status->armorSlot != nullptr) armor = status->armorSlot;
  }

  OnAnimationEvent("Attack", [this](const engine::AnimationEvent&) { Attack(); });
  OnAnimationEvent("AttackRange", [this](const engine::AnimationEvent&) { AttackRange(); });
  OnAnimationEvent("AttackMagic", [this](const engine::AnimationEvent&) { AttackMagic(); });
  OnAnimationEvent("FootSetpSfxPlay", [this](const engine::AnimationEvent&) { FootSetpSfxPlay(); });
  OnAnimationEvent("AfterDie", [this](const engine::AnimationEvent&) { AfterDie(); });
  OnAnimationEvent("SkillStart", [this](const engine::AnimationEvent&) { SkillStart(); });
  OnAnimationEvent("SkillInit", [this](const engine::AnimationEvent&) { SkillInit(); });
  OnAnimationEvent("Skill801ThrustUsing", [this](const engine::AnimationEvent&) { Skill801ThrustUsing(); });
  OnAnimationEvent("Skill801ThrustDamage", [this](const engine::AnimationEvent&) { Skill801ThrustDamage(); });
  OnAnimationEvent("Skill802SwingSfx", [this](const engine::AnimationEvent&) { Skill802SwingSfx(); });
  OnAnimationEvent("Skill802SwordBeam", [this](const engine::AnimationEvent&) { Skill802SwordBeam(); });
  OnAnimationEvent("Skill803ChargeAttack", [this](const engine::AnimationEvent&) { Skill803ChargeAttack(); });
  OnAnimationEvent("Skill804DoubleShot", [this](const engine::AnimationEvent&) { Skill804DoubleShot(); });
  OnAnimationEvent("Skill808ChargeShot", [this](const engine::AnimationEvent&) { Skill808ChargeShot(); });
  OnAnimationEvent("Skill812ArrowRain", [this](const engine::AnimationEvent&) { Skill812ArrowRain(); });
  OnAnimationEvent("Skill816Blizzard", [this](const engine::AnimationEvent&) { Skill816Blizzard(); });
  OnAnimationEvent("Skill832PoisonCloud", [this](const engine::AnimationEvent&) { Skill832PoisonCloud(); });
  OnAnimationEvent("Skill848MeteorStrike", [this](const engine::AnimationEvent&) { Skill848MeteorStrike(); });
}

// The order matters: WriteAttackSpeed does nothing until the animator is fetched, and the idle
// request would be ignored while isDie is still set from before.
void PlayerCharacter::Start() {
  animator = gameObject().GetComponent<engine::Animator>();
  WriteAttackSpeed();
  skillId = SkillId::None;
  isDie = false;
  SetCharacterState(CharacterState::Idle);
  DexSkillDamageMultiplier = 1;
  IntSkillDamageMultiplier = 1;
  DefenceUpBuffMultiplier = 1;
  DamageUpBuffMultiplier = 1;
  CriticalHitDamageMultiplier = 2;
  StrSkillDamageMultiplier = 1;
  Invoke("SkillSynergyApply", 1, [this] {
    if (skillSettingSlotController != nullptr) skillSettingSlotController->SkillSynergyApply(false);
  });
}

// Clears all the state bools, then sets the one that fits. Requesting the current state again is
// allowed, and SkillEnd does so to bring back the loop that SkillTrigger had switched off.
void PlayerCharacter::SetCharacterState(CharacterState characterStatus) {
  if (isDie) return;
  if (animator != nullptr) {
    for (const char* name : STATE_BOOLS) animator->SetBool(name, false);
  }
  // Recorded even without an animator, because SkillTrigger reads it to refuse skills and SkillEnd
  // to resume the loop.
  currentCharacterState = characterStatus;
  const auto set = [this](const char* name) {
    if (animator != nullptr) animator->SetBool(name, true);
  };
  switch (characterStatus) {
    case CharacterState::Idle: set("Idle"); break;
    case CharacterState::Die: set("Die"); break;
    case CharacterState::Run: set("Run"); break;
    case CharacterState::Revive: set("Revive"); break;
    case CharacterState::IntoThePortal: set("IntoThePortal"); break;
    case CharacterState::Attack:
      // Without a weapon no attack loop can be chosen: all bools stay off, yet the recorded state
      // is still Attack.
      if (weapon == nullptr) break;
      switch (weapon->equippedWeaponType) {
        case WeaponType::Sword: set("Attack"); break;
        case WeaponType::Bow: set("AttackRange"); break;
        case WeaponType::Staff: set("AttackMagic"); break;
      }
      break;
    default:
      set("Idle");
      currentCharacterState = CharacterState::Idle;
      break;
  }
}

// The argument is ignored and the type is read from the slot, so the slot must have switched
// before this call. Otherwise the old weapon's images and attack loop would come back.
void PlayerCharacter::ChangeWeapon(WeaponType /*weaponType*/) {
  ShowWeaponImages();
  SetCharacterState(CharacterState::Attack);
}

void PlayerCharacter::WeaponLevelUp(WeaponType /*weaponType*/) { ShowWeaponImages(); }

// Also undoes the charged image a skill has put on the weapon renderers, which is why SkillEnd
// calls it. The arrow renderers change for a bow alone and keep their last sprite under other
// weapons.
void PlayerCharacter::ShowWeaponImages() {
  if (weapon == nullptr) return;
  const Weapon* data = weapon->CurrentData(weapon->equippedWeaponType);
  if (data == nullptr) return;
  for (engine::SpriteRenderer* renderer : {weapon1Sr, weapon2Sr, weapon3Sr}) {
    if (renderer != nullptr) renderer->sprite = data->sprite;
  }
  if (weapon->equippedWeaponType != WeaponType::Bow) return;
  for (engine::SpriteRenderer* renderer : {projectile1Sr, projectile2Sr}) {
    if (renderer != nullptr) renderer->sprite = data->projectileSprite;
  }
}

// An unknown armor type logs a warning and keeps the present clip set; the speed is still
// rewritten and, with no skill in play, the attack still restarts.
void PlayerCharacter::ChangeArmor(ArmorType equippedArmorType) {
  std::shared_ptr<const engine::ClipSet> clipSet;
  switch (equippedArmorType) {
    case ArmorType::Cloth: clipSet = intelligenceAnimOverrideCon; break;
    case ArmorType::Leather: clipSet = dexterityAnimOverrideCon; break;
    case ArmorType::Plate: clipSet = strengthAnimOverrideCon; break;
    default: engine::Log::Warning("착용중인 갑옷 파라미터 오류"); break;
  }
  if (clipSet && animator != nullptr) animator->SetClipSet(clipSet);
  // A new clip set starts from the controller's default speed.
  WriteAttackSpeed();
  // A skill in play keeps its animation: the loop would cut it before its effect and leave the
  // hero holding it. Its end brings the loop back.
  if (skillId != SkillId::None) return;
  SetCharacterState(CharacterState::Attack);
}

void PlayerCharacter::Die() {
  // The request has to come before the latch below, since SetCharacterState ignores everything
  // once isDie is set and the die animation would not start.
  SetCharacterState(CharacterState::Die);
  isDie = true;
  died.Invoke();
  Play("Die_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::SFX, gameObject());
}

void PlayerCharacter::AfterDie() {
  if (DungeonManager::instance != nullptr) DungeonManager::instance->PlayerDie();
}

void PlayerCharacter::FootSetpSfxPlay() {
  Play("Footstep_Dirt_0" + std::to_string(GetEngine().random.Range(0, 2)), SoundType::SFX, gameObject());
}

// Runs at the swing's animation event. The attack is counted and heard before the checks, so a
// swing without a weapon or hit volume still raises `attacked`. The damage is read now, so a
// change of attributes counts from the next swing.
void PlayerCharacter::Attack() {
  attacked.Invoke(WeaponType::Sword);
  Play("Sword Woosh_" + std::to_string(GetEngine().random.Range(1, 4)), SoundType::RandomizeSFX, gameObject());
  if (weapon == nullptr || meleeCollider == nullptr) return;
  if (auto* melee = meleeCollider->GetComponent<MeleeCollider>()) {
    melee->InitMeleeCollider(weapon->equippedWeaponColorType,
                             AttributeDamage(PlayerStatusManager::instance, WeaponType::Sword));
  }
}

// The thrower must be aimed before Launch, which copies its rotation into the arrow's flight.
void PlayerCharacter::AttackRange() {
  attacked.Invoke(WeaponType::Bow);
  Play("AttackBow_" + std::to_string(GetEngine().random.Range(1, 4)), SoundType::RandomizeSFX, gameObject());
  if (weapon == nullptr || parabolaTargetTransform == nullptr) return;
  AimThrower(*parabolaTargetTransform);
  engine::GameObject* arrow = Launch(parabolaProjectileTemplate, "Arrow", parabolaProjectileSpeed);
  if (arrow == nullptr) return;
  if (auto* projectile = arrow->GetComponent<ParabolaProjectile>()) {
    projectile->SetSprite(weapon->currentBowData.projectileSprite);
    projectile->InitProjectile(weapon->equippedWeaponColorType,
                               AttributeDamage(PlayerStatusManager::instance, WeaponType::Bow), false);
  }
}

void PlayerCharacter::AttackMagic() {
  attacked.Invoke(WeaponType::Staff);
  Play("AttackMagic_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::RandomizeSFX, gameObject());
  if (weapon == nullptr || straightTargetTransform == nullptr) return;
  AimThrower(*straightTargetTransform);
  // The staff's record names its bolt; a name without a template is logged and the swing sends
  // nothing out, though it has already been counted.
  const auto found = projectileObjectTemplates.find(weapon->currentStaffData.projectileObject);
  if (found == projectileObjectTemplates.end()) {
    engine::Log::Warning("The staff's bolt \"" + weapon->currentStaffData.projectileObject + "\" has no template.");
    return;
  }
  engine::GameObject* bolt = Launch(found->second, "MagicBolt", straightProjectileSpeed);
  if (bolt == nullptr) return;
  if (auto* projectile = bolt->GetComponent<StraightProjectile>()) {
    projectile->InitProjectile(weapon->equippedWeaponColorType,
                               AttributeDamage(PlayerStatusManager::instance, WeaponType::Staff));
  }
}

void PlayerCharacter::AimThrower(const engine::GameObject& target) {
  if (throwerTransform != nullptr) Aim(*throwerTransform, target);
}

// The angle to the target is a world angle, while localRotation is relative to the parent, so the
// parent's rotation is taken off. A target up and to the right at 45 degrees, under a parent
// turned by 30, gives a local rotation of 15.
void PlayerCharacter::Aim(engine::GameObject& point, const engine::GameObject& target) {
  const engine::Vector3 d = target.Position() - point.Position();
  const float world = Degrees(std::atan2(d.y, d.x));
  const engine::GameObject* parent = point.Parent();
  point.transform.localRotation = world - (parent != nullptr ? parent->Rotation() : 0.0f);
}

// Returns null without a template or thrower, so callers must check. The velocity is the thrower's
// facing times the speed: at rotation 0 and speed 5 it is (5, 0), at 90 degrees about (0, 5). The
// caller still has to give the shot its colour and damage.
engine::GameObject* PlayerCharacter::Launch(const engine::Prefab& prefab, const char* name, float speed) {
  if (!prefab || throwerTransform == nullptr) return nullptr;
  engine::GameObject& shot = gameObject().GetScene().Instantiate(prefab, name);
  const float rotation = throwerTransform->Rotation();
  shot.Position(throwerTransform->Position());
  shot.transform.localRotation = rotation;
  if (auto* body = shot.GetComponent<engine::Rigidbody2D>()) {
    body->velocity = engine::Vector2{std::cos(Radians(rotation)), std::sin(Radians(rotation))} * speed;
  }
  return &shot;
}

// `result` is seen from the hero's side: Win means the blow is weakened. White and black come
// first because they lie outside the cycle of three and ignore the armor. In the cycle, an armor
// resists the colour one step above its own, wrapping round: armor value 2 resists (2 + 1) % 3 =
// 0.
float PlayerCharacter::IncomingColorFactor(ColorType enemyAttackColorType, ColorType armorColorType,
                                           RPSResult& result) {
  if (enemyAttackColorType == ColorType::White) {
    result = RPSResult::Win;
    return 0.7f;
  }
  if (enemyAttackColorType == ColorType::Black) {
    result = RPSResult::Lose;
    return 1.2f;
  }
  if (enemyAttackColorType == armorColorType) {
    result = RPSResult::Draw;
    return 1.0f;
  }
  // Plate resists green, leather blue, cloth red.
  if (ToInt(enemyAttackColorType) == (ToInt(armorColorType) + 1) % 3) {
    result = RPSResult::Win;
    return 0.7f;
  }
  result = RPSResult::Lose;
  return 1.4f;
}

// Ignored without a status or once life has run out, so a second blow can't kill the hero again.
// The popup is created before the dodge roll because both outcomes write on it.
void PlayerCharacter::PlayerTakeDamage(ColorType enemyAttackColorType, float enemyDamage) {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr || status->CurrentLife <= 0) return;

  DamagePopup* popup = nullptr;
  if (damagePopupTemplate) {
    engine::GameObject& object = gameObject().GetScene().Instantiate(damagePopupTemplate, "DamagePopup");
    const engine::Vector3 at = gameObject().Position();
    object.Position(engine::Vector3{at.x, at.y + POPUP_RISE, 0});
    popup = object.GetComponentInChildren<DamagePopup>(true);
  }

  if (GetEngine().random.Range(0.0f, 1.0f) <= DodgeRate()) {
    const Language language =
        LocalizationManager::instance != nullptr ? LocalizationManager::instance->selectedLanguage : Language::English;
    if (popup != nullptr) {
      if (language == Language::Korean) {
        popup->Setup("회피", enemyAttackColorType, false, true, RPSResult::Draw);
      } else if (language == Language::English) {
        popup->Setup("Dodge", enemyAttackColorType, false, true, RPSResult::Draw);
      }
    }
    Play("C_Dodge_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::SFX, gameObject());
    dodged.Invoke();
    // A dodge leaves before the damage is worked out: no life is lost, damageTaken stays silent
    // and nothing flashes.
    return;
  }

  RPSResult result = RPSResult::Draw;
  const ColorType armorColor = armor != nullptr ? armor->equippedArmorColorType : ColorType::Red;
  const float defence = armor != nullptr ? armor->equippedArmorDefence : 0.0f;
  // Defence has a falling return: 100 halves the blow, 300 quarters it. A blow of 50 at factor 0.7
  // against defence 100 gives 0.7 x 25 = 17.5, rounded to 18; with a defence buff of 2 it is 8.75,
  // rounded to 9.
  const float f = IncomingColorFactor(enemyAttackColorType, armorColor, result);
  // The shield divides the blow itself, so it holds before the armor has grown any defence.
  const double d = isGodMode ? 0.0 : f * (100.0 / (defence + 100.0) * enemyDamage) / DefenceUpBuffMultiplier;
  const int n = RoundDamageTaken(d);
  if (popup != nullptr) popup->Setup(std::to_string(n), enemyAttackColorType, false, result);
  // Listeners get the whole rounded hit before the life changes, even where it exceeds the life
  // left.
  damageTaken.Invoke(n);

  // A killing blow makes the status call the death; only a survived one flashes.
  if (status->ChangeCurrentLife(n, false)) TweenTakeDamageEffect();
}

// Three overlapping steps make up the 0.2 s: red over the first 0.1 s, a fade down and back in two
// loops of 0.1 s, and white over the second 0.1 s.
void PlayerCharacter::TweenTakeDamageEffect() {
  const std::array<engine::SpriteRenderer*, 5> renderers = {characterSpriteRenderer, characterArmSpriteRenderer,
                                                            weapon1Sr, weapon2Sr, weapon3Sr};
  for (engine::SpriteRenderer* renderer : renderers) {
    if (renderer != nullptr) engine::DOColor(*renderer, FLASH_RED, FLASH_STEP);
  }
  for (engine::SpriteRenderer* renderer : renderers) {
    if (renderer == nullptr) continue;
    engine::DOFade(*renderer, FLASH_ALPHA, FLASH_STEP).SetLoops(2, engine::LoopType::Yoyo).SetEase(engine::Ease::Flash);
  }
  for (engine::SpriteRenderer* renderer : renderers) {
    if (renderer == nullptr) continue;
    // The renderer may be gone by the time the delayed step runs, so it is held weakly and looked
    // up again there.
    engine::WeakRef<engine::SpriteRenderer> target(renderer);
    GetEngine().scheduler.DelayedCall(
        FLASH_STEP,
        [target] {
          if (engine::SpriteRenderer* r = target.Get()) engine::DOColor(*r, engine::Color::White(), FLASH_STEP);
        },
        this, true);
  }
}

// The skill pipeline: a tap asks, the animation starts and charges, its effect events hit and pay,
// and the end gives the other slots back.

void PlayerCharacter::Update() { AdvanceCooldowns(GetEngine().time.deltaTime); }

