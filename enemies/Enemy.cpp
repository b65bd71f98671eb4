/*
 * Takes an enemy from spawn to removal: it scales its numbers to the dungeon, attacks on a timer,
 * takes coloured hits, dies and throws loot. Initialisation has to come first, because it fills
 * the life, damage and resting colours that the later steps read. A coroutine then raises animator
 * flags, and events in the animation clips call back to land the blow on the hero or to flash
 * after a hit. A hit runs through colour factor, defence and critical draw into the health change,
 * and life at or below zero starts the death, which throws the loot and updates the wave. Random
 * choices draw from the engine's shared generator, so the order of draws is part of the behaviour.
 */
#include "enemies/Enemy.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "combat/DamagePopup.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/DropItem.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/Math.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

constexpr float FIRST_ACTION_SPREAD = 3.0f;  // seconds over which a wave's first actions spread
constexpr float ACTION_JITTER_MIN = 0.2f;
constexpr float ACTION_JITTER_MAX = 1.2f;
constexpr float ATTACK2_FACTOR = 1.5f;
constexpr float POPUP_RISE = 0.5f;
constexpr float FLASH_DELAY = 0.3f;
constexpr float FLASH_DURATION = 0.3f;
constexpr float DEATH_SOUND_DELAY = 0.35f;
constexpr float BLINK_ALPHA = 0.3f;
constexpr float BLINK_DURATION = 0.2f;
constexpr float BOSS_BAR_GROW = 2.0f;
constexpr float BOSS_BAR_GROW_DURATION = 1.0f;
constexpr engine::Color FLASH_COLOR = engine::Color::FromBytes(0xFF, 0xB4, 0xB4);
constexpr engine::Color SPECIAL_BOSS_ICON_COLOR = engine::Color::FromBytes(176, 16, 20, 255);

// Drops.
constexpr float DROP_GROWTH_BASE = 1.01f;
// Together with the base and the cap this tops out at five rebirths: 1.01 + 5 * 0.01 = 1.06.
constexpr float DROP_GROWTH_PER_REBIRTH = 0.01f;
constexpr float DROP_GROWTH_CAP = 1.06f;
constexpr int CURRENCY_UNITS_PER_QTY = 5;
constexpr float SEAL_STONES_PER_LEVEL = 0.1f;
constexpr float RARE_DROP_CHANCE = 0.02f;
// Multiplies the rare chance for a boss: 20 * 0.02 gives 0.4 before any bonus.
constexpr float BOSS_RARE_DROP_FACTOR = 20;
constexpr float DROP_DELAY = 1.0f;
constexpr float BIG_DROP_DELAY = 1.5f;

int RoundHalfEven(float value) { return engine::math::RoundToInt(value); }

/// An integer draw in [1, n + 1) that comes out as n.
bool OneIn(engine::Random& random, int n) { return random.Range(1, n + 1) == n; }

// Level 0 without a manager makes the growth powers come out as 1, so base values stay unscaled.
int32_t Level() { return DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0; }

// Returns a copy, so changes to it never reach the saved progress. Without a manager the defaults
// apply: no rebirths and no bonus rates.
GameData Data() { return GameManager::instance != nullptr ? GameManager::instance->gameData : GameData{}; }

// Empty means there is no level data, which must stay distinct from Red, whose number is 0.
std::optional<ColorType> LevelColor() {
  const DungeonManager* dungeon = DungeonManager::instance;
  if (dungeon == nullptr || dungeon->currentDungeonLevelData == nullptr) return std::nullopt;
  return dungeon->currentDungeonLevelData->levelColorType;
}

// A missing level colour counts as Red and gives a Ruby; White and Black levels give a Crystal.
ItemIndex LevelGem(std::optional<ColorType> level) {
  switch (level.value_or(ColorType::Red)) {
    case ColorType::Red: return ItemIndex::Ruby;
    case ColorType::Green: return ItemIndex::Emerald;
    case ColorType::Blue: return ItemIndex::Sapphire;
    default: return ItemIndex::Crystal;
  }
}

// Unlike LevelGem, a missing level colour counts as White here and so ends in the Crystal default.
ItemIndex LevelOrb(std::optional<ColorType> level) {
  switch (level.value_or(ColorType::White)) {
    case ColorType::Red: return ItemIndex::RedOrb;
    case ColorType::Green: return ItemIndex::GreenOrb;
    case ColorType::Blue: return ItemIndex::BlueOrb;
    default: return ItemIndex::Crystal;
  }
}

