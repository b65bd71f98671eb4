/*
 * Keeps the waves of a level going. EnemySpawn decodes the current wave, places its enemies as
 * children of the spawn spots and advances the wave index. When a death clip ends, the enemy calls
 * CheckLiveEnemyCount, which either closes the gap in the line or, at a count of zero, clears the
 * field and schedules the next step. After the delay, DelayedEnemyRespawn spawns another wave or
 * reports the level as cleared. The shared state is currentEnemyCnt, which enemies lower
 * themselves when they die, and the children of the spots, which decide who stands where.
 */
#include "enemies/EnemyManager.hpp"

#include <string>

#include "combat/PlayerCharacter.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyWave.hpp"
#include "gameflow/DungeonManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "progression/PlayerStatusManager.hpp"

EnemyManager* EnemyManager::instance = nullptr;

namespace {

// Hand-placed enemies of a test scene have had time to start by then.
constexpr float TEST_MODE_COUNT_DELAY = 2.0f;
// Where the hero runs to between waves, and where it is put when the run is over.
constexpr float HERO_RUN_X = -1.2f;
constexpr float HERO_REST_X = -1.3f;

PlayerCharacter* Hero() {
  return PlayerStatusManager::instance != nullptr ? PlayerStatusManager::instance->playerCharacter : nullptr;
}

void SetHeroState(CharacterState state) {
  if (PlayerCharacter* hero = Hero()) hero->SetCharacterState(state);
}

}  // namespace

// The first manager wins and a later one destroys itself. OnDestroy compares the pointer for this
// reason, so that a duplicate on its way out does not clear the valid instance.
void EnemyManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  currentEnemyCnt = 0;
  enemySpawnCount = 0;
}

void EnemyManager::Start() {
  if (!isTestMode) return;
  GetEngine().scheduler.DelayedCall(
      TEST_MODE_COUNT_DELAY, [this] { CheckCurrentEnemyCnt(); }, this, true);
}

void EnemyManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Every early return leaves currentWaveIdx as it was, so a failed wave is not counted as played.
void EnemyManager::EnemySpawn() {
  DungeonManager* dungeon = DungeonManager::instance;
  if (dungeon == nullptr || dungeon->currentDungeonLevelData == nullptr) {
    engine::Log::Error("currentWaveIdx 값 오류");
    return;
  }
  const DungeonLevelData& level = *dungeon->currentDungeonLevelData;
  const std::vector<int32_t>& waves = level.enemyWaveArray;
  const int32_t i = dungeon->currentWaveIdx;
  const int32_t total = dungeon->currentLevelTotalWaveCount;
  const bool finalWave = i + 1 == total;
  // The final wave reads the last regular value; a level without regular waves has none.
  if (i < 0 || i >= total || (finalWave && i == 0) || (!finalWave && i >= static_cast<int32_t>(waves.size()))) {
    engine::Log::Error("currentWaveIdx 값 오류");
    return;
  }

  // With a total of 4, indices 0 to 2 read their own values, and index 3 is the final wave, built
  // by stepping up waves[2].
  const EnemyWave wave = EnemyWave::Decode(finalWave ? EnemyWave::StepUp(waves[i - 1]) : waves[i]);
  enemySpawnCount = wave.RawCount();
  if (enemySpawnCount <= 0) {
    engine::Log::Error("spawnValue 값 spawnCount 오류");
    return;
  }
  if (wave.RawSize() < 0 || wave.RawSize() > 2) {
    engine::Log::Error("spawnValue 값 enemySizeInt 오류");
    return;
  }

  // The kind chooses the templates and the spot rule chooses the places. They are kept apart
  // because the final wave can change the kind, and only a boss forces the rule to Big with it.
  SpawnEnemyType kind = wave.Kind();
  EnemySize spotRule = wave.Size();
  std::vector<std::shared_ptr<const EnemyData>> templates;
  const int32_t n = dungeon->DungeonLevel();
  if (finalWave) {
    // Bosses on even levels, treasure on levels ending in 5, else the stepped-up wave.
    kind = EnemyWave::FinalWaveKind(n, waves[i - 1]);
    if (kind == SpawnEnemyType::SpawnBoss || kind == SpawnEnemyType::SpawnSpecialBoss) spotRule = EnemySize::Big;
    if (kind == SpawnEnemyType::SpawnTreasure) {
      templates.push_back(treasureEnemyData);
      enemySpawnCount = 1;
    }
  }

  if (kind != SpawnEnemyType::SpawnTreasure) {
    switch (kind) {
      case SpawnEnemyType::SpawnSmall: templates = level.TemplatesOfSize(EnemySize::Small); break;
      case SpawnEnemyType::SpawnMedium: templates = level.TemplatesOfSize(EnemySize::Medium); break;
      default:
        templates = level.TemplatesOfSize(EnemySize::Big);
        enemySpawnCount = 1;
        break;
    }
    if (templates.empty()) {
      engine::Log::Error("## @@ 적 데이터 없음 데이터 오류");
      // If no template has the wanted size, the whole list of the level is used, so the wave still
      // appears, though with enemies of other sizes.
      templates = level.enemyDataArr;
    }
  }
  // A level that lists no template at all has nothing to draw from.
  if (templates.empty()) return;
  // Medium enemies stand on every other spot, so a wave can ask for more spots than exist.
  if (enemySpawnCount > 0 && spotRule == EnemySize::Medium &&
      static_cast<size_t>(2 * (enemySpawnCount - 1)) >= enemySpawnSpot.size()) {
    // Two medium enemies need spots 0 and 2, which three spots can hold. A third would need spot
    // 4, so the wave is refused before anything is created.
    engine::Log::Error("spawnValue 값 spawnCount 오류");
    return;
  }

  engine::Random& random = GetEngine().random;
  for (int32_t k = 0; k < enemySpawnCount; ++k) {
    const std::shared_ptr<const EnemyData>& data = templates[random.Range(0, static_cast<int>(templates.size()))];
    if (!data) {
      engine::Log::Error("## @@ 적 데이터 없음 데이터 오류");
      continue;
    }
    const ColorType colour = SelectEnemyColorType(data->defaultColorType, level.levelColorType);
    size_t spot = static_cast<size_t>(k);
    bool special = false;
    if (kind == SpawnEnemyType::SpawnTreasure || spotRule == EnemySize::Big) {
      // A treasure, boss or big enemy comes alone, so k is 0 and it stands on spot 1.
      spot = static_cast<size_t>(k + 1);
      special = kind == SpawnEnemyType::SpawnSpecialBoss;
    } else if (spotRule == EnemySize::Medium) {
      spot = static_cast<size_t>(2 * k);
    }
    if (spot >= enemySpawnSpot.size() || enemySpawnSpot[spot] == nullptr) {
      engine::Log::Error("enemySpawnSpot " + std::to_string(spot) + " is missing");
      // Skipping one enemy does not upset the live count, because EnemySpawnOnce raises it only
      // for enemies it creates.
      continue;
    }
    EnemySpawnOnce(*enemySpawnSpot[spot], n, data->enemySize, colour, data, special);
  }
  // After the final wave the index equals the total, which is how DelayedEnemyRespawn knows that
  // the level is done.
  dungeon->currentWaveIdx += 1;
  waveSpawned.Invoke();
}

// The tagged objects in the scene outrank the stored counter, which is corrected when the two
// differ. At zero the counter is left untouched; CheckCurrentEnemyCnt stores the result itself.
int EnemyManager::GetCurrentEnemyCount() {
  const int tagged = static_cast<int>(GetEngine().FindGameObjectsWithTag("Enemy").size());
  if (tagged == 0) return 0;
  if (tagged == currentEnemyCnt) return currentEnemyCnt;
  engine::Log::Warning("적 숫자 카운트 오류");
  currentEnemyCnt = tagged;
  return tagged;
}

void EnemyManager::CheckCurrentEnemyCnt() {
  const int count = GetCurrentEnemyCount();
  currentEnemyCnt = count;
  enemySpawnCount = count;
}

// Also cancels a pending respawn, which would otherwise spawn a wave onto a field that was just
// cleared.
void EnemyManager::ResetEnemy() {
  currentEnemyCnt = 0;
  enemySpawnCount = 0;
  if (delayedEnemyRespawn) {
    StopCoroutine(delayedEnemyRespawn);
    delayedEnemyRespawn = {};
  }
  for (engine::GameObject* spot : enemySpawnSpot) {
    if (spot == nullptr) continue;
    for (const auto& child : spot->Children()) GetEngine().Destroy(child.get());
  }
}

