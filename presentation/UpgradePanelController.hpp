#pragma once
#include <memory>
#include <vector>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

/// The tabs of the upgrade screen: stats, equipment and skills.
class UpgradePanelController : public engine::Component {
 public:
  static constexpr int STATS_TAB = 0;
  static constexpr int EQUIPMENT_TAB = 1;
  static constexpr int SKILLS_TAB = 2;

  /// The tab pages, in tab order.
  std::vector<engine::WeakRef<engine::CanvasGroup>> Tab;
  /// The tab buttons' images, same order.
  std::vector<engine::WeakRef<engine::Image>> TabBtnImage;
  /// One sprite per tab for the idle and the selected look.
  std::vector<std::shared_ptr<const engine::Sprite>> IdleSprite;
  std::vector<std::shared_ptr<const engine::Sprite>> SelectSprite;

  void Start() override;
  /// The action of the tab buttons, bound with their index. The skills tab refreshes every skill
  /// entry on opening.
  void TabClick(int n);
  /// Opacity and input only: a hidden page keeps its interactability.
  void ShowCanvasGroup(engine::CanvasGroup& canvasGroup);
  void HideCanvasGroup(engine::CanvasGroup& canvasGroup);

 private:
  void ShowTabButton(size_t i, bool selected);
  void RefreshSkillSlots();
};
