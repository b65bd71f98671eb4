#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Component.hpp"
#include "platform/ui/LookSwitch.hpp"

namespace engine {

class GameObject;

/// Opacity and input for a whole subtree (a visibility group). Alphas multiply down the tree; any
/// group above that is not interactable, or does not block raycasts, holds for all below it. A
/// subtree whose alpha reaches 0 takes no input either.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  LookSwitch interactable = true;
  bool blocksRaycasts = true;

  /// Shows the group (opacity 1, takes input, interactable) or hides it (0, none, not).
  void SetShown(bool shown);

  /// The product of the alphas of the enabled groups from `object` up.
  static float AlphaOf(const GameObject& object);
  /// The live groups from `object` up, for a caller that keeps them until the hierarchy changes.
  static void CollectFrom(const GameObject& object, std::vector<const CanvasGroup*>& out);
  /// True when every enabled group of `groups` is interactable.
  static bool AllowsInteraction(std::span<const CanvasGroup* const> groups);

  /// Moves on whenever a group comes or goes or an object changes parent: what a list of the
  /// groups above an object depends on.
  static uint64_t PlacesGeneration();

  CanvasGroup();
  ~CanvasGroup() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
