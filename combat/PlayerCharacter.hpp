#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Routine.hpp"
#include "platform/Scene.hpp"

namespace engine {
class Animator;
class ClipSet;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class ArmorSlot;
class SkillSettingSlot;
class SkillSettingSlotController;
struct SkillInfo;
class WeaponSlot;
class ParabolaProjectile;
namespace engine {
struct Sprite;
}

/// The hero on the object tagged "Player". The level and wave flows put it into a state; the
/// state's loop raises the hits from its animation events. Also takes the enemies' blows.
class PlayerCharacter : public engine::Component {
 public:
  /// The main controller's playback speed of the attack loops.
  static constexpr const char* ATTACK_SPEED_PARAMETER = "AttackSpeedMultiplier";

  /// The hero's root; the wave flow slides it sideways.
  engine::GameObject* playerCharacterTransform = nullptr;
  /// Every hit on the hero deals 0. Set only by the scene.
  bool isGodMode = false;
  /// The main controller, taken from the hero's own object when the scene starts.
  engine::Animator* animator = nullptr;
  /// The clip sets of the plate, leather and cloth looks.
  std::shared_ptr<const engine::ClipSet> strengthAnimOverrideCon;
  std::shared_ptr<const engine::ClipSet> dexterityAnimOverrideCon;
  std::shared_ptr<const engine::ClipSet> intelligenceAnimOverrideCon;
  engine::Animator* bodyEffectAnimator = nullptr;
  engine::Animator* skillEffectAnimator = nullptr;
  /// The number shown over the hero when it is hit.
  engine::Prefab damagePopupTemplate;
  /// Body and arm; tinted by the hit flash.
  engine::SpriteRenderer* characterSpriteRenderer = nullptr;
  engine::SpriteRenderer* characterArmSpriteRenderer = nullptr;
  SkillSettingSlotController* skillSettingSlotController = nullptr;
  /// The skill whose animation is in progress.
  SkillId skillId = SkillId::None;
  /// Raised when a timed buff starts.
  engine::Event<const SkillInfo&> OnBuffSkillUse;
  /// For the run's figures: a normal attack of a weapon, life lost to a hit, a dodge, a death.
  engine::Event<WeaponType> attacked;
  engine::Event<int> damageTaken;
  engine::Event<> dodged;
  engine::Event<> died;
  /// For the run's figures: a skill that passed its checks, a refused one by its message key, and
  /// the mana paid at a skill's effect.
  engine::Event<int32_t> skillUsed;
  engine::Event<const std::string&> skillRefused;
  engine::Event<int32_t> manaSpent;
  float DefenceUpBuffMultiplier = 1;
  float DamageUpBuffMultiplier = 1;
  float CriticalHitDamageMultiplier = 2;
  float StrSkillDamageMultiplier = 1;
  float DexSkillDamageMultiplier = 1;
  float IntSkillDamageMultiplier = 1;
  /// The state last requested.
  CharacterState currentCharacterState = CharacterState::Idle;
  static constexpr float baseAttackSpeedMultiplier = 1;
  /// Factor of the speed buff; 0 while none runs.
  float buffSkillAttackSpeed = 0;
  /// Taken from the status manager at creation; the scene may set them where it has none.
  ArmorSlot* armor = nullptr;
  WeaponSlot* weapon = nullptr;
  /// Every arrow: a ParabolaProjectile whose body's gravity bends its flight.
  engine::Prefab parabolaProjectileTemplate;
  engine::Prefab skill802SwordBeamProjectileTemplate;
  /// The staff bolts, by the template names the weapon records give (`projectileObject`).
  std::map<std::string, engine::Prefab, std::less<>> projectileObjectTemplates;
  /// Aim points in front of the hero.
  engine::GameObject* parabolaTargetTransform = nullptr;
  engine::GameObject* straightTargetTransform = nullptr;
  engine::GameObject* topTargetTransform = nullptr;
  engine::GameObject* bottomTargetTransform = nullptr;
  /// Launch points: the hand for the normal shots and magic, the bow for the bow skills.
  engine::GameObject* throwerTransform = nullptr;
  engine::GameObject* projectile1Transform = nullptr;
  float parabolaProjectileSpeed = 5;
  float straightProjectileSpeed = 1.5f;
  /// The weapon images the animations draw.
  engine::SpriteRenderer* weapon1Sr = nullptr;
  engine::SpriteRenderer* weapon2Sr = nullptr;
  engine::SpriteRenderer* weapon3Sr = nullptr;
  /// The arrow images of the bow animations.
  engine::SpriteRenderer* projectile1Sr = nullptr;
  engine::SpriteRenderer* projectile2Sr = nullptr;
  /// The melee hit volume in front of the hero.
  engine::GameObject* meleeCollider = nullptr;
  /// Latched by the death; while set every state request is ignored.
  bool isDie = false;
  /// From a skill's effect until its end.
  bool nowSkillUsing = false;
  int32_t manaCost = 0;
  int32_t manaStoneCost = 0;
  float arrowRainSkillDamage = 0;

  /// Equipped-skill slots whose skill is cooling down.
  const std::vector<SkillSettingSlot*>& UseSkillSettingSlotList() const { return useSkillSettingSlotList; }
  /// The playback speed of the attack loops: the base plus the bought bonus, times the speed buff.
  float CurrentAttackSpeedMultiplier() const;

  /// Takes the slots, listens to the animation events.
  void Awake() override;
  /// When the scene starts: the controller, the speed, the idle loop and the buff factors reset.
  void Start() override;