// Can be null, so callers test the result before they use it.
PlayerCharacter* Hero() {
  return PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->playerCharacter : nullptr;
}

// Null when either the path or its Image is missing; health bar parts are optional and each user
// checks for that.
engine::Image* ImageAt(engine::GameObject& root, const char* path) {
  engine::GameObject* object = root.Find(path);
  return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
}

// The tween is bound to the image's alive token because its lambdas hold a raw pointer to the
// image. It is returned so that callers can add a delay or another target.
engine::Tween& TweenColor(engine::Image& image, engine::Color to, float duration) {
  engine::Image* target = &image;
  return image.GetEngine()
      .Tweens()
      .To<engine::Color>([target] { return target->color; }, [target](engine::Color c) { target->color = c; }, to,
                         duration)
      .SetTarget(target, target->AliveToken());
}

// Changes the alpha channel alone, so a blinking image keeps its red, green and blue.
engine::Tween& TweenAlpha(engine::Image& image, float to, float duration) {
  engine::Image* target = &image;
  return image.GetEngine()
      .Tweens()
      .To<float>([target] { return target->color.a; }, [target](float a) { target->color.a = a; }, to, duration)
      .SetTarget(target, target->AliveToken());
}

}  // namespace

// Attacks land through these events: Action raises a flag, the animation plays, and its event
// calls the handler. The strings have to match the event names in the clips, or the blow never
// arrives.
void Enemy::Awake() {
  OnAnimationEvent("Attack1", [this](const engine::AnimationEvent&) { Attack1(); });
  OnAnimationEvent("Attack2", [this](const engine::AnimationEvent&) { Attack2(); });
  OnAnimationEvent("Damage", [this](const engine::AnimationEvent&) { Damage(); });
  OnAnimationEvent("EnemyDeathAnimationComplete",
                   [this](const engine::AnimationEvent&) { EnemyDeathAnimationComplete(); });
}

void Enemy::Start() { InitEnemy(); }

void Enemy::InitEnemy() {
  engine::GameObject& self = gameObject();
  lifeProgressBar = self.GetComponentInChildren<engine::Slider>(true);
  animator = self.GetComponent<engine::Animator>();
  // A renderer assigned beforehand is kept; the lookup on this object is just the fallback.
  if (spriteRenderer == nullptr) spriteRenderer = self.GetComponent<engine::SpriteRenderer>();

  isAlive = true;
  if (animator != nullptr) animator->SetBool("isAlive", true);

  // Drops and popups need a position, so a missing marker child is replaced by the enemy itself.
  engine::GameObject* throwPoint = self.Find("ItemThrowPoint");
  itemThrowPoint = throwPoint != nullptr ? throwPoint : &self;
  engine::GameObject* popupPoint = self.Find("DamagePopupPoint");
  damagePopupPoint = popupPoint != nullptr ? popupPoint : &self;

  fillImageBG = ImageAt(self, "HealthBarCanvas/HealthBar/FillImageBG");
  fillImage = ImageAt(self, "HealthBarCanvas/HealthBar/FillImage");
  backgroundImage = ImageAt(self, "HealthBarCanvas/HealthBar/BackgroundImage");
  // Reads the type from enemyData because enemyType is not filled until CalcAndInitEnemyStatus
  // runs.
  if (enemyData != nullptr && enemyData->enemyType == EnemyType::Boss) {
    bossIcon = ImageAt(self, "HealthBarCanvas/HealthBar/BossIcon");
  }

  if (enemyData == nullptr) {
    // Nothing to scale: the enemy stays on the field without numbers rather than guess them.
    engine::Log::Error("enemyData == null");
    return;
  }
  CalcAndInitEnemyStatus();
}

