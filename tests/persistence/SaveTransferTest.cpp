/*
 * Runs the whole game in-process through RunGame with command-line arguments, then checks how
 * saved progress moves between data folders, text files and a cloud folder. Each test plays short
 * headless runs to create real saves, then exports, imports or replays them, and judges the result
 * by exit status, error text, the JSON report and the exact bytes on disk. Order matters
 * throughout: the bytes that serve as the reference are read before the import or run that may
 * replace them. The refusal tests expect status 2 for an import file that cannot be accepted and
 * status 1 for other failures.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/DataFolderLock.hpp"
#include "app/GameApp.hpp"
#include "persistence/ProgressFile.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "tests/support/FileBytes.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

// GoogleTest builds a new fixture object for each test, so root and lastError carry nothing over
// from one test to the next.
struct SaveTransferTest : ::testing::Test {
  // The process id and the test's name keep test programs running at the same time out of each
  // other's folders. The name can be read here because the fixture is constructed while its test
  // is already the current one.
  fs::path root = fs::path(::testing::TempDir()) /
                  ("sealkeep_transfer_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // Clears what an earlier run with the same process id may have left if it ended before
    // TearDown.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // Only builds the path and creates nothing, so a test can name a folder that holds no save yet.
  std::string Dir(const char* name) const { return (root / name).string(); }
  /// The figures a run reports; the level is read after the level flow has read the record.
  nlohmann::json Play(const std::string& dataDir, const char* seconds, bool clearLevel = false) {
    std::vector<std::string> args{"--headless", "--seconds", seconds, "--seed", "3", "--report", "--data-dir", dataDir};
    if (clearLevel) args.emplace_back("--clear-level");  // a level cleared, so there is progress to keep
    ::testing::internal::CaptureStdout();
    // A failed status is reported with EXPECT because ASSERT returns without a value and does not
    // compile in a function that returns one.
    const int status = RunGame(args);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // Parses the last line of the output. Starting the search at size - 2 steps over the closing
    // newline: for "log\n{}\n", 7 characters, it starts at 5, finds the newline at 3 and parses
    // from 4. With a single line rfind gives npos, and adding 1 wraps to 0, so the whole output is
    // parsed.
    return nlohmann::json::parse(out.substr(out.rfind('\n', out.size() - 2) + 1));
  }
  int Quiet(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunGame(args);
    ::testing::internal::GetCapturedStdout();
    lastError = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // Standard error of the latest Quiet call, overwritten by the next one. Play does not touch it,
  // so check it right after the call it belongs to.
  std::string lastError;
};

// The progress a run leaves comes back in the next run, also when it travels as text to another
// data folder.
TEST_F(SaveTransferTest, ProgressSurvivesARestartAndAnExportAndImport) {
  const nlohmann::json played = Play(Dir("a"), "40", true);
  ASSERT_GT(played["dungeonLevel"].get<int>(), 1) << "the run cleared no level; the check proves little";
  // This run gets no --clear-level, so a level above 1 has to come from the saved file.
  const nlohmann::json again = Play(Dir("a"), "2.5");
  EXPECT_EQ(again["dungeonLevel"], played["dungeonLevel"]);
  EXPECT_EQ(again["inventory"], played["inventory"]);
  EXPECT_EQ(again["attributes"], played["attributes"]);
  EXPECT_GT(played["saves"].get<int>(), 0);

  const std::string exported = (root / "progress.txt").string();
  ASSERT_EQ(Quiet({"--data-dir", Dir("a"), "--export-save", exported}), 0);
  EXPECT_EQ(Bytes(exported), Bytes(root / "a" / ProgressFile::FILE_NAME));

  Play(Dir("b"), "1");  // a save of its own, which the import keeps as the backup
  // Must be read before the import, which puts other bytes under this name.
  const std::string before = Bytes(root / "b" / ProgressFile::FILE_NAME);
  ASSERT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", exported}), 0);
  EXPECT_EQ(Bytes(root / "b" / ProgressFile::BACKUP_NAME), before);
  const nlohmann::json imported = Play(Dir("b"), "2.5");
  EXPECT_EQ(imported["dungeonLevel"], played["dungeonLevel"]);
  EXPECT_EQ(imported["inventory"], played["inventory"]);
}

TEST_F(SaveTransferTest, ABadImportIsRefusedWithStatusTwoAndChangesNothing) {
  Play(Dir("b"), "1");
  const std::string before = Bytes(root / "b" / ProgressFile::FILE_NAME);
  std::string good = before;
  // The altered case swaps the quote that opens the level's key for a space, keeping the length.
  // If that text is not in the save, find gives npos and replace throws, so the case cannot slip
  // through with undamaged bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"not a save", "hello"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"altered", std::string(good).replace(good.find("\"GameData.DungeonLevel\":{\"type\":\"int\",\"value\":"), 1, " ")},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const fs::path file = root / "import.txt";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the import opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", file.string()}), 2);
    EXPECT_NE(lastError.find("not a save the game can load"), std::string::npos) << lastError;
    EXPECT_EQ(Bytes(root / "b" / ProgressFile::FILE_NAME), before);
  }
  EXPECT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", (root / "missing.txt").string()}), 2);
  EXPECT_EQ(Bytes(root / "b" / ProgressFile::FILE_NAME), before);
  // Nothing was ever played in this folder, so there is no progress to export and no output file
  // may appear.
  EXPECT_EQ(Quiet({"--data-dir", Dir("empty"), "--export-save", (root / "none.txt").string()}), 1);
  EXPECT_FALSE(fs::exists(root / "none.txt"));
}

}  // namespace

namespace {

// The progress a run left, as text, with one change made to it.
std::string Edited(const std::string& good, const std::function<void(engine::KeyValueFile&)>& edit) {
  // The path only satisfies the constructor: the text comes in through LoadText and goes out
  // through Text, with no save asked for here.
  engine::KeyValueFile file(fs::temp_directory_path() / "sealkeep-transfer-unused", "x.qsv");
  EXPECT_TRUE(file.LoadText(good));
  edit(file);
  return file.Text();
}

}  // namespace

// An import must be progress: whole documents that are not are refused like damaged ones, and
// nothing changes.
TEST_F(SaveTransferTest, AWholeDocumentThatIsNotProgressIsRefusedWithStatusTwo) {
  Play(Dir("b"), "1");
  const std::string good = Bytes(root / "b" / ProgressFile::FILE_NAME);
  engine::KeyValueFile settings(root / "b", "SettingData.qsv");
  // The last case keeps everything from this offset on unchanged and puts a version 1 header in
  // front of it.
  const size_t entries = good.find("\"entries\":");
  // Edited takes the good text by const reference, so each case starts from the same save and
  // differs by its own change alone. The 8 in the fourth-outcome case is 1 << 3, the fourth bit by
  // itself, and 7.5 lies within the level range, so only its type is wrong.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"the settings file", settings.Text()},
      {"no entries", Edited(good, [](engine::KeyValueFile& f) { f.Clear(); })},
      {"a junk key", Edited(good, [](engine::KeyValueFile& f) { f.Write("Junk", 1); })},
      {"attributes past any play", Edited(good, [](engine::KeyValueFile& f) { f.Write("Strength", 2147483647); })},
      {"a negative rebirth count", Edited(good, [](engine::KeyValueFile& f) { f.Write("GameData.RebirthCount", -1); })},
      {"a level past the last", Edited(good, [](engine::KeyValueFile& f) { f.Write("GameData.DungeonLevel", 5000); })},
      {"a weapon level past the top", Edited(good, [](engine::KeyValueFile& f) { f.Write("CurrentSwordLevel", 99); })},
      {"a life of 3.4e38", Edited(good, [](engine::KeyValueFile& f) { f.Write("CurrentLife", 3.4e38f); })},
      {"an unknown skill", Edited(good, [](engine::KeyValueFile& f) { f.Write("PlayerSkill", engine::IntDictionary{{999, 1}}); })},
      {"a recipe the mixer cannot make", Edited(good, [](engine::KeyValueFile& f) { f.Write("MixBook", engine::IntDictionary{{63, 1}}); })},
      {"a recipe with a fourth outcome", Edited(good, [](engine::KeyValueFile& f) { f.Write("MixBook", engine::IntDictionary{{12, 8}}); })},
      {"a level of the wrong type", Edited(good, [](engine::KeyValueFile& f) { f.Write("GameData.DungeonLevel", 7.5f); })},
      {"a save time that is no time", Edited(good, [](engine::KeyValueFile& f) { f.Write("GameData.SaveTime", std::string("noon")); })},
      {"an edited first-format file", "{\"format\":\"sealkeep-kv\",\"version\":1," + good.substr(entries)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const fs::path file = root / "import.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", file.string()}), 2);
    EXPECT_NE(lastError.find("not a save the game can load"), std::string::npos) << lastError;
    EXPECT_EQ(Bytes(root / "b" / ProgressFile::FILE_NAME), good);
  }
}

// The progress an import replaced stays in a file of its own after the backup has turned over.
TEST_F(SaveTransferTest, TheProgressAnImportReplacedOutlivesLaterSaves) {
  Play(Dir("a"), "40", true);
  const std::string exported = (root / "progress.txt").string();
  ASSERT_EQ(Quiet({"--data-dir", Dir("a"), "--export-save", exported}), 0);
  Play(Dir("b"), "1");
  const std::string replaced = Bytes(root / "b" / ProgressFile::FILE_NAME);
  ASSERT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", exported}), 0);
  Play(Dir("b"), "65");  // two autosaves and the quit's
  EXPECT_EQ(Bytes(root / "b" / ProgressFile::BEFORE_IMPORT_NAME), replaced);
  // Shows that the backup really has turned over; otherwise the check above would not prove that
  // the separate file is needed.
  EXPECT_NE(Bytes(root / "b" / ProgressFile::BACKUP_NAME), replaced);
}

// One data folder, one game: a second run or an import while it is held says so and changes nothing.
TEST_F(SaveTransferTest, AHeldDataFolderTurnsAwayASecondRunAndAnImport) {
  Play(Dir("a"), "1");
  const std::string exported = (root / "progress.txt").string();
  ASSERT_EQ(Quiet({"--data-dir", Dir("a"), "--export-save", exported}), 0);
  const std::string before = Bytes(root / "a" / ProgressFile::FILE_NAME);
  {
    // The lock is held in the same process that calls RunGame, so the refusal must work between
    // two holders inside one process too. It ends with this block, which is what lets the last
    // import succeed.
    DataFolderLock running;
    std::string error;
    ASSERT_TRUE(running.Take(Dir("a"), error)) << error;
    EXPECT_EQ(Quiet({"--headless", "--seconds", "1", "--data-dir", Dir("a")}), 1);
    EXPECT_NE(lastError.find("another Sealkeep is using the data folder"), std::string::npos) << lastError;
    EXPECT_EQ(Quiet({"--data-dir", Dir("a"), "--import-save", exported}), 1);
    EXPECT_NE(lastError.find("another Sealkeep is using the data folder"), std::string::npos) << lastError;
    EXPECT_EQ(Bytes(root / "a" / ProgressFile::FILE_NAME), before);
  }
  EXPECT_EQ(Quiet({"--data-dir", Dir("a"), "--import-save", exported}), 0) << "let go when the run ends";
}

// A headless run whose saves could not be written has not kept what it played.
TEST_F(SaveTransferTest, AHeadlessRunWhoseSavesFailEndsWithStatusOne) {
  // A directory under the save's own name stops a file from being written there, whatever rights
  // the user running the tests has.
  fs::create_directories(root / "c" / ProgressFile::FILE_NAME);  // a folder where the file goes
  EXPECT_EQ(Quiet({"--headless", "--seconds", "2", "--data-dir", Dir("c")}), 1);
  EXPECT_NE(lastError.find("saves could not be written"), std::string::npos) << lastError;
}

// The quit's save reaches the cloud folder before the process ends; a fresh level chosen on the
// command line is not undone by the cloud's answer.
TEST_F(SaveTransferTest, TheQuitsSaveReachesTheCloudAndAStartLevelHoldsWithACloudFolder) {
  fs::create_directories(root / "cloud");
  // Play has no way to pass a start level or a cloud folder, so this run captures and parses its
  // output itself in the same manner.
  const nlohmann::json played = [&] {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunGame({"--headless", "--seconds", "3", "--seed", "3", "--report", "--start-level", "7",
                                "--cloud-dir", (root / "cloud").string(), "--data-dir", Dir("a")});
    const std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    return nlohmann::json::parse(out.substr(out.rfind('\n', out.size() - 2) + 1));
  }();
  EXPECT_EQ(played["dungeonLevel"], 7);
  ASSERT_TRUE(fs::exists(root / "cloud" / ProgressFile::FILE_NAME));
  // Compared with no waiting after RunGame returns, so an upload still under way at that point
  // would fail the test.
  EXPECT_EQ(Bytes(root / "cloud" / ProgressFile::FILE_NAME), Bytes(root / "a" / ProgressFile::FILE_NAME));
}
