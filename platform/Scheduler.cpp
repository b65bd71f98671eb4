/*
 * Runs delayed callbacks and coroutine routines from one per-frame Update. Calls and routines are
 * queued as heap-held entries; Update counts timers down and calls those due, then tests each
 * routine's wait and resumes the routine once it is over. Cancelling or stopping during Update
 * only sets a flag, and flagged entries are erased after both passes, so neither pass has entries
 * shift under its index. Timers and routines draw ids from one counter, and the stored frame
 * number keeps a wait issued during an Update from elapsing in that same Update.
 */
#include "platform/Scheduler.hpp"

#include <algorithm>
#include <exception>

#include "platform/Log.hpp"

namespace engine {

namespace {
// Float frame steps add up short of round delays (30 × 1/60 < 0.5); this keeps them on time.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::string name;
  Callback callback;
  double remaining = 0;
  double repeatRate = -1;
  bool realTime = false;
  // Set by Invoke alone. CancelInvoke and IsInvoking look at it, so a plain DelayedCall with the
  // same owner is left out of both.
  bool invocation = false;
  bool cancelled = false;
  int64_t issuedFrame = 0;
};

struct Scheduler::RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  bool stopped = false;
  // True while the coroutine body executes. Destroying its frame at that moment would be undefined
  // behaviour, so a routine that stops itself is kept until Resume has control back.
  bool running = false;
};

Routine::promise_type::SuspendAwaiter Routine::promise_type::Suspend(detail::WaitKind kind, double seconds) {
  wait = {};
  wait.kind = kind;
  wait.remaining = seconds;
  // The stamp comes from the last frame number given to Update. A wait issued during Update(10)
  // carries 10 and is not looked at before Update(11).
  wait.issuedFrame = scheduler != nullptr ? scheduler->Frame() : 0;
  return SuspendAwaiter{this};
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { Clear(); }

uint64_t Scheduler::DelayedCall(float seconds, Callback callback, Component* owner, bool realTime) {
  auto timer = std::make_unique<Timer>();
  // Incremented before use, so the first id is 1 and 0 is never handed out.
  timer->id = ++lastId_;
  timer->owner = owner;
  timer->callback = std::move(callback);
  timer->remaining = seconds;
  timer->realTime = realTime;
  timer->issuedFrame = frame_;
  const uint64_t id = timer->id;
  timers_.push_back(std::move(timer));
  return id;
}

void Scheduler::KillDelayedCall(uint64_t id) {
  for (auto& t : timers_) {
    if (t->id == id) t->cancelled = true;
  }
}

void Scheduler::Invoke(Component* owner, std::string name, float delay, Callback callback, float repeatRate) {
  const uint64_t id = DelayedCall(delay, std::move(callback), owner, false);
  // DelayedCall appends, so the new timer is the last one; nothing may touch the list between
  // these two statements.
  Timer& t = *timers_.back();
  (void)id;
  t.name = std::move(name);
  t.invocation = true;
  t.repeatRate = repeatRate;
}

void Scheduler::CancelInvoke(Component* owner, std::string_view name) {
  for (auto& t : timers_) {
    if (t->invocation && t->owner == owner && (name.empty() || t->name == name)) t->cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
    return t->invocation && !t->cancelled && t->owner == owner && (name.empty() || t->name == name);
  });
}

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++lastId_;
  entry->owner = owner;
  entry->root = routine.Release();
  // Must be set before the first Resume, because Suspend reads the frame number through it.
  entry->root.promise().scheduler = this;
  RoutineEntry& ref = *entry;
  // Copied out first: a routine that ends without waiting is erased inside Resume, which leaves
  // `ref` dangling.
  const uint64_t id = entry->id;
  routines_.push_back(std::move(entry));
  Resume(ref);
  return RoutineHandle{id};
}

void Scheduler::StopRoutine(RoutineHandle handle) {
  for (auto& r : routines_) {
    if (r->id == handle.id) r->stopped = true;
  }
  EraseStoppedRoutines();
}

void Scheduler::StopAllRoutines(const Component* owner) {
  // Mark first, erase once: erasing while walking the list would skip or invalidate entries.
  for (auto& r : routines_) {
    if (r->owner == owner) r->stopped = true;
  }
  EraseStoppedRoutines();
}

void Scheduler::EraseStoppedRoutines() {
  // During Update the passes walk the list by index, so erasing is left to the end of Update.
  if (updating_) return;
  std::erase_if(routines_, [this](auto& r) {
    if (!r->stopped || r->running) return false;
    Finish(*r);
    return true;
  });
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& r) { return r->id == handle.id && !r->stopped; });
}

