/*
 * Fills a page of the upgrade tabs with four columns, one per skill family, whose lines mirror the
 * level and lock state of existing SkillSlot entries. AddSkillLevelsOverview deals the entries out
 * by their record's skillType, builds the lines and refreshes them once. After that Update polls
 * the slots while the page shows, so a level change needs no notification. The lines hold bare
 * pointers, so the slots, icons and texts must live as long as the lines are refreshed.
 */
#include "app/screens/SkillLevelsOverview.hpp"

#include <string>

#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSlot.hpp"

namespace {

using engine::GameObject;
using namespace widget_kit;

const engine::Color kCream{0.96f, 0.91f, 0.78f, 1};
const engine::Color kSkillGold{1.0f, 0.85f, 0.45f, 1};

// In SkillType order, as the skills list's own page tabs.
constexpr const char* kFamilyNames[] = {"Str", "Dex", "Int", "Sup"};
constexpr const char* kFamilyKeys[] = {"skillpage_str", "skillpage_dex", "skillpage_int", "skillpage_sup"};
constexpr int kFamilyCount = 4;

// The page is 500 x 304 canvas units; the multiplier row takes its foot.
constexpr float kPageWidth = 500;
constexpr float kColumnGap = 6;
// Five gaps surround the four columns: (500 - 6 * 5) / 4 = 117.5 units each, so the last column
// starts at 376.5 and ends at 494, one gap short of the page's edge.
constexpr float kColumnWidth = (kPageWidth - kColumnGap * (kFamilyCount + 1)) / kFamilyCount;
constexpr float kTop = 6;
constexpr float kHeaderHeight = 26;
constexpr float kLineHeight = 38;
constexpr int kMostLines = 5;
constexpr float kIconSize = 26;

engine::Text& Plain(GameObject& object, float size, engine::Color color, bool bold) {
  engine::Text& text = FixedText(object, "", size, color, bold);
  text.alignment = engine::TextAnchor::MiddleLeft;
  return text;
}

// The text starts at 26 + 3 = 29, right of the icon, which leaves 117.5 - 8 - 29 = 80.5 units for
// name and level. Icon sprite and level text stay empty here; Refresh fills them.
SkillLevelsOverview::Line BuildLine(engine::Scene& scene, GameObject& column, const SkillSlot& slot, float top) {
  const std::string id = std::to_string(slot.skillKey);
  GameObject& line = Rect(scene, column, "Skill" + id, 4, top, kColumnWidth - 8, kLineHeight - 2);
  SkillLevelsOverview::Line out;
  out.slot = &slot;
  out.icon = &Rect(scene, line, "Icon", 0, (kLineHeight - 2 - kIconSize) / 2, kIconSize, kIconSize)
                  .AddComponent<engine::Image>();
  out.icon->preserveAspect = true;
  out.icon->raycastTarget = false;
  const float textLeft = kIconSize + 3;
  const float textWidth = kColumnWidth - 8 - textLeft;
  GameObject& name = Rect(scene, line, "Name", textLeft, 1, textWidth, 17);
  engine::Text& caption = *Label(name, "skill_name_" + id, 11, kSkillGold, true, false).textElement;
  caption.alignment = engine::TextAnchor::MiddleLeft;
  caption.wrap = false;
  out.level = &Plain(Rect(scene, line, "Level", textLeft, 18, textWidth, 16), 12, kCream, false);
  return out;
}

}  // namespace

void SkillLevelsOverview::Update() {
  // Without a page there is no visibility to test, so the lines then refresh on each Update.
  if (page == nullptr || page->alpha > 0) Refresh();
}

void SkillLevelsOverview::Refresh() {
  for (const Line& line : lines) {
    if (line.slot == nullptr) continue;
    const bool unlocked = line.slot->skillUnLocked;
    if (line.level != nullptr) {
      const std::string shown = unlocked ? "Lv " + std::to_string(line.slot->skillLevel) : "Lv -";
      // Compared first because this runs on each Update while the page shows, and the level seldom
      // differs from the last one.
      if (line.level->text != shown) line.level->text = shown;
    }
    if (line.icon != nullptr && line.slot->skillInfo != nullptr) {
      line.icon->sprite = unlocked ? line.slot->skillInfo->sprite : line.slot->skillInfo->lockedSprite;
      line.icon->color = unlocked ? engine::Color::White() : engine::Color{1, 1, 1, 0.6f};
    }
  }
}

SkillLevelsOverview* AddSkillLevelsOverview(engine::Scene& scene, const MainScreenLayout& frame,
                                            const std::vector<SkillSlot*>& entries) {
  engine::CanvasGroup* page = frame.upgradeTabs.pages[2];
  if (page == nullptr) return nullptr;
  GameObject& root = page->gameObject();
  auto& overview = root.AddComponent<SkillLevelsOverview>();
  overview.page = page;
  for (int family = 0; family < kFamilyCount; ++family) {
    GameObject& column = Rect(scene, root, std::string(kFamilyNames[family]) + "Column",
                              kColumnGap + family * (kColumnWidth + kColumnGap), kTop, kColumnWidth,
                              kHeaderHeight + kMostLines * kLineHeight + 4);
    Framed(column, Sprite(scene, "ui_message_plate"), 12);
    column.AddComponent<engine::Button>().onClick.Subscribe([target = &overview, family] {
      // Tested at the tap, not at the build, so the caller can set openFamily after this function
      // returns.
      if (target->openFamily) target->openFamily(family);
    });
    Label(Rect(scene, column, "Family", 0, 3, kColumnWidth, kHeaderHeight - 4), kFamilyKeys[family], 15, kSkillGold,
          true, false)
        .textElement->alignment = engine::TextAnchor::MiddleCenter;
    float top = kHeaderHeight;
    for (const SkillSlot* slot : entries) {
      if (slot == nullptr || slot->skillInfo == nullptr) continue;
      if (static_cast<int>(slot->skillInfo->skillType) != family) continue;
      // Lines start at 26 and step by 38, so the fifth ends at 178 + 38 = 216, exactly the limit;
      // a sixth would end at 254 and is dropped along with the rest of its family.
      if (top + kLineHeight > kHeaderHeight + kMostLines * kLineHeight) break;
      overview.lines.push_back(BuildLine(scene, column, *slot, top));
      top += kLineHeight;
    }
  }
  // Update skips a hidden page, so this gives the lines their content before the page is first
  // shown.
  overview.Refresh();
  return &overview;
}
