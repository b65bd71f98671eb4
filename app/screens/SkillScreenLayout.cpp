/*
 * Builds the skills part of the main screen: the list pages with their level-up buttons, the bar's
 * skill slots, and the two popups that choose a skill for a slot. AddSkills first copies the skill
 * table into a component of the scene, because rows and choice buttons keep pointers to those
 * records. The steps then depend on each other: the rows need the tab controller, and the popups
 * need the slot controller that BuildSlots creates. The finished widgets talk through these two
 * controllers, and the returned layout gathers pointers to the parts.
 */
#include "app/screens/SkillScreenLayout.hpp"

#include <algorithm>
#include <string>

#include "app/screens/ColorCueMarks.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/PurchaseRun.hpp"
#include "skills/SkillSelectButton.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "skills/SkillSlot.hpp"
#include "skills/SkillsTabController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

const Color kCream{0.96f, 0.91f, 0.78f, 1};
const Color kMuted{0.78f, 0.72f, 0.64f, 1};
const Color kSkillGold{1.0f, 0.85f, 0.45f, 1};

/// The scene's records; the entries and slots point into it, so it never grows after the build.
/// Keeps a level button's price on the whole multiplier run as the orbs held change, as the
/// upgrade tabs' buttons do; locked, support and top-level skills keep the slot's own text.
class SkillRunPrice : public engine::Component {
 public:
  SkillSlot* slot = nullptr;
  const SkillsTabController* tab = nullptr;

  // Polls instead of subscribing: multiplier and orb count are read afresh on each Update, so a
  // change of either shows at the next one. When PricesLevels() is false the text is left
  // untouched, which keeps this from overwriting what the slot wrote there itself.
  void Update() override {
    if (slot == nullptr || tab == nullptr || slot->skillUpgradeCostText == nullptr || !slot->PricesLevels()) return;
    const int units = ToInt(tab->multiplierNumber);
    const long long orbs = OrbsOwned(static_cast<ItemIndex>(SkillSlot::OrbIndex(*slot->skillInfo)));
    slot->skillUpgradeCostText->text = RunLabel(units, slot->PriceOfRun(units, orbs));
  }
};

// Gives the records an owner in the scene. Adding to or removing from the vector after the build
// could move its elements and leave the SkillInfo pointers in rows and choices dangling.
class SkillRecordStore : public engine::Component {
 public:
  std::vector<SkillInfo> records;
};

engine::Text& Plain(GameObject& object, const std::string& text, float size, Color color, bool bold,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.bold = bold;
  label.alignment = alignment;
  label.raycastTarget = false;
  return label;
}

// Label takes no alignment, so it is set afterwards on the text element. The text comes from a
// localization key here, while Plain takes the string as it is.
engine::Text& Keyed(GameObject& object, const std::string& key, float size, Color color, bool bold,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  LocalizedText& text = Label(object, key, size, color, bold, false);
  text.textElement->alignment = alignment;
  return *text.textElement;
}

// A null sprite name leaves the image empty. The icons of the rows and of the choice buttons are
// built that way, as their picture isn't known by name here.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = sprite != nullptr ? Sprite(scene, sprite) : nullptr;
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Support skills have no orb, and BuildEntry returns for them before it asks. The last return
// covers a value outside the four families.
const char* OrbSprite(SkillType family) {
  switch (family) {
    case SkillType::Str: return "item_red_orb";
    case SkillType::Dex: return "item_green_orb";
    case SkillType::Int: return "item_blue_orb";
    case SkillType::Sup: return nullptr;
  }
  return nullptr;
}

constexpr float kPageWidth = MainScreenLayout::kCanvasWidth - 40;
constexpr float kPageHeight = MainScreenLayout::kTabBarTop - MainScreenLayout::kSkillBarBottom - 40 - 64;

