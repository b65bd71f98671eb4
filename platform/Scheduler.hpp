#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.hpp"

namespace engine {

class Component;

/// Delayed calls, delayed invocations and timed routines, resumed once a frame after the
/// components' updates. A delay of d seconds scheduled in frame N runs in the first later frame
/// at which at least d seconds of its clock have passed. Work scheduled while the scheduler runs
/// waits for the next frame.
class Scheduler {
 public:
  using Callback = std::function<void()>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// A call after `seconds` of real time (or game time with `realTime` false). With an owner the
  /// call is dropped when the owner is destroyed. Returns an id for `KillDelayedCall`.
  uint64_t DelayedCall(float seconds, Callback callback, Component* owner = nullptr, bool realTime = true);
  void KillDelayedCall(uint64_t id);

  /// A delayed invocation on game time owned by a component; `repeatRate` > 0 repeats it.
  void Invoke(Component* owner, std::string name, float delay, Callback callback, float repeatRate = -1);
  /// Cancels the owner's invocations of that name, or all of them for an empty name.
  void CancelInvoke(Component* owner, std::string_view name = {});
  bool IsInvoking(const Component* owner, std::string_view name = {}) const;

  /// Runs the routine up to its first wait and keeps it until it ends or is stopped.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const;

  /// Drops everything the component owns (it is being destroyed or deactivated).
  void ForgetOwner(const Component* owner);
  void Clear();

  /// One frame: delayed calls and invocations first, then routines.
  void Update(float deltaTime, float unscaledDeltaTime, int64_t frame);
  int64_t Frame() const { return frame_; }

 private:
  struct Timer;
  struct RoutineEntry;

  void UpdateTimers(float deltaTime, float unscaledDeltaTime);
  void UpdateRoutines(float deltaTime, float unscaledDeltaTime);
  bool WaitIsOver(detail::Wait& wait, float deltaTime, float unscaledDeltaTime) const;
  void Resume(RoutineEntry& entry);
  void Finish(RoutineEntry& entry);
  void EraseStoppedRoutines();

  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t lastId_ = 0;
  int64_t frame_ = 0;
  bool updating_ = false;
};

}  // namespace engine
