/*
 * Plays a list of tweens and callbacks, sorted by start time, under one moving head. Adding an
 * item places it and stretches the duration; this is refused once the sequence has run. From then
 * on Tween calls Render with a loop and a fraction, Render finishes the loops passed over, and
 * MoveHead drives the children to the new position. The head and its loop number are kept between
 * frames, because callbacks fire by comparing the old position with the new one.
 */
#include "platform/tween/Sequence.hpp"

#include <algorithm>

#include "platform/Log.hpp"

namespace engine {

Sequence::Sequence() : Tween(Ease::Linear, 0) {}

Sequence& Sequence::Append(Tween& tween) {
  Place(duration_, tween);
  return *this;
}

// Before anything is added, lastStart_ is 0, so a first Join starts at the beginning.
Sequence& Sequence::Join(Tween& tween) {
  Place(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float time, Tween& tween) {
  Place(std::max(0.f, time), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (advanced_) {
    Log::Warning("A sequence can grow only before it runs");
    return *this;
  }
  // A Join after an interval starts together with the gap, not after it.
  lastStart_ = duration_;
  duration_ += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) { return InsertCallback(static_cast<float>(duration_), std::move(callback)); }

Sequence& Sequence::InsertCallback(float time, Callback callback) {
  if (advanced_) {
    Log::Warning("A sequence can grow only before it runs");
    return *this;
  }
  Item item;
  item.start = std::max(0.f, time);
  item.callback = std::move(callback);
  PlaceItem(std::move(item));
  return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
  Tween::SetEase(ease);
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}

Sequence& Sequence::SetUpdate(bool realTime) {
  Tween::SetUpdate(realTime);
  return *this;
}

Sequence& Sequence::SetTarget(const void* key, std::weak_ptr<bool> alive) {
  Tween::SetTarget(key, std::move(alive));
  return *this;
}

Sequence& Sequence::OnComplete(Callback callback) {
  Tween::OnComplete(std::move(callback));
  return *this;
}

Sequence& Sequence::OnUpdate(Callback callback) {
  Tween::OnUpdate(std::move(callback));
  return *this;
}

// Place calls shared_from_this, so the tween must already be owned by a shared_ptr. The walk up
// the parents catches a sequence being put into itself or into one of its own descendants, which
// would make Drive recurse without end.
bool Sequence::Accepts(const Tween& tween) const {
  if (!IsActive()) return false;
  if (advanced_) {
    Log::Warning("A sequence can grow only before it runs");
    return false;
  }
  if (tween.parent_ != nullptr || tween.advanced_ || !tween.IsActive() || tween.weak_from_this().expired()) {
    Log::Warning("A sequence takes only a new tween that runs on its own");
    return false;
  }
  for (const Tween* p = this; p != nullptr; p = p->parent_) {
    if (p == &tween) {
      Log::Warning("A sequence cannot contain itself");
      return false;
    }
  }
  return true;
}

void Sequence::Place(double start, Tween& tween) {
  if (!Accepts(tween)) return;
  if (tween.loops_ < 0) {
    Log::Warning("A tween in a sequence cannot loop without end; it plays once");
    tween.loops_ = 1;
  }
  // With a parent set, the manager stops advancing this tween itself.
  tween.parent_ = this;
  Item item;
  item.start = start;
  item.tween = tween.shared_from_this();
  PlaceItem(std::move(item));
}

// The tween's span is read once, here, so set its delay and loops before adding it: a later,
// longer delay does not stretch the timeline. An item at 1 s with a span of 0.5 s makes a 1 s
// timeline 1.5 s long.
void Sequence::PlaceItem(Item item) {
  const double end = item.start + (item.tween ? item.tween->Span() : 0);
  lastStart_ = item.start;
  duration_ = std::max(duration_, end);
  // upper_bound puts an item behind those with the same start, which keeps the order of adding.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                   [](double start, const Item& other) { return start < other.start; });
  items_.insert(at, std::move(item));
}

void Sequence::Render(int64_t loop, float fraction) {
  if (loop < headLoop_) {  // driven backwards across loops by an outer timeline
    Rewind();
    headLoop_ = 0;
  }
  // A long frame may skip whole loops; running each one to its end still fires its callbacks.
  // Going from loop 0 to loop 2 with Restart plays to the end and rewinds twice before the head
  // takes its new place.
  while (headLoop_ < loop && IsActive()) {
    const bool backwardLeg = loopType_ == LoopType::Yoyo && headLoop_ % 2 == 1;
    MoveHead(backwardLeg ? 0 : duration_);
    if (loopType_ == LoopType::Restart) Rewind();
    ++headLoop_;
  }
  if (IsActive()) MoveHead(EaseEvaluate(ease_, fraction) * duration_);
}

// Clamping cuts off the overshoot of a Back ease. IsActive is tested at each item because a
// callback or setter may kill the sequence midway.
void Sequence::MoveHead(double position) {
  position = std::clamp(position, 0.0, duration_);
  if (position == head_) return;
  const double from = head_;
  head_ = position;
  if (position > from) {
    // Forwards in time order, so that a tween starting where another ends reads that end.
    for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
      Item& item = items_[i];
      if (item.tween) {
        // Negative for a tween still ahead, which Drive ignores until it is first reached.
        item.tween->Drive(position - item.start);
      } else if (from < item.start && item.start <= position) {
        Fire(item.callback, true);
      }
    }
    return;
  }
  // Last first, so that where several tweens set the same value, the earliest one has the final
  // word.
  for (size_t i = items_.size(); i-- > 0 && IsActive();) {
    if (items_[i].tween) items_[i].tween->Drive(position - items_[i].start);
  }
  if (position <= 0) head_ = -1;  // back at the start: callbacks at 0 fire again on the way out
}

void Sequence::Rewind() {
  for (size_t i = items_.size(); i-- > 0 && IsActive();) {
    if (items_[i].tween) items_[i].tween->Drive(-items_[i].start);
  }
  head_ = -1;
}

// Children are retired directly, so their OnComplete does not fire and no value is set.
void Sequence::OnRetire(bool completed) {
  for (Item& item : items_) {
    if (item.tween) item.tween->Retire(completed);
  }
}

}  // namespace engine
