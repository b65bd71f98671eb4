/*
 * Moves the player's progress between the live game components and one shared key-value cache,
 * which ProgressFile keeps on disk. Awake opens the file and starts the load, from the cloud when
 * logged in and otherwise from the local file; either way RunSectionLoads then hands the cached
 * values to the components, bringing them into range. Saving runs the other way: each section
 * writes its keys into the cache, and one Commit puts them on disk. SaveData is held back until
 * GameDataLoad has set isGameDataLoaded, so an unfinished load cannot overwrite good progress.
 * Save and load functions come in pairs that must agree on their keys.
 */
#include "persistence/SaveLoadManager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/Enums.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItem.hpp"
#include "items/RareItemSlot.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "persistence/GPGSManager.hpp"
#include "persistence/ProgressRules.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/storage/SafeFile.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSlot.hpp"

// Set by the first component to wake and cleared when that one is destroyed.
SaveLoadManager* SaveLoadManager::instance = nullptr;

namespace {

// Four main slots and three support slots.
constexpr int32_t kSkillSlots = 7;

// Shares the list used by the import check, so a skill accepted there is also known here.
bool KnownSkill(int32_t id) { return ProgressRules::KnownSkill(id); }

// Values that no play can produce come from a damaged or edited file: they are brought into range
// with a line naming the key, so the game always starts and the player can tell what happened.
void Replaced(const std::string& key, const std::string& was, const std::string& now) {
  engine::Log::Warning("SaveLoadManager: \"" + key + "\" held " + was + ", which cannot be; " + now + " is used");
}

// Strength stored as 3 comes back as 10 with a warning, while 25 comes back unchanged and
// unlogged. std::clamp needs low to be no greater than high, so a caller that computes a bound
// must see to that.
int32_t ClampInt(const std::string& key, int32_t value, int32_t low, int32_t high) {
  const int32_t clamped = std::clamp(value, low, high);
  if (clamped != value) Replaced(key, std::to_string(value), std::to_string(clamped));
  return clamped;
}

// The exact comparison is right here: clamp returns an in-range value unchanged, so a difference
// means that a bound was used.
float ClampFloat(const std::string& key, float value, float low, float high) {
  const float clamped = std::clamp(value, low, high);
  if (clamped != value) Replaced(key, std::to_string(value), std::to_string(clamped));
  return clamped;
}

// An empty text is no date here, so a caller that accepts an unset date has to test for empty
// first.
bool IsDate(const std::string& text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value is tested as an integer because a file can hold a number that matches no enumerator.
// low and high must be the first and last of an unbroken run of values, or a gap between them
// would pass.
template <typename E>
E KnownEnum(const std::string& key, E value, E low, E high, E fallback) {
  const auto raw = static_cast<int32_t>(value);
  if (raw >= static_cast<int32_t>(low) && raw <= static_cast<int32_t>(high)) return value;
  Replaced(key, std::to_string(raw), std::to_string(static_cast<int32_t>(fallback)));
  return fallback;
}

// Stands in for a top that is not known yet, so that in practice only the lower bound and infinity
// are corrected.
constexpr float kBig = std::numeric_limits<float>::max();

// The gear slots are found by their tags; a scene without one has nothing of it to save or load.
template <typename T>
T* Tagged(const engine::Engine& engine, std::string_view tag) {
  // The object is looked up at each call and no pointer is kept, so a change of scene leaves no
  // stale slot behind.
  const engine::GameObject* object = engine.FindWithTag(tag);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// The first component keeps the role. A later one destroys its own object and returns before it
// opens the file or loads, so two managers never work on the same progress.
void SaveLoadManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  // The object outlives scene changes, so a scene that brings its own copy of it runs into the
  // check above.
  GetEngine().DontDestroyOnLoad(gameObject());
  // The local file is opened first in every case, so a damaged one is set aside and its backup
  // found before anything else reads it.
  SaveFile();
  // Runs after instance is set and the file is open, since a load may go through other managers
  // that come back to this one.
  LoadData();
}

// Tells the player about a damaged or missing file. A loaded file and a first start return without
// a notice. The messages are string literals, so the captured pointer is still valid when the
// delayed call runs.
void SaveLoadManager::Start() {
  const char* message = nullptr;
  switch (SaveFile().HowOpened()) {
    case ProgressFile::Opened::RestoredBackup: message = "syspop_message_save_restored"; break;
    case ProgressFile::Opened::BackupForMissing: message = "syspop_message_save_missing"; break;
    case ProgressFile::Opened::DamagedFresh: message = "syspop_message_save_lost"; break;
    default: return;
  }
  GetEngine().scheduler.DelayedCall(DAMAGE_NOTICE_DELAY, [this, message] { Notice("syspop_title_save_restored", message); },
                                    this, true);
}

// Shows a popup with one message, or tries again every half second while another popup is visible.
// Both texts are kept as bare pointers across those waits, so callers must pass strings that live
// on, such as literals.
void SaveLoadManager::Notice(const char* title, const char* message) {
  GameManager* game = GameManager::instance;
  // Without a GameManager there is no popup to use, and the notice is dropped rather than tried
  // again.
  if (game == nullptr) return;
  // One popup at a time: the notice waits for the one on screen to close.
  if (engine::PopupView* popup = game->systemPopup.Get(); popup != nullptr && popup->isVisible()) {
    GetEngine().scheduler.DelayedCall(0.5f, [this, title, message] { Notice(title, message); }, this, true);
    return;
  }
  // The callback is empty because the player's answer changes nothing.
  game->SystemPopupOpen(PopupType::None, PopupIcon::Information, title, message, std::nullopt, "syspop_select_save_ok",
                        std::nullopt, [](int) {});
}

// Counts each failed write but tells the player once per run of failures: the results false,
// false, true, false leave failedSaves_ raised by 3 and call Notice twice.
void SaveLoadManager::NoteSaveResult(bool written) {
  if (written) {
    failing_ = false;
    return;
  }
  ++failedSaves_;
  // Once for each run of failures; the autosave keeps trying, and the first success ends the run.
  if (failing_) return;
  failing_ = true;
  engine::Log::Error("SaveLoadManager: the progress could not be saved; the player is told and saving goes on");
  Notice("syspop_title_save_failed", "syspop_message_save_failed");
}

// Drives the autosave. Time spent paused is not added, and SaveData sets the timer back to 0
// itself, so a save made for another reason also starts a new interval.
void SaveLoadManager::Update() {
  const GameManager* game = GameManager::instance;
  if (game != nullptr && game->isPaused) return;
  // Unscaled time keeps the interval in real seconds whatever the game speed is.
  sinceSave_ += GetEngine().time.unscaledDeltaTime;
  if (sinceSave_ >= AUTOSAVE_INTERVAL) SaveData();
}

// A phone may end a paused app without a quit call, so this can be the last chance to save. Coming
// back from the pause saves nothing.
void SaveLoadManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void SaveLoadManager::OnApplicationQuit() { SaveData(); }

// A duplicate destroyed by Awake is not the instance, so its end must not clear the pointer to the
// surviving one.
void SaveLoadManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Opens the file on first use and returns the same object afterwards. TestDeleteSaveData drops
// that object, which ends every reference taken from here; the next call then opens the directory
// anew.
ProgressFile& SaveLoadManager::SaveFile() {
  if (!saveFile_) saveFile_ = std::make_unique<ProgressFile>(GetEngine().Services().Platform().PersistentDataPath());
  return *saveFile_;
}

// Does not open the file: before the first SaveFile call the text is empty. Afterwards it is the
// cache, which can be ahead of the disk until the next commit.
std::string SaveLoadManager::SaveFileText() const { return saveFile_ ? saveFile_->Cache().Text() : std::string(); }

// ---------------------------------------------------------------------------------------------
// Saving

void SaveLoadManager::SaveData() {
  // Reset before the early returns, so that a save that is held back waits a full interval.
  // Otherwise Update would try again, and log the warning below, on every frame.
  sinceSave_ = 0;
  if (holdSaves) return;
  // Until the start-up load has run, the components hold no progress: writing them would replace
  // the player's save with a fresh game.
  if (GameManager* game = GameManager::instance; game != nullptr && !game->isGameDataLoaded) {
    // Only a GameManager that is present can hold a save back. With none, the save goes on and
    // GameDataSave leaves its keys as they are.
    ++heldBack_;
    engine::Log::Warning("SaveLoadManager: the save is held back until the progress is loaded");
    return;
  }
  // The sections change only the cache, apart from SaveSettings, which has a file of its own. A
  // section whose component is absent writes nothing, so the cache keeps the values loaded for it
  // instead of losing them.
  GameDataSave();
  InventoryItemSave();
  PlayerStatusManagerSave();
  EquipmentSlotSave();
  SaveSettings();
  UIUnlockSave();
  // Comes after the sections, when the cache holds the current progress.
  if (GPGSManager::instance != nullptr && GPGSManager::instance->GPGSLogin) GPGSManager::instance->SaveCloud();
  // The result of the local write alone decides whether the player is told of a failure.
  NoteSaveResult(SaveFile().Commit());
}

// Each key here needs a rule in ProgressRules.cpp and, if it is to come back, a read in
// GameDataLoad. A key without a rule would make ProgressRules::Check refuse the saved document
// when it is imported or comes from the cloud.
void SaveLoadManager::GameDataSave() {
  const GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  const GameData& data = game->gameData;
  engine::KeyValueFile& file = SaveFile().Cache();
  file.Write("GameData.DungeonLevel", data.DungeonLevel);
  file.Write("GameData.RebirthCount", data.RebirthCount);
  file.Write("GameData.AdditionalRareItemDropRate", data.AdditionalRareItemDropRate);
  file.Write("GameData.MaxAdditionalRareItemDropRate", data.MaxAdditionalRareItemDropRate);
  file.Write("GameData.AdditionalItemDropRate", data.AdditionalItemDropRate);
  file.Write("GameData.MaxAdditionalItemDropRate", data.MaxAdditionalItemDropRate);
  file.Write("GameData.AdditionalAttackSpeed", data.AdditionalAttackSpeed);
  file.Write("GameData.MaxAdditionalAttackSpeed", data.MaxAdditionalAttackSpeed);
  file.Write("GameData.DodgeRate", data.DodgeRate);
  file.Write("GameData.MaxDodgeRate", data.MaxDodgeRate);
  file.Write("GameData.AdditionalManaRegen", data.AdditionalManaRegen);
  file.Write("GameData.MaxAdditionalManaRegen", data.MaxAdditionalManaRegen);
  file.Write("GameData.TodayWatchADNumberth", data.TodayWatchADNumberth());
  file.Write("GameData.LastExeDate", data.LastExeDate);
  // Written as text, so the seconds are not limited to what a 32-bit number holds.
  file.Write(SAVE_TIME_KEY, std::to_string(GetEngine().Services().Platform().UnixTime()));
}

// Stores stacks by the index each slot carries, not by its place in the list, so slots can be
// rearranged without moving items.
void SaveLoadManager::InventoryItemSave() {
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return;
  engine::KeyValueFile& file = SaveFile().Cache();
  if (inventory->inventoryUI != nullptr) {
    engine::IntDictionary stacks;
    for (const InventorySlot* slot : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
      // The first slot with an index wins: if two carry index 5 with 3 and 8 items, 5 -> 3 is
      // stored. An empty slot is stored as 0, which the load passes over, and a negative count is
      // left out.
      if (slot->totalStacks >= 0 && !stacks.Contains(slot->slotIndex)) stacks.Set(slot->slotIndex, slot->totalStacks);
    }
    file.Write("InventoryItem", stacks);
  }
  if (inventory->rareItemUI != nullptr) {
    engine::IntDictionary rare;
    for (const RareItemSlot* slot : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
      if (slot->currentStacks >= 0 && !rare.Contains(slot->rareItemSlotIdx)) rare.Set(slot->rareItemSlotIdx, slot->currentStacks);
    }
    file.Write("RareItem", rare);
  }
  // Written outside the two checks above, because the mix book belongs to the inventory itself and
  // needs neither window.
  engine::IntDictionary book;
  for (const auto& [key, outcomes] : inventory->mixBook.Entries()) book.Set(key, outcomes);
  file.Write(ProgressRules::MIX_BOOK_KEY, book);
}

void SaveLoadManager::PlayerStatusManagerSave() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  engine::KeyValueFile& file = SaveFile().Cache();
  file.Write("Strength", status->Strength);
  file.Write("Dexterity", status->Dexterity);
  file.Write("Intelligence", status->Intelligence);
  // While either dictionary is not set, its key is left alone and the cache keeps the earlier
  // value.
  if (status->playerSkill) file.Write("PlayerSkill", *status->playerSkill);
  if (status->playerSkillSetting) file.Write("PlayerSkillSetting", *status->playerSkillSetting);
  // A save at the hero's death must not start the next run dead.
  file.Write("CurrentLife", status->CurrentLife <= 0 ? 10.0f : status->CurrentLife);
  // Mana needs no such floor, as the load accepts 0 as a normal value.
  file.Write("CurrentMana", status->CurrentMana);
}

// Stores level and experience for all three weapons and all three armors, not just the equipped
// ones, so changing gear loses nothing. A slot not found in the scene keeps its keys from the last
// load or save.
void SaveLoadManager::EquipmentSlotSave() {
  engine::KeyValueFile& file = SaveFile().Cache();
  if (const WeaponSlot* weapons = Tagged<WeaponSlot>(GetEngine(), "WeaponSlot")) {
    file.Write("CurrentSwordLevel", weapons->currentSwordLevel);
    file.Write("CurrentBowLevel", weapons->currentBowLevel);
    file.Write("CurrentStaffLevel", weapons->currentStaffLevel);
    file.Write("CurrentSwordEXP", weapons->currentSwordEXP);
    file.Write("CurrentBowEXP", weapons->currentBowEXP);
    file.Write("CurrentStaffEXP", weapons->currentStaffEXP);
    file.Write("EquippedWeaponType", weapons->equippedWeaponType);
  }
  if (const ArmorSlot* armors = Tagged<ArmorSlot>(GetEngine(), "ArmorSlot")) {
    file.Write("CurrentPlateLevel", armors->currentPlateLevel);
    file.Write("CurrentLeatherLevel", armors->currentLeatherLevel);
    file.Write("CurrentClothLevel", armors->currentClothLevel);
    file.Write("CurrentPlateEXP", armors->currentPlateEXP);
    file.Write("CurrentLeatherEXP", armors->currentLeatherEXP);
    file.Write("CurrentClothEXP", armors->currentClothEXP);
    file.Write("EquippedArmorType", armors->equippedArmorType);
  }
}

// The settings live apart from the progress, so they reach the disk here even if the later Commit
// fails.
void SaveLoadManager::SaveSettings() {
  SoundManager* sound = SoundManager::instance;
  if (sound == nullptr) return;
  // One read and one write of the settings file for both, which end up there as if saved in turn.
  engine::KeyValueFile file(sound->GetEngine().Services().Platform().PersistentDataPath(), SoundManager::SETTING_FILE);
  sound->WriteVolumeSetting(file);
  // Without a settings window only the volume is updated, and the language entry stays as it was
  // read.
  if (const SettingsWindowController* settings = sound->settingsWindowController.Get()) settings->WriteLanguageSetting(file);
  file.Save();
}

// Stores two lock flags for each of five rows. The key names come from the row itself, and
// UIUnlockLoad asks for them the same way, so both sides agree without repeating them.
void SaveLoadManager::UIUnlockSave() {
  engine::KeyValueFile& file = SaveFile().Cache();
  const std::array<const UpgradeStatsMultiplierController*, 5> rows{
      upgradeStatsMultiplierController.Get(), upgradeEquipmentMultiplierController.Get(),
      upgradeSkillsMultiplierController.Get(), combinationMultiplierController.Get(), rareItemMultiplierController.Get()};
  for (const UpgradeStatsMultiplierController* row : rows) {
    if (row == nullptr) continue;
    const auto keys = row->SaveKeys();
    file.Write(keys[0], row->btn1IsLocked);
    file.Write(keys[1], row->btn2IsLocked);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading

void SaveLoadManager::LoadData() {
  // When logged in, nothing is loaded from the local file at this point. Saves stay held back
  // until LoadFromCloud has led to GameDataLoad.
  if (GPGSManager::instance != nullptr && GPGSManager::instance->GPGSLogin) {
    engine::Log::Warning("$$ SaveLoadManager : SaveData : GPGS LOAD START");
    GPGSManager::instance->LoadCloud();
    return;
  }
  engine::Log::Warning("$$ SaveLoadManager : LoadData : GPGS LOAD Fail");
  LoadFromFile();
}

// The load for players who are not logged in, and also the way out of LoadFromCloud when the cloud
// copy is empty, refused or older than the local file.
void SaveLoadManager::LoadFromFile() {
  engine::Log::Warning("$$ ## LoadFromFile");
  // The file was read, and a damaged one set aside, when the cache was opened.
  SaveFile();
  RunSectionLoads();
}

// Chooses between the cloud text and the local file. An empty, refused or older cloud copy gives
// way to the local file; otherwise the cloud text replaces the cache, after the local file has
// been copied aside. Every path ends in RunSectionLoads, since without it saving would stay
// blocked.
void SaveLoadManager::LoadFromCloud(const std::string& byteArr) {
  engine::Log::Warning("$$ ## LoadFromCloud");
  if (byteArr.empty()) {
    engine::Log::Info("로드 성공, 데이터 없음");
    LoadFromFile();
    return;
  }
  ProgressFile& file = SaveFile();
  // Checked before anything is replaced, so a bad text leaves both the cache and the disk as they
  // were.
  const std::string why = ProgressFile::CheckProgress(byteArr);
  if (!why.empty()) {
    engine::Log::Error("SaveLoadManager: the cloud copy cannot be loaded (" + why + "); the local file is loaded");
    // Kept aside before the next commit could overwrite it: a newer game's copy, or one damaged
    // on the way, may still be worth something.
    if (GPGSManager::instance != nullptr) GPGSManager::instance->SetAsideCloud();
    LoadFromFile();
    return;
  }
  const int64_t cloudCounter = ProgressRules::SaveCounterOf(byteArr);
  const int32_t localCounter = ProgressRules::SaveCounter(file.Cache());
  // Only a strictly higher local counter wins: local 12 against cloud 9 loads the local file,
  // while 12 against 12 takes the cloud copy. A fresh start has no progress to defend and never
  // wins.
  if (file.HowOpened() != ProgressFile::Opened::Fresh && localCounter > cloudCounter) {
    // The cloud fell behind (a folder that could not be written, a commit lost at quit): the
    // newer local progress stays, and the next save brings the cloud up to it.
    engine::Log::Warning("SaveLoadManager: the cloud copy (save " + std::to_string(cloudCounter) +
                         ") is older than the local file (save " + std::to_string(localCounter) + "); the local file is loaded");
    LoadFromFile();
    return;
  }
  // The cloud copy wins, but the local progress it replaces stays on disk; so does an earlier
  // replaced one that is newer still than the cloud's (two starts on a cloud that fell behind).
  const std::filesystem::path local = file.Directory() / ProgressFile::FILE_NAME;
  const std::filesystem::path before = file.Directory() / BEFORE_CLOUD_NAME;
  std::error_code ec;
  // Turns false only when a newer replaced save could not be moved out of the way. The local copy
  // is then skipped, because writing it would destroy that newer save.
  bool mayReplaceBefore = true;
  // With 15 in the earlier replaced save, 12 in the cloud and 10 in the local file, the 15 is
  // moved aside and the 10 takes its place. An earlier one at 11 is simply overwritten.
  if (std::filesystem::is_regular_file(before, ec) &&
      ProgressRules::SaveCounter(engine::KeyValueFile(file.Directory(), BEFORE_CLOUD_NAME)) > cloudCounter) {
    std::string keepWhy;
    mayReplaceBefore = !engine::SafeFile::MoveAside(before, ".newer", keepWhy).empty();
    if (!mayReplaceBefore) engine::Log::Warning("SaveLoadManager: the newer replaced save could not be kept (" + keepWhy + ")");
  }
  // There is nothing to copy when no local file exists. The error_code form answers false instead
  // of throwing when the path cannot be examined.
  if (mayReplaceBefore && std::filesystem::is_regular_file(local, ec)) {
    std::string copyWhy;
    // A failed copy is logged but does not stop the load.
    if (!engine::SafeFile::CopyAtomically(local, file.Directory() / BEFORE_CLOUD_NAME, copyWhy)) {
      engine::Log::Warning("SaveLoadManager: the local save could not be kept before the cloud copy (" + copyWhy + ")");
    }
  }
  // Must come before the section loads, which read from the cache. The text itself reaches the
  // progress file with a later commit.
  file.Adopt(byteArr);
  RunSectionLoads();
}

// Game data comes first, and life and mana are limited last, once attributes, skills and gear are
// in place. All sections run within one call, so no autosave from Update can fall between them and
// store components that are only half loaded.
void SaveLoadManager::RunSectionLoads() {
  GameDataLoad();
  InventoryItemLoad();
  PlayerStatusManagerLoad();
  EquipmentSlotLoad();
  UIUnlockLoad();
  LifeAndManaWithinTheirTops();
}

// After the gear, whose bonuses count toward the tops: a stored life or mana above them could not
// have been saved.
void SaveLoadManager::LifeAndManaWithinTheirTops() {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  // A top of 0 or less gives no usable limit, so the life is then left alone. With a top of 120 a
  // stored 150 becomes 120.
  if (status->maxLife > 0 && status->CurrentLife > status->maxLife) {
    status->CurrentLifeLoad(ClampFloat("CurrentLife", status->CurrentLife, 0, status->maxLife), false);
  }
  // The inner max keeps the upper bound from falling below the lower one: with a top of -5, a mana
  // of 50 becomes 0.
  if (status->CurrentMana > std::max(status->maxMana, 0.0f)) {
    status->CurrentManaLoad(ClampFloat("CurrentMana", status->CurrentMana, 0, std::max(status->maxMana, 0.0f)), false);
  }
}

// Fills the GameData of the GameManager from the cache, replacing impossible values, and then
// opens the way for saves. Without a GameManager it does nothing.
void SaveLoadManager::GameDataLoad() {
  GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  const engine::KeyValueFile& file = SaveFile().Cache();
  GameData& data = game->gameData;
  // Without a level table no last level is known, so only the lower bound of 1 takes effect. With
  // a table of 30 levels a stored 45 becomes 30.
  int32_t lastLevel = std::numeric_limits<int32_t>::max();
  if (const DungeonManager* dungeon = DungeonManager::instance; dungeon != nullptr && !dungeon->dungeonLevelDataArr.empty()) {
    lastLevel = static_cast<int32_t>(dungeon->dungeonLevelDataArr.size());
  }
  data.DungeonLevel = ClampInt("GameData.DungeonLevel", file.Read("GameData.DungeonLevel", int32_t{1}), 1, lastLevel);
  data.RebirthCount = ClampInt("GameData.RebirthCount", file.Read("GameData.RebirthCount", int32_t{0}), 0,
                               ProgressRules::MAX_REBIRTHS);
  // Each top first, then its rate within it.
  const auto limited = [&](const char* key, float fallback, float most) { return ClampFloat(key, file.Read(key, fallback), 0, most); };
  // A missing rate reads as 0 and a missing top as the default given with it, such as 0.34 for
  // MaxDodgeRate. These defaults are what a new game starts with.
  data.AdditionalRareItemDropRate = limited("GameData.AdditionalRareItemDropRate", 0, ProgressRules::MAX_RATE);
  data.MaxAdditionalRareItemDropRate = limited("GameData.MaxAdditionalRareItemDropRate", 2.0f, ProgressRules::MAX_RATE);
  data.AdditionalItemDropRate = limited("GameData.AdditionalItemDropRate", 0, ProgressRules::MAX_RATE);
  data.MaxAdditionalItemDropRate = limited("GameData.MaxAdditionalItemDropRate", 0.5f, ProgressRules::MAX_RATE);
  data.AdditionalAttackSpeed = limited("GameData.AdditionalAttackSpeed", 0, ProgressRules::MAX_RATE);
  data.MaxAdditionalAttackSpeed = limited("GameData.MaxAdditionalAttackSpeed", 2.0f, ProgressRules::MAX_RATE);
  data.DodgeRate = limited("GameData.DodgeRate", 0, ProgressRules::MAX_DODGE);
  data.MaxDodgeRate = limited("GameData.MaxDodgeRate", 0.34f, ProgressRules::MAX_DODGE);
  data.AdditionalManaRegen = limited("GameData.AdditionalManaRegen", 0, ProgressRules::MAX_RATE);
  data.MaxAdditionalManaRegen = limited("GameData.MaxAdditionalManaRegen", 0.2f, ProgressRules::MAX_RATE);
  // The property caps the top; a counter below 1 names no ad.
  data.TodayWatchADNumberth(ClampInt("GameData.TodayWatchADNumberth", file.Read("GameData.TodayWatchADNumberth", int32_t{1}),
                                     1, ProgressRules::MAX_AD_COUNTER));
  std::string date = file.Read("GameData.LastExeDate", "");
  // An empty date is valid and means none was stored. A text like 2024-1-5 has eight characters
  // but is dropped for its dashes.
  if (!date.empty() && !IsDate(date)) {
    Replaced("GameData.LastExeDate", "\"" + date + "\"", "no date");
    date.clear();
  }
  data.LastExeDate = date;
  // Runs once the date and the ad counter are in place, and before the flag below is set, so a
  // save requested in between is still held back.
  game->DateDataUpdate();
  // Set last, because from here on SaveData writes what the components hold.
  game->isGameDataLoaded = true;
}

// Hands the stored items and recipes to the inventory. A stored index that no slot carries is
// logged and skipped, so one bad entry does not cost the player the rest.
void SaveLoadManager::InventoryItemLoad() {
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return;
  const engine::KeyValueFile& file = SaveFile().Cache();
  if (inventory->inventoryUI != nullptr) {
    const auto slots = inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true);
    for (const auto& entry : file.Read("InventoryItem", engine::IntDictionary{})) {
      const int32_t key = entry.first;
      const int32_t amount = entry.second;
      // Matches by the stored index, as InventoryItemSave wrote it; the order of the slots in the
      // window does not matter.
      const auto found = std::find_if(slots.begin(), slots.end(), [key](const InventorySlot* s) { return s->slotIndex == key; });
      if (found == slots.end()) {
        engine::Log::Warning("SaveLoadManager: \"InventoryItem\" names the unknown stack " + std::to_string(key) + "; left out");
        continue;
      }
      // Without this skip the lower bound of 1 below would turn a stored 0 into one item.
      if (amount < 1) continue;
      const std::string what = "InventoryItem " + std::to_string(key);
      (*found)->AddStacks(ClampInt(what, amount, 1, InventorySlot::maxStack - (*found)->totalStacks));
    }
  }
  if (inventory->rareItemUI != nullptr) {
    const auto slots = inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true);
    for (const auto& entry : file.Read("RareItem", engine::IntDictionary{})) {
      const int32_t key = entry.first;
      const int32_t amount = entry.second;
      const auto found = std::find_if(slots.begin(), slots.end(), [key](const RareItemSlot* s) { return s->rareItemSlotIdx == key; });
      if (found == slots.end()) {
        engine::Log::Warning("SaveLoadManager: \"RareItem\" names the unknown rare item " + std::to_string(key) + "; left out");
        continue;
      }
      // A slot without an item has no limit of its own, so the stored amount serves as its own
      // top. The max with 0 below keeps the bounds in order: -3 in such a slot becomes 0.
      const int32_t most = (*found)->rareItem != nullptr ? (*found)->rareItem->maxStacks : amount;
      (*found)->AddStacks(ClampInt("RareItem " + std::to_string(key), amount, 0, std::max(most, 0)));
    }
  }
  // Called once both kinds of items are in their slots, and before the player's status is loaded.
  if (GameManager::instance != nullptr) GameManager::instance->InitGameData();
  // Emptied first, so that recipes already in the book do not mix with those of the loaded save.
  inventory->mixBook.Clear();
  for (const auto& [key, outcomes] : file.Read(ProgressRules::MIX_BOOK_KEY, engine::IntDictionary{})) {
    // Restore decides whether a recipe is valid; a refused one is logged and the others are still
    // taken.
    if (!inventory->mixBook.Restore(key, outcomes)) {
      engine::Log::Warning("SaveLoadManager: \"" + std::string(ProgressRules::MIX_BOOK_KEY) + "\" holds the unknown recipe " +
                           std::to_string(key) + " -> " + std::to_string(outcomes) + "; left out");
    }
  }
}

// Restores attributes, then skills, then the skill slots, then life and mana. The slots depend on
// the skills, since a slot may only hold a skill that was kept.
void SaveLoadManager::PlayerStatusManagerLoad() {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  const engine::KeyValueFile& file = SaveFile().Cache();
  const auto attribute = [&](const char* key) {
    // A missing attribute starts at 10, which is also the lowest value allowed.
    return ClampInt(key, file.Read(key, int32_t{10}), ProgressRules::MIN_ATTRIBUTE, ProgressRules::MAX_ATTRIBUTE);
  };
  status->Strength = attribute("Strength");
  status->StrengthChange();
  status->Dexterity = attribute("Dexterity");
  status->DexterityChange();
  status->Intelligence = attribute("Intelligence");
  status->IntelligenceChange();

  const auto id = [](SkillId skill) { return static_cast<int32_t>(skill); };
  // A save without skills gets these four at level 1. A stored dictionary replaces the whole set,
  // even if it lacks some of them.
  const engine::IntDictionary storedSkills = file.Read(
      "PlayerSkill", engine::IntDictionary{
                         {id(SkillId::Thrust), 1}, {id(SkillId::DoubleShot), 1}, {id(SkillId::Blizzard), 1}, {id(SkillId::SpeedUp), 1}});
  engine::IntDictionary skills;
  for (const auto& [skill, level] : storedSkills) {
    if (!KnownSkill(skill)) {
      engine::Log::Warning("SaveLoadManager: \"PlayerSkill\" names the unknown skill " + std::to_string(skill) + "; left out");
      continue;
    }
    // A level of 0 is raised to 1, so a known skill that is listed always stays unlocked.
    skills.Set(skill, ClampInt("PlayerSkill " + std::to_string(skill), level, 1, SkillSlot::MAX_SKILL_LEVEL));
  }
  status->SetPlayerSkill(skills);

  // By default only slots 0 and 4 are open, the first main and the first support slot, and both
  // are empty. A slot missing from the dictionary is locked, so -1 and a missing entry mean
  // different things.
  const engine::IntDictionary storedSetting = file.Read("PlayerSkillSetting", engine::IntDictionary{{0, -1}, {4, -1}});
  engine::IntDictionary setting;
  for (const auto& [slot, skill] : storedSetting) {
    if (slot < 0 || slot >= kSkillSlots) {
      engine::Log::Warning("SaveLoadManager: \"PlayerSkillSetting\" names the unknown slot " + std::to_string(slot) + "; left out");
      continue;
    }
    // An unknown or locked skill leaves its slot open and empty rather than locked.
    if (skill != -1 && (!KnownSkill(skill) || !skills.Contains(skill))) {
      // If slot 1 names Blizzard but the loaded skills do not contain it, the slot becomes 1 -> -1
      // and the player can fill it again.
      Replaced("PlayerSkillSetting " + std::to_string(slot), "the skill " + std::to_string(skill), "an empty slot");
      setting.Set(slot, -1);
      continue;
    }
    setting.Set(slot, skill);
  }
  status->SetPlayerSkillSetting(setting);
  // Comes after attributes, skills and slots are set, and before life and mana are handed over.
  status->InitPlayerStatus();

  float life = 0;
  // TryRead tells a missing life from a stored one. The second argument of CurrentLifeLoad is true
  // only when the file has none; a stored value goes in with false.
  if (file.TryRead("CurrentLife", life)) {
    // Uses the same 10 that PlayerStatusManagerSave writes for a dead hero. There is no upper
    // limit yet, because the gear that counts toward the top loads later.
    if (life <= 0) {
      Replaced("CurrentLife", std::to_string(life), "10");
      life = 10;
    }
    status->CurrentLifeLoad(life, false);
  } else {
    status->CurrentLifeLoad(0, true);
  }
  float mana = 0;
  if (file.TryRead("CurrentMana", mana)) {
    // Only the lower bound matters at this stage; LifeAndManaWithinTheirTops applies the real top
    // after the gear has loaded.
    status->CurrentManaLoad(ClampFloat("CurrentMana", mana, 0, kBig), false);
  } else {
    status->CurrentManaLoad(0, true);
  }
}

// Restores weapons and armor independently, so a scene with just one of the two slots still loads
// that one. Missing levels start at 1 and missing experience at 0.
void SaveLoadManager::EquipmentSlotLoad() {
  const engine::KeyValueFile& file = SaveFile().Cache();
  const auto level = [&](const char* key, int32_t most) { return ClampInt(key, file.Read(key, int32_t{1}), 1, most); };
  const auto exp = [&](const char* key) {
    return ClampInt(key, file.Read(key, int32_t{0}), 0, ProgressRules::MAX_EXP);
  };
  if (WeaponSlot* weapons = Tagged<WeaponSlot>(GetEngine(), "WeaponSlot")) {
    weapons->currentSwordLevel = level("CurrentSwordLevel", WeaponSlot::WEAPON_MAX_LEVEL);
    weapons->currentBowLevel = level("CurrentBowLevel", WeaponSlot::WEAPON_MAX_LEVEL);
    weapons->currentStaffLevel = level("CurrentStaffLevel", WeaponSlot::WEAPON_MAX_LEVEL);
    weapons->currentSwordEXP = exp("CurrentSwordEXP");
    weapons->currentBowEXP = exp("CurrentBowEXP");
    weapons->currentStaffEXP = exp("CurrentStaffEXP");
    // A type outside Sword to Staff falls back to Sword, which is also the default when nothing is
    // stored.
    weapons->equippedWeaponType = KnownEnum("EquippedWeaponType", file.Read("EquippedWeaponType", WeaponType::Sword),
                                            WeaponType::Sword, WeaponType::Staff, WeaponType::Sword);
    // Called after every field is set, so the slot never works with a mix of old and loaded
    // values.
    weapons->LoadComplete();
  }
  if (ArmorSlot* armors = Tagged<ArmorSlot>(GetEngine(), "ArmorSlot")) {
    armors->currentPlateLevel = level("CurrentPlateLevel", ArmorSlot::ARMOR_MAX_LEVEL);
    armors->currentLeatherLevel = level("CurrentLeatherLevel", ArmorSlot::ARMOR_MAX_LEVEL);
    armors->currentClothLevel = level("CurrentClothLevel", ArmorSlot::ARMOR_MAX_LEVEL);
    armors->currentPlateEXP = exp("CurrentPlateEXP");
    armors->currentLeatherEXP = exp("CurrentLeatherEXP");
    armors->currentClothEXP = exp("CurrentClothEXP");
    // Works like the weapon type, with Plate as both the fallback and the default.
    armors->equippedArmorType = KnownEnum("EquippedArmorType", file.Read("EquippedArmorType", ArmorType::Plate),
                                          ArmorType::Plate, ArmorType::Cloth, ArmorType::Plate);
    armors->LoadComplete();
  }
}

void SaveLoadManager::UIUnlockLoad() {
  const engine::KeyValueFile& file = SaveFile().Cache();
  const std::array<UpgradeStatsMultiplierController*, 5> rows{
      upgradeStatsMultiplierController.Get(), upgradeEquipmentMultiplierController.Get(),
      upgradeSkillsMultiplierController.Get(), combinationMultiplierController.Get(), rareItemMultiplierController.Get()};
  for (UpgradeStatsMultiplierController* row : rows) {
    if (row == nullptr) continue;
    const auto keys = row->SaveKeys();
    // A missing flag counts as locked, so a new save starts with both buttons of a row locked.
    row->LoadBtnIsLocked(file.Read(keys[0], true), file.Read(keys[1], true));
  }
}

// ---------------------------------------------------------------------------------------------
// Developer operations

void SaveLoadManager::TestSave() {
  // Writes the same sections as SaveData but without its conditions: holdSaves and
  // isGameDataLoaded are not consulted, the autosave timer keeps running, and a failed write shows
  // no notice.
  engine::Log::Info("$$ ## ================== TestSave() Call ==================");
  GameDataSave();
  InventoryItemSave();
  PlayerStatusManagerSave();
  EquipmentSlotSave();
  SaveSettings();
  UIUnlockSave();
  // Either the cloud or the local file is used here, whereas SaveData always commits locally as
  // well.
  if (GPGSManager::instance != nullptr && GPGSManager::instance->GPGSLogin) {
    GPGSManager::instance->SaveCloud();
  } else {
    SaveFile().Commit();
  }
}

void SaveLoadManager::TestDeleteSaveData() {
  // The backup goes too: a later damaged file must not bring back the deleted progress.
  ProgressFile::Delete(GetEngine().Services().Platform().PersistentDataPath());
  // The open object still caches the deleted progress and would write it back at its next commit.
  // Dropping it makes the next SaveFile call read the emptied directory.
  saveFile_.reset();
}