// Each scaled number is base * multiplier ^ steps, where steps is the level plus the weighted
// rebirths. With a multiplier of 2, level 3 and no rebirths, a base of 10 becomes 80. Needs
// enemyData to be set, which InitEnemy checks before the call.
void Enemy::CalcAndInitEnemyStatus() {
  const int32_t level = DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0;
  const int32_t rebirths = GameManager::instance != nullptr ? GameManager::instance->gameData.RebirthCount : 0;
  // In double: the same whole number for any real game, and no overflow for a hostile one.
  const double steps = level + static_cast<double>(rebirthCntMultiplier) * rebirths;
  // Applies to defence, health and damage but not to the action delay, so a special boss hits
  // harder without acting at a different pace.
  const float s = isSpecialBoss ? SPECIAL_BOSS_FACTOR : 1.0f;
  const auto grown = [steps](float multiplier, float base) {
    return static_cast<float>(std::pow(static_cast<double>(multiplier), steps)) * base;
  };

  EnemyManager* manager = EnemyManager::instance;
  if (fillImage != nullptr) {
    // A negative colour number turns into a huge size_t, so the single comparison below rejects
    // both ends of the range.
    const size_t colour = static_cast<size_t>(ToInt(enemyColorType));
    if (manager != nullptr && colour < manager->fillColorSpriteArr.size()) {
      fillImage->sprite = manager->fillColorSpriteArr[colour];
    }
    fillImage->fillOrigin = 1;
  }
  // These are the resting colours that a hit flash fades back to. They have to be read before the
  // first flash, or the flash colour itself would be taken as the resting one.
  bodyColor = spriteRenderer != nullptr ? spriteRenderer->color : engine::Color::White();
  fillColor = fillImage != nullptr ? fillImage->color : engine::Color::White();
  bossIconColor = bossIcon != nullptr ? bossIcon->color : engine::Color::White();

  if (isSpecialBoss) {
    for (engine::Image* image : {fillImageBG, fillImage, backgroundImage}) {
      if (image != nullptr) engine::DOScaleY(image->gameObject(), BOSS_BAR_GROW, BOSS_BAR_GROW_DURATION);
    }
    if (bossIcon != nullptr) {
      engine::DOScale(bossIcon->gameObject(), BOSS_BAR_GROW, BOSS_BAR_GROW_DURATION);
      TweenColor(*bossIcon, SPECIAL_BOSS_ICON_COLOR, BOSS_BAR_GROW_DURATION);
      // Set at once, not when the tween ends, so that a hit during the growth fades back to the
      // new colour and not to the old one.
      bossIconColor = SPECIAL_BOSS_ICON_COLOR;
    }
  }

  enemyType = enemyData->enemyType;
  defence = s * grown(defenceMultiplier, static_cast<float>(enemyData->defence));
  if (enemyType == EnemyType::Treasure) {
    // One point of life means that any hit which rounds to at least 1 opens the treasure, whatever
    // the level.
    maxHealth = currentHealth = 1;
  } else {
    maxHealth = currentHealth = s * grown(healthPointMultiplier, static_cast<float>(enemyData->healthPoint));
  }

  if (enemyType == EnemyType::Treasure) {
    // A treasure gets no action routine at all, so it never attacks and Death has none to stop for
    // it.
    attackDamage = 0;
    actionDelay = 0;
  } else {
    attackDamage = s * grown(attackDamageMultiplier, static_cast<float>(enemyData->attakDamage));
    // The floor keeps a multiplier below 1 from shrinking the delay towards zero at high levels.
    actionDelay = std::max(grown(actionDelayMultiplier, enemyData->actionDelay), MIN_ACTION_DELAY);
    // Enemies of a group are staggered by their number plus a random part. Enemy 3 waits 2 to 5
    // seconds before its routine starts, and that routine then waits the normal action delay
    // before the first attack. A lone enemy skips the stagger.
    if (manager != nullptr && manager->enemySpawnCount >= 2) {
      const float wait = GetEngine().random.Range(0.0f, FIRST_ACTION_SPREAD) + static_cast<float>(enemyNum - 1);
      Invoke("EnemyActionAfterDelay", wait, [this] { EnemyActionAfterDelay(); });
    } else {
      actionRoutine = StartCoroutine(EnemyActionAfterDelayCR(actionDelay));
    }
  }

  if (enemyType == EnemyType::Boss) PlayRandomized("E_Emerge_", 8);
}

// If the enemy has died during the staggered wait, the routine started here finds isAlive false
// and ends without acting.
void Enemy::EnemyActionAfterDelay() { actionRoutine = StartCoroutine(EnemyActionAfterDelayCR(actionDelay)); }

engine::Routine Enemy::EnemyActionAfterDelayCR(float actionDelayParam) {
  // The jitter is drawn again in each round, so enemies with equal delays drift apart: a delay of
  // 2 gives pauses of 2.2 to 3.2 seconds.
  while (isAlive) {
    co_await engine::WaitForSeconds{actionDelayParam + GetEngine().random.Range(ACTION_JITTER_MIN, ACTION_JITTER_MAX)};
    Action();
  }
}

void Enemy::Action() {
  // The enemy may have died while the coroutine was waiting, so life is checked again after the
  // pause.
  if (!isAlive || animator == nullptr) return;
  if (enemyType == EnemyType::Normal) {
    animator->SetBool("Attack1Bool", true);
    return;
  }
  // The upper bound is exclusive, so the draw is 0 or 1 and both attacks are equally likely.
  animator->SetBool(GetEngine().random.Range(0, 2) == 1 ? "Attack2Bool" : "Attack1Bool", true);
}

