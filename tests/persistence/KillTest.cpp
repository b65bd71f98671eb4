#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "persistence/ProgressFile.hpp"
#include "platform/Log.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kFillers = 120;

// Every value follows from one number, so a file that mixes two saves shows at once.
void WriteState(engine::KeyValueFile& file, int32_t n) {
  file.Write("GameData.DungeonLevel", n);
  file.Write("GameData.LastExeDate", "state " + std::to_string(n));
  file.Write("GameData.DodgeRate", static_cast<float>(n) * 0.5f);
  engine::IntDictionary stacks;
  for (int32_t i = 0; i < 13; ++i) stacks.Set(i, n + i);
  file.Write("InventoryItem", stacks);
  for (int i = 0; i < kFillers; ++i) file.Write("Filler." + std::to_string(i), n * 3 + i);
}

// The number of the state the file holds, or -1 (with the reason) when it is not one whole state.
int32_t StateOf(const engine::KeyValueFile& file, std::string& why) {
  const int32_t n = file.Read("GameData.DungeonLevel", int32_t{-1});
  if (n < 0) {
    why = "no state";
    return -1;
  }
  bool whole = file.Read("GameData.LastExeDate", "") == "state " + std::to_string(n) &&
               file.Read("GameData.DodgeRate", -1.0f) == static_cast<float>(n) * 0.5f;
  const engine::IntDictionary stacks = file.Read("InventoryItem", engine::IntDictionary{});
  whole = whole && stacks.Size() == 13;
  for (int32_t i = 0; whole && i < 13; ++i) whole = stacks.Contains(i) && stacks.Get(i, -1) == n + i;
  for (int i = 0; whole && i < kFillers; ++i) whole = file.Read("Filler." + std::to_string(i), -1) == n * 3 + i;
  if (!whole) {
    why = "a mix of states around " + std::to_string(n);
    return -1;
  }
  return n;
}

// Tells `saved` once its first save is whole, so that even a slow machine sees progress before
// the kill, then keeps saving until it is killed.
[[noreturn]] void SaveForever(const fs::path& dir, int saved) {
  engine::LogCapture quiet;
  ProgressFile progress(dir);
  std::string why;
  int32_t n = std::max(StateOf(progress.Cache(), why), 0);
  while (true) {
    WriteState(progress.Cache(), ++n);
    progress.Commit();
    if (saved >= 0) {
      [[maybe_unused]] const ssize_t told = ::write(saved, "s", 1);
      ::close(saved);
      saved = -1;
    }
  }
}

int KillCount() {
  const char* asked = std::getenv("SEALKEEP_KILLS");
  return asked != nullptr ? std::max(1, std::atoi(asked)) : 120;
}

// A process saving in a loop is killed at random moments; after each kill the progress file, or
// its backup where the file is damaged, holds one whole state that was saved, never older than
// the one seen before.
TEST(ProgressFileKill, AKilledSaveLeavesAWholeStateEveryTime) {
  const fs::path dir = fs::temp_directory_path() / ("sealkeep_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 random(17);
  // After the first save, up to a few saves long: some kills land before a write ends, some between.
  std::uniform_int_distribution<int> pause(0, 10000);
  int32_t last = 0;
  int restored = 0;
  int advanced = 0;
  const int kills = KillCount();
  for (int kill = 0; kill < kills; ++kill) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      SaveForever(dir, pipe[1]);
    }
    ::close(pipe[1]);
    char told = 0;
    const bool savedOnce = ::read(pipe[0], &told, 1) == 1;
    ::close(pipe[0]);
    ASSERT_TRUE(savedOnce) << "kill " << kill << ": the saving process ended before its first save";
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own";

    engine::LogCapture quiet;
    const ProgressFile progress(dir);
    ASSERT_NE(progress.HowOpened(), ProgressFile::Opened::DamagedFresh) << "kill " << kill;
    restored += progress.HowOpened() == ProgressFile::Opened::RestoredBackup ? 1 : 0;
    std::string why;
    const int32_t n = StateOf(progress.Cache(), why);
    ASSERT_NE(progress.HowOpened(), ProgressFile::Opened::Fresh) << "kill " << kill << ": the first save is gone";
    ASSERT_GE(n, 0) << "kill " << kill << ": " << why;
    ASSERT_GE(n, last > 0 ? last - 1 : 0) << "kill " << kill << ": progress went back";
    advanced += n > last ? 1 : 0;
    last = n;
  }
  EXPECT_GT(advanced, kills / 5) << "the children hardly saved; the kills proved little";
  EXPECT_EQ(restored, 0) << "a damaged file was found after a kill";
  fs::remove_all(dir);
}

}  // namespace
