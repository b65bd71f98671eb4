/*
 * Keeps the tweens in one list and steps them in the order they were added. To and CreateSequence
 * put a tween in the list, Update gives each one outside a sequence the frame's time, and
 * KillTarget and Clear stop tweens early. Unless Clear empties the list at once, stopping and
 * freeing are separate steps: a stopped tween is marked at the end of an Update and erased at the
 * start of the next.
 */
#include "platform/tween/TweenManager.hpp"

#include <algorithm>
#include <utility>

#include "platform/Log.hpp"

namespace engine {

namespace {

float Offset(float a, float b) { return a + b; }
Vector2 Offset(Vector2 a, Vector2 b) { return a + b; }
Vector3 Offset(Vector3 a, Vector3 b) { return a + b; }
Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// A tween of one value through a getter and a setter.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
      : Tween(kDefaultEase, duration), getter_(std::move(getter)), setter_(std::move(setter)),
        start_(endValue), end_(endValue) {}

 protected:
  void OnStart() override {
    // ApplyFrom has already set both ends; adding the offset again would shift the end of a
    // relative tween.
    if (fromApplied_) return;
    start_ = getter_();
    if (relative_) end_ = Offset(start_, end_);
  }

  void Render(int64_t /*loop*/, float fraction) override {
    setter_(math::Lerp(start_, end_, EaseEvaluate(ease_, fraction)));
  }

  bool ApplyFrom() override {
    const T current = getter_();
    // Relative has to be set before this runs: with a current value of 10 and 2 given, the tween
    // goes from 12 to 10, otherwise from 2 to 10.
    start_ = relative_ ? Offset(current, end_) : end_;
    end_ = current;
    fromApplied_ = true;
    setter_(start_);
    return true;
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_;
  T end_;
  bool fromApplied_ = false;
};

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

template <TweenValue T>
Tween& TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
  if (!getter || !setter) {
    Log::Error("A tween needs both a getter and a setter");
    // An inert tween, so that the caller can still chain settings on the result.
    Tween& dead = Add(std::make_shared<ValueTween<T>>([endValue] { return endValue; }, [](T) {}, endValue, 0.f));
    dead.Kill();
    return dead;
  }
  return Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
}

// The body of To is in this source file, so each value type needs its line here for other files to
// link.
template Tween& TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween& TweenManager::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween& TweenManager::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween& TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence& TweenManager::CreateSequence() {
  return static_cast<Sequence&>(Add(std::shared_ptr<Sequence>(new Sequence())));
}

Tween& TweenManager::Add(std::shared_ptr<Tween> tween) {
  Tween& ref = *tween;
  tweens_.push_back(std::move(tween));
  return ref;
}

int TweenManager::KillTarget(const void* key, bool complete) {
  if (key == nullptr) return 0;
  int killed = 0;
  const size_t count = tweens_.size();  // completions may create tweens; those are not this target's
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    // Holds the tween through its callbacks, which may call Clear and empty the list; the size
    // check in the loop covers the same case.
    const std::shared_ptr<Tween> tween = tweens_[i];
    if (tween->targetKey_ != key || !tween->IsActive()) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) {
    return tween->parent_ == nullptr && tween->IsActive();
  }));
}

void TweenManager::Clear() {
  const std::vector<std::shared_ptr<Tween>> all = tweens_;
  for (const auto& tween : all) tween->Retire(false);
  // During an update the loop there still uses a raw pointer into the list, so erasing is left to
  // the next updates.
  if (!updating_) tweens_.clear();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Freed a frame after they stop, so that a Tween& taken in a frame holds through that frame.
  std::erase_if(tweens_, [](const auto& tween) { return tween->collectable_; });
  updating_ = true;
  const size_t count = tweens_.size();  // tweens created by callbacks start next frame
  for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
    // No share of it: only the start of the next update frees tweens (Clear waits for it too).
    Tween* tween = tweens_[i].get();
    if (tween->parent_ == nullptr) tween->Advance(tween->realTime_ ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  for (const auto& tween : tweens_) {
    // This also marks tweens killed since the last update, so they last until the next one starts.
    if (!tween->IsActive()) tween->collectable_ = true;
  }
}

}  // namespace engine
