/*
 * Checks that PrepareDataDirectory creates missing parent folders and reports a path it cannot
 * create through its error string.
 */
#include "app/DataDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DataDirectory, CreatesNestedFoldersAndRefusesAFileInTheWay) {
  const fs::path base = fs::temp_directory_path() / ("sealkeep-data-" + std::to_string(::getpid()));
  fs::remove_all(base);
  std::string error;
  EXPECT_TRUE(PrepareDataDirectory((base / "a" / "b").string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));

  // A regular file cannot be a parent folder, so creating "sub" beneath it has to fail.
  std::ofstream(base / "file") << "x";
  EXPECT_FALSE(PrepareDataDirectory((base / "file" / "sub").string(), error));
  EXPECT_NE(error.find("data directory"), std::string::npos);
  fs::remove_all(base);
}
