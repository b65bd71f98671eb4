/*
 * Checks how the window's size is chosen: a size on the command line comes first, then a plausible
 * remembered one, and otherwise 540 by 960. A test writes a size into the settings file, then
 * parses arguments and lets the remembered size be merged into the options.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.hpp"
#include "app/WindowSettings.hpp"
#include "platform/storage/KeyValueFile.hpp"

namespace {

namespace fs = std::filesystem;

struct WindowSettingsFixture : ::testing::Test {
  // Named after the running test, so the tests do not read each other's settings.
  fs::path data = fs::temp_directory_path() /
                  ("sealkeep_window_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(data); }
  void Remember(int32_t width, int32_t height) {
    engine::KeyValueFile settings(data, "SettingData.qsv");
    settings.Write(kWindowWidthKey, width);
    settings.Write(kWindowHeightKey, height);
    // Opened reads the folder through its path, so the size must be on disk by then.
    settings.Save();
  }
  CommandLineOptions Opened(const std::vector<std::string>& args) {
    return WithRememberedWindow(ParseCommandLine(args).options, data.string());
  }
};

TEST_F(WindowSettingsFixture, WindowOpensAtItsRememberedSizeUnlessTheCommandLineSetsOne) {
  EXPECT_EQ(Opened({}).windowWidth, 540);
  Remember(720, 1100);
  const CommandLineOptions remembered = Opened({});
  EXPECT_EQ(remembered.windowWidth, 720);
  EXPECT_EQ(remembered.windowHeight, 1100);
  EXPECT_EQ(Opened({"--window", "300x400"}).windowWidth, 300);
  // A picture's size is the one asked for, never the window's.
  EXPECT_EQ(Opened({"--headless", "--seconds", "1", "--screenshot", "x.png"}).windowWidth, 540);
}

TEST_F(WindowSettingsFixture, ImplausibleRememberedSizeIsIgnored) {
  // One implausible side is tried at a time, next to a usable one.
  Remember(0, 1100);
  EXPECT_EQ(Opened({}).windowWidth, 540);
  Remember(720, 100000);
  EXPECT_EQ(Opened({}).windowHeight, 960);
}

}  // namespace
