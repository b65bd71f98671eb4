#pragma once
#include <array>

#include "platform/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"

/// Switches between the four main screens (skills, upgrade, combination, rare items) from the
/// bottom tab bar. Each tab button has the children "CoverImage" and "SelectedImage" (the idle and
/// selected overlays) and "FrameImg" and "SelectedFrameImg", which only lend the button their
/// sprites.
class UIPanelController : public engine::Component {
 public:
  static constexpr int SKILL_PANEL = 0;
  static constexpr int UPGRADE_PANEL = 1;
  static constexpr int COMBINATION_PANEL = 2;
  static constexpr int RARE_ITEM_PANEL = 3;

  engine::WeakRef<engine::CanvasGroup> skillCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> upgradeCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> combinationCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> rareItemCanvasGroup;
  engine::WeakRef<engine::Button> skillPanelBtn;
  engine::WeakRef<engine::Button> upgradePanelBtn;
  engine::WeakRef<engine::Button> combinationPanelBtn;
  engine::WeakRef<engine::Button> rareItemPanelBtn;
  int currentPanelIdx = 0;

  /// Opens the skills screen and gives its tab the focus.
  void Start() override;
  /// The action of the four tab buttons, bound with 0..3. Leaving for any screen but the
  /// combination screen empties the gem mixer; opening the combination screen refreshes the stacks.
  void SwitchPanel(int panelIdx);

 private:
  std::array<engine::CanvasGroup*, 4> Screens() const;
  std::array<engine::Button*, 4> TabButtons() const;
  static void ShowTabLook(engine::Button* tab, bool selected);
  void ShowScreen(int panelIdx);
};
