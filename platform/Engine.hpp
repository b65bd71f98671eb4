#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneManager.hpp"
#include "platform/Scheduler.hpp"
#include "platform/Time.hpp"

namespace engine {

class TweenManager;
class PhysicsWorld;
class AnimationSystem;
class UiSystem;
class AudioSystem;
class RenderSystem;
struct Services;

/// The engine of one running game: its clock, scenes, schedulers and subsystems. Everything runs
/// on `Step()`, one frame at the fixed step, in this order:
///   input and pointer routing; physics step and trigger callbacks; Start of new components;
///   Update in execution order; the widgets' looks; delayed calls, invocations and routines; tweens; animators and
///   their events; audio; service answers; deferred destroys; scene loads.
/// Drawing is the backend's, after the step.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  engine::Random random;
  engine::Scheduler scheduler;
  engine::Input input;
  /// The window (or screen) in pixels; the backend keeps it current.
  Vector2 screenSize{540, 960};
  engine::SceneManager scenes;

  TweenManager& Tweens() { return *tweens_; }
  PhysicsWorld& Physics() { return *physics_; }
  AnimationSystem& Animation() { return *animation_; }
  UiSystem& Ui() { return *ui_; }
  AudioSystem& Audio() { return *audio_; }
  RenderSystem& Render() { return *render_; }
  /// Platform query, cloud, rewarded video and quit; the app installs the providers.
  engine::Services& Services() { return *services_; }

  /// Runs one frame.
  void Step();
  /// Runs frames until `seconds` of real time have passed at the fixed step.
  void RunFor(double seconds);

  void DontDestroyOnLoad(GameObject& object);
  /// Destroys the object and its subtree at the end of the frame (after `delay` seconds of game time).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);

  /// Search of every loaded scene, active objects only.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view nameOrPath) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachScene([&](Scene& s) {
      for (const auto& root : s.Roots()) {
        if (found == nullptr && !root->IsDestroyed()) found = root->GetComponentInChildren<T>(includeInactive);
      }
    });
    return found;
  }

  /// The app going to the background (true) or back (false); raised on every component.
  void SendApplicationPause(bool paused);
  /// Raises OnApplicationQuit on every component, once per run, and marks the engine as quitting.
  void SendApplicationQuit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  /// Components created inside a build scope awake together when the outermost scope ends.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  int ComponentCount() const { return liveComponents_; }
  /// Moves on whenever a component comes or goes or an object changes parent, so that what is
  /// cached about an object's ancestors can tell it is stale.
  uint64_t HierarchyGeneration() const { return hierarchyGeneration_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void Register(Component& component);
  void Unregister(Component& component);
  /// Takes a component out of the update loop at once (its object is being destroyed).
  void DropUpdater(Component& component);
  void Wake(Component& component);
  void RunStarts();
  void RunUpdates();
  /// Lists again, if something changed, the updaters that would run now; returns where in that
  /// list the loop goes on to reach position `from` of updaters_ or the next one after it.
  size_t ListRunnable(size_t from);
  void RunDestroys();
  void DestroyNow(GameObject& object);
  void NotifyDestroyed(GameObject& object);
  void ForEachScene(const std::function<void(Scene&)>& fn) const;
  void ForEachComponent(const std::function<void(Component&)>& fn);

  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<engine::Services> services_;

  void HierarchyChanged() { ++hierarchyGeneration_; }

  /// Tag searches remembered while no object moved, was switched on or off or was retagged.
  struct TagSearch {
    std::string tag;
    std::vector<GameObject*> found;
  };
  mutable std::vector<TagSearch> tagSearches_;
  mutable uint64_t tagSearchesShape_ = 0;
  mutable const Scene* tagSearchesScene_ = nullptr;
  const std::vector<GameObject*>& Tagged(std::string_view tag) const;
  void ForgetTagSearch(std::string_view tag);
  /// A destroyed object leaves every remembered search; nothing else changes for them.
  void DropFromTagSearches(const GameObject& object);

  std::vector<Component*> updateOrder_;
  /// The components of updateOrder_ that have an Update of their own, in the same order.
  std::vector<Component*> updaters_;
  bool updatersDirty_ = false;
  /// Positions in updaters_ of those enabled, started and active: most updaters sit in hidden
  /// panels, and visiting each of them every frame was most of the loop's cost.
  std::vector<uint32_t> runnable_;
  /// Set whenever a component may have become able to run.
  bool runnableDirty_ = true;
  /// Set whenever a component waiting for Start may have become able to start.
  bool startsDirty_ = true;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<std::pair<GameObject*, std::weak_ptr<bool>>> pendingDestroy_;
  int buildDepth_ = 0;
  uint64_t lastComponentId_ = 0;
  uint64_t hierarchyGeneration_ = 1;
  int liveComponents_ = 0;
  bool quitRequested_ = false;
  bool quitSent_ = false;
};

}  // namespace engine
