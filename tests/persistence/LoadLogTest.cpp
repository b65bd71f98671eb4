/*
 * Starts the game signed out, or signed in with and without a cloud copy, and compares the load's
 * warnings with a full expected list. An extra, a missing or a reordered line therefore fails the
 * case. The cloud copy is laid down before the start, since the load runs within it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/FolderCloudSavedGames.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "tests/persistence/SaveFixture.hpp"

namespace fs = std::filesystem;

namespace {

// Where the start-up load comes from: the local file, or the cloud folder with or without a copy.
struct LoadSource {
  const char* name;
  bool signedIn;
  bool cloudCopy;
  std::vector<std::string> lines;
};

class LoadLogTest : public SaveFixture, public ::testing::WithParamInterface<LoadSource> {
 protected:
  fs::path cloud = data / "cloud";

  void StartSignedIn() {
    Start([&](engine::Engine& e) {
      e.Services().Cloud(std::make_unique<engine::FolderCloudSavedGames>(
          engine::FolderCloudSavedGames::Settings{cloud, "tester", "Tester"}));
      e.scenes.Register("Boot", [](engine::Scene& scene) { scene.CreateObject("GPGSManager").AddComponent<GPGSManager>(); });
      e.scenes.LoadScene("Boot");
      e.Step();
      GPGSManager::instance->LogIn();
      e.Step();
      e.Step();
    });
    engine->RunFor(0.2);  // the cloud answers
  }

  /// The warnings of the load's path, in the order written.
  std::vector<std::string> LoadLines() const {
    std::vector<std::string> lines;
    for (const engine::LogCapture::Entry& entry : log.Entries()) {
      // The search is case-sensitive: the GPGS LOAD START line passes because of SaveLoadManager,
      // not because of LOAD. Lines at other levels or without the $$ mark are left out.
      if (entry.level == engine::LogLevel::Warning && entry.message.starts_with("$$") &&
          entry.message.find("Load") != std::string::npos) {
        lines.push_back(entry.message);
      }
    }
    return lines;
  }
};

}  // namespace

TEST_P(LoadLogTest, TheLoadSaysWhichWayItWent) {
  const LoadSource& c = GetParam();
  // The folder exists in all cases, so a signed-in run without a copy meets an empty cloud and not
  // a failed sign-in.
  fs::create_directories(cloud);
  if (c.cloudCopy) {
    // Built under another path and used only for its text, so the local progress file stays
    // absent.
    engine::KeyValueFile copy(data / "elsewhere", "x.qsv");
    copy.Write("GameData.DungeonLevel", 9);
    std::ofstream(cloud / GPGSManager::SAVED_GAME_NAME, std::ios::binary) << copy.Text();
  }
  if (c.signedIn) {
    StartSignedIn();
  } else {
    Start();
  }
  EXPECT_EQ(LoadLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LoadLogTest,
    ::testing::Values(
        LoadSource{"SignedOut", false, false, {"$$ SaveLoadManager : LoadData : GPGS LOAD Fail", "$$ ## LoadFromFile"}},
        LoadSource{"CloudCopy", true, true, {"$$ SaveLoadManager : SaveData : GPGS LOAD START", "$$ ## LoadFromCloud"}},
        // An empty cloud copy goes on with the local file.
        LoadSource{"EmptyCloud",
                   true,
                   false,
                   {"$$ SaveLoadManager : SaveData : GPGS LOAD START", "$$ ## LoadFromCloud", "$$ ## LoadFromFile"}}),
    [](const ::testing::TestParamInfo<LoadSource>& info) { return std::string(info.param.name); });