int Scheduler::RunningCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

void Scheduler::ForgetOwner(const Component* owner) {
  // Calls made without an owner store null, so a null argument would otherwise cancel all of
  // those.
  if (owner == nullptr) return;
  for (auto& t : timers_) {
    if (t->owner == owner) t->cancelled = true;
  }
  StopAllRoutines(owner);
}

void Scheduler::Clear() {
  // Clearing the list does not destroy coroutine frames; Finish does.
  for (auto& r : routines_) Finish(*r);
  routines_.clear();
  timers_.clear();
}

void Scheduler::Update(float deltaTime, float unscaledDeltaTime, int64_t frame) {
  frame_ = frame;
  updating_ = true;
  UpdateTimers(deltaTime, unscaledDeltaTime);
  UpdateRoutines(deltaTime, unscaledDeltaTime);
  updating_ = false;
  std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
  std::erase_if(routines_, [this](auto& r) {
    if (!r->stopped) return false;
    Finish(*r);
    return true;
  });
}

void Scheduler::UpdateTimers(float deltaTime, float unscaledDeltaTime) {
  const size_t count = timers_.size();  // timers added by callbacks wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    Timer* t = timers_[i].get();
    if (t->cancelled || t->issuedFrame >= frame_) continue;
    t->remaining -= t->realTime ? unscaledDeltaTime : deltaTime;
    // With frames of 1/60 s, a delay of 0.5 ends on the 30th step even if a tiny positive
    // remainder is left.
    if (t->remaining > kTimeEpsilon) continue;
    if (t->repeatRate > 0) {
      // Adding the period instead of resetting to it keeps the overshoot: a rate of 0.5 reached at
      // -0.01 leaves 0.49 to go. The callback still runs at most once a frame.
      t->remaining += t->repeatRate;
    } else {
      // Flagged before the call, so IsInvoking no longer counts a one-shot timer from within its
      // own callback.
      t->cancelled = true;
    }
    Callback callback = t->repeatRate > 0 ? t->callback : std::move(t->callback);
    callback();
  }
}

bool Scheduler::WaitIsOver(detail::Wait& wait, float deltaTime, float unscaledDeltaTime) const {
  // Needed for routines started by a timer callback: they are already in the list when the routine
  // pass of the same Update begins.
  if (wait.issuedFrame >= frame_) return false;
  switch (wait.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
      return true;
    case detail::WaitKind::GameSeconds:
      // The countdown is stored in the wait itself, so this may run only once per frame for each
      // routine.
      wait.remaining -= deltaTime;
      return wait.remaining <= kTimeEpsilon;
    case detail::WaitKind::RealSeconds:
      wait.remaining -= unscaledDeltaTime;
      return wait.remaining <= kTimeEpsilon;
    case detail::WaitKind::Until:
      return !wait.predicate || wait.predicate();
  }
  return true;
}

void Scheduler::UpdateRoutines(float deltaTime, float unscaledDeltaTime) {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // The entry lives on the heap, so this reference holds even when a resumed routine starts
    // another and the list reallocates.
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped) continue;
    if (!WaitIsOver(entry.root.promise().leaf->wait, deltaTime, unscaledDeltaTime)) continue;
    Resume(entry);
  }
}

void Scheduler::Resume(RoutineEntry& entry) {
  // The wait and the resume belong to the leaf, while errors and completion are read from the
  // root.
  Routine::promise_type* leaf = entry.root.promise().leaf;
  entry.running = true;
  Routine::Handle::from_promise(*leaf).resume();
  entry.running = false;
  Routine::promise_type& root = entry.root.promise();
  // An exception ends only this routine: it is logged here and does not reach Update or
  // StartRoutine.
  if (root.error) {
    try {
      std::rethrow_exception(root.error);
    } catch (const std::exception& e) {
      Log::Error(std::string("A timed routine stopped on an exception: ") + e.what());
    } catch (...) {
      Log::Error("A timed routine stopped on an unknown exception");
    }
    entry.stopped = true;
  } else if (root.done) {
    entry.stopped = true;
  }
  if (entry.stopped && !updating_) {
    // Started outside the frame's routine phase and over at once: nothing to keep.
    std::erase_if(routines_, [this](auto& r) {
      if (!r->stopped || r->running) return false;
      Finish(*r);
      return true;
    });
  }
}

void Scheduler::Finish(RoutineEntry& entry) {
  if (entry.root) entry.root.destroy();
  entry.root = {};
}

}  // namespace engine
