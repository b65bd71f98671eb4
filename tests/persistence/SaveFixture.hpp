#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ContentLoader.hpp"
#include "app/MainScene.hpp"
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

/// The real main scene on the packaged content over a data folder of its own, which a test can
/// start again to see what a restart finds.
struct SaveFixture : ::testing::Test {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("sealkeep_saves_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                                "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ContentLoader> content;
  engine::LogCapture log;

  void SetUp() override {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  void TearDown() override {
    Stop();
    std::filesystem::remove_all(data);
  }

  /// Starts the game over the data folder; `beforeScene` may install services first.
  void Start(const std::function<void(engine::Engine&)>& beforeScene = {}) {
    Stop();
    engine = std::make_unique<engine::Engine>();
    auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    query->PersistentDataPath(data);
    query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
    engine->Services().Platform(std::move(query));
    content = std::make_unique<ContentLoader>(SEALKEEP_SOURCE_ASSETS, std::filesystem::temp_directory_path() / "sealkeep_saves_cache");
    std::string error;
    ASSERT_TRUE(content->LoadAll(*engine, error)) << error;
    if (beforeScene) beforeScene(*engine);
    engine->scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent built;
      built.sounds = {content->SoundNames(), content->SongNames()};
      built.levels = &content->Levels();
      built.weapons = &content->Weapons();
      built.armors = &content->Armors();
      built.items = &content->Items();
      built.skills = &content->Skills();
      built.rareItems = &content->RareItems();
      built.mixRecipes = &content->MixRecipes();
      // No player that answers the popups by itself: the tests look at them.
      BuildMainScene(scene, built);
    });
    engine->scenes.LoadScene(kMainSceneName);
    engine->Step();
    engine->Step();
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
