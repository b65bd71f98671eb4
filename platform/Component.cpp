/*
 * Passes a component's timed calls to the engine's scheduler with the component as owner, and
 * keeps its on, off and paused flags in step with the lists the engine caches for its update loop.
 */
#include "platform/Component.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace engine {

engine::Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }

void Component::Update() { PauseUpdates(); }

void Component::PauseUpdates() {
  if (!updates_) return;
  updates_ = false;
  // A hole in the list is skipped: listing every updater again for it would cost more.
  GetEngine().DropUpdater(*this);
}

// The list is rebuilt only at the start of an update pass, so a component resumed during one first
// runs in the next frame.
void Component::ResumeUpdates() {
  if (updates_) return;
  updates_ = true;
  GetEngine().updatersDirty_ = true;
}

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_ != nullptr) GetEngine().runnableDirty_ = GetEngine().startsDirty_ = true;
  // Before Awake no hook is sent, since the engine's wake-up sends OnEnable itself; testing
  // `awoken_` first also keeps a null `gameObject_` from being read.
  if (!awoken_ || destroyed_ || !gameObject_->ActiveInHierarchy()) return;
  if (value) {
    OnEnable();
  } else {
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->ActiveInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // `enabled_` is not tested, so a disabled component on an active object can still start
  // routines.
  if (destroyed_ || !gameObject_->ActiveInHierarchy()) {
    Log::Warning("A timed routine cannot start on the inactive object \"" + gameObject_->name + "\"");
    return {};
  }
  return GetEngine().scheduler.StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (handle) GetEngine().scheduler.StopRoutine(handle);
}

void Component::StopAllCoroutines() { GetEngine().scheduler.StopAllRoutines(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> callback) {
  GetEngine().scheduler.Invoke(this, std::move(name), delay, std::move(callback));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> callback) {
  GetEngine().scheduler.Invoke(this, std::move(name), delay, std::move(callback), repeatRate);
}

void Component::CancelInvoke(std::string_view name) { GetEngine().scheduler.CancelInvoke(this, name); }

bool Component::IsInvoking(std::string_view name) const { return GetEngine().scheduler.IsInvoking(this, name); }

void Component::OnAnimationEvent(std::string name, std::function<void(const AnimationEvent&)> handler) {
  // Passing `this` as owner lets the engine erase the handler when this component alone is
  // destroyed.
  gameObject_->AddAnimationEventHandler(this, std::move(name), std::move(handler));
}

}  // namespace engine
