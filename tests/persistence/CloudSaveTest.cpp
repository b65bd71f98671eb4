/*
 * Checks which of two progress copies the game loads at start, the local file or the one in a
 * folder that plays the cloud, and what the next save leaves on both sides. A test lays down its
 * files first and starts the game afterwards, because the load runs during the start. Sign-in
 * happens in a small Boot scene before the main scene. Cloud answers and commits arrive over later
 * engine steps, so the tests run the engine briefly before they look at the results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/screens/SettingsWindowLayout.hpp"
#include "persistence/GPGSSettingController.hpp"
#include "persistence/ProgressRules.hpp"
#include "platform/services/FolderCloudSavedGames.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "tests/persistence/SaveFixture.hpp"
#include "tests/support/FileBytes.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

// A save as another machine left it in the cloud folder, after `saves` writes.
std::string SaveText(int32_t level, int32_t strength, int32_t saves = 0) {
  // Serves only to build the text; nothing here calls Save, so the path is just what the
  // constructor needs.
  engine::KeyValueFile file(fs::temp_directory_path() / "sealkeep-cloud-unused", "x.qsv");
  file.Write("GameData.DungeonLevel", level);
  file.Write("Strength", strength);
  // With no saves given the key is left out altogether, which gives a copy without a counter, not
  // one whose counter is zero.
  if (saves > 0) file.Write(ProgressRules::SAVE_COUNTER_KEY, saves);
  return file.Text();
}

GPGSSettingController& CloudBlock(engine::Engine& e) {
  return *e.scenes.ActiveScene()->Find("MainCanvas")->GetComponentInChildren<GPGSSettingController>(true);
}

struct CloudSaveTest : SaveFixture {
  fs::path cloud = data / "cloud";
  engine::FolderCloudSavedGames* provider = nullptr;

  /// Signs in to the cloud folder before the main scene, as the loading screen does.
  void StartSignedIn(engine::FolderCloudSavedGames::Faults faults = {}, bool folderThere = true) {
    // Without the folder the sign-in fails. PutInCloud creates it too, so a test that wants it
    // missing must not call that.
    if (folderThere) fs::create_directories(cloud);
    Start([&](engine::Engine& e) {
      auto folder = std::make_unique<engine::FolderCloudSavedGames>(engine::FolderCloudSavedGames::Settings{cloud, "tester", "Tester"});
      // Set before the services take ownership, so the faults already apply to the first load.
      folder->faults = faults;
      provider = folder.get();
      e.Services().Cloud(std::move(folder));
      e.scenes.Register("Boot", [](engine::Scene& scene) { scene.CreateObject("GPGSManager").AddComponent<GPGSManager>(); });
      e.scenes.LoadScene("Boot");
      e.Step();
      // The step before this one brings up the Boot scene and with it the instance; the two after
      // it let the sign-in advance before the main scene loads.
      GPGSManager::instance->LogIn();
      e.Step();
      e.Step();
    });
    engine->RunFor(0.2);  // the cloud answers
  }
  void PutInCloud(const std::string& text) {
    fs::create_directories(cloud);
    // Binary mode keeps the bytes exact for later comparisons, and the temporary stream closes at
    // the end of the statement, so the text is written out before the game starts.
    std::ofstream(cloud / GPGSManager::SAVED_GAME_NAME, std::ios::binary) << text;
  }
  void PutLocal(const std::string& text) { std::ofstream(SaveFile(), std::ios::binary) << text; }
};

// Neither text has a save counter here, and the cloud's 40 and 55 win over the local 12 and 30.
// The replaced file is kept byte for byte.
TEST_F(CloudSaveTest, ACloudCopyWinsAtStartAndTheLocalProgressIsKept) {
  PutLocal(SaveText(12, 30));
  PutInCloud(SaveText(40, 55));
  StartSignedIn();
  ASSERT_TRUE(GPGSManager::instance->GPGSLogin);
  EXPECT_EQ(Record().DungeonLevel, 40);
  EXPECT_EQ(Status().Strength, 55);
  EXPECT_TRUE(GameManager::instance->isGameDataLoaded);
  EXPECT_EQ(Bytes(data / SaveLoadManager::BEFORE_CLOUD_NAME), SaveText(12, 30));
  // The next save puts the cloud's progress in the local file and commits it back.
  Saves().SaveData();
  engine->RunFor(0.2);
  EXPECT_EQ(engine::KeyValueFile(data, ProgressFile::FILE_NAME).Read("Strength", 0), 55);
  EXPECT_EQ(Bytes(cloud / GPGSManager::SAVED_GAME_NAME), Bytes(SaveFile()));
}

// No copy is put in the folder, so the load succeeds with no data, as the Korean log line says,
// and the local file takes over.
TEST_F(CloudSaveTest, AnEmptyCloudCopyLoadsTheLocalFile) {
  PutLocal(SaveText(12, 30));
  StartSignedIn();
  EXPECT_TRUE(log.Contains("로드 성공, 데이터 없음"));
  EXPECT_EQ(Record().DungeonLevel, 12);
  EXPECT_EQ(Status().Strength, 30);
}

struct CloudFault {
  std::string name;
  engine::FolderCloudSavedGames::Faults faults;
};

class CloudStartFaultTest : public CloudSaveTest, public ::testing::WithParamInterface<CloudFault> {};

// The cloud holds a good copy with higher numbers, so 12 and 30 can only mean that the fault sent
// the load to the local file. The loaded flag must still be set, or later saves would be held
// back.
TEST_P(CloudStartFaultTest, AFailedCloudLoadLoadsTheLocalFile) {
  PutLocal(SaveText(12, 30));
  PutInCloud(SaveText(40, 55));
  StartSignedIn(GetParam().faults);
  EXPECT_TRUE(GameManager::instance->isGameDataLoaded);
  EXPECT_EQ(Record().DungeonLevel, 12);
  EXPECT_EQ(Status().Strength, 30);
}

INSTANTIATE_TEST_SUITE_P(Faults, CloudStartFaultTest,
                         ::testing::Values(CloudFault{"Open", {.open = true}}, CloudFault{"Read", {.read = true}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CloudSaveTest, ADamagedCloudCopyIsRefusedAndTheLocalFileLoaded) {
  PutLocal(SaveText(12, 30));
  PutInCloud(SaveText(40, 55).substr(0, 50));
  StartSignedIn();
  EXPECT_EQ(Record().DungeonLevel, 12);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cloud copy cannot be loaded"));
}

TEST_F(CloudSaveTest, SavesWhileTheCloudLoadIsPendingAreHeldBack) {
  PutLocal(SaveText(12, 30));
  PutInCloud(SaveText(40, 55));
  fs::create_directories(cloud);
  Start([&](engine::Engine& e) {
    e.Services().Cloud(std::make_unique<engine::FolderCloudSavedGames>(engine::FolderCloudSavedGames::Settings{cloud, "t", "T"}));
    e.scenes.Register("Boot", [](engine::Scene& scene) { scene.CreateObject("GPGSManager").AddComponent<GPGSManager>(); });
    e.scenes.LoadScene("Boot");
    e.Step();
    GPGSManager::instance->LogIn();
    e.Step();
    e.Step();
  });
  // Start has stepped twice; the answers may not all be in. Save at once from a fresh state.
  GameManager::instance->isGameDataLoaded = false;
  // With the flag forced off, the save has to be held back whether or not the cloud has answered;
  // one that went through would change the bytes compared below.
  Saves().SaveData();
  EXPECT_EQ(Bytes(SaveFile()), SaveText(12, 30));
  EXPECT_EQ(Bytes(cloud / GPGSManager::SAVED_GAME_NAME), SaveText(40, 55));
}

TEST_F(CloudSaveTest, AFailedCommitSaysSaveFailAndKeepsTheLocalSave) {
  StartSignedIn({.commit = true});
  engine->scenes.ActiveScene()->Find("MainCanvas")->Find("Settings/SettingsWindow")->SetActive(true);
  engine->Step();
  Record().DungeonLevel = 7;
  Saves().SaveData();
  engine->RunFor(0.2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "$$ ## GPGSManager : SaveData Fail"));
  EXPECT_EQ(engine::KeyValueFile(data, ProgressFile::FILE_NAME).Read("GameData.DungeonLevel", 0), 7);
  // The cloud held nothing at the start, so a file here would be the trace of a failed commit.
  EXPECT_FALSE(fs::exists(cloud / GPGSManager::SAVED_GAME_NAME));
  EXPECT_EQ(CloudBlock(*engine).gpgsSaveResultText->text, GPGSManager::SAVE_FAIL);
}

TEST_F(CloudSaveTest, SignedOutTheSettingsWindowSaysUnavailableAndTheButtonRests) {
  Start();
  engine::GameObject* window = engine->scenes.ActiveScene()->Find("MainCanvas")->Find("Settings/SettingsWindow");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);
  engine->Step();
  GPGSSettingController& block = CloudBlock(*engine);
  EXPECT_EQ(block.loginResultText->text, GPGSSettingController::UNAVAILABLE);
  EXPECT_EQ(block.gpgsSaveResultText->text, "") << "said once";
  EXPECT_FALSE(block.gpgsSaveButton->interactable);
}

TEST_F(CloudSaveTest, SignedInTheButtonSavesAndRestsFourRealSecondsEvenPaused) {
  StartSignedIn();
  engine::GameObject* window = engine->scenes.ActiveScene()->Find("MainCanvas")->Find("Settings/SettingsWindow");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);
  engine->Step();
  GPGSSettingController& block = CloudBlock(*engine);
  // This is the second Settings field, not the third, which differs only in its capital T.
  EXPECT_EQ(block.loginResultText->text, "tester");
  ASSERT_TRUE(block.gpgsSaveButton->interactable);
  // Game time stands still from here on, so the button's rest can only end by real time.
  engine->time.timeScale = 0;
  const int before = Saves().Writes();
  block.ClickSaveCloud();
  EXPECT_EQ(Saves().Writes(), before + 1);
  EXPECT_FALSE(block.gpgsSaveButton->interactable);
  engine->RunFor(0.5);
  EXPECT_EQ(block.gpgsSaveResultText->text, GPGSManager::SAVE_SUCCESS);
  EXPECT_EQ(Bytes(cloud / GPGSManager::SAVED_GAME_NAME), Bytes(SaveFile()));
  // After 0.5 and 3.0 seconds the total is 3.5, short of four; the next 0.6 makes 4.1, when the
  // button is back and the text is cleared.
  engine->RunFor(3.0);
  EXPECT_FALSE(block.gpgsSaveButton->interactable);
  engine->RunFor(0.6);
  EXPECT_TRUE(block.gpgsSaveButton->interactable);
  EXPECT_EQ(block.gpgsSaveResultText->text, "");
}

TEST_F(CloudSaveTest, AFolderThatIsNotThereFailsTheSignIn) {
  StartSignedIn({}, false);
  EXPECT_FALSE(GPGSManager::instance->GPGSLogin);
  EXPECT_TRUE(GameManager::instance->isGameDataLoaded);
}

// Of two copies the one more saves wrote wins: a cloud copy that fell behind loads nothing and
// sets nothing aside, and the next save brings it up to the local file.
TEST_F(CloudSaveTest, ACloudCopyThatFellBehindLosesToTheNewerLocalFile) {
  PutLocal(SaveText(30, 1648, 9));
  PutInCloud(SaveText(28, 1558, 5));
  StartSignedIn();
  EXPECT_EQ(Status().Strength, 1648);
  EXPECT_FALSE(fs::exists(data / SaveLoadManager::BEFORE_CLOUD_NAME));
  Saves().SaveData();
  engine->RunFor(0.2);
  EXPECT_EQ(engine::KeyValueFile(cloud, GPGSManager::SAVED_GAME_NAME).Read("Strength", 0), 1648);
  // The counter goes on from the local 9, not from the cloud's 5, so one save gives 10.
  EXPECT_EQ(engine::KeyValueFile(cloud, GPGSManager::SAVED_GAME_NAME).Read(ProgressRules::SAVE_COUNTER_KEY, 0), 10);
}

TEST_F(CloudSaveTest, ANewerCloudCopyStillWins) {
  PutLocal(SaveText(12, 30, 3));
  PutInCloud(SaveText(40, 55, 7));
  StartSignedIn();
  EXPECT_EQ(Status().Strength, 55);
  EXPECT_EQ(Bytes(data / SaveLoadManager::BEFORE_CLOUD_NAME), SaveText(12, 30, 3));
}

struct RefusedCopy {
  std::string name;
  std::string text;
};

class RefusedCloudCopyTest : public CloudSaveTest, public ::testing::WithParamInterface<RefusedCopy> {};

// A cloud copy that is not progress the game could have written is refused like a bad import and
// kept aside as it was; the next commit does not overwrite it.
TEST_P(RefusedCloudCopyTest, IsKeptAsideAndTheLocalProgressLoads) {
  PutLocal(SaveText(77, 30, 4));
  PutInCloud(GetParam().text);
  StartSignedIn();
  EXPECT_EQ(Record().DungeonLevel, 77);
  // This save commits to the cloud; the checks below show that the refused text was moved to the
  // .corrupt name and the local progress took its place.
  Saves().SaveData();
  engine->RunFor(0.2);
  EXPECT_EQ(Bytes(cloud / (std::string(GPGSManager::SAVED_GAME_NAME) + ".corrupt")), GetParam().text);
  EXPECT_EQ(engine::KeyValueFile(cloud, GPGSManager::SAVED_GAME_NAME).Read("GameData.DungeonLevel", 0), 77);
}

// NewerFormat is well formed but carries version 3, WholeButJunk is intact but holds no progress
// key, and OutOfRange has counter 9 against the local 4, so its count alone would let it win. A
// strength out of range refuses a whole cloud copy, whereas the same value in the local file is
// only lowered on load.
INSTANTIATE_TEST_SUITE_P(
    Copies, RefusedCloudCopyTest,
    ::testing::Values(RefusedCopy{"Damaged", SaveText(40, 55).substr(0, 50)},
                      RefusedCopy{"NewerFormat", "{\"format\":\"sealkeep-kv\",\"version\":3,\"entries\":{}}"},
                      RefusedCopy{"WholeButJunk", [] {
                                    engine::KeyValueFile junk(fs::temp_directory_path() / "sealkeep-cloud-unused", "x.qsv");
                                    junk.Write("LANGUAGE", 1);
                                    return junk.Text();
                                  }()},
                      RefusedCopy{"OutOfRange", SaveText(40, 2147483647, 9)}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// A local save replaced earlier that is newer than the cloud copy now loading is not overwritten.
TEST_F(CloudSaveTest, AReplacedSaveNewerThanTheCloudIsNotOverwritten) {
  // The counters are 20 in the older set-aside file, 7 in the cloud and 3 in the local file. The
  // cloud replaces the local save, whose text needs the set-aside name; since 20 is above 7, the
  // file already there has to move to .newer.
  std::ofstream(data / SaveLoadManager::BEFORE_CLOUD_NAME, std::ios::binary) << SaveText(50, 1648, 20);
  PutLocal(SaveText(12, 30, 3));
  PutInCloud(SaveText(40, 55, 7));
  StartSignedIn();
  EXPECT_EQ(Status().Strength, 55);
  EXPECT_EQ(Bytes(data / (std::string(SaveLoadManager::BEFORE_CLOUD_NAME) + ".newer")), SaveText(50, 1648, 20));
  EXPECT_EQ(Bytes(data / SaveLoadManager::BEFORE_CLOUD_NAME), SaveText(12, 30, 3));
}

}  // namespace

namespace {

// A cloud copy too large to be progress is not read, and is kept aside like any refused one.
TEST_F(CloudSaveTest, ACloudCopyPastTheSizeCapIsKeptAsideUnread) {
  PutLocal(SaveText(77, 30, 4));
  PutInCloud("x");
  fs::resize_file(cloud / GPGSManager::SAVED_GAME_NAME, 64u << 20);  // sparse: no disk spent
  StartSignedIn();
  EXPECT_EQ(Record().DungeonLevel, 77);
  Saves().SaveData();
  engine->RunFor(0.2);
  // Only the size is compared: 64u << 20 is 67108864 bytes, and an equal size shows that the file
  // was kept without being cut.
  EXPECT_EQ(fs::file_size(cloud / (std::string(GPGSManager::SAVED_GAME_NAME) + ".corrupt")), 64u << 20);
  EXPECT_EQ(engine::KeyValueFile(cloud, GPGSManager::SAVED_GAME_NAME).Read("GameData.DungeonLevel", 0), 77);
}

}  // namespace
