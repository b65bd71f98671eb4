/*
 * Checks the progress file and its backup directly, without a running game: one test makes a save
 * fail at four points in turn, the other installs a good save over a damaged file. Both work in a
 * folder named after the process id, wiped before and after each test, and judge the outcome by
 * opening the files anew from disk.
 */
#include "persistence/ProgressFile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.hpp"
#include "platform/storage/SafeFile.hpp"

namespace fs = std::filesystem;

namespace {

struct ProgressFileTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("sealkeep_progress_" + std::to_string(::getpid()));
  engine::LogCapture log;
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Opens the file afresh, so it reports what is on disk and not what a ProgressFile holds in its
  // cache; 0 means the file has no level.
  int32_t Level(const char* name) const { return engine::KeyValueFile(dir, name).Read("GameData.DungeonLevel", 0); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A write that fails midway (a full disk, a crash) keeps the last good file, and the next good
// write still makes that file the backup, with no half-written file left behind.
TEST_F(ProgressFileTest, AFailedWriteKeepsTheLastGoodFileAsFileAndBackup) {
  for (const engine::WriteFault fault :
       {engine::WriteFault::CreateTemp, engine::WriteFault::Write, engine::WriteFault::Sync, engine::WriteFault::Rename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ProgressFile progress(dir);
    progress.Cache().Write("GameData.DungeonLevel", 1);
    ASSERT_TRUE(progress.Commit());
    progress.Cache().Write("GameData.DungeonLevel", 2);
    progress.Cache().FailNextSave(fault);
    EXPECT_FALSE(progress.Commit());
    EXPECT_EQ(Level(ProgressFile::FILE_NAME), 1);
    progress.Cache().Write("GameData.DungeonLevel", 3);
    ASSERT_TRUE(progress.Commit());
    EXPECT_EQ(Level(ProgressFile::FILE_NAME), 3);
    // The 2 never reached the file, so what the write of 3 replaced, and kept as the backup, was
    // still the file holding 1.
    EXPECT_EQ(Level(ProgressFile::BACKUP_NAME), 1);
    EXPECT_EQ(progress.Writes(), 2);
    EXPECT_EQ(Listing(), (std::vector<std::string>{ProgressFile::FILE_NAME, ProgressFile::BACKUP_NAME}));
  }
}

TEST_F(ProgressFileTest, AnImportOverADamagedSaveKeepsTheDamagedFileAside) {
  std::ofstream(dir / ProgressFile::FILE_NAME) << "{broken";
  // Never saved here: it only produces the text of a valid save, which Install takes as a string.
  engine::KeyValueFile good(dir / "elsewhere", "x.qsv");
  good.Write("GameData.DungeonLevel", 9);
  std::string why;
  ASSERT_TRUE(ProgressFile::Install(dir, good.Text(), why)) << why;
  EXPECT_EQ(Level(ProgressFile::FILE_NAME), 9);
  std::string kept;
  ASSERT_EQ(engine::SafeFile::ReadAll(dir / "SaveData.qsv.corrupt", kept, why), engine::SafeFile::ReadResult::Ok);
  EXPECT_EQ(kept, "{broken");
  EXPECT_FALSE(fs::exists(dir / ProgressFile::BACKUP_NAME)) << "a damaged file is no backup";
}

}  // namespace
