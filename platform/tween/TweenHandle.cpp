/*
 * Reaches a tween through a weak reference, treating a stopped tween like one already freed.
 */
#include "platform/tween/TweenHandle.hpp"

#include "platform/tween/Tween.hpp"

namespace engine {

void TweenHandle::Kill(bool complete) const {
  if (Tween* tween = Get()) tween->Kill(complete);
}

bool TweenHandle::IsActive() const { return Get() != nullptr; }

Tween* TweenHandle::Get() const {
  const std::shared_ptr<Tween> tween = tween_.lock();
  // The lock ends here; other owners keep the pointer valid.
  return tween && tween->IsActive() ? tween.get() : nullptr;
}

}  // namespace engine
