/*
 * Drives the game through its command line, inside the test process, to check that progress
 * outlives a restart and can travel as text to another data folder. Play makes a headless run that
 * must succeed and returns the JSON report it prints, while Quiet makes an export or import and
 * hands back the exit status, leaving the error output in lastError. The data folders lie under
 * one root named after the process and the test, so "a" and "b" act as two separate players.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameApp.hpp"
#include "persistence/ProgressFile.hpp"
#include "tests/support/FileBytes.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

struct SaveTransferTest : ::testing::Test {
  fs::path root = fs::path(::testing::TempDir()) /
                  ("sealkeep_transfer_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  std::string Dir(const char* name) const { return (root / name).string(); }
  /// The figures a run reports; the level is read after the level flow has read the record.
  nlohmann::json Play(const std::string& dataDir, const char* seconds, bool clearLevel = false) {
    std::vector<std::string> args{"--headless", "--seconds", seconds, "--seed", "3", "--report", "--data-dir", dataDir};
    if (clearLevel) args.emplace_back("--clear-level");  // a level cleared, so there is progress to keep
    ::testing::internal::CaptureStdout();
    const int status = RunGame(args);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // The report is the last line printed. Searching back from size - 2 steps over the final
    // newline: in "log\n{}\n" it finds the break at 3 and the text from 4 on is parsed. With no
    // earlier line rfind gives npos, and npos + 1 wraps to 0, the start.
    return nlohmann::json::parse(out.substr(out.rfind('\n', out.size() - 2) + 1));
  }
  int Quiet(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunGame(args);
    ::testing::internal::GetCapturedStdout();
    // Replaced on every call, so it speaks of the latest run only.
    lastError = ::testing::internal::GetCapturedStderr();
    return status;
  }
  std::string lastError;
};

// The progress a run leaves comes back in the next run, also when it travels as text to another
// data folder.
TEST_F(SaveTransferTest, ProgressSurvivesARestartAndAnExportAndImport) {
  const nlohmann::json played = Play(Dir("a"), "40", true);
  ASSERT_GT(played["dungeonLevel"].get<int>(), 1) << "the run cleared no level; the check proves little";
  const nlohmann::json again = Play(Dir("a"), "2.5");
  EXPECT_EQ(again["dungeonLevel"], played["dungeonLevel"]);
  EXPECT_EQ(again["inventory"], played["inventory"]);
  EXPECT_EQ(again["attributes"], played["attributes"]);
  EXPECT_GT(played["saves"].get<int>(), 0);

  const std::string exported = (root / "progress.txt").string();
  ASSERT_EQ(Quiet({"--data-dir", Dir("a"), "--export-save", exported}), 0);
  // An export is the progress file byte for byte, not a rewritten form of it.
  EXPECT_EQ(Bytes(exported), Bytes(root / "a" / ProgressFile::FILE_NAME));

  Play(Dir("b"), "1");  // a save of its own, which the import keeps as the backup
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
  // The altered case puts a space over the quote that opens the level's key, so the length stays
  // the same but the text is no longer well formed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"not a save", "hello"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"altered", std::string(good).replace(good.find("\"GameData.DungeonLevel\":{\"type\":\"int\",\"value\":"), 1, " ")},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const fs::path file = root / "import.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", file.string()}), 2);
    EXPECT_NE(lastError.find("not a save the game can load"), std::string::npos) << lastError;
    EXPECT_EQ(Bytes(root / "b" / ProgressFile::FILE_NAME), before);
  }
  EXPECT_EQ(Quiet({"--data-dir", Dir("b"), "--import-save", (root / "missing.txt").string()}), 2);
  EXPECT_EQ(Bytes(root / "b" / ProgressFile::FILE_NAME), before);
  // A folder without a save gives status 1, apart from the 2 of a refused import, and no output
  // file may be left behind.
  EXPECT_EQ(Quiet({"--data-dir", Dir("empty"), "--export-save", (root / "none.txt").string()}), 1);
  EXPECT_FALSE(fs::exists(root / "none.txt"));
}

}  // namespace