// Enemy::Death lowers the counter directly, so calling this for the same enemy would count its
// death twice.
void EnemyManager::EnemyDeath() { currentEnemyCnt -= 1; }

// The counter falls at the moment of the kill, but this runs at the end of a death clip. If the
// last two enemies die close together, the first clip to end already finds zero and clears both.
void EnemyManager::CheckLiveEnemyCount() {
  if (currentEnemyCnt > 0) {
    SetHeroState(CharacterState::Idle);
    SwitchPosition();
    return;
  }
  for (size_t s = 0; s < 3 && s < enemySpawnSpot.size(); ++s) {
    if (enemySpawnSpot[s] == nullptr) continue;
    if (engine::GameObject* occupant = Occupant(*enemySpawnSpot[s])) {
      const Enemy* enemy = occupant->GetComponent<Enemy>();
      if (enemy != nullptr && !enemy->isAlive) GetEngine().Destroy(occupant);
    }
  }
  EnemyAllDeath();
}

engine::GameObject* EnemyManager::Occupant(const engine::GameObject& spot) {
  // A destroyed enemy stays a child until the end of the frame; it no longer holds the spot.
  for (const auto& child : spot.Children()) {
    if (!child->IsDestroyed()) return child.get();
  }
  return nullptr;
}

// More than a query: a dead occupant is destroyed to make room, even if its death clip is still
// playing. An occupant without an Enemy component keeps the spot.
bool EnemyManager::FreeSpot(engine::GameObject& spot) {
  engine::GameObject* occupant = Occupant(spot);
  if (occupant == nullptr) return true;
  const Enemy* enemy = occupant->GetComponent<Enemy>();
  if (enemy == nullptr || enemy->isAlive) return false;
  GetEngine().Destroy(occupant);
  return true;
}

// Requires from to be greater than to, since the unsigned difference would wrap around, and both
// spots to be non-null.
void EnemyManager::MoveForward(size_t from, size_t to) {
  engine::GameObject* occupant = Occupant(*enemySpawnSpot[from]);
  if (occupant == nullptr) return;
  engine::Vector3 position = occupant->Position();
  position.x -= SPOT_SPACING * static_cast<float>(from - to);
  occupant->Position(position);
  occupant->SetParent(enemySpawnSpot[to], true);
}

// Moves at most one enemy per call. If spot 0 falls free while 1 and 2 are held, the enemy on 1
// moves up and the one on 2 stays. All three spots are tested first because FreeSpot also removes
// the dead.
void EnemyManager::SwitchPosition() {
  if (enemySpawnSpot.size() >= 3 && enemySpawnSpot[0] && enemySpawnSpot[1] && enemySpawnSpot[2]) {
    const bool free0 = FreeSpot(*enemySpawnSpot[0]);
    const bool free1 = FreeSpot(*enemySpawnSpot[1]);
    const bool free2 = FreeSpot(*enemySpawnSpot[2]);
    if (free0 && !free1) {
      MoveForward(1, 0);
    } else if (free0 && free1 && !free2) {
      MoveForward(2, 0);
    } else if (free1 && !free0 && !free2) {
      MoveForward(2, 1);
    }
  }
  SetHeroState(CharacterState::Attack);
}

