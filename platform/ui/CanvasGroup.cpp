#include "platform/ui/CanvasGroup.hpp"

#include <algorithm>
#include <atomic>

#include "platform/GameObject.hpp"

namespace engine {

namespace {
/// Calls `fn` with every live group on the object, building no list: this runs for every button
/// every frame.
template <typename Fn>
void ForEachGroupOn(const GameObject& object, Fn&& fn) {
  const CanvasGroup* first = object.GetComponent<CanvasGroup>();
  if (first == nullptr) return;  // most objects have none
  fn(*first);
  // A second group is rare: only the components after the first can be one.
  const auto& components = object.Components();
  auto it = std::find_if(components.begin(), components.end(), [first](const auto& c) { return c.get() == first; });
  for (++it; it != components.end(); ++it) {
    const auto* group = dynamic_cast<const CanvasGroup*>(it->get());
    if (group != nullptr && !(*it)->IsDestroyed()) fn(*group);
  }
}
}  // namespace

namespace {
std::atomic<uint64_t> groupChanges{0};
}  // namespace

CanvasGroup::CanvasGroup() { groupChanges.fetch_add(1, std::memory_order_relaxed); }
CanvasGroup::~CanvasGroup() { groupChanges.fetch_add(1, std::memory_order_relaxed); }
void CanvasGroup::OnDestroy() { groupChanges.fetch_add(1, std::memory_order_relaxed); }
// A group switched off no longer holds back the buttons below it.
void CanvasGroup::OnEnable() { LookSwitch::Changed(); }
void CanvasGroup::OnDisable() { LookSwitch::Changed(); }

uint64_t CanvasGroup::PlacesGeneration() {
  return groupChanges.load(std::memory_order_relaxed) + GameObject::ReparentGeneration();
}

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

void CanvasGroup::CollectFrom(const GameObject& object, std::vector<const CanvasGroup*>& out) {
  out.clear();
  for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
    ForEachGroupOn(*o, [&](const CanvasGroup& group) { out.push_back(&group); });
  }
}

bool CanvasGroup::AllowsInteraction(std::span<const CanvasGroup* const> groups) {
  return std::none_of(groups.begin(), groups.end(),
                      [](const CanvasGroup* group) { return group->enabled() && !group->interactable; });
}

}  // namespace engine
