#include "app/GameApp.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "gameapp_" + name; }

uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
  return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0x00FFFFFFu;
}

}  // namespace

// The acceptance runs of the executable, in process: a timed headless run reports its frames and
// game time; a square screenshot keeps the 9:16 picture between black side bars.
TEST(GameApp, HeadlessRunReportsFramesAndASquareScreenshotHasSideBars) {
  const std::string data = TempPath("data");
  const std::string png = TempPath("shot.png");
  std::filesystem::remove(png);

  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--seconds", "5", "--seed", "1", "--report", "--screenshot", png,
                              "--window", "1000x1000", "--data-dir", data});
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("\"frames\":300"), std::string::npos) << out;
  EXPECT_NE(out.find("\"gameTime\":5.0"), std::string::npos) << out;

  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(shot->w, 1000);
  EXPECT_EQ(shot->h, 1000);
  // 9:16 at 1000 high is 562.5 wide: bars of about 219 pixels each side.
  EXPECT_EQ(PixelAt(shot, 5, 500), 0u);
  EXPECT_EQ(PixelAt(shot, 994, 500), 0u);
  EXPECT_NE(PixelAt(shot, 500, 100), 0u);
  SDL_FreeSurface(shot);
}

TEST(GameApp, BadFlagsExitWithTwoAndAnUnwritableDataFolderWithOne) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--seconds", "soon"}), 2);
  EXPECT_EQ(RunGame({"--headless"}), 2);
  const std::string blocker = TempPath("blocker");
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
  EXPECT_EQ(RunGame({"--headless", "--seconds", "0", "--data-dir", blocker + "/inside"}), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Usage"), std::string::npos);
}
