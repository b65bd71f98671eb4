/*
 * Queues scene loads and swaps the active scene from Update, so a request never destroys the scene
 * whose code is making it. Both kinds of load share one pending list: an immediate load enters at
 * the held progress, a background load at zero. Activation tears down the old scene, builds the
 * new one and then raises sceneLoaded. A second, persistent scene stays outside this cycle until
 * UnloadAll.
 */
#include "platform/SceneManager.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace engine {

namespace {
constexpr float kHeldProgress = 0.9f;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
  entries_.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::Has(std::string_view name) const { return IndexOf(name) >= 0; }

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<size_t>(buildIndex)].name;
}

int SceneManager::IndexOf(std::string_view name) const {
  // With duplicate names the first registration wins; later ones can be reached only by index.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// An unknown name becomes -1, which the index overload logs and ignores.
void SceneManager::LoadScene(std::string_view name) { LoadScene(IndexOf(name)); }

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
    Log::Error("No scene with index " + std::to_string(buildIndex) + " to load");
    return;
  }
  auto op = std::make_shared<AsyncOperation>();
  // Starting at the held progress makes the load ready at the next Update. The operation is not
  // returned, so nobody can hold back its activation.
  pending_.push_back({buildIndex, op, kHeldProgress});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("No scene named \"" + std::string(name) + "\" to load");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size())) {
    Log::Error("No scene with index " + std::to_string(buildIndex) + " to load");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({buildIndex, op, 0});
  return op;
}

void SceneManager::Update() {
  // With 30 load frames the step is 0.9 / 30 = 0.03 per call; the lower bound of 1 avoids division
  // by zero.
  const float step = kHeldProgress / static_cast<float>(std::max(1, loadFrames));
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    p.progress = std::min(kHeldProgress, p.progress + step);
    p.op->progress = p.progress;
    // A load that is held back does not block the ones queued after it.
    if (p.progress < kHeldProgress || !p.op->allowSceneActivation) continue;
    // Index and operation are copied out because the erase invalidates p, and a builder or
    // listener run by Activate may queue further loads.
    const int index = p.index;
    const std::shared_ptr<AsyncOperation> op = p.op;
    pending_.erase(pending_.begin() + static_cast<long>(i));
    Activate(index);
    op->progress = 1;
    op->isDone = true;
    return;  // one activation per frame
  }
}

void SceneManager::Activate(int index) {
  if (active_) {
    Scene& old = *active_;
    // The engine is told while the objects still exist; the reset below frees them.
    for (const auto& root : old.Roots()) engine_.NotifyDestroyed(*root);
    active_.reset();
  }
  // Set before the builder runs, so ActiveScene already returns the new scene during the build.
  active_ = std::make_unique<Scene>(engine_, entries_[static_cast<size_t>(index)].name, index);
  {
    Engine::BuildScope scope(engine_);
    entries_[static_cast<size_t>(index)].builder(*active_);
  }
  // Raised after the build scope has closed, so listeners see the finished scene.
  sceneLoaded.Invoke(*active_, LoadSceneMode::Single);
}

void SceneManager::UnloadAll() {
  // Dropped loads are not marked done, so an operation a caller still holds keeps isDone false.
  pending_.clear();
  if (active_) {
    for (const auto& root : active_->Roots()) engine_.NotifyDestroyed(*root);
    active_.reset();
  }
  for (const auto& root : persistent_->Roots()) engine_.NotifyDestroyed(*root);
  // A fresh empty scene takes the old one's place, keeping PersistentScene usable; references to
  // the old one become invalid.
  persistent_ = std::make_unique<Scene>(engine_, "DontDestroyOnLoad", -1);
}

}  // namespace engine