// Runs at the moment the clip fires its event, so the hero is hurt in step with the animation.
// Lowering the flag lets the next Action raise it again.
void Enemy::Attack1() {
  PlayRandomized("E_Attack_", 5);
  if (PlayerCharacter* hero = Hero()) hero->PlayerTakeDamage(enemyColorType, attackDamage);
  if (animator != nullptr) animator->SetBool("Attack1Bool", false);
}

// Same course as Attack1 with half as much damage again: an attackDamage of 40 lands as 60 before
// the hero's own reductions.
void Enemy::Attack2() {
  PlayRandomized("E_Attack2_", 5);
  if (PlayerCharacter* hero = Hero()) hero->PlayerTakeDamage(enemyColorType, attackDamage * ATTACK2_FACTOR);
  if (animator != nullptr) animator->SetBool("Attack2Bool", false);
}

void Enemy::Damage() {
  if (spriteRenderer != nullptr) {
    spriteRenderer->color = FLASH_COLOR;
    engine::DOColor(*spriteRenderer, bodyColor, FLASH_DURATION).SetDelay(FLASH_DELAY).SetTarget(&flashKey, AliveToken());
  }
  Flash(fillImage, fillColor);
  if (enemyType == EnemyType::Boss) Flash(bossIcon, bossIconColor);
}

void Enemy::Flash(engine::Image* image, engine::Color own) {
  if (image == nullptr) return;
  image->color = FLASH_COLOR;
  // The second SetTarget replaces the image as target with flashKey but keeps the image's own
  // alive token, since the image is what the tween writes to.
  TweenColor(*image, own, FLASH_DURATION).SetDelay(FLASH_DELAY).SetTarget(&flashKey, image->AliveToken());
}

// Returns the damage multiplier; result is told from the enemy's side, so Lose means that the
// enemy takes extra damage. White and Black enemies are settled before the attack colour is looked
// at: Black takes 1.2 times the damage even though it reports Win.
float Enemy::ColorFactor(ColorType enemy, ColorType attack, RPSResult& result) {
  if (enemy == ColorType::White) {
    result = RPSResult::Lose;
    return 1.4f;
  }
  if (enemy == ColorType::Black) {
    result = RPSResult::Win;
    return 1.2f;
  }
  if (enemy == attack) {
    result = RPSResult::Draw;
    return 1.0f;
  }
  // Red beats Green, Green beats Blue, Blue beats Red.
  if (ToInt(enemy) == (ToInt(attack) + 1) % 3) {
    // For example, a Green attack on a Blue enemy: (1 + 1) % 3 is 2, the number of Blue, so the
    // enemy loses.
    result = RPSResult::Lose;
    return 1.4f;
  }
  result = RPSResult::Win;
  return 0.7f;
}

void Enemy::EnemyTakeDamage(ColorType playerAttackColorType, float playerDamage) {
  // Projectiles can still reach an enemy that is already dying; such hits must not trigger
  // animation, popup or events again.
  if (!isAlive) return;
  if (animator != nullptr) animator->SetTrigger("Damage");

  RPSResult result = RPSResult::Draw;
  const float f = ColorFactor(enemyColorType, playerAttackColorType, result);
  // The critical roll is drawn on each hit, before the chance is known, so the number of draws
  // does not depend on the hero's stats.
  const float x = GetEngine().random.Range(0.0f, 1.0f);

  DamagePopup* popup = nullptr;
  if (damagePopupTemplate) {
    engine::GameObject& object = gameObject().GetScene().Instantiate(damagePopupTemplate, "DamagePopup");
    const engine::Vector3 at = damagePopupPoint != nullptr ? damagePopupPoint->Position() : gameObject().Position();
    object.Position(engine::Vector3{at.x, at.y + POPUP_RISE, 0});
    popup = object.GetComponentInChildren<DamagePopup>(true);
  }

  const PlayerCharacter* hero = Hero();
  const float damageUp = hero != nullptr ? hero->DamageUpBuffMultiplier : 1.0f;
  const float criticalFactor = hero != nullptr ? hero->CriticalHitDamageMultiplier : 2.0f;
  const float criticalChance =
      PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->CurrentCriticalChance : 0.0f;
  // Defence gives diminishing returns: 0 lets all damage through, 100 halves it and 300 leaves a
  // quarter. A hit of 50 with factor 1.4, no buff and defence 100 gives 1.4 * 50 * 0.5 = 35.
  const float d = f * (damageUp * playerDamage * (100.0f / (defence + 100.0f)));

  // The chance is held in percent, so 25 means a roll of 0.25 or less.
  const bool critical = x <= criticalChance * 0.01f;
  // Halves go to the even neighbour under the default rounding mode.
  const float rounded = std::nearbyint(critical ? d * criticalFactor : d);
  // A NaN hit would leave a NaN life that no later blow brings to zero.
  const float shown = std::isnan(rounded) ? 0.0f : rounded;
  if (popup != nullptr) {
    // The cast limits the printed number alone; the health change below gets the full float.
    popup->Setup(std::to_string(engine::math::SaturatingCast<long long>(shown)), playerAttackColorType, critical, false, result);
  }
  // A fatal blow runs Death inside this call, so listeners hear enemyKilled before enemyDamaged.
  ChangeCurrentHealth(shown, false);
  if (EnemyManager* manager = EnemyManager::instance) manager->enemyDamaged.Invoke(shown);
  if (critical) {
    PlayRandomized("E_TakeDamageCritical_", 6);
  } else {
    PlayRandomized("E_TakeDamage_", 8);
  }
}

