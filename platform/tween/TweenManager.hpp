#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Math.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"

namespace engine {

/// The kinds of value a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color>;

/// Creates and runs every tween, once a frame after the scheduler, each on game or real time in
/// the order created. A tween created in a component's Update (or before the frame) runs in that
/// frame's tween step; one created by a tween's callback first runs in the next frame.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// A tween of a value from what `getter` returns when the tween starts (after its delay) to
  /// `endValue` over `duration` seconds, handed to `setter` every frame; 0 seconds: set at once.
  template <TweenValue T>
  Tween& To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
            T endValue, float duration);
  /// An empty sequence to fill with Append, Join, Insert and the like.
  Sequence& CreateSequence();

  /// Kills every active tween bound to `key` (see Tween::Kill); returns how many.
  int KillTarget(const void* key, bool complete = false);
  /// The active tweens and sequences that run on their own (tweens inside sequences not counted).
  int ActiveCount() const;
  /// Kills every tween without completing it and frees them.
  void Clear();

  /// One frame: advances every tween by its clock's time.
  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  Tween& Add(std::shared_ptr<Tween> tween);

  std::vector<std::shared_ptr<Tween>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
