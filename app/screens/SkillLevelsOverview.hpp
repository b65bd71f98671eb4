#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/Component.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Scene;
class Text;
}  // namespace engine
struct MainScreenLayout;
class SkillSlot;

/// The upgrade screen's skills page: every skill's level at a glance, one column per family, read
/// from the skills list's own entries. A column's tap opens that family's page of the list.
class SkillLevelsOverview : public engine::Component {
 public:
  struct Line {
    const SkillSlot* slot = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* level = nullptr;
  };
  std::vector<Line> lines;
  /// The page it sits on; the lines refresh only while it shows.
  engine::CanvasGroup* page = nullptr;
  /// Opens the skills list on a family's page (SkillType order).
  std::function<void(int)> openFamily;

  void Update() override;
  /// Shows each entry's level, "-" while locked, and its icon as the list shows it.
  void Refresh();
};

/// Builds the overview on the upgrade screen's skills page from the list's entries (any order).
SkillLevelsOverview* AddSkillLevelsOverview(engine::Scene& scene, const MainScreenLayout& frame,
                                            const std::vector<SkillSlot*>& entries);
