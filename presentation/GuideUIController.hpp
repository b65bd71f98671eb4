#pragma once
#include <array>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"

/// The help overlays: a dimming background and one page per Guide value, one page at a time.
class GuideUIController : public engine::Component {
 public:
  static constexpr int GUIDE_COUNT = 7;

  engine::WeakRef<engine::GameObject> backgroundImg;
  engine::WeakRef<engine::CanvasGroup> guideDefaultCG;
  engine::WeakRef<engine::CanvasGroup> guideSkillCG;
  engine::WeakRef<engine::CanvasGroup> guideUpgradeCG;
  engine::WeakRef<engine::CanvasGroup> guideCombinationCG;
  engine::WeakRef<engine::CanvasGroup> guideRareItemCG;
  engine::WeakRef<engine::CanvasGroup> guideStatsCG;
  engine::WeakRef<engine::CanvasGroup> guideCurrencyItemCG;

  void Start() override;
  /// Shows the background and the page of `guide` alone; a value with no page leaves only the
  /// background.
  void ActiveGuide(Guide guide);
  void ActiveGuide(int guideIdx);
  /// Hides the background and every page.
  void InactivateAll();
  /// Shows the guide of the main screen on display.
  void InactivateDefault();

 private:
  std::array<engine::CanvasGroup*, GUIDE_COUNT> Pages() const;
};
