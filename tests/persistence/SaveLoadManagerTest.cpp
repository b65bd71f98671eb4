/*
 * Runs the real main scene, changes its live state, ends the run in one way or another and checks
 * what the next start brings back. Take turns the state into a map of texts, so two moments
 * compare with one equality, and MakeRich moves the state away from its defaults so that a lost
 * part shows. Other tests write, damage or remove the files between runs. The helpers go through
 * the static instances and work only between a Start and a Stop; Stop(false) skips the save at the
 * quit wherever that save would change the files under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "platform/GameObject.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SystemPopupController.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"
#include "tests/persistence/SaveFixture.hpp"
#include "tests/support/FileBytes.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

WeaponSlot& Weapons() { return *SaveLoadManager::instance->GetEngine().FindWithTag("WeaponSlot")->GetComponent<WeaponSlot>(); }
ArmorSlot& Armors() { return *SaveLoadManager::instance->GetEngine().FindWithTag("ArmorSlot")->GetComponent<ArmorSlot>(); }

std::vector<RareItemSlot*> RareSlots() {
  return InventoryManager::instance->rareItemUI->GetComponentsInChildren<RareItemSlot>(true);
}

// The order matters: MakeRich picks rows by index, and the locks part of a snapshot is written in
// it.
std::array<UpgradeStatsMultiplierController*, 5> Rows(SaveLoadManager& saves) {
  return {saves.upgradeStatsMultiplierController.Get(), saves.upgradeEquipmentMultiplierController.Get(),
          saves.upgradeSkillsMultiplierController.Get(), saves.combinationMultiplierController.Get(),
          saves.rareItemMultiplierController.Get()};
}

/// Everything the progress file carries, read from the live components.
struct Snapshot {
  // Equality compares keys as well as values, so a slot that disappears fails like one with a
  // wrong amount. Sorted keys give the printed differences a steady order.
  std::map<std::string, std::string> values;
  bool operator==(const Snapshot&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    for (const auto& [k, v] : s.values) out << "\n  " << k << " = " << v;
    return out;
  }
};

// Pairs come in the dictionary's own order, so the comparisons cover that order too: a fresh
// player gives 801, 804, 816 and then 800. Expected texts need the space after the last pair.
std::string Text(const engine::IntDictionary& d) {
  std::string t;
  for (const auto& [k, v] : d) t += std::to_string(k) + ":" + std::to_string(v) + " ";
  return t;
}

// std::to_string writes floats with six decimals, so 0.34 appears as 0.340000 and a difference too
// small for six decimals does not show.
Snapshot Take() {
  Snapshot s;
  auto& v = s.values;
  const GameData& g = GameManager::instance->gameData;
  v["level"] = std::to_string(g.DungeonLevel);
  v["rebirths"] = std::to_string(g.RebirthCount);
  v["rates"] = std::to_string(g.AdditionalRareItemDropRate) + " " + std::to_string(g.AdditionalItemDropRate) + " " +
               std::to_string(g.AdditionalAttackSpeed) + " " + std::to_string(g.DodgeRate) + " " +
               std::to_string(g.AdditionalManaRegen);
  v["caps"] = std::to_string(g.MaxAdditionalRareItemDropRate) + " " + std::to_string(g.MaxAdditionalItemDropRate) + " " +
              std::to_string(g.MaxAdditionalAttackSpeed) + " " + std::to_string(g.MaxDodgeRate) + " " +
              std::to_string(g.MaxAdditionalManaRegen);
  v["ads"] = std::to_string(g.TodayWatchADNumberth());
  v["date"] = g.LastExeDate;
  for (const InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    v["stack " + std::to_string(slot->slotIndex)] = std::to_string(slot->totalStacks);
  }
  for (const RareItemSlot* slot : RareSlots()) v["rare " + std::to_string(slot->rareItemSlotIdx)] = std::to_string(slot->currentStacks);
  const PlayerStatusManager& p = *PlayerStatusManager::instance;
  v["attributes"] = std::to_string(p.Strength) + " " + std::to_string(p.Dexterity) + " " + std::to_string(p.Intelligence);
  v["skills"] = p.playerSkill ? Text(*p.playerSkill) : "unset";
  v["skill slots"] = p.playerSkillSetting ? Text(*p.playerSkillSetting) : "unset";
  v["life"] = std::to_string(p.CurrentLife);
  v["mana"] = std::to_string(p.CurrentMana);
  const WeaponSlot& w = Weapons();
  // Level and experience of sword, bow and staff, then the number of the equipped type. After
  // MakeRich this reads 1/0 5/33 11/0 eq 1: bow level 5 with 33 experience, staff level 11, bow
  // equipped.
  v["weapons"] = std::to_string(w.currentSwordLevel) + "/" + std::to_string(w.currentSwordEXP) + " " +
                 std::to_string(w.currentBowLevel) + "/" + std::to_string(w.currentBowEXP) + " " +
                 std::to_string(w.currentStaffLevel) + "/" + std::to_string(w.currentStaffEXP) + " eq " +
                 std::to_string(static_cast<int>(w.equippedWeaponType));
  const ArmorSlot& a = Armors();
  v["armors"] = std::to_string(a.currentPlateLevel) + "/" + std::to_string(a.currentPlateEXP) + " " +
                std::to_string(a.currentLeatherLevel) + "/" + std::to_string(a.currentLeatherEXP) + " " +
                std::to_string(a.currentClothLevel) + "/" + std::to_string(a.currentClothEXP) + " eq " +
                std::to_string(static_cast<int>(a.equippedArmorType));
  std::string locks;
  for (const UpgradeStatsMultiplierController* row : Rows(*SaveLoadManager::instance)) {
    // Two letters a row, L for locked and o for open, with the first button on the left.
    locks += std::string(row->btn1IsLocked ? "L" : "o") + (row->btn2IsLocked ? "L" : "o") + " ";
  }
  v["locks"] = locks;
  return s;
}

/// A player far into the game: every section away from its default.
void MakeRich() {
  GameData& g = GameManager::instance->gameData;
  g.DungeonLevel = 37;
  g.RebirthCount = 2;
  g.TodayWatchADNumberth(7);
  for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    // Each slot gets an amount of its own, so stacks loaded into the wrong slot show; slot 12 gets
    // 100 + 84 = 184.
    slot->AddStacks(100 + slot->slotIndex * 7);
  }
  for (RareItemSlot* slot : RareSlots()) slot->AddStacks(1 + slot->rareItemSlotIdx % 3);
  GameManager::instance->InitGameData();
  PlayerStatusManager& p = *PlayerStatusManager::instance;
  p.Strength = 23;
  p.Dexterity = 41;
  p.Intelligence = 12;
  // The skill has to be unlocked before it goes into a slot below: on load a slot that names a
  // locked skill is set back to -1, and the round trip would fail.
  p.UnloackPlayerSkill(static_cast<int>(SkillId::MeteorStrike));
  (*p.GetPlayerSkill())[static_cast<int>(SkillId::Thrust)] = 9;
  p.UnloackPlayerSkillSettingSlot(1);
  (*p.GetPlayerSkillSetting())[0] = static_cast<int>(SkillId::Thrust);
  (*p.GetPlayerSkillSetting())[1] = static_cast<int>(SkillId::MeteorStrike);
  // Kept below the maximum, since a load lowers anything above it and the state would not come
  // back the same.
  p.CurrentLife = 55;
  p.CurrentMana = 12;
  WeaponSlot& w = Weapons();
  w.currentBowLevel = 5;
  w.currentBowEXP = 33;
  w.currentStaffLevel = 11;
  w.equippedWeaponType = WeaponType::Bow;
  ArmorSlot& a = Armors();
  a.currentLeatherLevel = 4;
  a.currentClothEXP = 8;
  a.equippedArmorType = ArmorType::Leather;
  // Opens the first button in row 0, the second in row 3 and both in row 4, which reads oL LL LL
  // Lo oo in the snapshot.
  auto rows = Rows(*SaveLoadManager::instance);
  rows[0]->UnlockButton(1);
  rows[3]->UnlockButton(2);
  rows[4]->UnlockButton(1);
  rows[4]->UnlockButton(2);
}

using SaveLoadTest = SaveFixture;

TEST_F(SaveLoadTest, AFirstStartHasTheFreshStateAndSavesIt) {
  Start();
  const Snapshot fresh = Take();
  EXPECT_EQ(fresh.values.at("level"), "1");
  EXPECT_EQ(fresh.values.at("rebirths"), "0");
  EXPECT_EQ(fresh.values.at("caps"), "2.000000 0.500000 2.000000 0.340000 0.200000");
  EXPECT_EQ(fresh.values.at("ads"), "1");
  EXPECT_FALSE(fresh.values.at("date").empty()) << "the daily check ran";
  EXPECT_EQ(fresh.values.at("attributes"), "10 10 10");
  EXPECT_EQ(fresh.values.at("skills"), "801:1 804:1 816:1 800:1 ");
  EXPECT_EQ(fresh.values.at("skill slots"), "0:-1 4:-1 ");
  EXPECT_EQ(fresh.values.at("weapons"), "1/0 1/0 1/0 eq 0");
  EXPECT_EQ(fresh.values.at("armors"), "1/0 1/0 1/0 eq 0");
  EXPECT_EQ(fresh.values.at("locks"), "LL LL LL LL LL ");
  EXPECT_EQ(Status().CurrentLife, Status().maxLife);
  EXPECT_EQ(Status().CurrentMana, Status().maxMana);
  EXPECT_FALSE(fs::exists(SaveFile())) << "nothing is written before the first save moment";
  // The quit inside Restart makes the first write, and the second start must then load the very
  // state that a start without a file builds.
  Restart();
  EXPECT_TRUE(fs::exists(SaveFile())) << "quitting saves";
  EXPECT_EQ(Take(), fresh);
}

TEST_F(SaveLoadTest, ARichStateComesBackWholeAfterAQuit) {
  Start();
  MakeRich();
  const Snapshot before = Take();
  Restart();
  EXPECT_EQ(Take(), before);
  // And once more: a loaded state saves as itself.
  Restart();
  EXPECT_EQ(Take(), before);
}

TEST_F(SaveLoadTest, TheSaveMomentsWriteTheFile) {
  Start();
  EXPECT_EQ(Saves().Writes(), 0);
  engine->SendApplicationPause(true);
  EXPECT_EQ(Saves().Writes(), 1) << "sent to the background";
  engine->SendApplicationPause(false);
  EXPECT_EQ(Saves().Writes(), 1) << "not on the way back";
  // The extra 0.1 carries the run just past one interval and well short of a second one.
  engine->RunFor(SaveLoadManager::AUTOSAVE_INTERVAL + 0.1);
  EXPECT_EQ(Saves().Writes(), 2) << "the autosave";
  GameManager::instance->PauseGame();
  EXPECT_EQ(Saves().Writes(), 3) << "the pause at a death";
  engine->SendApplicationQuit();
  EXPECT_EQ(Saves().Writes(), 4) << "quitting";
}

TEST_F(SaveLoadTest, ASaveAtTheHerosDeathStoresLifeTenAndTheMute) {
  Start();
  // The stored value must differ from the live one: zero life goes in as 10, so the next load does
  // not bring back a dead hero.
  Status().CurrentLife = 0;
  GameManager::instance->PauseGame();
  const engine::KeyValueFile file(data, ProgressFile::FILE_NAME);
  EXPECT_EQ(file.Read("CurrentLife", 0.0f), 10.0f);
  EXPECT_TRUE(engine::KeyValueFile(data, "SettingData.qsv").Read("isMute", false));
}

TEST_F(SaveLoadTest, ASaveWritesTheVolumesAndTheLanguageAndKeepsTheOtherSettings) {
  Start();
  engine::KeyValueFile before(data, SoundManager::SETTING_FILE);
  // A key the game does not know must not be dropped when the save rewrites the settings file.
  before.Write("KeptByAnotherVersion", 7);
  ASSERT_TRUE(before.Save());
  SoundManager::instance->masterIsMute = true;
  LocalizationManager::instance->selectedLanguage = Language::Korean;
  Saves().SaveData();
  const engine::KeyValueFile file(data, SoundManager::SETTING_FILE);
  EXPECT_TRUE(file.Read("isMute", false));
  EXPECT_TRUE(file.Exists("BGMVolume") && file.Exists("SFXVolume"));
  EXPECT_EQ(file.Read(SettingsWindowController::LANGUAGE_KEY, -1), ToInt(Language::Korean));
  EXPECT_EQ(file.Read("KeptByAnotherVersion", 0), 7);

  // Byte for byte what the sound and the settings window write when each saves on its own.
  const std::string together = Bytes(file.Path());
  // Puts the file back as it was before the combined save, so the two separate saves start from
  // the same content; otherwise leftovers of the first result could hide a difference.
  ASSERT_TRUE(before.Save());
  SoundManager::instance->SaveVolumeSetting();
  SoundManager::instance->settingsWindowController->SaveLanguageSetting();
  EXPECT_EQ(Bytes(file.Path()), together);
}

TEST_F(SaveLoadTest, ASaveBeforeTheLoadIsHeldBack) {
  Start();
  MakeRich();
  Saves().SaveData();
  // Even an unchanged state would give other bytes if it were saved again, because a save raises
  // the counter, so equal bytes prove that nothing was written.
  const std::string saved = Bytes(SaveFile());
  GameManager::instance->isGameDataLoaded = false;  // as while the cloud load is pending
  Saves().SaveData();
  EXPECT_EQ(Saves().HeldBack(), 1);
  EXPECT_EQ(Bytes(SaveFile()), saved);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "held back"));
  // A quit normally saves; the flag is still off, so this one must leave the file alone too.
  Stop();
  EXPECT_EQ(Bytes(SaveFile()), saved) << "not even at the quit";
}

TEST_F(SaveLoadTest, AfterTestDeleteSaveDataARestartIsAFirstStart) {
  Start();
  const Snapshot fresh = Take();
  MakeRich();
  // The first save makes the file and the second turns it into the backup, so the delete has both
  // to remove.
  Saves().SaveData();
  Saves().SaveData();
  Saves().TestDeleteSaveData();
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_FALSE(fs::exists(data / ProgressFile::BACKUP_NAME));
  // No quit here, as its save would write the rich state back after the delete.
  Stop(false);
  Start();
  EXPECT_EQ(Take(), fresh);
}

TEST_F(SaveLoadTest, TestSaveWritesTheCurrentState) {
  Start();
  MakeRich();
  const Snapshot before = Take();
  Saves().TestSave();
  EXPECT_TRUE(log.Contains("TestSave() Call"));
  Stop(false);
  Start();
  EXPECT_EQ(Take(), before);
}

// The backup is the file as it was before the last write.
TEST_F(SaveLoadTest, EachWriteKeepsThePreviousFileAsTheBackup) {
  Start();
  Saves().SaveData();
  const std::string first = Bytes(SaveFile());
  Record().DungeonLevel = 5;
  Saves().SaveData();
  EXPECT_EQ(Bytes(data / ProgressFile::BACKUP_NAME), first);
  EXPECT_NE(Bytes(SaveFile()), first);
}

struct Damage {
  std::string name;
  std::function<void(const fs::path&)> apply;
};

class DamagedSaveTest : public SaveFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, TheBackupIsLoadedAndTheDamagedFileKept) {
  Start();
  MakeRich();
  Saves().SaveData();
  const Snapshot good = Take();
  Record().DungeonLevel = 38;
  Saves().SaveData();  // the file now holds level 38, the backup the rich state
  // A quit would save once more, which would turn the level 38 file into the backup and push out
  // the rich state.
  Stop(false);
  GetParam().apply(SaveFile());
  // Read after the damage, since the kept copy must match the damaged bytes and not the saved
  // ones.
  const std::string damaged = Bytes(SaveFile());

  Start();
  EXPECT_EQ(Take(), good);
  EXPECT_EQ(Bytes(data / "SaveData.qsv.corrupt"), damaged);
  engine->RunFor(SaveLoadManager::DAMAGE_NOTICE_DELAY + 1);
  ASSERT_TRUE(GameManager::instance->systemPopup->isVisible());
  EXPECT_EQ(GameManager::instance->systemPopupController->messageLT->textElement->text,
            LocalizationManager::instance->GetLocalizedValue("syspop_message_save_restored"));
  // The restored state saves over nothing: the damaged file stays where it was put.
  const Snapshot played = Take();
  Restart();
  EXPECT_EQ(Take(), played);
  EXPECT_EQ(Bytes(data / "SaveData.qsv.corrupt"), damaged);
}

// The cases range from no content to a change that leaves the file well formed. In OneDigitChanged
// the level 39 is a legal value, so only a check over the content can tell that it was not the one
// saved.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSaveTest,
    ::testing::Values(
        Damage{"Empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
        Damage{"CutInHalf", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        Damage{"OneDigitChanged",
               [](const fs::path& p) {
                 std::string b = Bytes(p);
                 // Ten characters replace ten, so the length stays the same and gives no hint of
                 // the damage.
                 b.replace(b.find("\"value\":38"), 10, "\"value\":39");
                 std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
               }},
        Damage{"Garbage", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "\x01\xff garbage"; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveLoadTest, WithNoGoodBackupTheGameStartsFreshAndKeepsBothFiles) {
  Start();
  const Snapshot fresh = Take();
  MakeRich();
  Saves().SaveData();
  Saves().SaveData();
  Stop(false);
  // One file breaks off after its first character and the other is empty, so there is nothing to
  // fall back on, and each must be kept under a .corrupt name of its own.
  std::ofstream(SaveFile(), std::ios::trunc) << "{";
  std::ofstream(data / ProgressFile::BACKUP_NAME, std::ios::trunc) << "";
  Start();
  EXPECT_EQ(Take(), fresh);
  EXPECT_EQ(Bytes(data / "SaveData.qsv.corrupt"), "{");
  EXPECT_TRUE(fs::exists(data / "SaveData.qsv.bak.corrupt"));
  // A fresh start brings the daily gift first; the notice waits for it to close.
  engine->RunFor(2.5);
  GameManager::instance->SystemPopupClose(1, [](int button) { GameManager::instance->FirstEXEPopupReturnFunc(button); });
  engine->RunFor(SaveLoadManager::DAMAGE_NOTICE_DELAY + 1);
  ASSERT_TRUE(GameManager::instance->systemPopup->isVisible());
  EXPECT_EQ(GameManager::instance->systemPopupController->messageLT->textElement->text,
            LocalizationManager::instance->GetLocalizedValue("syspop_message_save_lost"));
}

// Describes a whole file with a bad entry. The key is searched for in the log and may name one
// dictionary entry, such as InventoryItem 12; snapshot picks the part of Take to compare.
struct Hostile {
  std::string name;
  std::function<void(engine::KeyValueFile&)> write;
  std::string key;       // named in the log line
  std::string snapshot;  // the part of the snapshot to look at
  std::string expected;
};

class HostileValueTest : public SaveFixture, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileValueTest, IsBroughtIntoRangeWithALineNamingTheKey) {
  {
    // The file is saved properly before the start, so it passes as undamaged and just the value is
    // at fault. Keys that are absent load as defaults, which is why the expected texts show them
    // around the corrected one.
    engine::KeyValueFile file(data, ProgressFile::FILE_NAME);
    GetParam().write(file);
    ASSERT_TRUE(file.Save());
  }
  Start();
  EXPECT_EQ(Take().values.at(GetParam().snapshot), GetParam().expected);
  // Only the opening quote is part of the search, so the key matches as a prefix.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"" + GetParam().key)) << GetParam().key;
}

// Numbers out of range move to the end they passed: level 5000 loads as 100, level 0 as 1, bow
// level 12 as 11. A wrong type gives the default, so the text 37 loads as level 1. Dictionaries
// are corrected entry by entry: 801 stays while the unknown 999 goes, and slot 0 loses skill 848,
// which is not unlocked. The largest ad counter ends at 1, not at its upper limit, because these
// files hold no date and the daily check starts the count again.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileValueTest,
    ::testing::Values(
        Hostile{"LevelBeyondTheTable", [](auto& f) { f.Write("GameData.DungeonLevel", 5000); }, "GameData.DungeonLevel", "level", "100"},
        Hostile{"LevelZero", [](auto& f) { f.Write("GameData.DungeonLevel", 0); }, "GameData.DungeonLevel", "level", "1"},
        Hostile{"NegativeRebirths", [](auto& f) { f.Write("GameData.RebirthCount", -3); }, "GameData.RebirthCount", "rebirths", "0"},
        Hostile{"AdCounterBelowOne", [](auto& f) { f.Write("GameData.TodayWatchADNumberth", -7); }, "GameData.TodayWatchADNumberth", "ads", "1"},
        Hostile{"LevelOfTheWrongType", [](auto& f) { f.Write("GameData.DungeonLevel", std::string("37")); }, "GameData.DungeonLevel", "level", "1"},
        Hostile{"AttributeBelowTheStart", [](auto& f) { f.Write("Strength", -50); }, "Strength", "attributes", "10 10 10"},
        Hostile{"UnknownSkill", [](auto& f) { f.Write("PlayerSkill", engine::IntDictionary{{801, 1}, {999, 4}}); }, "PlayerSkill", "skills", "801:1 "},
        Hostile{"SkillLevelZero", [](auto& f) { f.Write("PlayerSkill", engine::IntDictionary{{801, 0}}); }, "PlayerSkill", "skills", "801:1 "},
        Hostile{"SlotOutOfRange", [](auto& f) { f.Write("PlayerSkillSetting", engine::IntDictionary{{0, -1}, {42, -1}}); }, "PlayerSkillSetting", "skill slots", "0:-1 "},
        Hostile{"SlotWithALockedSkill", [](auto& f) { f.Write("PlayerSkillSetting", engine::IntDictionary{{0, 848}}); }, "PlayerSkillSetting", "skill slots", "0:-1 "},
        Hostile{"WeaponLevelTwelve", [](auto& f) { f.Write("CurrentBowLevel", 12); }, "CurrentBowLevel", "weapons", "1/0 11/0 1/0 eq 0"},
        Hostile{"NegativeExperience", [](auto& f) { f.Write("CurrentSwordEXP", -1); }, "CurrentSwordEXP", "weapons", "1/0 1/0 1/0 eq 0"},
        Hostile{"UnknownWeapon", [](auto& f) { f.Write("EquippedWeaponType", static_cast<WeaponType>(9)); }, "EquippedWeaponType", "weapons", "1/0 1/0 1/0 eq 0"},
        Hostile{"ArmorLevelNegative", [](auto& f) { f.Write("CurrentClothLevel", -4); }, "CurrentClothLevel", "armors", "1/0 1/0 1/0 eq 0"},
        Hostile{"StackOverTheMaximum", [](auto& f) { f.Write("InventoryItem", engine::IntDictionary{{12, 2147483647}}); }, "InventoryItem 12", "stack 12", std::to_string(InventorySlot::maxStack)},
        Hostile{"UnknownStack", [](auto& f) { f.Write("InventoryItem", engine::IntDictionary{{77, 5}}); }, "InventoryItem", "stack 12", "0"},
        Hostile{"RareOverItsMaximum", [](auto& f) { f.Write("RareItem", engine::IntDictionary{{13, 1000000}}); }, "RareItem 13", "rare 13", "9999"},
        Hostile{"NegativeRare", [](auto& f) { f.Write("RareItem", engine::IntDictionary{{13, -5}}); }, "RareItem 13", "rare 13", "0"},
        Hostile{"NegativeRate", [](auto& f) { f.Write("GameData.MaxDodgeRate", -1.0f); }, "GameData.MaxDodgeRate", "caps", "2.000000 0.500000 2.000000 0.000000 0.200000"},
        Hostile{"RebirthsAtTheTopOfTheType", [](auto& f) { f.Write("GameData.RebirthCount", 2147483647); }, "GameData.RebirthCount", "rebirths", "400"},
        Hostile{"AttributeAtTheTopOfTheType", [](auto& f) { f.Write("Strength", 2147483647); }, "Strength", "attributes", "10000000 10 10"},
        Hostile{"SkillLevelAtTheTopOfTheType", [](auto& f) { f.Write("PlayerSkill", engine::IntDictionary{{801, 2147483647}}); }, "PlayerSkill 801", "skills", "801:100 "},
        Hostile{"ExperienceAtTheTopOfTheType", [](auto& f) { f.Write("CurrentSwordEXP", 2147483647); }, "CurrentSwordEXP", "weapons", "1/100000000 1/0 1/0 eq 0"},
        Hostile{"AdCounterAtTheTopOfTheType", [](auto& f) { f.Write("GameData.TodayWatchADNumberth", 2147483647); }, "GameData.TodayWatchADNumberth", "ads", "1"},
        Hostile{"DodgeCapAboveOne", [](auto& f) { f.Write("GameData.MaxDodgeRate", 5.0f); }, "GameData.MaxDodgeRate", "caps", "2.000000 0.500000 2.000000 1.000000 0.200000"},
        Hostile{"DateThatIsNoDate", [](auto& f) { f.Write("GameData.LastExeDate", std::string("yesterday")); }, "GameData.LastExeDate", "ads", "1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveLoadTest, AnAmountOfZeroLeavesTheStackAndTheUnknownKeysSurvive) {
  {
    engine::KeyValueFile file(data, ProgressFile::FILE_NAME);
    // A stored zero is a legal amount, unlike the negative one in the cases above, and slot 2
    // shows that the entry after it is still read.
    file.Write("InventoryItem", engine::IntDictionary{{1, 0}, {2, 5}});
    file.Write("RareItem", engine::IntDictionary{{14, 0}});
    file.Write("SomethingElse", 42);
    ASSERT_TRUE(file.Save());
  }
  Start();
  const Snapshot s = Take();
  EXPECT_EQ(s.values.at("stack 1"), "0");
  EXPECT_EQ(s.values.at("stack 2"), "5");
  EXPECT_EQ(s.values.at("rare 14"), "0");
  Saves().SaveData();
  EXPECT_EQ(engine::KeyValueFile(data, ProgressFile::FILE_NAME).Read("SomethingElse", 0), 42);
}

TEST_F(SaveLoadTest, AStoredAdCounterAboveTenLoadsAsTen) {
  Start();
  Stop();  // today's date is saved, so the daily check keeps the counter
  {
    engine::KeyValueFile file(data, ProgressFile::FILE_NAME);
    // Changing one key of a saved file keeps its date. In a file without one the daily check
    // starts the counter again at 1, and the upper limit of 10 would not show.
    file.Write("GameData.TodayWatchADNumberth", 15);
    ASSERT_TRUE(file.Save());
  }
  Start();
  EXPECT_EQ(Record().TodayWatchADNumberth(), MAX_AD_COUNT);
}

// A save of an earlier version of the game must keep loading in every later one.
TEST_F(SaveLoadTest, TheFirstFormatStillLoads) {
  // The file holds the state that MakeRich builds, such as 184 in stack 12. It must stay as it is:
  // written anew by the current code it would no longer show that old saves load.
  fs::copy_file(fs::path(SEALKEEP_SOURCE_ASSETS) / ".." / "tests" / "fixtures" / "save_format_2.qsv", SaveFile());
  Start();
  const Snapshot s = Take();
  EXPECT_EQ(s.values.at("level"), "37");
  EXPECT_EQ(s.values.at("rebirths"), "2");
  EXPECT_EQ(s.values.at("attributes"), "23 41 12");
  EXPECT_EQ(s.values.at("skills"), "801:9 804:1 816:1 800:1 848:1 ");
  EXPECT_EQ(s.values.at("skill slots"), "0:801 4:-1 1:848 ");
  EXPECT_EQ(s.values.at("weapons"), "1/0 5/33 11/0 eq 1");
  EXPECT_EQ(s.values.at("armors"), "1/0 4/0 1/8 eq 1");
  EXPECT_EQ(s.values.at("locks"), "oL LL LL Lo oo ");
  EXPECT_EQ(s.values.at("stack 12"), "184");
  EXPECT_EQ(s.values.at("life"), "55.000000");
  // The old values must load as they are, with no line about a value corrected or an entry left
  // out.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "cannot be;"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "left out"));
}

}  // namespace

namespace {

// A stored life or mana above its top could not have been saved: it loads as the top, with a line.
TEST_F(SaveLoadTest, ALifeOrManaAboveItsTopLoadsAsTheTop) {
  {
    engine::KeyValueFile file(data, ProgressFile::FILE_NAME);
    file.Write("CurrentLife", 3.4e38f);
    file.Write("CurrentMana", 1e9f);
    ASSERT_TRUE(file.Save());
  }
  Start();
  EXPECT_EQ(Status().CurrentLife, Status().maxLife);
  EXPECT_EQ(Status().CurrentMana, Status().maxMana);
  // Without this, a maximum of zero would let the comparisons above pass for nothing.
  EXPECT_GT(Status().maxLife, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"CurrentLife\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"CurrentMana\""));
}

// A lost progress file with its backup whole is no fresh start, and the backup is not overwritten
// by the saves that follow before the file is there again.
TEST_F(SaveLoadTest, AMissingFileWithAGoodBackupLoadsTheBackupAndSaysSo) {
  Start();
  MakeRich();
  // Two saves of one state, so the backup holds the rich state as well as the file.
  Saves().SaveData();
  Saves().SaveData();
  const Snapshot rich = Take();
  Stop(false);
  const std::string backup = Bytes(data / ProgressFile::BACKUP_NAME);
  fs::remove(SaveFile());
  Start();
  EXPECT_EQ(Take(), rich);
  // There is no file to turn into the backup at this save, so the old backup has to stay; the next
  // save finds a file again and replaces it as usual.
  Saves().SaveData();
  EXPECT_EQ(Bytes(data / ProgressFile::BACKUP_NAME), backup) << "the first save must not replace the backup";
  Saves().SaveData();
  Restart();
  EXPECT_EQ(Take().values.at("level"), "37");
  // The notice gets a run of its own: the quit saves, the file is removed again and the backup is
  // loaded once more.
  Stop();
  fs::remove(SaveFile());
  Start();
  engine->RunFor(SaveLoadManager::DAMAGE_NOTICE_DELAY + 1);
  ASSERT_TRUE(GameManager::instance->systemPopup->isVisible());
  EXPECT_EQ(GameManager::instance->systemPopupController->messageLT->textElement->text,
            LocalizationManager::instance->GetLocalizedValue("syspop_message_save_missing"));
}

// A save that cannot be written is told once a run of failures, and the game keeps trying.
TEST_F(SaveLoadTest, AFailedSaveIsToldOnceAndSavingGoesOn) {
  Start();
  engine->RunFor(2.5);  // the daily gift
  // Clears the popup of the first start, so the one seen later can only be about the failed save.
  GameManager::instance->SystemPopupClose(1, [](int button) { GameManager::instance->FirstEXEPopupReturnFunc(button); });
  ASSERT_FALSE(GameManager::instance->systemPopup->isVisible());
  fs::remove(SaveFile());
  // A write cannot replace a folder of the same name, so saves fail until the folder is removed.
  fs::create_directories(SaveFile());  // a folder where the file goes
  const auto message = [] { return GameManager::instance->systemPopupController->messageLT->textElement->text; };
  Saves().SaveData();
  EXPECT_EQ(Saves().FailedSaves(), 1);
  ASSERT_TRUE(GameManager::instance->systemPopup->isVisible());
  EXPECT_EQ(message(), LocalizationManager::instance->GetLocalizedValue("syspop_message_save_failed"));
  GameManager::instance->SystemPopupClose(1, [](int) {});
  Saves().SaveData();
  EXPECT_EQ(Saves().FailedSaves(), 2);
  EXPECT_FALSE(GameManager::instance->systemPopup->isVisible()) << "told once";
  fs::remove(SaveFile());
  // The new level proves that the save after the failures wrote the file, and this success ends
  // the run of failures.
  Record().DungeonLevel = 9;
  Saves().SaveData();
  EXPECT_EQ(engine::KeyValueFile(data, ProgressFile::FILE_NAME).Read("GameData.DungeonLevel", 0), 9);
  fs::remove(SaveFile());
  fs::create_directories(SaveFile());
  Saves().SaveData();
  EXPECT_TRUE(GameManager::instance->systemPopup->isVisible()) << "a new run of failures is told again";
  fs::remove(SaveFile());
}

}  // namespace
