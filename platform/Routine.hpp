#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scheduler;

/// Wait of a timed routine for `seconds` of game time; stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
};
/// Wait for `seconds` of real time; runs on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
};
/// Wait until the routine phase of the next frame.
struct NextFrame {};
/// Wait until the predicate holds; checked once a frame from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
};

namespace detail {
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };
struct Wait {
  WaitKind kind = WaitKind::None;
  double remaining = 0;
  int64_t issuedFrame = 0;
  std::function<bool()> predicate;
};
}  // namespace detail

/// A timed routine: a C++20 coroutine started by a component, resumed by the engine's scheduler.
/// It runs synchronously up to its first `co_await`; `co_await` of another Routine runs that one
/// to its end first. Destroying a suspended routine destroys the routines it waits on.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::Wait wait;
    std::exception_ptr error;
    Scheduler* scheduler = nullptr;
    promise_type* root = this;
    promise_type* leaf = this;  ///< meaningful on the root: the innermost running routine
    std::coroutine_handle<> parent;
    bool done = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
          promise_type& p = h.promise();
          p.done = true;
          if (p.parent) {
            p.root->leaf = static_cast<promise_type*>(p.parentPromise);
            return p.parent;
          }
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return FinalAwaiter{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    auto await_transform(WaitForSeconds w) { return Suspend(detail::WaitKind::GameSeconds, w.seconds); }
    auto await_transform(WaitForSecondsRealtime w) {
      return Suspend(detail::WaitKind::RealSeconds, w.seconds);
    }
    auto await_transform(NextFrame) { return Suspend(detail::WaitKind::NextFrame, 0); }
    auto await_transform(WaitUntil w);
    auto await_transform(Routine&& child);

    void* parentPromise = nullptr;

   private:
    struct SuspendAwaiter {
      promise_type* self;
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() noexcept {}
    };
    SuspendAwaiter Suspend(detail::WaitKind kind, double seconds);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }
  Handle Get() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline auto Routine::promise_type::await_transform(WaitUntil w) {
  auto awaiter = Suspend(detail::WaitKind::Until, 0);
  wait.predicate = std::move(w.predicate);
  return awaiter;
}

inline auto Routine::promise_type::await_transform(Routine&& child) {
  struct ChildAwaiter {
    Routine child;
    promise_type* self;
    bool await_ready() noexcept { return !child.Valid(); }
    std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept {
      promise_type& c = child.Get().promise();
      c.parent = parentHandle;
      c.parentPromise = self;
      c.root = self->root;
      c.scheduler = self->scheduler;
      self->wait = {};
      self->root->leaf = &c;
      return child.Get();  // run the child at once, up to its first wait
    }
    void await_resume() {
      if (child.Valid() && child.Get().promise().error) std::rethrow_exception(child.Get().promise().error);
    }
  };
  return ChildAwaiter{std::move(child), this};
}

/// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
