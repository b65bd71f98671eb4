#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.hpp"

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

/// A running scene load. `progress` climbs to 0.9 while the scene loads and stops there until
/// `allowSceneActivation` is true; it is 1 and `isDone` true once the scene has replaced the old one.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

/// Named scenes (the build index is the order of registration), loaded at once or in the background.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Frames a background load takes to reach 0.9.
  int loadFrames = 30;

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  std::string NameOf(int buildIndex) const;

  /// Replaces the active scene at the end of the current frame.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  /// Starts a background load; null (with a logged error) for an unknown scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  Scene* ActiveScene() const { return active_.get(); }
  /// Holds the objects that survive scene loads.
  Scene& PersistentScene() const { return *persistent_; }

  Event<Scene&, LoadSceneMode> sceneLoaded;

  /// Advances the loads; activates the scene whose load is ready. Called at the end of a frame.
  void Update();
  /// Destroys every scene; used at shutdown.
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  struct Pending {
    int index;
    std::shared_ptr<AsyncOperation> op;
    float progress = 0;
  };
  int IndexOf(std::string_view name) const;
  void Activate(int index);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Pending> pending_;
};

}  // namespace engine