/// One entry of the list: icon, name and level, description, damage and the level-up button.
SkillSlot& BuildEntry(engine::Scene& scene, GameObject& page, SkillInfo& info, float top, float height,
                      SkillsTabController& tab) {
  const std::string id = std::to_string(info.skillKey);
  GameObject& row = Rect(scene, page, "SkillSlot" + id, 6, top, kPageWidth - 12, height - 6);
  row.tag = SkillSlot::TAG;
  Framed(row, Sprite(scene, "ui_message_plate"), 12);
  auto& entry = row.AddComponent<SkillSlot>();
  entry.skillKey = info.skillKey;
  // Points into the SkillRecordStore's vector, not at a copy, so the row sees the same record as
  // the choice button for this skill.
  entry.skillInfo = &info;
  entry.skillsTabController = &tab;

  const float rowHeight = height - 6;
  // The icon follows the row's height up to 68 units. A row of height 96 has a rowHeight of 90 and
  // reaches that cap; one of height 70 has a rowHeight of 64 and gets an icon of 54.
  const float icon = std::min(rowHeight - 10, 68.0f);
  GameObject& iconFrame = Rect(scene, row, "IconFrame", 6, (rowHeight - icon) / 2 - 1, icon + 2, icon + 2);
  Framed(iconFrame, Sprite(scene, "ui_slot_well"), 10);
  entry.iconImage = &Picture(scene, Rect(scene, iconFrame, "Icon", 1, 1, icon, icon), nullptr);

  const float textLeft = icon + 18;
  const float buttonWidth = 112;
  // Leaves 8 units between the text and the button column: the text ends at kPageWidth - 140 and
  // the column starts at kPageWidth - 132, whatever the icon's size.
  const float textWidth = kPageWidth - 12 - textLeft - buttonWidth - 16;
  // Rows turn compact once they are less than 76 units high, which happens when a family has many
  // members. They use smaller type and give up the damage line so that the button can fill the
  // height.
  const bool compact = rowHeight < 70;
  const float nameHeight = compact ? 20 : 24;
  // A compact row sits its name higher, so two lines of description clear the frame's foot.
  const float nameTop = compact ? 1 : 4;
  Keyed(Rect(scene, row, "Name", textLeft, nameTop, textWidth - 60, nameHeight), "skill_name_" + id,
        compact ? 16 : 18, kSkillGold, true);
  GameObject& levelBox = Rect(scene, row, "Level", textLeft + textWidth - 64, nameTop, 64, nameHeight);
  Plain(Rect(scene, levelBox, "Caption", 0, 0, 26, nameHeight), "Lv", 13, kMuted, true,
        engine::TextAnchor::MiddleRight);
  entry.skillLevelText = &Plain(Rect(scene, levelBox, "Value", 28, 0, 36, nameHeight), "-", compact ? 16 : 18, kCream,
                                true);
  entry.skillDescriptionText = &Plain(Rect(scene, row, "Description", textLeft, nameTop + nameHeight, textWidth,
                                           rowHeight - nameTop - nameHeight - 4),
                                      "", compact ? 12 : 13, kMuted, false, engine::TextAnchor::UpperLeft);

  const float right = kPageWidth - 12 - buttonWidth - 8;
  const bool support = info.skillType == SkillType::Sup;
  // A compact button keeps 6 units free above and below: at a rowHeight of 64 it is 52 high and
  // starts at 6. In a full row of 90 it is 40 high and starts at 44, clear of the damage line that
  // ends at 26.
  const float buttonHeight = compact ? rowHeight - 12 : 40;
  if (!compact) {
    GameObject& damage = Rect(scene, row, "Damage", right, 6, buttonWidth, 20);
    Keyed(Rect(scene, damage, "Caption", 0, 0, 58, 20), "skill_damage", 12, kMuted, true,
          engine::TextAnchor::MiddleRight);
    entry.skillDamageText =
        &Plain(Rect(scene, damage, "Value", 62, 0, buttonWidth - 62, 20), "-", 15, kCream, true);
  }
  GameObject& button = Rect(scene, row, "SkillUpButton", right, rowHeight - buttonHeight - 6, buttonWidth, buttonHeight);
  Framed(button, Sprite(scene, "popup_button"), kButtonBorder);
  entry.skillUpButton = &button.AddComponent<engine::Button>();
  entry.skillUpButton->onClick.Subscribe([target = &entry] { target->ClickSkillUpButton(); });
  // A support skill shows a fixed caption in place of a price. Returning here also skips
  // SkillRunPrice, which would otherwise be polling a button without a price.
  if (support) {
    entry.skillUpgradeCostText = &Keyed(Rect(scene, button, "Cost", 4, 0, buttonWidth - 8, buttonHeight),
                                        "skill_no_levels", 12, kMuted, true, engine::TextAnchor::MiddleCenter);
    Outlined(*entry.skillUpgradeCostText);
    if (compact) entry.skillDamageText = nullptr;
    return entry;
  }
  GameObject& orb = Rect(scene, button, "Orb", 8, (buttonHeight - 24) / 2, 24, 24);
  AddColorCueMark(orb, Picture(scene, orb, OrbSprite(info.skillType)), {8, -8}, 11);
  entry.skillUpgradeCostText =
      &Outlined(Plain(Rect(scene, button, "Cost", 34, 0, buttonWidth - 40, buttonHeight), "0", 17, kParchment, true,
                      engine::TextAnchor::MiddleCenter));
  // Added last, since it writes into the cost text created just above. It sits on the button's own
  // object and reaches the row and the multiplier through the two pointers.
  auto& runPrice = button.AddComponent<SkillRunPrice>();
  runPrice.slot = &entry;
  runPrice.tab = &tab;
  return entry;
}

