/*
 * Carries a skill from the tap to its end. SkillTrigger checks the tap, records the cost, locks
 * the slots and starts the animation; the animation's events then call the skill's own method,
 * which strikes, pays through SubSkillCost and schedules SkillEnd. Support skills wait in a
 * coroutine instead of for an event. The count in skillUse ties a scheduled end or waiting buff to
 * its own use, so a stale one does nothing. Cooldowns run on apart from this in
 * useSkillSettingSlotList, and SkillEnd consults that list to decide which slots to unlock.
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

#include "combat/MeleeCollider.hpp"
#include "combat/ParabolaProjectile.hpp"
#include "combat/StraightProjectile.hpp"
#include "enemies/Enemy.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSlot.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/Math.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/CharacterInfoWindowController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"

namespace {

// Has to name every loop bool SetCharacterState can set: one left on during a skill would go on
// asking the animator for its loop.
constexpr std::array<const char*, 8> STATE_BOOLS = {"Idle",   "Die",         "Run",        "Revive",
                                                    "Attack", "AttackRange", "AttackMagic", "IntoThePortal"};

// Effects are placed between the speakers where they happen on screen: the hero's on the left,
// a spell on every enemy in the middle of them.
void Play(const std::string& clipName, SoundType soundType, engine::Vector3 at) {
  if (SoundManager::instance != nullptr) SoundManager::instance->PlayAt(clipName, soundType, at);
}

void Play(const std::string& clipName, SoundType soundType, const engine::GameObject& at) {
  Play(clipName, soundType, at.Position());
}

// The middle of the enemies, or `fallback` when there are none.
engine::Vector3 MiddleOf(const std::vector<engine::GameObject*>& enemies, engine::Vector3 fallback) {
  // Also keeps the division below from dividing by zero.
  if (enemies.empty()) return fallback;
  engine::Vector3 sum{};
  for (const engine::GameObject* enemy : enemies) sum = sum + enemy->Position();
  return sum * (1.0f / static_cast<float>(enemies.size()));
}

// The status recomputes the critical chance, capped, from the buff's factor.
void SetCriticalBuff(float multiplier) {
  // The factor must be written before DexterityChange, which works the chance out anew; 1 is the
  // neutral value.
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  status->buffCriticalChanceMultiplier = multiplier;
  status->DexterityChange();
}

constexpr float REFUSAL_MESSAGE_TIME = 2.5f;
// What the message line under the slots says when nothing is refused.
constexpr const char* SLOT_BAR_HINT = "skillbar_hint";

// The refusal shown for a skill the weapon in hand cannot use: it names the weapon needed.
std::string WeaponNeededKey(int32_t skillKey) {
  // A key missing from the catalogue, or a support skill, gets the general message, as no single
  // weapon can be named for it.
  const SkillCatalogueEntry* entry = FindSkillCatalogueEntry(skillKey);
  if (entry == nullptr) return "need_weapon_change";
  switch (entry->family) {
    case SkillType::Str: return "need_weapon_sword";
    case SkillType::Dex: return "need_weapon_bow";
    case SkillType::Int: return "need_weapon_staff";
    case SkillType::Sup: break;
  }
  return "need_weapon_change";
}
constexpr int ARROW_RAIN_COUNT = 30;
// The first delay runs before the buff takes hold, the second from there to the skill's end, so a
// support skill holds the hero for about 0.46 + 0.04 = 0.5 s.
constexpr float BUFF_START_DELAY = 0.46f;
constexpr float BUFF_END_DELAY = 0.04f;
constexpr float SPEED_UP_FACTOR = 1.5f;
// Used as a divisor in PlayerTakeDamage, so 2 halves the blow: 40 becomes 20.
constexpr float DEFENCE_UP_FACTOR = 2;
constexpr float RECHARGE_RATE = 0.3f;
constexpr float CRITICAL_UP_FACTOR = 1.5f;
constexpr float DAMAGE_UP_FACTOR = 1.5f;

// No skill while dying, running, reviving or walking into the portal.
bool IsOutOfAction(CharacterState state) {
  return state == CharacterState::Die || state == CharacterState::Run || state == CharacterState::Revive ||
         state == CharacterState::IntoThePortal;
}

// The attacking skills of the other two weapon families.
bool WeaponRefuses(WeaponType weaponType, int32_t skillKey) {
  const SkillCatalogueEntry* entry = FindSkillCatalogueEntry(skillKey);
  // Support skills suit every weapon, and a key the catalogue lacks is let through here too.
  if (entry == nullptr || entry->family == SkillType::Sup) return false;
  switch (weaponType) {
    case WeaponType::Sword: return entry->family != SkillType::Str;
    case WeaponType::Bow: return entry->family != SkillType::Dex;
    case WeaponType::Staff: return entry->family != SkillType::Int;
  }
  return true;
}

// The first mana-stone stack that holds at least `count`.
InventorySlot* ManaStoneStack(int32_t count) {
  // One stack has to cover the whole cost: two stacks of 3 stones do not pay for 5. Null means
  // that no stack is large enough, or that there is no inventory to search.
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || inventory->inventoryUI == nullptr) return nullptr;
  for (InventorySlot* slot : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    if (slot->slotIndex == ToInt(ItemIndex::ManaStone) && slot->totalStacks >= count) return slot;
  }
  return nullptr;
}

// Every equipped-skill slot that holds a skill.
std::vector<SkillSettingSlot*> FilledSkillSlots(const engine::Engine& engine) {
  // Gathered anew on each call, so slots filled or emptied since the last one are seen. Callers
  // may use skillInfo of the returned slots without a null check.
  std::vector<SkillSettingSlot*> slots;
  for (engine::GameObject* object : engine.FindGameObjectsWithTag("SkillSettingSlot")) {
    auto* slot = object->GetComponent<SkillSettingSlot>();
    if (slot != nullptr && slot->skillInfo != nullptr) slots.push_back(slot);
  }
  return slots;
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

// With isBuffSkill false the value passed is ignored and 0 is stored, which
// CurrentAttackSpeedMultiplier takes as no buff. The speed must be written first, because the
// window is given the figure read back from the animator.
void PlayerCharacter::SetAttackSpeedMultiplier(bool isBuffSkill, float buffMulValue) {
  buffSkillAttackSpeed = isBuffSkill ? buffMulValue : 0;
  WriteAttackSpeed();
  if (animator == nullptr) return;
  if (CharacterInfoWindowController* window = PlayerStatusManager::instance != nullptr
                                                   ? PlayerStatusManager::instance->characterInfoWindowController
                                                   : nullptr) {
    window->ChangeCharacterInfoWindowInfo("ATK_SPD", animator->GetFloat(ATTACK_SPEED_PARAMETER));
  }
}

void PlayerCharacter::WriteAttackSpeed() {
  if (animator != nullptr) animator->SetFloat(ATTACK_SPEED_PARAMETER, CurrentAttackSpeedMultiplier());
}

// The end writes the value for no buff instead of the one found at the start, so speed buffs
// replace each other and do not stack.
engine::Routine PlayerCharacter::SpeedUpBuff(float time, float buffValue) {
  SetAttackSpeedMultiplier(true, buffValue);
  co_await engine::WaitForSeconds{time};
  SetAttackSpeedMultiplier(false, 0);
}

engine::Routine PlayerCharacter::DefenceUpBuff(float time, float buffValue) {
  DefenceUpBuffMultiplier = buffValue;
  co_await engine::WaitForSeconds{time};
  DefenceUpBuffMultiplier = 1;
}

engine::Routine PlayerCharacter::CriticalUpBuff(float time, float buffValue) {
  SetCriticalBuff(buffValue);
  co_await engine::WaitForSeconds{time};
  SetCriticalBuff(1);
}

engine::Routine PlayerCharacter::DamageUpBuff(float time, float buffValue) {
  DamageUpBuffMultiplier = buffValue;
  co_await engine::WaitForSeconds{time};
  DamageUpBuffMultiplier = 1;
}
// Cooldowns count upwards to maxCooldown and stand still while the game is paused. The slot
// unlocks in the first frame that passes the maximum; reaching it exactly is not enough.
void PlayerCharacter::AdvanceCooldowns(float deltaTime) {
  if (GameManager::instance != nullptr && GameManager::instance->isPaused) return;
  // Walks backwards because the erase below shifts the later entries down; going forwards, the
  // entry after an erased one would be skipped.
  for (size_t i = useSkillSettingSlotList.size(); i-- > 0;) {
    SkillSettingSlot* slot = useSkillSettingSlotList[i];
    SkillInfo* info = slot->skillInfo;
    if (info == nullptr) continue;
    info->cooldown += deltaTime;
    if (info->cooldown > info->maxCooldown) {
      slot->SetSkillUseEnd();
      useSkillSettingSlotList.erase(useSkillSettingSlotList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// The figures receive the general `key` while the player may read a more exact text. Each refusal
// takes a new number: with one at 0 s and another at 1 s, the first call at 2.5 s finds 2 instead
// of 1 and leaves the line alone, and the second brings the hint back at 3.5 s.
void PlayerCharacter::ShowSkillRefusal(const std::string& key, const std::string& shownKey) {
  skillRefused.Invoke(key);
  if (skillSettingSlotController != nullptr) {
    LocalizedText* line = skillSettingSlotController->skillCantTextLT;
    if (line != nullptr) line->ChangeTextKey(shownKey.empty() ? key : shownKey);
    engine::WeakRef<LocalizedText> lineRef(line);
    const uint64_t shown = ++refusalsShown_;
    engine::WeakRef<PlayerCharacter> self(this);
    // The hint comes back unless a later refusal took the line meanwhile.
    GetEngine().scheduler.DelayedCall(
        REFUSAL_MESSAGE_TIME,
        [lineRef, self, shown] {
          const PlayerCharacter* hero = self.Get();
          LocalizedText* t = lineRef.Get();
          if (hero != nullptr && t != nullptr && hero->refusalsShown_ == shown) t->ChangeTextKey(SLOT_BAR_HINT);
        },
        this, true);
  }
  SkillCanNotUse();
}

void PlayerCharacter::SkillCanNotUse() {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play("Click back sounds 22 (Mix Can't)", SoundType::SFX);
}

// Checks run in a fixed order: state, skill in progress, weapon, mana, mana stones. The first that
// fails shows its message and leaves. Only after the last one are slots locked and the use
// counted, so a refusal locks nothing. The cost is recorded here and paid at the skill's effect.
void PlayerCharacter::SkillTrigger(SkillSettingSlot& skillSettingSlot) {
  if (skillSettingSlot.skillInfo == nullptr) return;
  const SkillInfo& info = *skillSettingSlot.skillInfo;
  const int32_t k = info.SkillKey();
  nowSkillUsing = false;
  manaStoneCost = 0;
  manaCost = 0;
  if (IsOutOfAction(currentCharacterState)) return ShowSkillRefusal("skill_cant_use");
  if (skillId != SkillId::None) {
    engine::Log::Warning("다른 스킬이 아직 애니메이션이 안끝난상황인데 스킬사용을 누른 경우!");
    ShowSkillRefusal("while_using_skill");
    // A tap during a skill is refused and also ends that skill, so skillId is None again and the
    // next tap can pass this check.
    SkillEnd();
    return;
  }
  if (weapon != nullptr && WeaponRefuses(weapon->equippedWeaponType, k)) return ShowSkillRefusal("need_weapon_change", WeaponNeededKey(k));
  const float mana = PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->CurrentMana : 0.0f;
  // Written as a negated comparison so that a NaN on either side refuses the skill.
  if (!(mana >= info.manaCost)) return ShowSkillRefusal("not_enough_mana");
  // The check above uses the exact cost, while the payment uses this whole number: under the
  // default rounding mode 12.5 is recorded as 12. A cost beyond the int32 range is held at its
  // limit.
  manaCost = engine::math::SaturatingCast<int32_t>(std::nearbyint(info.manaCost));
  if (info.manaStoneCost != 0) {
    if (ManaStoneStack(info.manaStoneCost) == nullptr) {
      // Nothing may stay recorded from a refused trigger.
      manaCost = 0;
      return ShowSkillRefusal("not_enough_energy_stone");
    }
    manaStoneCost = info.manaStoneCost;
  }
  // Locks every filled slot until SkillEnd, which unlocks those not cooling down.
  for (SkillSettingSlot* slot : FilledSkillSlots(GetEngine())) slot->SetSkillBtnInteractable(false);
  if (animator != nullptr) {
    // Switches the loop off so it does not compete with the skill's trigger. currentCharacterState
    // keeps its value, and from it SkillEnd restores the loop.
    for (const char* name : STATE_BOOLS) animator->SetBool(name, false);
  }
  skillId = static_cast<SkillId>(k);
  // Must come before the coroutine starts below, as that copies the count to recognise its own
  // use.
  ++skillUse;
  skillUsed.Invoke(k);
  // A support skill's slot joins the cooldown list later, in BuffSkillDelayedCooldown, once the
  // buff really starts. An attacking skill's slot joins it right away, so its cooldown runs during
  // the animation too.
  if (IsSupportSkill(k)) {
    if (animator != nullptr) animator->SetTrigger("8XX");
    skillSettingSlot.SetSkillInUse();
    StartCoroutine(BuffSkillDelayedCooldown(skillSettingSlot));
    return;
  }
  if (animator != nullptr) animator->SetTrigger(std::to_string(k));
  useSkillSettingSlotList.push_back(&skillSettingSlot);
  skillSettingSlot.SetSkillInUse();
}

// Shows and sounds the charging that precedes the effect; nothing is hit or paid yet. The trigger
// names are the skill keys, and a skill without a case here simply charges without a glow.
void PlayerCharacter::SkillStart() {
  const auto charge = [this](const char* trigger, const std::string& sound) {
    if (bodyEffectAnimator != nullptr) bodyEffectAnimator->SetTrigger(trigger);
    if (!sound.empty()) Play(sound, SoundType::RandomizeSFX, gameObject());
  };
  const std::string spell = "Spell_Charge_" + std::to_string(GetEngine().random.Range(1, 3));
  switch (skillId) {
    case SkillId::Thrust: charge("801", ""); break;
    case SkillId::SwordBeam: charge("802", ""); break;
    case SkillId::ChargeAttack: charge("803", "Digital_Sword"); break;
    case SkillId::ChargeShot: charge("808", "Drawing Bow Backwards 1(808)"); break;
    case SkillId::ArrowRain: charge("812", "Pulling string back (Bow) 13(812)"); break;
    case SkillId::Blizzard: charge("816", spell); break;
    case SkillId::PoisonCloud: charge("832", spell); break;
    case SkillId::MeteorStrike: charge("848", spell); break;
    default: break;
  }
}

// Does nothing, but Awake binds the "SkillInit" event to it.
void PlayerCharacter::SkillInit() {}

void PlayerCharacter::EmptyMana() {}

// The stones are looked up again because the inventory may have changed since the trigger. The
// recorded costs are not cleared here but in SkillEnd, so a skill's effect must call this just
// once or the price is paid twice.
void PlayerCharacter::SubSkillCost() {
  if (manaStoneCost != 0) {
    if (InventorySlot* stones = ManaStoneStack(manaStoneCost)) stones->SubStacks(manaStoneCost);
  }
  if (PlayerStatusManager::instance != nullptr) PlayerStatusManager::instance->ChangeCurrentMana(manaCost, false);
  manaSpent.Invoke(manaCost);
}

void PlayerCharacter::SpendAndEndAfter(float seconds) {
  nowSkillUsing = true;
  SubSkillCost();
  EndAfter(seconds);
}

// The lambda holds a copy of the count. If use 7 schedules its end and a tap ends it early, the
// count is 8 when the call comes, and a skill started since is not cut short.
void PlayerCharacter::EndAfter(float seconds) {
  GetEngine().scheduler.DelayedCall(
      seconds,
      [this, use = skillUse] {
        if (use == skillUse) SkillEnd();
      },
      this, true);
}

// May be called at any moment, even with no skill in progress. Raising the count first cancels the
// end or the buff still waiting for this use, and the costs are cleared so nothing recorded
// carries over.
void PlayerCharacter::SkillEnd() {
  ++skillUse;
  nowSkillUsing = false;
  manaStoneCost = 0;
  manaCost = 0;
  skillId = SkillId::None;
  for (SkillSettingSlot* slot : FilledSkillSlots(GetEngine())) {
    const int32_t key = slot->skillInfo->SkillKey();
    // Compared by skill key, not by slot, so a skill equipped twice stays locked in both slots
    // while either is cooling down.
    const bool cooling = std::any_of(useSkillSettingSlotList.begin(), useSkillSettingSlotList.end(),
                                     [key](const SkillSettingSlot* s) {
                                       return s->skillInfo != nullptr && s->skillInfo->SkillKey() == key;
                                     });
    if (!cooling) slot->SetSkillUseEnd();
  }
  // Takes the charged image off the weapon again before the loop resumes. After a death the state
  // request below is ignored, so the die animation is not disturbed.
  ShowWeaponImages();
  SetCharacterState(currentCharacterState);
}

// Ends the cooldowns but not a skill in progress: skillId and its scheduled end are left as they
// are.
void PlayerCharacter::InitUseSkill() {
  for (size_t i = useSkillSettingSlotList.size(); i-- > 0;) useSkillSettingSlotList[i]->SetSkillUseEnd();
  useSkillSettingSlotList.clear();
}

// The level is kept by the entry in the skill list, not by the equipped slot, so the entry is
// searched by key. The first match decides, and one without a record gives 0.
float PlayerCharacter::SkillDamageOf(SkillId skill) const {
  for (const engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSlot")) {
    const SkillSlot* entry = object->GetComponent<SkillSlot>();
    if (entry == nullptr || entry->SkillKey() != ToInt(skill)) continue;
    return entry->skillInfo != nullptr ? entry->skillInfo->SkillDamage(entry->skillLevel) : 0.0f;
  }
  return 0;
}

ColorType PlayerCharacter::HitColor() const { return weapon != nullptr ? weapon->equippedWeaponColorType : ColorType::Red; }

// The charged image stays until ShowWeaponImages puts the normal one back, as SkillEnd does.
void PlayerCharacter::ShowChargedWeapon(std::shared_ptr<const engine::Sprite> sprite) {
  for (engine::SpriteRenderer* renderer : {weapon1Sr, weapon2Sr, weapon3Sr}) {
    if (renderer != nullptr) renderer->sprite = sprite;
  }
}

void PlayerCharacter::ArmMelee(float damage) {
  if (meleeCollider == nullptr) return;
  if (auto* melee = meleeCollider->GetComponent<MeleeCollider>()) melee->InitMeleeCollider(HitColor(), damage);
}

// Thrust has separate events for paying and for striking; this one pays and sets the end,
// Skill801ThrustDamage arms the blow.
void PlayerCharacter::Skill801ThrustUsing() { SpendAndEndAfter(0.5f); }

void PlayerCharacter::Skill801ThrustDamage() {
  Play("Sword Woosh_" + std::to_string(GetEngine().random.Range(1, 4)), SoundType::RandomizeSFX, gameObject());
  ArmMelee(SkillDamageOf(SkillId::Thrust) * StrSkillDamageMultiplier);
}

void PlayerCharacter::Skill802SwingSfx() {
  Play("Sword Woosh_" + std::to_string(GetEngine().random.Range(1, 4)), SoundType::RandomizeSFX, gameObject());
}

// Aiming has to precede Launch, which takes the beam's direction from the thrower.
void PlayerCharacter::Skill802SwordBeam() {
  if (straightTargetTransform != nullptr) AimThrower(*straightTargetTransform);
  if (engine::GameObject* beam = Launch(skill802SwordBeamProjectileTemplate, "SwordBeam", straightProjectileSpeed)) {
    if (auto* projectile = beam->GetComponent<StraightProjectile>()) {
      projectile->InitProjectile(HitColor(), SkillDamageOf(SkillId::SwordBeam) * StrSkillDamageMultiplier);
    }
  }
  Play("Sword Swoosh_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::RandomizeSFX, gameObject());
  SpendAndEndAfter(0.2f);
}

void PlayerCharacter::Skill803ChargeAttack() {
  if (weapon != nullptr) ShowChargedWeapon(weapon->currentSwordData.chargedSprite);
  if (skillEffectAnimator != nullptr) skillEffectAnimator->SetTrigger("803");
  Play("Sword Swoosh_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::RandomizeSFX, gameObject());
  ArmMelee(SkillDamageOf(SkillId::ChargeAttack) * StrSkillDamageMultiplier);
  SpendAndEndAfter(0.4f);
}

// Unlike Launch, it takes the position and rotation from the caller, so bow skills can shoot from
// the bow or the sky. The arrow comes back so the caller can change its gravity; null means there
// was no template or the copy lacks the projectile component.
ParabolaProjectile* PlayerCharacter::ShootArrow(engine::Vector3 position, float rotation, float speed,
                                                const std::shared_ptr<const engine::Sprite>& sprite, float damage,
                                                bool isPenetrable) {
  if (!parabolaProjectileTemplate) return nullptr;
  engine::GameObject& shot = gameObject().GetScene().Instantiate(parabolaProjectileTemplate, "SkillArrow");
  shot.Position(position);
  shot.transform.localRotation = rotation;
  if (auto* body = shot.GetComponent<engine::Rigidbody2D>()) {
    body->velocity = engine::Vector2{std::cos(Radians(rotation)), std::sin(Radians(rotation))} * speed;
  }
  auto* arrow = shot.GetComponent<ParabolaProjectile>();
  if (arrow == nullptr) return nullptr;
  arrow->SetSprite(sprite);
  arrow->InitProjectile(HitColor(), damage, isPenetrable);
  return arrow;
}

void PlayerCharacter::Skill804DoubleShot() {
  if (weapon == nullptr || projectile1Transform == nullptr) return;
  if (parabolaTargetTransform != nullptr) Aim(*projectile1Transform, *parabolaTargetTransform);
  const float damage = SkillDamageOf(SkillId::DoubleShot) * DexSkillDamageMultiplier;
  const engine::Vector3 at = projectile1Transform->Position();
  const float rotation = projectile1Transform->Rotation();
  // Two arrows leave together, the second 0.1 lower, and each carries the full skill damage.
  for (const float drop : {0.0f, 0.1f}) {
    ShootArrow({at.x, at.y - drop, at.z}, rotation, parabolaProjectileSpeed, weapon->currentBowData.projectileSprite,
               damage, false);
  }
  Play("Bow string drawing fast 1_20(804)", SoundType::RandomizeSFX, gameObject());
  SpendAndEndAfter(0.75f);
}

void PlayerCharacter::Skill808ChargeShot() {
  if (weapon == nullptr || projectile1Transform == nullptr) return;
  if (straightTargetTransform != nullptr) Aim(*projectile1Transform, *straightTargetTransform);
  if (ParabolaProjectile* arrow = ShootArrow(projectile1Transform->Position(), projectile1Transform->Rotation(),
                                             parabolaProjectileSpeed, weapon->currentBowData.chargedProjectileSprite,
                                             SkillDamageOf(SkillId::ChargeShot) * DexSkillDamageMultiplier, true)) {
    // Without gravity the arrow keeps the straight line it was aimed along; as it is also
    // piercing, it can strike a whole row of enemies.
    if (auto* body = arrow->gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale = 0;
  }
  Play("Relasing Bow 3(808)", SoundType::RandomizeSFX, gameObject());
  SpendAndEndAfter(0.8f);
}

// The arrow shot upwards carries the plain bow damage; the skill's own damage comes with the rain
// 0.33 s later. The cost is paid at the shot. The skill ends after 1 s, though the last arrows may
// start up to 1.33 s after it, so the rain does not depend on the skill still running.
void PlayerCharacter::Skill812ArrowRain() {
  if (weapon == nullptr || projectile1Transform == nullptr) return;
  if (topTargetTransform != nullptr) Aim(*projectile1Transform, *topTargetTransform);
  const float dexterity = PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->DexDmg : 0.0f;
  if (ParabolaProjectile* arrow = ShootArrow(projectile1Transform->Position(), projectile1Transform->Rotation(),
                                             parabolaProjectileSpeed, weapon->currentBowData.chargedProjectileSprite,
                                             dexterity, false)) {
    if (auto* body = arrow->gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale = 0.05f;
  }
  Play("Shooting Bow&Arrow 5(812)", SoundType::SFX, gameObject());
  nowSkillUsing = true;
  SubSkillCost();
  GetEngine().scheduler.DelayedCall(0.33f, [this] { Skill812ArrowRainAfter(); }, this, true);
  EndAfter(1.0f);
}

void PlayerCharacter::Skill812ArrowRainAfter() {
  // Read once for the whole rain, so a level gained meanwhile does not split it into weaker and
  // stronger arrows. Each of the 30 arrows carries this full damage.
  arrowRainSkillDamage = SkillDamageOf(SkillId::ArrowRain);
  for (int i = 0; i < ARROW_RAIN_COUNT; ++i) {
    GetEngine().scheduler.DelayedCall(GetEngine().random.Range(0.0f, 1.0f), [this] { Skill812ArrowRainGenProjectile(); },
                                      this, false);
  }
}

void PlayerCharacter::Skill812ArrowRainGenProjectile() {
  if (weapon == nullptr || topTargetTransform == nullptr) return;
  engine::Random& random = GetEngine().random;
  const engine::Vector3 top = topTargetTransform->Position();
  // Spreads the starts up to 1.5 to the right of the top point and 0.2 above it. With gravity
  // between 1 and 2 the arrows fall at different rates and do not come down as one block.
  const float x = random.Range(0.0f, 1.5f);
  const float y = random.Range(0.0f, 0.2f);
  const float gravity = 1 + random.Range(0.0f, 1.0f);
  if (ParabolaProjectile* arrow = ShootArrow({top.x + x, top.y + y, top.z}, topTargetTransform->Rotation(), 1,
                                             weapon->currentBowData.chargedProjectileSprite,
                                             DexSkillDamageMultiplier * arrowRainSkillDamage, false)) {
    if (auto* body = arrow->gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale = gravity;
  }
}

// The common course of the three staff spells: charged staff, effect, sound, payment at once, and
// the hit later. hitAfter should stay below endAfter, so that the blow lands while the staff still
// shows its charge; the callers use 0.75 before 1.0 and 1.44 before 1.5.
void PlayerCharacter::CastOnEveryEnemy(const char* trigger, std::shared_ptr<const engine::Sprite> chargedStaff,
                                       const char* sound, float hitAfter, float endAfter, std::function<void()> hit) {
  ShowChargedWeapon(std::move(chargedStaff));
  if (skillEffectAnimator != nullptr) skillEffectAnimator->SetTrigger(trigger);
  Play(sound, SoundType::SFX, SpellSite());
  nowSkillUsing = true;
  SubSkillCost();
  GetEngine().scheduler.DelayedCall(hitAfter, std::move(hit), this, true);
  EndAfter(endAfter);
}

// Worked out at each call from the enemies present, falling back to the top aim point and then to
// the hero.
engine::Vector3 PlayerCharacter::SpellSite() {
  const engine::GameObject& front = topTargetTransform != nullptr ? *topTargetTransform : gameObject();
  return MiddleOf(GetEngine().FindGameObjectsWithTag("Enemy"), front.Position());
}

// The enemies are gathered when the spell lands, not when it is cast, so one that appeared in
// between is hit as well. Damage and colour are read once, the same for every target.
void PlayerCharacter::HitEveryEnemy(SkillId skill) {
  const float damage = SkillDamageOf(skill) * IntSkillDamageMultiplier;
  const ColorType color = HitColor();
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("Enemy")) {
    if (Enemy* enemy = object->GetComponent<Enemy>()) enemy->EnemyTakeDamage(color, damage);
  }
}

void PlayerCharacter::Skill816Blizzard() {
  if (weapon == nullptr) return;
  CastOnEveryEnemy("816", weapon->currentStaffData.chargedBlueSprite, "Frost Bolt 1(816)", 0.75f, 1.0f,
                   [this] { Skill816BlizzardDamage(); });
}

void PlayerCharacter::Skill832PoisonCloud() {
  if (weapon == nullptr) return;
  CastOnEveryEnemy("832", weapon->currentStaffData.chargedGreenSprite, "Spell_02(832)", 0.75f, 1.0f,
                   [this] { Skill832PoisonCloudDamage(); });
}

void PlayerCharacter::Skill848MeteorStrike() {
  if (weapon == nullptr) return;
  CastOnEveryEnemy("848", weapon->currentStaffData.chargedRedSprite, "Fire bolt 1(848)", 1.44f, 1.5f,
                   [this] { Skill848MeteorStrikeDamage(); });
}

void PlayerCharacter::Skill816BlizzardDamage() { HitEveryEnemy(SkillId::Blizzard); }

void PlayerCharacter::Skill832PoisonCloudDamage() { HitEveryEnemy(SkillId::PoisonCloud); }

void PlayerCharacter::Skill848MeteorStrikeDamage() {
  // Placed before the hits, since these may change which enemies the middle is taken from.
  Play("Explosion 30(848)", SoundType::SFX, SpellSite());
  HitEveryEnemy(SkillId::MeteorStrike);
}

// The buffs.

engine::Routine PlayerCharacter::BuffSkillDelayedCooldown(SkillSettingSlot& skillSettingSlot) {
  // The slot may be destroyed during the wait, so the reference passed in must not be used after
  // it; the weak one tells whether the slot still exists.
  engine::WeakRef<SkillSettingSlot> slot(&skillSettingSlot);
  const uint32_t use = skillUse;
  co_await engine::WaitForSeconds{BUFF_START_DELAY};
  // A skill ended meanwhile (the wave's end, a tap while it ran) starts no buff: its slot is
  // usable again and nothing was paid.
  if (use != skillUse) co_return;
  SkillSettingSlot* s = slot.Get();
  if (s == nullptr || s->skillInfo == nullptr) co_return;
  // Recharge heals at once and leaves no timed buff to announce.
  if (s->skillInfo->SkillKey() != ToInt(SkillId::Recharge)) OnBuffSkillUse.Invoke(*s->skillInfo);
  // The cooldown starts here. The slot must be listed before the skill ends 0.04 s later, or
  // SkillEnd would unlock it.
  useSkillSettingSlotList.push_back(s);
  Skill8XXBuff(*s->skillInfo);
}

void PlayerCharacter::Skill8XXBuff(const SkillInfo& skillInfo) {
  Play("power_up_" + std::to_string(GetEngine().random.Range(1, 3)), SoundType::SFX, gameObject());
  // Each buff glows in its own colour, so the player sees which one took hold.
  if (bodyEffectAnimator != nullptr) bodyEffectAnimator->SetTrigger(std::to_string(skillInfo.SkillKey()));
  // The buff lasts as long as the skill's cooldown: with a maxCooldown of 20 the factor holds for
  // 20 s, and the skill becomes usable again at about the time it wears off.
  const float time = skillInfo.maxCooldown;
  switch (static_cast<SkillId>(skillInfo.SkillKey())) {
    case SkillId::SpeedUp: StartCoroutine(SpeedUpBuff(time, SPEED_UP_FACTOR)); break;
    case SkillId::DefenceUp: StartCoroutine(DefenceUpBuff(time, DEFENCE_UP_FACTOR)); break;
    case SkillId::Recharge:
      if (PlayerStatusManager::instance != nullptr) PlayerStatusManager::instance->RechargeLife(RECHARGE_RATE);
      break;
    case SkillId::CriticalUp: StartCoroutine(CriticalUpBuff(time, CRITICAL_UP_FACTOR)); break;
    case SkillId::DamageUp: StartCoroutine(DamageUpBuff(time, DAMAGE_UP_FACTOR)); break;
    default: break;
  }
  // The timed buffs run on in their own coroutines after the skill has ended, so this short end
  // delay does not cut them off.
  nowSkillUsing = true;
  SubSkillCost();
  EndAfter(BUFF_END_DELAY);
}
