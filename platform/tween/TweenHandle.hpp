#pragma once
#include <memory>

namespace engine {

class Tween;

/// A weak reference to a tween, safe to keep past the frame and past the tween's end.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// Kills the tween if it still runs (see Tween::Kill).
  void Kill(bool complete = false) const;
  /// True while the tween runs: it has neither completed nor been killed.
  bool IsActive() const;
  /// The tween while it runs, else null.
  Tween* Get() const;

 private:
  friend class Tween;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