// Deals the records out to the pages, the skillType's number being the page's index. Requires
// layout.tab to be set, because each row receives it.
void BuildPages(engine::Scene& scene, MainScreenLayout& frame, std::vector<SkillInfo>& records,
                SkillScreenLayout& layout) {
  for (int family = 0; family < MainScreenLayout::kSkillPageCount; ++family) {
    GameObject& page = frame.skillPager.pages[static_cast<size_t>(family)]->gameObject();
    std::vector<SkillInfo*> members;
    for (SkillInfo& info : records) {
      if (static_cast<int>(info.skillType) == family) members.push_back(&info);
    }
    if (members.empty()) continue;
    // Rows share the page's height less 4 units at top and bottom, but never exceed 96, so a short
    // family leaves its page's foot empty instead of stretching. The check above keeps the divisor
    // from being zero.
    const float height = std::min(96.0f, (kPageHeight - 8) / static_cast<float>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
      layout.entries.push_back(&BuildEntry(scene, page, *members[i], 4 + height * static_cast<float>(i), height,
                                           *layout.tab));
    }
  }
  // The loop appends family by family, so the list is put into skillKey order here. Only pointers
  // move; the rows keep their places on the pages.
  std::sort(layout.entries.begin(), layout.entries.end(),
            [](const SkillSlot* a, const SkillSlot* b) { return a->skillKey < b->skillKey; });
}

