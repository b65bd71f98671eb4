#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Routine.hpp"

namespace engine {

class Engine;
class GameObject;
class Collider2D;
struct AnimationEvent;

/// Base of every piece of logic on an object. The engine calls the hooks; a component never reads
/// the wall clock, only `GetEngine().time`, so that pausing and headless runs work.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// Once, when the component exists and its object is first active (after a prefab is built).
  virtual void Awake() {}
  /// Each time the component becomes enabled and active.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, before the component's first update.
  virtual void Start() {}
  /// Every frame while enabled and active. A component that keeps this one leaves the update list
  /// after its first call; an override never calls it.
  virtual void Update();
  /// After the physics step, once per new trigger contact.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  /// When the component or its object is destroyed.
  virtual void OnDestroy() {}
  /// When the app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// When the app is about to quit.
  virtual void OnApplicationQuit() {}
  /// Components update in ascending order, then in creation order.
  virtual int ExecutionOrder() const { return 0; }

  GameObject& gameObject() const { return *gameObject_; }
  engine::Engine& GetEngine() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  /// A delayed invocation on game time; cancelled when the component is destroyed.
  void Invoke(std::string name, float delay, std::function<void()> callback);
  void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> callback);
  void CancelInvoke(std::string_view name = {});
  bool IsInvoking(std::string_view name = {}) const;

  /// Calls `handler` when the object's animator raises the named clip event.
  void OnAnimationEvent(std::string name, std::function<void(const AnimationEvent&)> handler);

  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

 protected:
  /// Leaves the update list until `ResumeUpdates`: for a component with nothing to do until
  /// something tells it, which then costs the frame nothing.
  void PauseUpdates();
  void ResumeUpdates();

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableSent_ = false;
  bool destroyed_ = false;
  bool updates_ = true;
  uint64_t creationId_ = 0;
  /// Where the engine's list of updaters last put this component.
  uint32_t updaterSlot_ = UINT32_MAX;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// A reference to a component or object that reads as null once it is destroyed.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
  void Reset(T* target) {
    target_ = target;
    alive_ = target != nullptr ? std::weak_ptr<bool>(target->AliveToken()) : std::weak_ptr<bool>();
    flag_ = target != nullptr ? target->AliveToken().get() : nullptr;
  }
  T* Get() const {
    // Read every frame by the thousand: a look at the count instead of taking a lock on the token.
    // Tokens are only ever released on the game's own thread, so one alive now stays alive here.
    return !alive_.expired() && *flag_ ? target_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<bool> alive_;
  const bool* flag_ = nullptr;
};

}  // namespace engine