// Gives the bar a fraction cut down to whole percent: 2 of 3 is 66.67 percent and shows as 0.66.
// Below one percent the bar is empty although the enemy still lives.
float Enemy::LifeBarValue(float currentHealth, float maxHealth) {
  if (currentHealth <= 0 || maxHealth <= 0) return 0;
  // Multiplying first keeps whole percentages exact (57 of 100 is 57, not 56.99...).
  return static_cast<float>(std::floor(static_cast<double>(currentHealth) * 100.0 / maxHealth) / 100.0);
}

// diff is an amount and isAddition picks the direction. Healing stops at maxHealth, while damage
// is not held at zero: 30 life minus 50 returns -20 and the bar shows 0.
float Enemy::ChangeCurrentHealth(float diff, bool isAddition) {
  if (isAddition) {
    currentHealth = std::min(currentHealth + diff, maxHealth);
  } else {
    currentHealth -= diff;
    // A second blow on the dead would count the death twice.
    if (currentHealth <= 0 && isAlive) Death();
  }
  if (lifeProgressBar != nullptr) lifeProgressBar->value(LifeBarValue(currentHealth, maxHealth));
  return currentHealth;
}

// Reached from ChangeCurrentHealth when life runs out. The attack routine is stopped, isAlive
// cleared and the collider switched off first, so nothing can act on or hit the enemy while the
// loot is thrown and the wave is told.
void Enemy::Death() {
  if (enemyType != EnemyType::Treasure && actionRoutine) StopAllCoroutines();
  isAlive = false;
  if (auto* trigger = gameObject().GetComponent<engine::BoxCollider2D>()) trigger->enabled(false);
  if (animator != nullptr) animator->SetBool("isAlive", false);

  DropCurrencyItem();
  DropRareItem();
  if (EnemyManager* manager = EnemyManager::instance) {
    // The count goes down before the event, so listeners already see the number of enemies left.
    manager->currentEnemyCnt -= 1;
    manager->enemyKilled.Invoke();
  }

  // Drawn now so that the draws of a death do not depend on the real-time delay.
  const int deathSound = GetEngine().random.Range(1, 6);
  // Position and sound number are copied into the delayed call, which therefore does not touch the
  // enemy when it fires.
  const engine::Vector3 fellAt = gameObject().Position();
  GetEngine().scheduler.DelayedCall(
      DEATH_SOUND_DELAY,
      [deathSound, fellAt] {
        if (SoundManager::instance != nullptr) {
          SoundManager::instance->PlayAt("E_Death_" + std::to_string(deathSound), SoundType::RandomizeSFX, fellAt);
        }
      },
      this, true);

  // A flash still running would keep writing the full colour, alpha included, and fight the blink
  // that starts next.
  GetEngine().Tweens().KillTarget(&flashKey);
  if (spriteRenderer != nullptr) {
    engine::DOFade(*spriteRenderer, BLINK_ALPHA, BLINK_DURATION)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::Flash);
  }
  Blink(fillImage);
  Blink(fillImageBG);
  Blink(backgroundImage);
  if (enemyData != nullptr && enemyData->enemyType == EnemyType::Boss) Blink(bossIcon);
}

// Loops back and forth with no end of its own, so the bar keeps blinking for as long as the dead
// enemy stays on the field.
void Enemy::Blink(engine::Image* image) {
  if (image == nullptr) return;
  TweenAlpha(*image, BLINK_ALPHA, BLINK_DURATION).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Flash);
}

