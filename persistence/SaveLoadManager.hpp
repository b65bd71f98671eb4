#pragma once
#include <memory>
#include <string>

#include "persistence/ProgressFile.hpp"
#include "platform/Component.hpp"

class UpgradeStatsMultiplierController;
class UpgradeEquipmentMultiplierController;
class UpgradeSkillsMultiplierController;
class CombinationMultiplierController;
class RareItemMultiplierController;

/// Writes the progress file from the live components and rebuilds them from it at start. Survives
/// scene loads; a second copy removes itself.
class SaveLoadManager : public engine::Component {
 public:
  /// Seconds of play between two saves made on the game's own, so a crash costs little.
  static constexpr float AUTOSAVE_INTERVAL = 30;
  /// The delay, in real seconds, before the player hears that a damaged save was replaced; the
  /// daily gift of the start goes first.
  static constexpr float DAMAGE_NOTICE_DELAY = 3;
  /// Keeps the local progress that a cloud copy replaced at start.
  static constexpr const char* BEFORE_CLOUD_NAME = "SaveData.qsv.before-cloud";

  /// The wall-clock time of the save, in seconds since 1970 as text; the time away is counted from it.
  static constexpr const char* SAVE_TIME_KEY = "GameData.SaveTime";

  static SaveLoadManager* instance;
  /// While set, every save is refused: the catch-up of the time away saves once, at its end, so a
  /// kill in the middle of it leaves the save it started from.
  bool holdSaves = false;

  /// The rows whose unlocks are saved; weak, since this outlives the scene that holds them.
  engine::WeakRef<UpgradeStatsMultiplierController> upgradeStatsMultiplierController;
  engine::WeakRef<UpgradeEquipmentMultiplierController> upgradeEquipmentMultiplierController;
  engine::WeakRef<UpgradeSkillsMultiplierController> upgradeSkillsMultiplierController;
  engine::WeakRef<CombinationMultiplierController> combinationMultiplierController;
  engine::WeakRef<RareItemMultiplierController> rareItemMultiplierController;

  /// Claims the instance and loads the progress at once, before the scene starts.
  void Awake() override;
  /// Tells the player when a damaged progress file was replaced.
  void Start() override;
  /// The autosave.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  /// Writes every section to the progress file and, when signed in, starts the cloud save.
  void SaveData();
  /// The start-up load: from the cloud when signed in, else from the local file.
  void LoadData();
  /// Rebuilds all components from the progress file.
  void LoadFromFile();
  /// Rebuilds all components from the cloud copy's bytes; no bytes load the local file.
  void LoadFromCloud(const std::string& byteArr);

  void GameDataSave();
  void GameDataLoad();
  void InventoryItemSave();
  void InventoryItemLoad();
  void PlayerStatusManagerSave();
  /// Restores the attributes, the skill dictionaries, life and mana into the player status; also
  /// called on its own when the skills are asked for before the load.
  void PlayerStatusManagerLoad();
  void EquipmentSlotSave();
  /// Sets the weapon and armor levels, experience and equipped types, then lets each slot finish.
  void EquipmentSlotLoad();
  void UIUnlockSave();
  void UIUnlockLoad();
  /// Writes the sound and language choices to the settings file, key by key.
  void SaveSettings();

  /// Developer operations.
  void TestSave();
  void TestDeleteSaveData();

  /// The whole text of the cached save file, as the cloud copy carries it.
  std::string SaveFileText() const;
  /// The cached save file, opened on first use.
  ProgressFile& SaveFile();
  /// Progress writes this run made.
  int Writes() const { return saveFile_ ? saveFile_->Writes() : 0; }
  /// Saves refused because the progress was not loaded yet.
  int HeldBack() const { return heldBack_; }
  /// Progress writes this run that did not reach the disk.
  int FailedSaves() const { return failedSaves_; }

 private:
  void RunSectionLoads();
  void LifeAndManaWithinTheirTops();
  /// A popup for the player, once the one on screen has closed.
  void Notice(const char* title, const char* message);
  void NoteSaveResult(bool written);

  std::unique_ptr<ProgressFile> saveFile_;
  float sinceSave_ = 0;
  int heldBack_ = 0;
  int failedSaves_ = 0;
  bool failing_ = false;
};
