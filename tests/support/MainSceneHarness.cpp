/*
 * Brings an engine to the point where a test can inspect the running main scene: content is
 * loaded, a scene builder is registered, and the engine is stepped until the objects have started.
 * The builder keeps only a raw pointer to the loader, so the caller's `content` must outlive every
 * load of the scene. Helpers that return void report failure through gtest's fatal assertions,
 * which leave only the helper itself; a caller that must stop has to check for them.
 */
#include "tests/support/MainSceneHarness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "app/play/BattleTally.hpp"
#include "app/play/ScenePlayers.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/backends/headless/HeadlessBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"

namespace fs = std::filesystem;

namespace testsupport {

fs::path FreshDataFolder(const std::string& prefix) {
  // Null outside a running test, so call this from a test body or SetUp, not from SetUpTestSuite.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "_" + test->test_suite_name() + "_" + test->name();
  // Prefix "save" with test "Sizes/Grid.Fits/0" gives "save_Sizes_Grid_Fits_0", one folder instead
  // of nested ones.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const fs::path data = fs::temp_directory_path() / name;
  fs::remove_all(data);
  fs::create_directories(data);
  return data;
}

void UsePackagedAssets(engine::Engine& engine, const fs::path& data) {
  auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
  query->PersistentDataPath(data);
  query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
  engine.Services().Platform(std::move(query));
}

void LoadAndStart(engine::Engine& engine, const char* scene) {
  engine.scenes.LoadScene(scene);
  engine.Step();
  engine.Step();
}

void RegisterMainScene(engine::Engine& engine, std::unique_ptr<ContentLoader>& content, MainSceneKnobs knobs) {
  // One cache per test process: the painted art and rendered sounds are the same for every test.
  content = std::make_unique<ContentLoader>(SEALKEEP_SOURCE_ASSETS, fs::temp_directory_path() / "sealkeep_content_cache");
  std::string error;
  ASSERT_TRUE(content->LoadAll(engine, error)) << error;
  engine.scenes.Register(kMainSceneName, [loaded = content.get(), knobs = std::move(knobs)](engine::Scene& scene) {
    MainSceneContent built = MainSceneContentOf(*loaded);
    if (!knobs.rareItems) built.rareItems = nullptr;
    if (!knobs.mixRecipes) built.mixRecipes = nullptr;
    // Set before `adjust` runs, so an `adjust` that assigns `beforeLoad` itself cuts the tally
    // off.
    if (knobs.tally != nullptr) built.beforeLoad = [tally = knobs.tally](const MainSceneParts& parts) { tally->Follow(parts); };
    if (knobs.adjust) knobs.adjust(built);
    BuildMainScene(scene, built);
    AddScenePlayers(scene, ScenePlayers{.headless = knobs.headless});
  });
}

void LoadMainScene(engine::Engine& engine, std::unique_ptr<ContentLoader>& content, MainSceneKnobs knobs) {
  // Without this wrapper a failed content load would return here and the next line would ask for a
  // scene that was never registered.
  ASSERT_NO_FATAL_FAILURE(RegisterMainScene(engine, content, std::move(knobs)));
  LoadAndStart(engine, kMainSceneName);
}

void FindMainCanvas(engine::Engine& engine, engine::GameObject*& canvas) {
  canvas = engine.scenes.ActiveScene()->Find("MainCanvas");
  ASSERT_NE(canvas, nullptr);
}

engine::GameObject& FindPart(const engine::GameObject& canvas, std::string_view path) {
  engine::GameObject* object = canvas.Find(path);
  // Fatal assertions need a void function, and this one returns a reference, so it throws.
  if (object == nullptr) throw std::runtime_error("no such part: " + std::string(path));
  return *object;
}

void Picture(engine::Engine& engine, const std::string& name) {
  const char* folder = std::getenv("SEALKEEP_PICTURES");
  if (folder == nullptr) return;
  engine::HeadlessBackend backend;
  ASSERT_TRUE(backend.Initialize({}));
  ASSERT_TRUE(backend.SaveScreenshot(engine.Render().BuildDrawList(engine), 540, 960, (fs::path(folder) / (name + ".png")).string()));
}

}  // namespace testsupport