void EnemyManager::EnemyAllDeath() {
  for (engine::GameObject* projectile : GetEngine().FindGameObjectsWithTag("Projectile")) {
    GetEngine().Destroy(projectile);
  }
  // Has to come before the new coroutine is started below, because it stops whichever one
  // delayedEnemyRespawn holds. It also runs when the hero is dead, so the field is cleared even
  // though no further wave follows.
  ResetEnemy();
  PlayerCharacter* hero = Hero();
  if (hero != nullptr && hero->skillId != SkillId::None) hero->SkillEnd();
  if (PlayerStatusManager::instance == nullptr || PlayerStatusManager::instance->CurrentLife <= 0) return;

  if (hero != nullptr) {
    hero->SetCharacterState(CharacterState::Run);
    if (hero->meleeCollider != nullptr) hero->meleeCollider->transform.localScale = engine::Vector3{0, 0, 0};
  }
  if (DungeonManager::instance != nullptr) DungeonManager::instance->BackGroundMovingForward();
  if (hero != nullptr && hero->playerCharacterTransform != nullptr) {
    engine::GameObject& body = *hero->playerCharacterTransform;
    const engine::TweenHandle run = engine::DOMoveX(body, HERO_RUN_X, respawnDelay).Handle();
    // The body may be destroyed during the delay. The weak reference lets the callback notice
    // that, where a plain pointer would dangle.
    engine::WeakRef<engine::GameObject> bodyRef(&body);
    GetEngine().scheduler.DelayedCall(
        respawnDelay,
        [bodyRef, run] {
          // The run ends at the same moment; its last step must not move the hero off its rest.
          run.Kill();
          if (engine::GameObject* b = bodyRef.Get()) {
            engine::Vector3 position = b->Position();
            position.x = HERO_REST_X;
            b->Position(position);
          }
        },
        this, true);
  }
  delayedEnemyRespawn = StartCoroutine(DelayedEnemyRespawn(respawnDelay));
}

engine::Routine EnemyManager::DelayedEnemyRespawn(float spawnDelay) {
  co_await engine::WaitForSeconds{spawnDelay};
  // Cleared first, because a call from here that reaches ResetEnemy would otherwise stop the very
  // coroutine it is running in.
  delayedEnemyRespawn = {};
  DungeonManager* dungeon = DungeonManager::instance;
  if (dungeon == nullptr) co_return;
  dungeon->BackGroundMovingStop();
  if (dungeon->currentWaveIdx < dungeon->currentLevelTotalWaveCount) {
    EnemySpawn();
    SetHeroState(CharacterState::Attack);
  } else {
    dungeon->ClearCurrentLevel();
  }
}

// Works out the colour from the template and the level. Special colours keep theirs half the time,
// and a match with the level turns Black. A Red enemy stays Red in a Green level and becomes White
// in a Blue one.
ColorType EnemyManager::SelectEnemyColorType(ColorType enemy, ColorType dungeon) {
  if (enemy == ColorType::White || enemy == ColorType::Black) {
    return GetEngine().random.Range(0, 2) == 1 ? enemy : dungeon;
  }
  if (enemy == dungeon) return ColorType::Black;
  const bool primary = dungeon == ColorType::Red || dungeon == ColorType::Green || dungeon == ColorType::Blue;
  if (!primary) {
    engine::Log::Warning("SelectEnemyColorType 아무데도 안걸린 케이스 발생!");
    return dungeon;
  }
  // An enemy keeps its colour in the level of the next colour of the cycle and turns white in
  // the level of the previous one.
  const int32_t next = (ToInt(enemy) + 1) % 3;
  return ToInt(dungeon) == next ? enemy : ColorType::White;
}

void EnemyManager::EnemySpawnOnce(engine::GameObject& spawnSpot, int32_t /*dungeonLevel*/, EnemySize /*enemySize*/,
                                  ColorType enemyColorType, const std::shared_ptr<const EnemyData>& enemyData,
                                  bool isSpecialBoss) {
  // Raised before enemyNum is read from it, so the first enemy of an empty field gets number 1 and
  // no extra seconds in its first wait.
  currentEnemyCnt += 1;
  engine::Prefab prefab;
  if (enemyTemplatePrefab) prefab = enemyTemplatePrefab(*enemyData);
  if (!prefab) {
    prefab = [](engine::GameObject& root) {
      // GetCurrentEnemyCount finds enemies by this tag, so the bare fallback object has to carry
      // it too.
      root.tag = "Enemy";
      root.AddComponent<Enemy>();
    };
  }
  // Making the spot the parent is what lets Occupant, SwitchPosition and ResetEnemy find the enemy
  // later.
  engine::GameObject& object = spawnSpot.GetScene().Instantiate(prefab, enemyData->enemyName, &spawnSpot);
  Enemy* enemy = object.GetComponent<Enemy>();
  if (enemy == nullptr) enemy = &object.AddComponent<Enemy>();
  enemy->enemyColorType = enemyColorType;
  enemy->isSpecialBoss = isSpecialBoss;
  enemy->enemyData = enemyData;
  enemy->enemyNum = currentEnemyCnt;
  enemySpawned.Invoke();
}
