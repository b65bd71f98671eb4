#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.hpp"

namespace engine {

namespace {
// Float frame steps add up short of round durations (30 × 1/60 < 0.5); this keeps them on time.
constexpr double kTimeEpsilon = 1e-6;

bool IsEmpty(const std::weak_ptr<bool>& token) {
  // An expired token and one never set both fail lock(); only ownership tells them apart.
  const std::weak_ptr<bool> none;
  return !token.owner_before(none) && !none.owner_before(token);
}
}  // namespace

Tween::Tween(Ease ease, float duration) : ease_(ease), duration_(std::max(0.f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.f, seconds);
  if (!started_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1 and 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  realTime_ = realTime;
  return *this;
}

Tween& Tween::SetTarget(const void* key, std::weak_ptr<bool> alive) {
  targetKey_ = key;
  watchesAlive_ = !IsEmpty(alive);
  aliveFlag_ = alive.lock().get();
  alive_ = std::move(alive);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::From() {
  if (advanced_ || started_) {
    Log::Warning("A tween can be turned into a From tween only before it runs");
  } else if (IsActive() && !TargetGone() && !ApplyFrom()) {
    Log::Warning("This tween cannot play From its end value");
  }
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

void Tween::Pause() { paused_ = true; }

void Tween::Play() { paused_ = false; }

// Completing a tween that is still in its delay starts it first, so that the start value is read
// before the end is shown. Retire comes before OnComplete, so a Kill from inside that callback
// returns at once.
void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  const std::shared_ptr<Tween> keepAlive = weak_from_this().lock();  // a callback may clear the manager
  if (!complete || TargetGone()) {
    Retire(false);
    return;
  }
  if (!started_) Start();
  if (!IsActive()) return;
  Show(true);
  if (!IsActive()) return;
  Retire(true);
  if (onComplete_) Fire(onComplete_, false);
}

bool Tween::IsActive() const { return !killed_ && !completed_; }

bool Tween::IsPlaying() const { return IsActive() && !paused_; }

// For one loop of 2 s with 5 s played this gives 5 - 2 * 2 = 1. A completed tween reports the full
// loop, where the remainder would be 0.
float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0) return static_cast<float>(played_);
  if (completed_) return static_cast<float>(duration_);
  return static_cast<float>(played_ - std::floor(played_ / duration_) * duration_);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(duration_);
  if (Endless()) return std::numeric_limits<float>::infinity();
  return static_cast<float>(duration_ * EffectiveLoops());
}

TweenHandle Tween::Handle() { return TweenHandle(weak_from_this()); }

// The slot is emptied first, so a callback can assign a new one without destroying the function
// that is running. With `keep`, the old one returns only if no new one was set.
void Tween::Fire(Callback& slot, bool keep) {
  Callback call = std::move(slot);
  slot = nullptr;
  call();
  if (keep && !slot) slot = std::move(call);
}

void Tween::Advance(float deltaTime) {
  if (!IsActive() || paused_) return;
  if (TargetGone()) {
    Retire(false);
    return;
  }
  advanced_ = true;
  double step = deltaTime;
  if (!started_) {
    delayLeft_ -= step;
    if (delayLeft_ > kTimeEpsilon) return;
    // Time beyond the delay is played in the same frame: a 0.5 s delay with 0.2 s steps starts in
    // the third frame with 0.1 s played.
    step = std::max(0.0, -delayLeft_);
    delayLeft_ = 0;
    Start();
    if (!IsActive()) return;
  } else if (step <= 0) {
    return;  // a game-time tween at time scale 0 stands still
  }
  played_ += step;
  const bool done = !Endless() && played_ >= duration_ * EffectiveLoops() - kTimeEpsilon;
  Show(done);
  if (!done || !IsActive()) return;
  Retire(true);
  if (onComplete_) Fire(onComplete_, false);
}

// Unlike Advance, this does not retire the tween at its end, so a later loop or a backward pass
// can show it again. For a tween with a span of 0.5, position 0.7 is clamped to 0.5 and shows the
// end; a following 0.8 clamps to the same value and does nothing.
void Tween::Drive(double position) {
  if (!IsActive()) return;
  if (TargetGone()) {
    Retire(false);
    return;
  }
  if (drivenTo_ < 0 && position < 0) return;  // the sequence has not reached it yet
  advanced_ = true;
  const double span = Span();
  position = std::clamp(position, 0.0, span);
  if (position == drivenTo_) return;
  const bool forward = position > drivenTo_;
  drivenTo_ = position;
  if (!started_) {
    if (!forward || position < delay_ - kTimeEpsilon) return;
    Start();
    if (!IsActive()) return;
  }
  played_ = std::max(0.0, position - delay_);
  const bool atEnd = forward && position >= span - kTimeEpsilon;
  Show(atEnd);
  // Inside a sequence a tween completes on every pass, so its callback stays.
  if (atEnd && IsActive() && onComplete_) Fire(onComplete_, true);
}

// started_ is not reset by a rewind, so later passes in a sequence reuse the start value read on
// the first.
void Tween::Start() {
  started_ = true;
  OnStart();
}

// With 2 s loops, 5 s played is loop 2 at 0.5. Under Yoyo, 2.5 s played is loop 1 at 0.25, flipped
// to 0.75; a Yoyo tween with two loops therefore ends at fraction 0, its start value.
void Tween::Show(bool atEnd) {
  int64_t loop = 0;
  double fraction = 0;
  if (atEnd && Endless()) {
    loop = duration_ > 0 ? static_cast<int64_t>(std::floor(played_ / duration_)) : 0;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) ++loop;  // end on a forward loop
    fraction = 1;
  } else if (atEnd) {
    loop = EffectiveLoops() - 1;
    fraction = 1;
    played_ = duration_ * EffectiveLoops();
  } else if (duration_ > 0) {
    // The epsilon can move to the next loop slightly early, making the raw fraction negative; the
    // clamp turns that into 0.
    loop = static_cast<int64_t>(std::floor((played_ + kTimeEpsilon) / duration_));
    fraction = std::clamp((played_ - static_cast<double>(loop) * duration_) / duration_, 0.0, 1.0);
  }
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
  Render(loop, static_cast<float>(fraction));
  if (onUpdate_ && IsActive()) Fire(onUpdate_, true);
}

bool Tween::TargetGone() const {
  if (!watchesAlive_) return false;
  // A look at the count, not a lock taken and released each frame: tokens are only released on
  // the game's own thread, so one that has not expired stays alive while this reads it.
  return alive_.expired() || !*aliveFlag_;
}

int Tween::EffectiveLoops() const {
  // Endless loops cannot sit in a timeline, nor repeat nothing.
  if (loops_ < 0 && (parent_ != nullptr || duration_ <= 0)) return 1;
  return loops_;
}

// A delay of 0.5 and three loops of 1 s take 3.5 s. The lower bound of 1 covers an endless tween
// outside a sequence, whose count is -1.
double Tween::Span() const { return delay_ + duration_ * std::max(1, EffectiveLoops()); }

// The flag is set before OnRetire, so the hook already sees an inactive tween. OnComplete is left
// to the caller.
void Tween::Retire(bool completed) {
  if (!IsActive()) return;
  (completed ? completed_ : killed_) = true;
  OnRetire(completed);
}

}  // namespace engine
