#include "platform/ui/CanvasGroup.hpp"

#include "platform/GameObject.hpp"

namespace engine {

namespace {
/// Calls `fn` with every live group on the object, building no list: this runs for every button
/// every frame.
template <typename Fn>
void ForEachGroupOn(const GameObject& object, Fn&& fn) {
  if (object.GetComponent<CanvasGroup>() == nullptr) return;  // most objects have none
  for (const auto& c : object.Components()) {
    if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group != nullptr && !c->IsDestroyed()) fn(*group);
  }
}
}  // namespace

void CanvasGroup::SetShown(bool shown) {
  alpha = shown ? 1.0f : 0.0f;
  interactable = shown;
  blocksRaycasts = shown;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float product = 1;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    ForEachGroupOn(*o, [&](const CanvasGroup& group) {
      if (group.enabled()) product *= group.alpha;
    });
  }
  return product;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    bool allowed = true;
    ForEachGroupOn(*o, [&](const CanvasGroup& group) { allowed = allowed && !(group.enabled() && !group.interactable); });
    if (!allowed) return false;
  }
  return true;
}

}  // namespace engine