// Creates the controller that the slots and the popups share, so it has to run before BuildPopups,
// which dereferences layout.controller.
void BuildSlots(engine::Scene& scene, MainScreenLayout& frame, SkillScreenLayout& layout) {
  auto& controller = frame.skillBar->AddComponent<SkillSettingSlotController>();
  layout.controller = &controller;
  controller.borderImg_Synergy0 = Sprite(scene, "ui_slot_frame");
  controller.borderImg_Synergy1 = Sprite(scene, "skill_frame_pair");
  controller.borderImg_Synergy2 = Sprite(scene, "skill_frame_triple");
  controller.skillCantText = frame.messageText;
  controller.skillCantTextLT = frame.messageTextLT;

  for (int i = 0; i < MainScreenLayout::kSkillSlotCount; ++i) {
    MainScreenLayout::SkillSlot& parts = frame.skillSlots[static_cast<size_t>(i)];
    auto& slot = parts.object->AddComponent<SkillSettingSlot>();
    // The slot's position in the bar, counted from 0. That leaves -1 free for the popups' close
    // buttons to store as the current slot when none is being set.
    slot.skillSettingSlotIdx = i;
    slot.helpText = parts.helpText;
    slot.levelText = parts.levelText;
    slot.skillSettingSlotLockedSprite = Sprite(scene, "ui_slot_locked");
    slot.skillSettingSlotController = &controller;
    layout.slots[static_cast<size_t>(i)] = &slot;
  }

  // The all-families bonus: a badge over the gap between the two groups of slots.
  GameObject& badge = Rect(scene, *frame.skillBar, "SkillSynergyBuff", 0, 0, 1, 1);
  const MainScreenLayout::SkillSlot& last = frame.skillSlots[MainScreenLayout::kMainSkillSlotCount - 1];
  auto& lastRect = engine::RectTransform::Of(*last.object);
  auto& rect = engine::RectTransform::Of(badge);
  // Hangs the badge on the right end of the last main slot, derived from that slot's rectangle so
  // it follows a change of the bar's layout. A slot at x = 300 that is 64 wide puts it at 356. The
  // 1 x 1 rectangle it was created with is replaced here and in the next line.
  rect.anchoredPosition = {lastRect.anchoredPosition.x + lastRect.sizeDelta.x - 8, lastRect.anchoredPosition.y + 8};
  rect.sizeDelta = {44, 44};
  Picture(scene, badge, "skill_synergy_badge");
  // Starts hidden; the controller receives the object so that it can be shown later.
  badge.SetActive(false);
  controller.skillSynergyBuffGameObject = &badge;
  layout.synergyIndicator = &badge;
}

/// A choice popup: the title, one button per skill of its kind, and a close button.
engine::PopupView& BuildChoicePopup(engine::Scene& scene, GameObject& canvas, const char* name,
                                    std::vector<SkillInfo*> members, SkillSettingSlotController& controller,
                                    SkillScreenLayout& layout, LocalizedText*& title, LocalizedText*& ok,
                                    engine::Button*& close) {
  GameObject& root = FullScreen(scene, canvas, name);
  auto& view = root.AddComponent<engine::PopupView>();
  const int columns = members.size() > 6 ? 3 : 3;
  // Rounds up so that a partly filled last row counts: 7 members give (7 + 2) / 3 = 3 rows. The
  // window is then 3 * 124 + 64 = 436 wide and 3 * 128 + 190 = 574 high, the extra 190 holding
  // title, hint and close button.
  const int rows = static_cast<int>((members.size() + columns - 1) / columns);
  const Vector2 cell{124, 128};
  const Vector2 size{columns * cell.x + 64, rows * cell.y + 190};
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, size);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);
  title = &Label(Box(scene, window, "Title", {0.5f, 1}, {0, -50}, {size.x - 48, 40}), "skill_setting", 28, kGold, true,
                 false);
  Label(Box(scene, window, "Hint", {0.5f, 1}, {0, -84}, {size.x - 48, 24}), "skill_choice_hint", 15, kParchment, false,
        false);
  for (size_t i = 0; i < members.size(); ++i) {
    SkillInfo& info = *members[i];
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    // The number of buttons in this row, used to centre it. With 7 members the last row has 7 - 6
    // = 1, which lands at x = 0; a full row lands at -124, 0 and 124. The subtraction can't wrap
    // below zero, as row comes from an index within members.
    const float rowWidth = static_cast<float>(std::min<size_t>(columns, members.size() - static_cast<size_t>(row) * columns));
    const float x = (static_cast<float>(column) - (rowWidth - 1) / 2) * cell.x;
    // Offsets run down from the window's top edge, so the rows sit at -160, -288 and -416, below
    // the title and the hint.
    const float y = -116 - static_cast<float>(row) * cell.y - 44;
    GameObject& choice = Box(scene, window, "Choice" + std::to_string(info.skillKey), {0.5f, 1}, {x, y}, {84, 84});
    Framed(choice, Sprite(scene, "ui_slot_well"), 10);
    auto& button = choice.AddComponent<engine::Button>();
    auto& select = choice.AddComponent<SkillSelectButton>();
    select.skillInfo = &info;
    select.skillKey = info.skillKey;
    select.skillSelectButton = &button;
    select.iconImage = &Picture(scene, FullScreen(scene, choice, "Icon"), nullptr);
    engine::RectTransform::Of(select.iconImage->gameObject()).Stretch(4, 4, 4, 4);
    // Wider than the 84-unit button to give the name room: at 120 units it still leaves 4 to the
    // caption of the next column. Wrapping is off so a long name can't spill into a second line.
    GameObject& caption = Box(scene, choice, "Name", {0.5f, 0}, {0, -14}, {cell.x - 4, 22});
    Label(caption, "skill_name_" + std::to_string(info.skillKey), 13, kParchment, true, false).textElement->wrap = false;
    const int32_t key = info.skillKey;
    // Captures the key by value and hands it to the controller, which closes the popup; the button
    // itself doesn't hide the view.
    button.onClick.Subscribe([target = &controller, key] { target->CloseSkillSettingPopup(key); });
    layout.choices.push_back(&select);
  }
  close = &CaptionButton(scene, window, "OkButton", 0, {150, 54}, "ok", true, ok);
  // Closes without a choice: the view hides and the current slot index is reset, so no slot stays
  // marked as the one being set.
  close->onClick.Subscribe([target = &view, controller = &controller] {
    target->Hide();
    controller->currentSkillSettingSlotIdx = -1;
  });
  root.SetActive(false);
  return view;
}

