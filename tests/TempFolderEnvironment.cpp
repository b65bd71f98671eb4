#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Every game run writes a data folder with its sound cache (tens of megabytes); a test process
// gets one temporary folder of its own, removed when it ends, so a run of the suite leaves
// nothing behind however its tests name their files.
class TempFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) / ("sealkeep-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ::setenv("TEST_TMPDIR", folder_.c_str(), 1);
    ::setenv("TMPDIR", folder_.c_str(), 1);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const kTempFolder =
    ::testing::AddGlobalTestEnvironment(new TempFolderEnvironment);

}  // namespace
