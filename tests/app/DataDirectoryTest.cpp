/*
 * Checks PrepareDataDirectory against real folders under the temporary directory: it creates
 * missing parents, reports a path it cannot create, and leaves existing content alone. Each test
 * clears its own folder, named by process id, before and after use.
 */
#include "app/DataDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DataDirectory, CreatesNestedFoldersAndRefusesAFileInTheWay) {
  const fs::path base = fs::temp_directory_path() / ("sealkeep-data-" + std::to_string(::getpid()));
  fs::remove_all(base);
  std::string error;
  EXPECT_TRUE(PrepareDataDirectory((base / "a" / "b").string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));

  // The unnamed stream closes at the end of the statement, so a regular file already stands where
  // the next call needs a folder.
  std::ofstream(base / "file") << "x";
  EXPECT_FALSE(PrepareDataDirectory((base / "file" / "sub").string(), error));
  EXPECT_NE(error.find("data directory"), std::string::npos);
  fs::remove_all(base);
}

// The write probe is a file of the probe's own making: a link planted at an old probe's name
// leads nowhere.
TEST(DataDirectory, TheWriteProbeLeavesALinkPlantedInTheFolderAndItsTargetAlone) {
  const fs::path base = fs::temp_directory_path() / ("sealkeep-data-probe-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "data");
  const std::string bytes(4096, 'q');
  std::ofstream(base / "precious") << bytes;
  // A probe that opened this name for writing would follow the link and alter the 4096 bytes
  // behind it, which the comparison below would reveal.
  fs::create_symlink(base / "precious", base / "data" / ".write-test");
  std::string error;
  EXPECT_TRUE(PrepareDataDirectory((base / "data").string(), error)) << error;
  std::ifstream in(base / "precious");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  EXPECT_TRUE(fs::is_symlink(base / "data" / ".write-test"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(base / "data")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{".write-test"}) << "the probe itself is gone";
  fs::remove_all(base);
}
