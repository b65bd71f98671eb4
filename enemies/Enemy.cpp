#include "enemies/Enemy.hpp"

#include <cmath>
#include <string>

#include "combat/DamagePopup.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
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

PlayerCharacter* Hero() {
  return PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->playerCharacter : nullptr;
}

engine::Image* ImageAt(engine::GameObject& root, const char* path) {
  engine::GameObject* object = root.Find(path);
  return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
}

engine::Tween& TweenColor(engine::Image& image, engine::Color to, float duration) {
  engine::Image* target = &image;
  return image.GetEngine()
      .Tweens()
      .To<engine::Color>([target] { return target->color; }, [target](engine::Color c) { target->color = c; }, to,
                         duration)
      .SetTarget(target, target->AliveToken());
}

engine::Tween& TweenAlpha(engine::Image& image, float to, float duration) {
  engine::Image* target = &image;
  return image.GetEngine()
      .Tweens()
      .To<float>([target] { return target->color.a; }, [target](float a) { target->color.a = a; }, to, duration)
      .SetTarget(target, target->AliveToken());
}

}  // namespace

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
  if (spriteRenderer == nullptr) spriteRenderer = self.GetComponent<engine::SpriteRenderer>();

  isAlive = true;
  if (animator != nullptr) animator->SetBool("isAlive", true);

  engine::GameObject* throwPoint = self.Find("ItemThrowPoint");
  itemThrowPoint = throwPoint != nullptr ? throwPoint : &self;
  engine::GameObject* popupPoint = self.Find("DamagePopupPoint");
  damagePopupPoint = popupPoint != nullptr ? popupPoint : &self;

  fillImageBG = ImageAt(self, "HealthBarCanvas/HealthBar/FillImageBG");
  fillImage = ImageAt(self, "HealthBarCanvas/HealthBar/FillImage");
  backgroundImage = ImageAt(self, "HealthBarCanvas/HealthBar/BackgroundImage");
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

void Enemy::CalcAndInitEnemyStatus() {
  const int32_t level = DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0;
  const int32_t rebirths = GameManager::instance != nullptr ? GameManager::instance->gameData.RebirthCount : 0;
  const int32_t steps = level + rebirthCntMultiplier * rebirths;
  const float s = isSpecialBoss ? SPECIAL_BOSS_FACTOR : 1.0f;
  const auto grown = [steps](float multiplier, float base) {
    return static_cast<float>(std::pow(static_cast<double>(multiplier), steps)) * base;
  };

  EnemyManager* manager = EnemyManager::instance;
  if (fillImage != nullptr) {
    const size_t colour = static_cast<size_t>(ToInt(enemyColorType));
    if (manager != nullptr && colour < manager->fillColorSpriteArr.size()) {
      fillImage->sprite = manager->fillColorSpriteArr[colour];
    }
    fillImage->fillOrigin = 1;
  }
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
      bossIconColor = SPECIAL_BOSS_ICON_COLOR;
    }
  }

  enemyType = enemyData->enemyType;
  defence = s * grown(defenceMultiplier, static_cast<float>(enemyData->defence));
  if (enemyType == EnemyType::Treasure) {
    maxHealth = currentHealth = 1;
  } else {
    maxHealth = currentHealth = s * grown(healthPointMultiplier, static_cast<float>(enemyData->healthPoint));
  }

  if (enemyType == EnemyType::Treasure) {
    attackDamage = 0;
    actionDelay = 0;
  } else {
    attackDamage = s * grown(attackDamageMultiplier, static_cast<float>(enemyData->attakDamage));
    actionDelay = std::max(grown(actionDelayMultiplier, enemyData->actionDelay), MIN_ACTION_DELAY);
    if (manager != nullptr && manager->enemySpawnCount >= 2) {
      const float wait = GetEngine().random.Range(0.0f, FIRST_ACTION_SPREAD) + static_cast<float>(enemyNum - 1);
      Invoke("EnemyActionAfterDelay", wait, [this] { EnemyActionAfterDelay(); });
    } else {
      actionRoutine = StartCoroutine(EnemyActionAfterDelayCR(actionDelay));
    }
  }

  if (enemyType == EnemyType::Boss) PlayRandomized("E_Emerge_", 8);
}

void Enemy::EnemyActionAfterDelay() { actionRoutine = StartCoroutine(EnemyActionAfterDelayCR(actionDelay)); }

