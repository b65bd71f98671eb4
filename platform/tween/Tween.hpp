#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace engine {

class Sequence;
class TweenManager;

/// How a tween plays its loops after the first: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// One animated value (or, as a Sequence, a timeline of them), owned and run by the TweenManager.
/// Lifecycle: it plays from the frame it is created in; waits its delay once; reads its start
/// value; plays its loops; then completes (end value set, then OnComplete) or is killed. Either
/// way it stops being active, and the manager frees it in a later frame, so a `Tween&` stays
/// valid at least until the end of the frame; keep a TweenHandle for longer. Configure a tween in
/// the frame it is created, before it first runs.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  /// The easing curve (kDefaultEase unless set; Linear for sequences).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the start; once, not before every loop.
  Tween& SetDelay(float seconds);
  /// Plays `loops` times (-1: without end); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// true: runs on real time, through a time scale of 0; false (default): on game time.
  Tween& SetUpdate(bool realTime);
  /// Binds the tween to `key` for KillTarget; once `alive` expires or holds false, the tween dies
  /// without touching its target and without callbacks.
  Tween& SetTarget(const void* key, std::weak_ptr<bool> alive = {});
  /// The end value counts from the start value (an offset) instead of being absolute.
  Tween& SetRelative(bool relative = true);
  /// Swaps the ends: sets the target to the given value now and tweens back to its current value.
  Tween& From();
  /// Called once, after the end value is set; not when killed without completing.
  Tween& OnComplete(Callback callback);
  /// Called after every frame's new value is set.
  Tween& OnUpdate(Callback callback);

  /// Holds the tween where it is until Play.
  void Pause();
  void Play();
  /// Stops the tween; with `complete`, first jumps to its end (end of the last loop, or of the
  /// current forward loop when endless) and fires OnComplete.
  void Kill(bool complete = false);

  /// Neither completed nor killed.
  bool IsActive() const;
  /// Active and not paused (waiting out its delay counts as playing).
  bool IsPlaying() const;
  /// Seconds played since the delay ended: of all loops, or of the current one.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of all loops (infinity when endless), or of one loop; the delay is not included.
  float Duration(bool includeLoops = true) const;
  float Delay() const { return delay_; }
  /// The loop count as set (-1: endless).
  int Loops() const { return loops_; }
  const void* Target() const { return targetKey_; }
  /// A weak reference to keep beyond the frame.
  TweenHandle Handle();

 protected:
  Tween(Ease ease, float duration);

  /// When the delay is over, before the first frame is shown: reads the start value.
  virtual void OnStart() {}
  /// Shows the tween at `fraction` of loop `loop` (0 the start, 1 the end; Yoyo loops come back).
  virtual void Render(int64_t loop, float fraction) = 0;
  /// Reverses the ends for From(); false when the tween cannot.
  virtual bool ApplyFrom() { return false; }
  /// The tween just stopped being active (`completed` or killed).
  virtual void OnRetire(bool /*completed*/) {}
  /// Calls a stored callback moved out of its slot (it may replace itself); `keep` puts it back.
  static void Fire(Callback& slot, bool keep);

  Ease ease_;
  double duration_;  ///< seconds of one loop
  bool relative_ = false;

 private:
  friend class TweenManager;
  friend class Sequence;

  /// One frame of a tween that runs on its own.
  void Advance(float deltaTime);
  /// Moves a tween inside a sequence to `position` seconds on its own timeline, delay included.
  void Drive(double position);
  void Start();
  /// Shows the tween at `played_`, or at its very end.
  void Show(bool atEnd);
  bool TargetGone() const;
  bool Endless() const { return EffectiveLoops() < 0; }
  int EffectiveLoops() const;
  /// Delay and all loops: the room the tween takes in a sequence.
  double Span() const;
  void Retire(bool completed);

  float delay_ = 0;
  double delayLeft_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool realTime_ = false;
  const void* targetKey_ = nullptr;
  std::weak_ptr<bool> alive_;
  const bool* aliveFlag_ = nullptr;  ///< what `alive_` holds, read while it has not expired
  bool watchesAlive_ = false;
  Callback onComplete_;
  Callback onUpdate_;
  Sequence* parent_ = nullptr;
  bool advanced_ = false;  ///< has run at least once: too late to configure or nest
  bool started_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool collectable_ = false;  ///< inactive through a whole manager update: safe to free
  double played_ = 0;         ///< seconds since the delay ended, loops included
  double drivenTo_ = -1;      ///< in a sequence: the last position given, -1 before it was reached
};

}  // namespace engine