// Death has already lowered the count; asking the manager here lets the death animation finish
// before the check for living enemies.
void Enemy::EnemyDeathAnimationComplete() {
  if (EnemyManager::instance != nullptr) EnemyManager::instance->CheckLiveEnemyCount();
}

void Enemy::DestroyEnemy() { GetEngine().Destroy(&gameObject()); }

// Throws both kinds of loot without touching life or the enemy count.
void Enemy::DropItem() {
  DropCurrencyItem();
  DropRareItem();
}

// Growth per level depends on rebirths: with 2 rebirths the base is 1.03, so level 10 gives 1.03 ^
// 10, about 1.34. Level 0 gives 1 for any base.
float Enemy::DropGrowth(int32_t dungeonLevel, int32_t rebirthCount) {
  const float base = std::min(DROP_GROWTH_BASE + DROP_GROWTH_PER_REBIRTH * static_cast<float>(rebirthCount),
                              DROP_GROWTH_CAP);
  return static_cast<float>(std::pow(static_cast<double>(base), dungeonLevel));
}

// The result is multiplied by five units later. A Normal enemy at level 10 without rebirths or
// bonus gives 3 * 1.105 = 3.31, rounded to 3, which means 15 units.
int Enemy::SelectCurrencyItemDropQty() {
  float base = 1;
  switch (enemyType) {
    case EnemyType::Normal: base = 3; break;
    case EnemyType::AttackTwoType: base = 3.6f; break;
    case EnemyType::Boss: base = isSpecialBoss ? 12 : 6; break;
    case EnemyType::Treasure: base = 20; break;
  }
  const GameData data = Data();
  return RoundHalfEven(base * DropGrowth(Level(), data.RebirthCount) * (1 + data.AdditionalItemDropRate));
}

void Enemy::DropCurrencyItem() {
  const int q = SelectCurrencyItemDropQty();
  if (q <= 0) return;
  // Multiplied in 64 bits and then limited, because five times a large int could overflow.
  const int units = engine::math::SaturatingCast<int>(int64_t{CURRENCY_UNITS_PER_QTY} * q);
  // Each pickup draws its own item, so one enemy can drop a mix; all units inside one pickup are
  // the same item.
  const auto throwMany = [this](int count, ItemSize size) {
    for (int i = 0; i < count; ++i) CreateDropItem(SelectDropItemIdx(), ToInt(size));
  };
  // Splitting by hundreds and tens keeps the number of objects low: 235 units become 2 large, 3
  // medium and 5 small pickups instead of 235 objects.
  throwMany(units / 100, ItemSize::Large);
  throwMany(units % 100 / 10, ItemSize::Medium);
  throwMany(units % 10, ItemSize::Small);

  if (enemyType == EnemyType::Boss) {
    // Bosses add seal stones on top of the currency. At level 20 c is 0.1 * 20 + 1 = 3, and the
    // loop throws one more, so 4 stones.
    const int c = RoundHalfEven(SEAL_STONES_PER_LEVEL * static_cast<float>(Level()) + 1);
    for (int i = 0; i < c + 1; ++i) CreateDropItem(ToInt(ItemIndex::SealStone), ToInt(ItemSize::Small));
  }
}

