#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gameflow/DungeonLevelData.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Text;
struct Sprite;
}  // namespace engine
class BackgroundRepeat;
class PlayerCharacter;

/// Runs the dungeon levels: the start of the game, building each level, the level clear, and the
/// hero's death and revival. Survives scene loads; a second copy removes itself.
class DungeonManager : public engine::Component {
 public:
  static constexpr const char* SAVE_FILE = "SaveData.qsv";
  static constexpr const char* DUNGEON_LEVEL_KEY = "GameData.DungeonLevel";

  static DungeonManager* instance;

  engine::WeakRef<engine::Text> dungeonLevelText;
  engine::WeakRef<engine::Image> dungenLevelIcon;
  /// Indexed by ColorType.
  std::vector<std::shared_ptr<const engine::Sprite>> dungenLevelIconArr;
  engine::WeakRef<engine::CanvasGroup> dungeonLevelCanvasGroup;
  engine::WeakRef<BackgroundRepeat> backgroundRepeat;
  /// Taken at scene start from the object tagged "Player".
  engine::WeakRef<PlayerCharacter> playerChracter;
  /// Levels 1..N in order; N is the last level.
  std::vector<DungeonLevelData> dungeonLevelDataArr;
  /// Points into dungeonLevelDataArr; null until a level is built.
  const DungeonLevelData* currentDungeonLevelData = nullptr;
  int32_t currentLevelTotalWaveCount = 0;
  /// The next wave to spawn.
  int32_t currentWaveIdx = 0;
  bool gameStartFlag = false;
  /// For the run's figures: raised by every level cleared, the last one included.
  engine::Event<> levelCleared;
  /// Raised when the hero comes back after the death penalty, and after a watched ad.
  engine::Event<> revivedWithPenalty;
  engine::Event<> revivedWithoutPenalty;
  std::vector<engine::WeakRef<engine::Image>> backgroundImageArr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  int32_t DungeonLevel() const { return dungeonLevel; }
  /// Shows the number with a pop and mirrors it into the progress record.
  void DungeonLevel(int32_t value);

  void GameStart();
  void ForTestGameStart() { GameStart(); }
  void InitDungeonLevel();
  void DungeonGenerate();
  void AfterBGChange();
  /// False when the last level was beaten and the rebirth begins instead.
  bool ClearCurrentLevel();
  void ResetDungen();
  void UpdateDungeonLevelIcon();

  PlayerCharacter* GetPlayer() const;

  void PlayerDie();
  void AdsPopupRtnFunc(int btnIdx);
  void PlayerDieWithPenalty();
  void PlayerDieWithNoPenalty();
  void PlayerRevive();

  void BackGroundMovingForward();
  void BackGroundMovingBackward();
  void BackGroundMovingStop();
  void ChangeBackgroundColorAll(engine::Color color);
  void ChangeBackgroundColorAllDirect(engine::Color color);

  /// The colour of the level number for a level colour.
  static engine::Color LevelTextColor(ColorType colorType);
  /// The level kept in the save file, read without the save manager (1 when absent).
  int32_t SavedDungeonLevel() const;
  /// `level` when the level table holds it, else the nearest level it holds (logged).
  int32_t KnownLevel(int32_t level) const;

 private:
  void TintBackground(engine::Color color, float duration);
  void MoveBackground(bool goFlag, bool moveForward);

  int32_t dungeonLevel = 1;
};
