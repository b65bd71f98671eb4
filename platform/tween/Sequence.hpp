#pragma once
#include <memory>
#include <vector>

#include "platform/tween/Tween.hpp"

namespace engine {

/// A timeline of tweens and callbacks that plays as one tween: with its own delay, loops, time
/// and completion. Tweens put into it are driven by it, not on their own, and read their start
/// value when the timeline reaches them. Fill it in the frame it is created, before it runs;
/// Restart loops rewind every tween to its start, Yoyo loops play the timeline backwards.
/// Callbacks fire when the timeline passes them going forwards.
class Sequence final : public Tween {
 public:
  /// Adds the tween at the end of the timeline.
  Sequence& Append(Tween& tween);
  /// Adds the tween at the start of the last tween, interval or callback added.
  Sequence& Join(Tween& tween);
  /// Adds the tween at `time` seconds of the timeline.
  Sequence& Insert(float time, Tween& tween);
  /// Adds empty time at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  /// Adds a call at the end of the timeline.
  Sequence& AppendCallback(Callback callback);
  /// Adds a call at `time` seconds of the timeline.
  Sequence& InsertCallback(float time, Callback callback);

  // The settings of a tween, returning the sequence so that a chain can go on adding to it.
  Sequence& SetEase(Ease ease);
  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetUpdate(bool realTime);
  Sequence& SetTarget(const void* key, std::weak_ptr<bool> alive = {});
  Sequence& OnComplete(Callback callback);
  Sequence& OnUpdate(Callback callback);

 protected:
  void Render(int64_t loop, float fraction) override;
  void OnRetire(bool completed) override;

 private:
  friend class TweenManager;
  Sequence();

  struct Item {
    double start = 0;
    std::shared_ptr<Tween> tween;  ///< or else a callback
    Callback callback;
  };

  bool Accepts(const Tween& tween) const;
  void Place(double start, Tween& tween);
  void PlaceItem(Item item);
  /// Moves the timeline to `position`, driving every tween and firing the callbacks passed.
  void MoveHead(double position);
  /// Puts every tween back to its start, last first.
  void Rewind();

  std::vector<Item> items_;  ///< by start time, then in the order added
  double lastStart_ = 0;
  double head_ = -1;  ///< -1: before the start, where callbacks at 0 are still ahead
  int64_t headLoop_ = 0;
};

}  // namespace engine