// Picks a colour for common enemies first and then an item of that colour. Bosses and treasures
// skip the enemy's own colour and go by the level.
int Enemy::SelectDropItemIdx() {
  engine::Random& random = GetEngine().random;
  const std::optional<ColorType> levelColor = LevelColor();
  if (enemyType == EnemyType::Normal || enemyType == EnemyType::AttackTwoType) {
    std::optional<ColorType> k = enemyColorType;
    if (enemyColorType == ColorType::White) {
      // A White enemy takes the level's colour once in eight draws; a Black one does so seven
      // times in eight, which keeps the Black items rare. Red, Green and Blue enemies switch once
      // in twenty.
      if (OneIn(random, 8)) k = levelColor;
    } else if (enemyColorType == ColorType::Black) {
      if (!OneIn(random, 8)) k = levelColor;
    } else if (OneIn(random, 20)) {
      k = levelColor;
    }
    // Without level data there is no level colour to fall back on.
    switch (k.value_or(static_cast<ColorType>(-1))) {
      // One draw in three gives the orb, the others the plain gem; Green, Blue and White follow
      // the same split.
      case ColorType::Red: return ToInt(OneIn(random, 3) ? ItemIndex::RedOrb : ItemIndex::Ruby);
      case ColorType::Green: return ToInt(OneIn(random, 3) ? ItemIndex::GreenOrb : ItemIndex::Emerald);
      case ColorType::Blue: return ToInt(OneIn(random, 3) ? ItemIndex::BlueOrb : ItemIndex::Sapphire);
      case ColorType::White: return ToInt(OneIn(random, 3) ? ItemIndex::GemFragment : ItemIndex::Crystal);
      case ColorType::Black:
        if (OneIn(random, 20)) return ToInt(ItemIndex::SealStone);
        return ToInt(random.Range(1, 3) == 2 ? ItemIndex::PowerStone : ItemIndex::SkillStone);
    }
    // Reached when k is empty or matches no colour; a Crystal keeps the pickup's index valid.
    engine::Log::Warning("오류케이스!");
    return ToInt(ItemIndex::Crystal);
  }

  // Each line passes on what the one before leaves over: 95 percent are level gems, 4.75 percent
  // seal stones, and the last 0.25 percent is shared between orbs, two thirds, and the three
  // stones below.
  if (!OneIn(random, 20)) return ToInt(LevelGem(levelColor));
  if (!OneIn(random, 20)) return ToInt(ItemIndex::SealStone);
  if (!OneIn(random, 3)) return ToInt(LevelOrb(levelColor));
  switch (random.Range(1, 4)) {
    case 1: return ToInt(ItemIndex::PowerStone);
    case 2: return ToInt(ItemIndex::SkillStone);
    default: return ToInt(ItemIndex::ManaStone);
  }
}

// Rounding decides for small bases: a Normal enemy at level 1 without bonus has 0.5 * 1.01 =
// 0.505, which becomes 1.
int Enemy::SelectRareItemDropQty() {
  float base = 0;
  switch (enemyType) {
    case EnemyType::Boss: base = isSpecialBoss ? 2.8f : 1.4f; break;
    case EnemyType::Treasure: base = 2; break;
    case EnemyType::Normal: base = 0.5f; break;
    case EnemyType::AttackTwoType: break;
  }
  const GameData data = Data();
  return RoundHalfEven(base * DropGrowth(Level(), data.RebirthCount) * (1 + data.AdditionalItemDropRate));
}

void Enemy::DropRareItem() {
  // The bonus scales the base chance: a rate of 1.5 gives 0.05, and times 20 that is already a
  // sure drop for a boss.
  const float p = RARE_DROP_CHANCE + RARE_DROP_CHANCE * Data().AdditionalRareItemDropRate;
  bool drops = false;
  switch (enemyType) {
    case EnemyType::Treasure: drops = true; break;
    case EnemyType::Normal: drops = GetEngine().random.Value() <= p; break;
    case EnemyType::Boss: drops = GetEngine().random.Value() <= BOSS_RARE_DROP_FACTOR * p; break;
    case EnemyType::AttackTwoType: break;
  }
  if (!drops) return;

  const int n = SelectRareItemDropQty();
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) CreateDropItem(SelectDropRareItemIdx(), ToInt(ItemSize::Small));

  // A treasure adds one attribute item beyond the counted ones; the draw is 1 to 3, hence the
  // minus 1 for the index.
  if (enemyType == EnemyType::Treasure) {
    static constexpr RareItemIndex attributeItems[] = {
        RareItemIndex::BeltOfStrength, RareItemIndex::GlovesOfDexterity, RareItemIndex::BraceletOfIntelligence};
    CreateDropItem(ToInt(attributeItems[GetEngine().random.Range(1, 4) - 1]), ToInt(ItemSize::Small));
  }
}

