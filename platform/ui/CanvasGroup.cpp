#include "platform/ui/CanvasGroup.hpp"

#include "platform/GameObject.hpp"

namespace engine {

void CanvasGroup::SetShown(bool shown) {
  alpha = shown ? 1.0f : 0.0f;
  interactable = shown;
  blocksRaycasts = shown;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float product = 1;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (group->enabled()) product *= group->alpha;
    }
  }
  return product;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (group->enabled() && !group->interactable) return false;
    }
  }
  return true;
}

}  // namespace engine