engine::Routine Enemy::EnemyActionAfterDelayCR(float actionDelayParam) {
  while (isAlive) {
    co_await engine::WaitForSeconds{actionDelayParam + GetEngine().random.Range(ACTION_JITTER_MIN, ACTION_JITTER_MAX)};
    Action();
  }
}

void Enemy::Action() {
  if (!isAlive || animator == nullptr) return;
  if (enemyType == EnemyType::Normal) {
    animator->SetBool("Attack1Bool", true);
    return;
  }
  animator->SetBool(GetEngine().random.Range(0, 2) == 1 ? "Attack2Bool" : "Attack1Bool", true);
}

void Enemy::Attack1() {
  PlayRandomized("E_Attack_", 5);
  if (PlayerCharacter* hero = Hero()) hero->PlayerTakeDamage(enemyColorType, attackDamage);
  if (animator != nullptr) animator->SetBool("Attack1Bool", false);
}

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
  TweenColor(*image, own, FLASH_DURATION).SetDelay(FLASH_DELAY).SetTarget(&flashKey, image->AliveToken());
}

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
    result = RPSResult::Lose;
    return 1.4f;
  }
  result = RPSResult::Win;
  return 0.7f;
}

void Enemy::EnemyTakeDamage(ColorType playerAttackColorType, float playerDamage) {
  if (!isAlive) return;
  if (animator != nullptr) animator->SetTrigger("Damage");

  RPSResult result = RPSResult::Draw;
  const float f = ColorFactor(enemyColorType, playerAttackColorType, result);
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
  const float d = f * (damageUp * playerDamage * (100.0f / (defence + 100.0f)));

  const bool critical = x <= criticalChance * 0.01f;
  // Halves go to the even neighbour under the default rounding mode.
  const float shown = std::nearbyint(critical ? d * criticalFactor : d);
  if (popup != nullptr) {
    popup->Setup(std::to_string(static_cast<long long>(shown)), playerAttackColorType, critical, false, result);
  }
  ChangeCurrentHealth(shown, false);
  if (EnemyManager* manager = EnemyManager::instance) manager->enemyDamaged.Invoke(shown);
  if (critical) {
    PlayRandomized("E_TakeDamageCritical_", 6);
  } else {
    PlayRandomized("E_TakeDamage_", 8);
  }
}

float Enemy::LifeBarValue(float currentHealth, float maxHealth) {
  if (currentHealth <= 0 || maxHealth <= 0) return 0;
  // Multiplying first keeps whole percentages exact (57 of 100 is 57, not 56.99...).
  return static_cast<float>(std::floor(static_cast<double>(currentHealth) * 100.0 / maxHealth) / 100.0);
}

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

void Enemy::Death() {
  if (enemyType != EnemyType::Treasure && actionRoutine) StopAllCoroutines();
  isAlive = false;
  if (auto* trigger = gameObject().GetComponent<engine::BoxCollider2D>()) trigger->enabled(false);
  if (animator != nullptr) animator->SetBool("isAlive", false);

  DropCurrencyItem();
  DropRareItem();
  if (EnemyManager* manager = EnemyManager::instance) {
    manager->currentEnemyCnt -= 1;
    manager->enemyKilled.Invoke();
  }

  // Drawn now so that the draws of a death do not depend on the real-time delay.
  const int deathSound = GetEngine().random.Range(1, 6);
  GetEngine().scheduler.DelayedCall(
      DEATH_SOUND_DELAY,
      [deathSound] {
        if (SoundManager::instance != nullptr) {
          SoundManager::instance->Play("E_Death_" + std::to_string(deathSound), SoundType::RandomizeSFX);
        }
      },
      this, true);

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

void Enemy::Blink(engine::Image* image) {
  if (image == nullptr) return;
  TweenAlpha(*image, BLINK_ALPHA, BLINK_DURATION).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Flash);
}

void Enemy::EnemyDeathAnimationComplete() {
  if (EnemyManager::instance != nullptr) EnemyManager::instance->CheckLiveEnemyCount();
}

void Enemy::DestroyEnemy() { GetEngine().Destroy(&gameObject()); }

void Enemy::DropItem() {
  DropCurrencyItem();
  DropRareItem();
}

void Enemy::DropCurrencyItem() {}

void Enemy::DropRareItem() {}

void Enemy::PlayRandomized(const char* prefix, int maxExclusive) {
  const int number = GetEngine().random.Range(1, maxExclusive);
  if (SoundManager::instance != nullptr) {
    SoundManager::instance->Play(prefix + std::to_string(number), SoundType::RandomizeSFX);
  }
}