  /// Requests a state; ignored while dead.
  void SetCharacterState(CharacterState characterStatus);
  /// The weapon slot has switched: shows the new weapon and restarts the attack.
  void ChangeWeapon(WeaponType weaponType);
  /// Shows the levelled-up weapon's images; the state stays.
  void WeaponLevelUp(WeaponType weaponType);
  /// Plays the clip set of the armor worn and restarts the attack.
  void ChangeArmor(ArmorType equippedArmorType);
  /// Sets (or, with `isBuffSkill` false, clears) the speed buff's factor and rewrites the speed.
  void SetAttackSpeedMultiplier(bool isBuffSkill, float buffMulValue);
  // The timed buffs: each sets its factor, waits `time` seconds of game time and writes the
  // neutral value back, whatever happened meanwhile.
  engine::Routine SpeedUpBuff(float time, float buffValue);
  engine::Routine DefenceUpBuff(float time, float buffValue);
  engine::Routine CriticalUpBuff(float time, float buffValue);
  engine::Routine DamageUpBuff(float time, float buffValue);

  /// Life ran out: the die animation once, then every request is ignored.
  void Die();
  /// A tap on an equipped skill asks the hero to use it: the checks with their messages, then the
  /// skill's animation; nothing is paid yet.
  void SkillTrigger(SkillSettingSlot& skillSettingSlot);
  /// Ends the skill in progress: the slots not cooling down are usable again, the loop resumes.
  void SkillEnd();
  /// Ends every cooldown at once.
  void InitUseSkill();
  /// The mana ran out; nothing to do.
  void EmptyMana();
  /// Advances the cooldowns; before the buff icons in the frame.
  void Update() override;

  // Skill animation events.
  void SkillStart();
  void SkillInit();
  void Skill801ThrustUsing();
  void Skill801ThrustDamage();
  void Skill802SwingSfx();
  void Skill802SwordBeam();
  void Skill803ChargeAttack();
  void Skill804DoubleShot();
  void Skill808ChargeShot();
  void Skill812ArrowRain();
  void Skill816Blizzard();
  void Skill832PoisonCloud();
  void Skill848MeteorStrike();
  // Their follow-ups.
  void Skill812ArrowRainAfter();
  void Skill812ArrowRainGenProjectile();
  void Skill816BlizzardDamage();
  void Skill832PoisonCloudDamage();
  void Skill848MeteorStrikeDamage();

  /// 0.46 s after a support skill's trigger: the icon, the cooldown and the buff itself, unless the
  /// skill has ended meanwhile.
  engine::Routine BuffSkillDelayedCooldown(SkillSettingSlot& skillSettingSlot);
  /// Starts the buff of the record given, pays and ends the skill.
  void Skill8XXBuff(const SkillInfo& skillInfo);

  // Animation events.
  void Attack();
  void AttackRange();
  void AttackMagic();
  void FootSetpSfxPlay();
  void AfterDie();

  /// An enemy's blow: dodge, colour weighting, defence, the popup, the life lost and the flash.
  void PlayerTakeDamage(ColorType enemyAttackColorType, float enemyDamage);
  /// The hero turns red and dips to 30 % opacity, back to normal after 0.2 s.
  void TweenTakeDamageEffect();

  /// The weighting of an enemy colour against the armor colour.
  static float IncomingColorFactor(ColorType enemyAttackColorType, ColorType armorColorType, RPSResult& result);

 private:
  void AdvanceCooldowns(float deltaTime);
  /// The message line shows the key's text for half a second, with the refusal sound.
  /// Counts the refusal by `key` and shows `shownKey` (or `key`) on the message line for a while.
  void ShowSkillRefusal(const std::string& key, const std::string& shownKey = {});
  void SkillCanNotUse();
  /// Pays the cost recorded at the trigger.
  void SubSkillCost();
  /// The skill is in effect: pay now and end `seconds` of real time later.
  void SpendAndEndAfter(float seconds);
  /// Ends the skill in use now `seconds` of real time later, unless it has ended by then.
  void EndAfter(float seconds);
  /// The skill damage of the list entry of `skill` at its level now; 0 without an entry.
  float SkillDamageOf(SkillId skill) const;
  ColorType HitColor() const;
  void ShowChargedWeapon(std::shared_ptr<const engine::Sprite> sprite);
  void ArmMelee(float damage);
  ParabolaProjectile* ShootArrow(engine::Vector3 position, float rotation, float speed,
                                 const std::shared_ptr<const engine::Sprite>& sprite, float damage, bool isPenetrable);
  void CastOnEveryEnemy(const char* trigger, std::shared_ptr<const engine::Sprite> chargedStaff, const char* sound,
                        float hitAfter, float endAfter, std::function<void()> hit);
  void HitEveryEnemy(SkillId skill);
  /// Where a spell on every enemy is heard from: the middle of the enemies.
  engine::Vector3 SpellSite();
  /// Turns `point` so that its facing points at `target`.
  void Aim(engine::GameObject& point, const engine::GameObject& target);
  void ShowWeaponImages();
  void WriteAttackSpeed();
  /// Turns the thrower so that its facing points at `target`.
  void AimThrower(const engine::GameObject& target);
  /// A copy of `prefab` at the thrower's position and rotation, flying along its facing.
  engine::GameObject* Launch(const engine::Prefab& prefab, const char* name, float speed);

  std::vector<SkillSettingSlot*> useSkillSettingSlotList;
  /// Counts the skill uses: each trigger that starts a skill and each end opens a new one, so a
  /// step scheduled for a use that has ended finds another count and does nothing.
  uint32_t skillUse = 0;

  // Refusals shown so far: a hint due back belongs to the latest one only.
  uint64_t refusalsShown_ = 0;
};
