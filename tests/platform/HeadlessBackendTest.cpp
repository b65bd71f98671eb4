/*
 * Runs HeadlessBackend with no display and checks that its event pump stops once the engine has
 * quit and that screenshots reach the disk.
 */
#include "platform/backends/headless/HeadlessBackend.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

using namespace engine;

TEST(HeadlessBackend, RunsUntilTheEngineQuitsWithoutPacing) {
  HeadlessBackend backend;
  Engine engine;
  ASSERT_TRUE(backend.Initialize({}));
  EXPECT_FALSE(backend.PacesToRealTime());
  EXPECT_TRUE(backend.PumpEvents(engine));
  backend.Present(DrawList{});
  engine.SendApplicationQuit();
  EXPECT_FALSE(backend.PumpEvents(engine));
}

TEST(HeadlessBackend, SavesScreenshotsWithoutADisplay) {
  HeadlessBackend backend;
  ASSERT_TRUE(backend.Initialize({}));
  DrawList frame;
  frame.clearColor = Color::FromBytes(10, 20, 30);
  const std::string path = ::testing::TempDir() + "headless_shot.png";
  // A picture left by an earlier run would otherwise satisfy the size check.
  std::filesystem::remove(path);
  ASSERT_TRUE(backend.SaveScreenshot(frame, 270, 480, path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  // Capturing starts after the good screenshot, so the error found can come only from the zero
  // width.
  LogCapture log;
  EXPECT_FALSE(backend.SaveScreenshot(frame, 0, 480, path + ".none"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "positive size"));
}