// Splits the records into support and all other skills and builds one popup for each group. Both
// calls append to layout.choices, so the main choices come first there, followed by the support
// ones.
void BuildPopups(engine::Scene& scene, MainScreenLayout& frame, std::vector<SkillInfo>& records,
                 SkillScreenLayout& layout) {
  std::vector<SkillInfo*> main;
  std::vector<SkillInfo*> support;
  for (SkillInfo& info : records) (info.skillType == SkillType::Sup ? support : main).push_back(&info);
  SkillSettingSlotController& controller = *layout.controller;
  GameObject& canvas = frame.canvas->gameObject();

  auto& mainTexts = frame.skillBar->AddComponent<MainSkillSettingPopupController>();
  // The call fills the title and close texts of mainTexts through reference parameters, so that
  // component must exist beforehand.
  layout.mainPopup = &BuildChoicePopup(scene, canvas, "MainSkillSettingPopup", main, controller, layout,
                                       mainTexts.titleTextLT, mainTexts.okTextLT, layout.mainPopupClose);
  auto& supportTexts = frame.skillBar->AddComponent<SupportSkillSettingPopupController>();
  layout.supportPopup = &BuildChoicePopup(scene, canvas, "SupportSkillSettingPopup", support, controller, layout,
                                          supportTexts.titleTextLT, supportTexts.okTextLT, layout.supportPopupClose);
  controller.mainSkillSettingPopup = layout.mainPopup;
  controller.supportSkillSettingPopup = layout.supportPopup;
  controller.mainSkillSettingPopupController = &mainTexts;
  controller.supportSkillSettingPopupController = &supportTexts;
}

}  // namespace

SkillScreenLayout AddSkills(engine::Scene& scene, MainScreenLayout& frame, const SkillTableLoader::Table* skills) {
  SkillScreenLayout layout;
  GameObject& store = scene.CreateObject("SkillRecords");
  auto& records = store.AddComponent<SkillRecordStore>();
  // The copy must come before the Build calls, which take addresses of its elements. Without a
  // table the vector stays empty: the pages get no rows and the popups no choices, but the slots
  // and both popups are still built.
  if (skills != nullptr) records.records = skills->skills;
  layout.records = &records.records;
  layout.tab = &frame.screens[0]->gameObject().AddComponent<SkillsTabController>();
  BuildPages(scene, frame, records.records, layout);
  BuildSlots(scene, frame, layout);
  BuildPopups(scene, frame, records.records, layout);
  return layout;
}
