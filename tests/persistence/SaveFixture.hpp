#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/content/ContentLoader.hpp"
#include "app/scene/MainScene.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "persistence/GPGSManager.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

/// The real main scene on the packaged content over a data folder of its own, which a test can
/// start again to see what a restart finds.
struct SaveFixture : ::testing::Test {
  std::filesystem::path data = testsupport::FreshDataFolder("sealkeep_saves");
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ContentLoader> content;
  engine::LogCapture log;

  void TearDown() override {
    Stop();
    std::filesystem::remove_all(data);
  }

  /// Starts the game over the data folder; `beforeScene` may install services first.
  void Start(const std::function<void(engine::Engine&)>& beforeScene = {}) {
    Stop();
    engine = std::make_unique<engine::Engine>();
    testsupport::UsePackagedAssets(*engine, data);
    // No player that answers the popups by itself: the tests look at them.
    ASSERT_NO_FATAL_FAILURE(testsupport::RegisterMainScene(*engine, content, testsupport::MainSceneKnobs().RareItems().MixRecipes()));
    if (beforeScene) beforeScene(*engine);
    testsupport::LoadAndStart(*engine, kMainSceneName);
  }
  /// Ends the run as a quit does, unless `quit` is false (a crash).
  void Stop(bool quit = true) {
    if (!engine) return;
    if (quit) engine->SendApplicationQuit();
    engine.reset();
    content.reset();
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
    SaveLoadManager::instance = nullptr;
    GPGSManager::instance = nullptr;
    PlayerStatusManager::instance = nullptr;
    InventoryManager::instance = nullptr;
    DungeonManager::instance = nullptr;
  }
  void Restart() {
    Stop();
    Start();
  }

  SaveLoadManager& Saves() { return *SaveLoadManager::instance; }
  GameData& Record() { return GameManager::instance->gameData; }
  PlayerStatusManager& Status() { return *PlayerStatusManager::instance; }
  std::filesystem::path SaveFile() const { return data / ProgressFile::FILE_NAME; }
};
