#pragma once
#include <cstdint>
#include <memory>

#include "core/Enums.hpp"
#include "enemies/EnemyData.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Scene.hpp"

namespace engine {
class Animator;
class Image;
class Slider;
class SpriteRenderer;
}  // namespace engine

/// An enemy on the field: scales its template to the level and rebirths, attacks the hero on a
/// timer, takes the hero's hits and, at zero life, drops its loot, blinks and hands itself over to
/// the enemy manager when its death animation ends.
///
/// Its animator is expected to have the bools "isAlive", "Attack1Bool", "Attack2Bool" and the
/// trigger "Damage", and its clips to raise the events "Attack1", "Attack2" (hit frames),
/// "Damage" (hit reaction) and "EnemyDeathAnimationComplete" (end of the death).
class Enemy : public engine::Component {
 public:
  static constexpr float SPECIAL_BOSS_FACTOR = 1.5f;
  static constexpr float MIN_ACTION_DELAY = 0.5f;

  // Set at creation by the enemy manager.
  std::shared_ptr<const EnemyData> enemyData;
  /// The live-enemy counter right after this enemy was added; staggers the first attack.
  int32_t enemyNum = 0;
  ColorType enemyColorType = ColorType::Red;
  bool isSpecialBoss = false;

  float maxHealth = 0;
  float currentHealth = 0;
  float defence = 0;
  float attackDamage = 0;
  /// Base seconds between actions.
  float actionDelay = 0;
  engine::Slider* lifeProgressBar = nullptr;
  EnemyType enemyType = EnemyType::Normal;
  EnemySize enemySize = EnemySize::Small;

  // Growth per level step; a rebirth counts as `rebirthCntMultiplier` more steps.
  float healthPointMultiplier = 1.02f;
  float defenceMultiplier = 1.01f;
  float attackDamageMultiplier = 1.01f;
  float actionDelayMultiplier = 0.99f;
  int32_t rebirthCntMultiplier = 9;

  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::GameObject* itemThrowPoint = nullptr;
  engine::GameObject* damagePopupPoint = nullptr;
  engine::Prefab damagePopupTemplate;
  bool isAlive = false;
  engine::Prefab dropItemTemplate;
  // Drop toss.
  float timeTillHit = 1;
  float flaotVal = 4;
  float randPosX = 0.4f;
  float randPosY = 0.2f;

  void Awake() override;
  void Start() override;

  void InitEnemy();
  void CalcAndInitEnemyStatus();
  void EnemyActionAfterDelay();
  engine::Routine EnemyActionAfterDelayCR(float actionDelayParam);
  void Action();
  void Attack1();
  void Attack2();
  /// The red flash of a hit.
  void Damage();
  virtual void EnemyTakeDamage(ColorType playerAttackColorType, float playerDamage);
  float ChangeCurrentHealth(float diff, bool isAddition);
  void Death();
  void EnemyDeathAnimationComplete();
  void DestroyEnemy();
  void DropItem();
  void DropCurrencyItem();
  /// The currency quantity of this death; five item units are thrown per unit of it.
  int SelectCurrencyItemDropQty();
  int SelectDropItemIdx();
  void DropRareItem();
  int SelectRareItemDropQty();
  int SelectDropRareItemIdx();
  /// Creates one pickup at the throw point and tosses it; `itemSize` as in ItemSize.
  void CreateDropItem(int dropItemIdx, int itemSize);

  /// The growth of drop quantities with the level and the rebirths.
  static float DropGrowth(int32_t dungeonLevel, int32_t rebirthCount);

  /// Factor of a hit of `attack` colour on an enemy of `enemy` colour, and who won.
  static float ColorFactor(ColorType enemy, ColorType attack, RPSResult& result);
  /// What the life bar shows: the life fraction cut down to the hundredth.
  static float LifeBarValue(float currentHealth, float maxHealth);

 private:
  void PlayRandomized(const char* prefix, int maxExclusive);
  void Flash(engine::Image* image, engine::Color own);
  void Blink(engine::Image* image);

  engine::Animator* animator = nullptr;
  engine::Image* fillImageBG = nullptr;
  engine::Image* fillImage = nullptr;
  engine::Image* backgroundImage = nullptr;
  engine::Image* bossIcon = nullptr;
  engine::RoutineHandle actionRoutine;
  float ranVal = 1;
  // The colours a hit flash returns to.
  engine::Color bodyColor = engine::Color::White();
  engine::Color fillColor = engine::Color::White();
  engine::Color bossIconColor = engine::Color::White();
  // Key of the flash tweens, so that the death can stop them before it blinks.
  char flashKey = 0;
};
