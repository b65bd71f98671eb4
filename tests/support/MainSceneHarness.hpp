#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/content/ContentLoader.hpp"
#include "app/scene/MainScene.hpp"

class BattleTally;
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace testsupport {

/// What the tests that build the whole main scene on the packaged content set differently.
struct MainSceneKnobs {
  bool headless = false;
  BattleTally* tally = nullptr;
  bool rareItems = false;
  bool mixRecipes = false;
  /// Has the last word on the scene's content, after the knobs above (a start level, say).
  std::function<void(MainSceneContent&)> adjust;

  MainSceneKnobs& Headless() {
    headless = true;
    return *this;
  }
  MainSceneKnobs& Tally(BattleTally& into) {
    tally = &into;
    return *this;
  }
  MainSceneKnobs& RareItems() {
    rareItems = true;
    return *this;
  }
  MainSceneKnobs& MixRecipes() {
    mixRecipes = true;
    return *this;
  }
  MainSceneKnobs& Adjust(std::function<void(MainSceneContent&)> hook) {
    adjust = std::move(hook);
    return *this;
  }
};

/// A folder under the process's temporary folder named after `prefix` and the running test
/// (a parameterised test's slash made safe); removed and created empty.
std::filesystem::path FreshDataFolder(const std::string& prefix);

/// The engine's platform answers `data` as its persistent folder and the packaged assets as its own.
void UsePackagedAssets(engine::Engine& engine, const std::filesystem::path& data);

/// A scene loads at the next frame and its objects start at the one after.
void LoadAndStart(engine::Engine& engine, const char* scene);

/// Loads every packaged table into `content` (a failed load is a fatal failure) and registers the
/// main scene built on them with `knobs`.
void RegisterMainScene(engine::Engine& engine, std::unique_ptr<ContentLoader>& content, MainSceneKnobs knobs = {});

/// RegisterMainScene, then the scene loaded and started.
void LoadMainScene(engine::Engine& engine, std::unique_ptr<ContentLoader>& content, MainSceneKnobs knobs = {});

/// The active scene's "MainCanvas"; a fatal failure when missing.
void FindMainCanvas(engine::Engine& engine, engine::GameObject*& canvas);

/// The part at `path` under `canvas`; throws when there is none, naming the path.
engine::GameObject& FindPart(const engine::GameObject& canvas, std::string_view path);

/// With SEALKEEP_PICTURES set to a folder, leaves the frame there as `name`.png at 540x960.
void Picture(engine::Engine& engine, const std::string& name);

}  // namespace testsupport