// Chooses a tier by weight, then an item within it. Items whose bonus has reached its maximum are
// replaced by others, with RingOfRegeneration as the last resort when both candidates of a tier
// are full.
int Enemy::SelectDropRareItemIdx() {
  engine::Random& random = GetEngine().random;
  const GameData data = Data();
  // The tiers: attribute items, combat items, drop items.
  constexpr float weights[] = {0.55f, 0.35f, 0.10f};
  float v = random.Value();
  // Just the middle tier reads this, yet it is drawn for all tiers; moving it would shift each
  // later draw.
  const int a = random.Range(1, 4);
  int tier = 1;  // what rounding leaves over goes to the middle tier
  for (int t = 0; t < 3; ++t) {
    // Walks the weights by subtraction. A v of 0.6 is above 0.55, leaves 0.05 and lands in tier 1;
    // 0.95 leaves 0.40, then 0.05, and lands in tier 2.
    if (v <= weights[t]) {
      tier = t;
      break;
    }
    v -= weights[t];
  }

  if (tier == 0) {
    int b = random.Range(1, 5);
    // Four equal choices while mana regeneration has room. Once it is full, the 4 is drawn again
    // among the three attribute items, which makes them one third each.
    if (b == 4) {
      if (data.AdditionalManaRegen < data.MaxAdditionalManaRegen) return ToInt(RareItemIndex::RingOfRegeneration);
      b = random.Range(1, 4);
    }
    static constexpr RareItemIndex attributeItems[] = {
        RareItemIndex::BraceletOfIntelligence, RareItemIndex::GlovesOfDexterity, RareItemIndex::BeltOfStrength};
    return ToInt(attributeItems[b - 1]);
  }

  const bool dodgeFull = data.DodgeRate >= data.MaxDodgeRate;
  const bool itemDropFull = data.AdditionalItemDropRate >= data.MaxAdditionalItemDropRate;
  if (tier == 1) {
    if (data.AdditionalAttackSpeed >= data.MaxAdditionalAttackSpeed) {
      return ToInt(dodgeFull ? RareItemIndex::RingOfRegeneration : RareItemIndex::EvasionCloak);
    }
    // One draw in three gives the ring and two give the cloak, unless dodge is full and the ring
    // takes all of them.
    if (a == 1) return ToInt(RareItemIndex::RingOfWind);
    return ToInt(dodgeFull ? RareItemIndex::RingOfWind : RareItemIndex::EvasionCloak);
  }

  if (data.AdditionalRareItemDropRate >= data.MaxAdditionalRareItemDropRate) {
    return ToInt(itemDropFull ? RareItemIndex::RingOfRegeneration : RareItemIndex::LuckyCharm);
  }
  if (itemDropFull) return ToInt(RareItemIndex::LuckyPendant);
  return ToInt(random.Range(1, 3) == 1 ? RareItemIndex::LuckyPendant : RareItemIndex::LuckyCharm);
}

// Throws one pickup in an arc from the throw point towards a random spot at least one unit higher.
// The drop of a big enemy waits longer before it is credited.
void Enemy::CreateDropItem(int dropItemIdx, int itemSize) {
  const float delay = enemySize == EnemySize::Big ? BIG_DROP_DELAY : DROP_DELAY;
  engine::Random& random = GetEngine().random;
  const engine::Vector3 p = itemThrowPoint != nullptr ? itemThrowPoint->Position() : gameObject().Position();
  const float x = random.Range(-randPosX, randPosX);
  const float y = random.Range(0.0f, randPosY);
  const engine::Vector3 t{p.x + x, p.y + y + 1, 0};
  // The sign flips on each call, so successive drops are thrown with alternating sides.
  ranVal = -ranVal;

  const float dx = t.x * ranVal - p.x;
  // Solves the throw for a flight of timeTillHit seconds. With dx 2, a rise of 1, a time of 1 and
  // flaotVal 4.9, the velocity is 2 across and 5.9 up. For a negative dx both theta and speed are
  // negative, so the upward part stays positive.
  const float theta = std::atan((t.y - p.y + flaotVal * timeTillHit * timeTillHit) / dx);
  const float speed = dx / (std::cos(theta) * timeTillHit);
  // Checked after the draws and the sign flip, so a missing template does not change the random
  // sequence.
  if (!dropItemTemplate) return;

  engine::GameObject& object = gameObject().GetScene().Instantiate(dropItemTemplate, "DropItem");
  object.Position(p);
  if (auto* body = object.GetComponent<engine::Rigidbody2D>()) {
    body->velocity = {speed * std::cos(theta), speed * std::sin(theta)};
  }
  // The leading colons are needed because the method Enemy::DropItem hides the class of the same
  // name here.
  auto* pickup = object.GetComponent<::DropItem>();
  if (pickup == nullptr) return;
  // Size and index have to be in place before Init, which shows the pickup and starts its
  // countdown to the credit.
  pickup->TakeSize(itemSize);
  pickup->itemIdx = dropItemIdx;
  pickup->Init(delay);
}

// Clips are numbered from 1 and maxExclusive is one past the last: 5 picks 1 to 4. The number is
// drawn even without a SoundManager, so the sequence of draws is the same with or without sound.
void Enemy::PlayRandomized(const char* prefix, int maxExclusive) {
  const int number = GetEngine().random.Range(1, maxExclusive);
  if (SoundManager::instance != nullptr) {
    SoundManager::instance->PlayAt(prefix + std::to_string(number), SoundType::RandomizeSFX, gameObject().Position());
  }
}
