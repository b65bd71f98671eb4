/*
 * Builds the widget tree of the main screen under one canvas and returns a struct of pointers to
 * the parts that other code fills or drives. A small builder turns top-left rectangles into
 * anchored transforms and makes pictures, labels and buttons; one function per region calls it and
 * records the results in the layout. Creation order matters, since later siblings draw and take
 * taps above earlier ones. Images made as plain pictures ignore taps, which leaves them to the
 * image on a button's own object. Screens, tabs and upgrade pages all start with index 0 chosen.
 */
#include "app/screens/MainScreenLayout.hpp"

#include <cmath>
#include <memory>
#include <string_view>

#include "app/screens/ButtonSpriteSwap.hpp"
#include "app/screens/WidgetKit.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Text;

constexpr Color kCream = Color{0.96f, 0.91f, 0.78f, 1};
constexpr Color kGold = Color{1.0f, 0.85f, 0.45f, 1};
constexpr Color kMuted = Color{0.72f, 0.66f, 0.6f, 1};

constexpr float kSlotSize = 60;
constexpr float kSlotGap = 6;
constexpr float kSlotGroupGap = 28;  // sets the support slots apart from the attacking ones
// A canvas position. BuildSkillSlot subtracts kBattleBottom again, which leaves the slots 10 units
// below the top of their bar.
constexpr float kSlotTop = MainScreenLayout::kBattleBottom + 10;

// The names, text keys and icons share one index with layout.screens and layout.tabs.
// UIPanelController's panel constants index layout.screens as well, so the order here has to agree
// with them.
constexpr const char* kScreenNames[MainScreenLayout::kScreenCount] = {"SkillScreen", "UpgradeScreen",
                                                                      "CombinationScreen", "RareItemScreen"};
constexpr const char* kTabKeys[MainScreenLayout::kScreenCount] = {"menu_skill", "menu_upgrade", "menu_combination",
                                                                  "menu_rareitem"};
constexpr const char* kTabIcons[MainScreenLayout::kScreenCount] = {"ui_icon_tab_skills", "ui_icon_tab_stats",
                                                                   "ui_icon_tab_combination", "ui_icon_tab_rare_items"};

// Names both halves of an upgrade tab: "Stats" gives the objects StatsTabButton and StatsPage.
constexpr const char* kUpgradeTabNames[MainScreenLayout::kUpgradeTabCount] = {"Stats", "Equipment", "Skills"};
constexpr const char* kUpgradeTabKeys[MainScreenLayout::kUpgradeTabCount] = {"tab_stats", "tab_equipment",
                                                                             "tab_skills"};

// In SkillType order.
constexpr const char* kSkillPageNames[MainScreenLayout::kSkillPageCount] = {"Str", "Dex", "Int", "Sup"};
constexpr const char* kSkillPageKeys[MainScreenLayout::kSkillPageCount] = {"skillpage_str", "skillpage_dex",
                                                                           "skillpage_int", "skillpage_sup"};
constexpr const char* kSkillPageIcons[MainScreenLayout::kSkillPageCount] = {
    "ui_icon_family_str", "ui_icon_family_dex", "ui_icon_family_int", "ui_icon_family_sup"};

/// Makes the widgets of one tree; rectangles are canvas units inside the parent, top-left origin.
class Builder {
 public:
  // Keeps references, so the scene and its render system must outlive the builder. The methods can
  // be const because what they change is the scene.
  explicit Builder(engine::Scene& scene) : scene_(scene), render_(scene.GetEngine().Render()) {}

  // Flips the y axis: with anchor and pivot both at the top left, {66, 8, 140, 48} becomes the
  // position {66, -8}, 8 units below the parent's top. The size is fixed, so the box does not
  // stretch with its parent.
  GameObject& Box(std::string name, GameObject& parent, const Rect& r) const {
    GameObject& object = scene_.CreateObject(std::move(name), &parent);
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchor({0, 1});
    rect.pivot = {0, 1};
    rect.anchoredPosition = {r.x, -r.y};
    rect.sizeDelta = {r.width, r.height};
    return object;
  }

  /// A rectangle whose centre sits at `position` from the parent's point `anchor` (0..1, y up).
  GameObject& Centered(std::string name, GameObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                       engine::Vector2 size) const {
    GameObject& object = scene_.CreateObject(std::move(name), &parent);
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchor(anchor);
    rect.pivot = {0.5f, 0.5f};
    // Unlike in Box, y is not negated: {108, -24} from anchor {0, 1} puts the centre 24 units
    // below the parent's top.
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
  }

  // Stretches with the parent, keeping the same inset on all four sides.
  GameObject& Fill(std::string name, GameObject& parent, float inset = 0) const {
    GameObject& object = scene_.CreateObject(std::move(name), &parent);
    engine::RectTransform::Of(object).Stretch(inset, inset, inset, inset);
    return object;
  }

  std::shared_ptr<const engine::Sprite> Sprite(std::string_view name) const {
    auto sprite = render_.FindSprite(name);
    // A missing sprite is logged and comes back null, so the rest of the screen is still built.
    // Callers store the result without a check.
    if (!sprite) engine::Log::Warning("The interface sprite " + std::string(name) + " is missing.");
    return sprite;
  }

  /// A picture that lets taps through to what is below it.
  Image& Picture(GameObject& object, std::string_view sprite) const {
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprite(sprite);
    image.raycastTarget = false;
    return image;
  }

  // Goes through Picture, so a sliced image ignores taps too. A button that uses one as its own
  // image has to turn raycastTarget back on, as BuildSkillPageTab does.
  Image& Sliced(GameObject& object, std::string_view sprite, Image::Border border) const {
    Image& image = Picture(object, sprite);
    image.type = Image::Type::Sliced;
    image.border = border;
    return image;
  }

  Text& Label(GameObject& object, std::string text, float fontSize, Color color,
              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) const {
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    // A label often lies over a button, and the tap has to reach the button's image.
    label.raycastTarget = false;
    return label;
  }

  /// A label that shows the text of `key` in the current language.
  Text& LocalizedLabel(GameObject& object, const char* key, float fontSize, Color color,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) const {
    // The text starts empty because the LocalizedText on the same object supplies it. The return
    // value is the Text; callers that need the other component fetch it from the object with
    // GetComponent.
    Text& label = Label(object, "", fontSize, color, alignment);
    object.AddComponent<LocalizedText>().key = key;
    return label;
  }

  /// A button whose own image swaps between three drawn looks.
  engine::Button& SwapButton(GameObject& object, std::string_view look) const {
    // Added directly and not through Picture, so that the image keeps taking taps for the button.
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprite(look);
    auto& button = object.AddComponent<engine::Button>();
    // ButtonSpriteSwap shows the states, so the button's own transition is off and does not change
    // the same image as well.
    button.transition = engine::Selectable::Transition::None;
    auto& swap = object.AddComponent<ButtonSpriteSwap>();
    swap.normalSprite = image.sprite;
    // The looks are found by suffix: ui_icon_button needs ui_icon_button_pressed and
    // ui_icon_button_disabled beside it.
    swap.pressedSprite = Sprite(std::string(look) + "_pressed");
    swap.disabledSprite = Sprite(std::string(look) + "_disabled");
    return button;
  }

  /// A round button of the top bar with an icon inside.
  MainScreenLayout::IconButton IconButton(std::string name, GameObject& parent, const Rect& r,
                                          std::string_view icon) const {
    GameObject& object = Box(std::move(name), parent, r);
    MainScreenLayout::IconButton made;
    made.button = &SwapButton(object, "ui_icon_button");
    // The inset is 17% of the width on each side: a 52-unit button gives 8.84 and leaves the icon
    // about 34.3 units wide.
    made.icon = &Picture(Fill("Icon", object, r.width * 0.17f), icon);
    made.icon->preserveAspect = true;
    return made;
  }

 private:
  engine::Scene& scene_;
  engine::RenderSystem& render_;
};

// From left to right the groups take x 8 to 60, 66 to 206, 220 to 396, 416 to 468 and 478 to 530.
// The positions are written out, so widening one group means moving those after it.
void BuildTopBar(const Builder& b, GameObject& root, MainScreenLayout& layout) {
  GameObject& bar = b.Box("TopBar", root, {0, 0, MainScreenLayout::kCanvasWidth, MainScreenLayout::kTopBarHeight});
  b.Picture(bar, "ui_top_bar");
  layout.topBar = &bar;
  layout.settingsButton = b.IconButton("SettingsButton", bar, {8, 6, 52, 52}, "ui_icon_gear");

  GameObject& level = b.Box("Level", bar, {66, 8, 140, 48});
  b.Sliced(b.Box("Plate", level, {24, 6, 112, 36}), "ui_counter_plate", {18, 0, 18, 0});
  layout.levelIcon = &b.Picture(b.Box("LevelIcon", level, {0, 0, 48, 48}), "ui_icon_level");
  layout.levelIcon->preserveAspect = true;
  layout.levelCaption = &b.LocalizedLabel(b.Box("LevelCaption", level, {52, 6, 40, 36}), "topbar_level", 15, kMuted,
                                          engine::TextAnchor::MiddleLeft);
  // Pivoted on its centre, so the number's punch on a new level grows in place; blank until the
  // level flow sets it, so a game started elsewhere never shows level 1 first. Wide enough for
  // the last level's three digits on one line, clear of the plate's rounded end.
  layout.levelText = &widget_kit::Outlined(b.Label(b.Centered("LevelText", level, {0, 1}, {108, -24}, {52, 36}), "", 24, kGold));
  layout.levelText->bold = true;

  GameObject& seal = b.Box("SealStone", bar, {220, 10, 176, 44});
  b.Sliced(b.Box("Plate", seal, {22, 4, 150, 36}), "ui_counter_plate", {18, 0, 18, 0});
  layout.sealStoneIcon = &b.Picture(b.Box("SealStoneIcon", seal, {0, 0, 44, 44}), "ui_icon_seal_stone");
  // Ends at 46 + 88 = 134, 4 units short of the plus button at 138. AddInventory later puts an
  // ItemWindowSlot on this text's object, which ties it to the seal-stone stack.
  layout.sealStoneText = &b.Label(b.Box("SealStoneText", seal, {46, 4, 88, 36}), "0", 22, kCream);
  layout.sealStoneText->bold = true;
  // The plus is a round button by itself: a tint is enough to show it pressed.
  GameObject& plus = b.Box("SealStoneDrawerButton", seal, {138, 6, 32, 32});
  // Not made with Picture, because this image has to take the taps for its button.
  layout.sealStoneDrawerButton.icon = &plus.AddComponent<Image>();
  layout.sealStoneDrawerButton.icon->sprite = b.Sprite("ui_icon_plus");
  layout.sealStoneDrawerButton.button = &plus.AddComponent<engine::Button>();

  layout.itemBagButton = b.IconButton("ItemBagButton", bar, {416, 6, 52, 52}, "ui_icon_bag");
  layout.guideButton = b.IconButton("GuideButton", bar, {478, 6, 52, 52}, "ui_icon_guide");
}

// Right of the quick-equip row, where the battle view is only wall; taps go through it.
void BuildProgressLine(const Builder& b, GameObject& root, MainScreenLayout& layout) {
  GameObject& line = b.Box("LevelProgress", root, {322, MainScreenLayout::kTopBarHeight + 6, 210, 50});
  layout.progressPlate = &b.Sliced(b.Box("Plate", line, {0, 0, 210, 50}), "ui_counter_plate", {18, 0, 18, 0});
  // Both texts end at x 196 (14 + 182 and 8 + 188), so their right-aligned lines share an edge 14
  // units inside the plate. They stay blank until other code sets them.
  layout.progressWaveText =
      &b.Label(b.Box("WaveText", line, {14, 3, 182, 22}), "", 17, kGold, engine::TextAnchor::MiddleRight);
  layout.progressWaveText->bold = true;
  layout.progressMilestoneText =
      &b.Label(b.Box("MilestoneText", line, {8, 25, 188, 20}), "", 14, kCream, engine::TextAnchor::MiddleRight);
}

// Left edge of a slot in the bar, with the whole row centred. A row of n slots has n - 1 gaps, and
// one of them is the wide group gap, which leaves n - 2 ordinary ones.
float SlotLeft(int index) {
  const float groupsWidth = MainScreenLayout::kSkillSlotCount * kSlotSize +
                            (MainScreenLayout::kSkillSlotCount - 2) * kSlotGap + kSlotGroupGap;
  const float start = (MainScreenLayout::kCanvasWidth - groupsWidth) / 2;
  // A slot has as many gaps before it as its index, and for a support slot one of them is the wide
  // one. If slot 5 is a support slot, it starts 5 * 60 + 28 + 4 * 6 = 352 units after the row's
  // left edge.
  const float gaps = index >= MainScreenLayout::kMainSkillSlotCount ? kSlotGroupGap + (index - 1) * kSlotGap
                                                                     : index * kSlotGap;
  return start + index * kSlotSize + gaps;
}

// Layers the slot from the bottom up: well, icon, cover, border, hint, level. The well sits on the
// button's own object and takes the taps; the layers above let them through.
MainScreenLayout::SkillSlot BuildSkillSlot(const Builder& b, GameObject& bar, int index) {
  const Rect rect{SlotLeft(index), kSlotTop - MainScreenLayout::kBattleBottom, kSlotSize, kSlotSize};
  GameObject& object = b.Box("SkillSettingSlot" + std::to_string(index), bar, rect);
  object.tag = "SkillSettingSlot";
  MainScreenLayout::SkillSlot slot;
  slot.object = &object;
  slot.well = &object.AddComponent<Image>();
  slot.well->sprite = b.Sprite("ui_slot_well");
  slot.button = &object.AddComponent<engine::Button>();
  slot.icon = &b.Picture(b.Fill("Icon", object, 4), "ui_slot_locked");
  slot.cover = &b.Picture(b.Fill("Cover", object, 0), "ui_slot_cover");
  slot.cover->type = Image::Type::Filled;
  slot.cover->fillMethod = Image::FillMethod::Radial360;
  // A radial fill of 0 draws nothing, so the cover stays out of sight until fillAmount is raised.
  slot.cover->fillAmount = 0;
  const bool support = index >= MainScreenLayout::kMainSkillSlotCount;
  slot.border = &b.Sliced(b.Fill("Border", object, 0), support ? "ui_slot_frame_support" : "ui_slot_frame",
                          {16, 16, 16, 16});
  GameObject& help = b.Fill("HelpText", object, 2);
  slot.helpText = &b.LocalizedLabel(help, "skillslot_hint", 14, kCream);
  // Hidden by opacity alone: the object stays active, and so does the LocalizedText on it.
  slot.helpText->color.a = 0;
  slot.helpTextLT = help.GetComponent<LocalizedText>();
  slot.levelText = &widget_kit::Outlined(b.Label(b.Box("LevelText", object, {0, kSlotSize - 22, kSlotSize, 20}), "", 18, kCream,
                            engine::TextAnchor::LowerCenter));
  slot.levelText->bold = true;
  return slot;
}

void BuildSkillBar(const Builder& b, GameObject& root, MainScreenLayout& layout) {
  constexpr float kHeight = MainScreenLayout::kSkillBarBottom - MainScreenLayout::kBattleBottom;
  GameObject& bar = b.Box("SkillBar", root, {0, MainScreenLayout::kBattleBottom, MainScreenLayout::kCanvasWidth, kHeight});
  bar.tag = "SkillSettingSlotController";
  b.Sliced(bar, "ui_skill_bar", {0, 8, 0, 4});
  layout.skillBar = &bar;
  for (int i = 0; i < MainScreenLayout::kSkillSlotCount; ++i) layout.skillSlots[i] = BuildSkillSlot(b, bar, i);
  // The line starts 26 units above the bar's foot and the slots end 10 + 60 = 70 below its top, so
  // the bar has to be at least 96 units high to keep them apart.
  GameObject& line = b.Box("MessageLine", bar, {24, kHeight - 26, MainScreenLayout::kCanvasWidth - 48, 22});
  b.Sliced(line, "ui_message_plate", {12, 12, 12, 12});
  GameObject& message = b.Fill("MessageText", line);
  layout.messageText = &b.LocalizedLabel(message, "skillbar_hint", 16, kMuted);
  layout.messageTextLT = message.GetComponent<LocalizedText>();
}

// BuildScreens insets each screen by kScreenInset inside the screen area. The width and height
// below repeat that sum so that Box, which needs explicit sizes, can place the content; a change
// to one side has to be made on the other.
constexpr float kScreenInset = 20;
constexpr float kScreenWidth = MainScreenLayout::kCanvasWidth - 2 * kScreenInset;
constexpr float kScreenHeight = MainScreenLayout::kTabBarTop - MainScreenLayout::kSkillBarBottom - 2 * kScreenInset;

constexpr float kPagerBarHeight = 64;
constexpr float kPagerSlotWidth = kScreenWidth / MainScreenLayout::kSkillPageCount;
// The pages get what the tab bar leaves, so the two meet without a gap.
constexpr float kPagerViewHeight = kScreenHeight - kPagerBarHeight;

/// The four pages side by side in a clipped scroll view; the scrollbar is the pager's position.
void BuildSkillPages(const Builder& b, GameObject& screen, MainScreenLayout::SkillPager& pager) {
  GameObject& view = b.Box("PageView", screen, {0, 0, kScreenWidth, kPagerViewHeight});
  Image& dragArea = view.AddComponent<Image>();
  // Fully transparent: it draws nothing, but gives a drag that starts on an empty part of a page
  // something to hit.
  dragArea.color = Color{0, 0, 0, 0};
  view.AddComponent<engine::RectMask>();
  // As wide as all the pages together, with page i starting i view widths in. Four pages in a view
  // one page wide leave three widths to scroll.
  GameObject& content = b.Box("Content", view, {0, 0, kScreenWidth * MainScreenLayout::kSkillPageCount, kPagerViewHeight});
  for (int i = 0; i < MainScreenLayout::kSkillPageCount; ++i) {
    GameObject& page = b.Box(std::string(kSkillPageNames[i]) + "Page", content,
                             {i * kScreenWidth, 0, kScreenWidth, kPagerViewHeight});
    pager.pages[i] = &page.AddComponent<engine::CanvasGroup>();
  }
  pager.scrollRect = &view.AddComponent<engine::ScrollRect>();
  pager.scrollRect->content = &engine::RectTransform::Of(content);
  // With the settings below, the content moves sideways only, stops at both ends and does not
  // glide on after a release. Coming to rest exactly on a page is therefore not the scroll view's
  // doing.
  pager.scrollRect->vertical = false;
  pager.scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
  pager.scrollRect->inertia = false;
  // Drawn by nothing: the tabs and the marker under them show where the pager is.
  GameObject& track = b.Box("Scrollbar", view, {0, kPagerViewHeight - 4, kScreenWidth, 4});
  pager.scrollbar = &track.AddComponent<engine::Scrollbar>();
  // The handle's share is one page out of all of them: 0.25 for four.
  pager.scrollbar->size = 1.0f / MainScreenLayout::kSkillPageCount;
  pager.scrollRect->horizontalScrollbar(pager.scrollbar);
}

/// A bottom tab: the button, and the icon and label above it that rise when it is chosen.
void BuildSkillPageTab(const Builder& b, GameObject& bar, int index, MainScreenLayout::SkillPager& pager) {
  // Whole canvas units: a sliced frame at a fraction of a unit shows a seam.
  const engine::Vector2 centre{std::round(kPagerSlotWidth * (index + 0.5f)), kPagerBarHeight / 2};
  // The anchor {0, 0} is the bar's bottom left, so the centre at y 32 leaves 6 units above and
  // below the 52-unit button.
  GameObject& button = b.Centered(std::string(kSkillPageNames[index]) + "Button", bar, {0, 0}, centre, {60, 52});
  // Sliced turns taps off, but this frame is the button's own image and has to receive them.
  b.Sliced(button, "ui_tab_frame", {18, 18, 18, 18}).raycastTarget = true;
  pager.buttons[index] = &button.AddComponent<engine::Button>();
  pager.buttonRects[index] = &engine::RectTransform::Of(button);

  // A child of the bar and not of the button, so the two can move and scale apart. It is created
  // after the button and draws over it, while its icon and label let taps through.
  GameObject& iconText = b.Centered(std::string(kSkillPageNames[index]) + "IconText", bar, {0, 0}, centre, {120, 56});
  pager.iconTextRects[index] = &engine::RectTransform::Of(iconText);
  GameObject& image = b.Centered("Image", iconText, {0.5f, 0.5f}, {0, 8}, {34, 34});
  b.Picture(image, kSkillPageIcons[index]).preserveAspect = true;
  pager.imageRects[index] = &engine::RectTransform::Of(image);
  GameObject& label = b.Box("Label", iconText, {0, 42, 120, 14});
  // Active at first so that it takes its text; the pager then shows only the chosen tab's label.
  b.LocalizedLabel(label, kSkillPageKeys[index], 13, kGold).bold = true;
}

/// A gold marker that slides under the tabs with the pager; it spans the first to the last tab's centre.
void BuildSkillPageMarker(const Builder& b, GameObject& bar, MainScreenLayout::SkillPager& pager) {
  // The track starts half a slot in and is one slot shorter than the screen, so n tabs give it n -
  // 1 slots. With four, a third of the way along is the second tab's centre, and the second page
  // is likewise a third of the scroll range.
  GameObject& track = b.Box("TabSlider", bar, {kPagerSlotWidth / 2, kPagerBarHeight - 5, kScreenWidth - kPagerSlotWidth, 3});
  GameObject& handleArea = b.Fill("HandleArea", track);
  GameObject& handle = b.Centered("Handle", handleArea, {0, 0.5f}, {0, 0}, {44, 3});
  Image& marker = handle.AddComponent<Image>();
  marker.color = kGold;
  marker.raycastTarget = false;
  pager.tabSlider = &track.AddComponent<engine::Slider>();
  pager.tabSlider->handleRect = &engine::RectTransform::Of(handle);
  // For display only: with this off and the marker ignoring taps, touching the strip does not move
  // it.
  pager.tabSlider->interactable = false;
}

void BuildSkillScreen(const Builder& b, GameObject& screen, MainScreenLayout::SkillPager& pager) {
  BuildSkillPages(b, screen, pager);
  GameObject& bar = b.Box("PageTabBar", screen, {0, kPagerViewHeight, kScreenWidth, kPagerBarHeight});
  b.Sliced(bar, "ui_message_plate", {12, 12, 12, 12});
  // All tabs come before the marker, which therefore draws on top of them.
  for (int i = 0; i < MainScreenLayout::kSkillPageCount; ++i) BuildSkillPageTab(b, bar, i, pager);
  BuildSkillPageMarker(b, bar, pager);
}

void BuildUpgradeScreen(const Builder& b, GameObject& screen, MainScreenLayout::UpgradeTabs& tabs) {
  constexpr float kTabHeight = 44;
  // Whole canvas units: a sliced frame at a fraction of a unit shows a seam.
  const float tabWidth = std::floor(kScreenWidth / MainScreenLayout::kUpgradeTabCount);
  // Rounding the tab width down leaves a remainder, which is halved here to keep the row centred.
  // A width of 500 in three tabs would give 166 each with 2 over, so left would be 1.
  const float left = std::floor((kScreenWidth - tabWidth * MainScreenLayout::kUpgradeTabCount) / 2);
  const Image::Border border{18, 18, 18, 18};
  tabs.idleSprite = b.Sprite("ui_tab_frame");
  tabs.selectSprite = b.Sprite("ui_tab_frame_selected");
  for (int i = 0; i < MainScreenLayout::kUpgradeTabCount; ++i) {
    // Taking 3 units off each side of a tab's share leaves a gap of 6 between neighbours.
    GameObject& button = b.Box(std::string(kUpgradeTabNames[i]) + "TabButton", screen, {left + i * tabWidth + 3, 0, tabWidth - 6, kTabHeight});
    tabs.buttonImages[i] = &button.AddComponent<Image>();
    tabs.buttonImages[i]->type = Image::Type::Sliced;
    tabs.buttonImages[i]->border = border;
    // Has to agree with SetShown(i == 0) below, so that the tab that looks chosen is the one whose
    // page is showing.
    tabs.buttonImages[i]->sprite = i == 0 ? tabs.selectSprite : tabs.idleSprite;
    tabs.buttons[i] = &button.AddComponent<engine::Button>();
    widget_kit::Outlined(b.LocalizedLabel(b.Fill("Label", button), kUpgradeTabKeys[i], 17, kCream)).bold = true;

    // A page starts at 44 + 8 = 52 and runs to the foot of the screen. The pages share this
    // rectangle, lying on top of one another.
    GameObject& page = b.Box(std::string(kUpgradeTabNames[i]) + "Page", screen,
                             {0, kTabHeight + 8, kScreenWidth, kScreenHeight - kTabHeight - 8});
    tabs.pages[i] = &page.AddComponent<engine::CanvasGroup>();
    tabs.pages[i]->SetShown(i == 0);
    // The tabs switch opacity and input only, so a page built hidden must stay interactable.
    tabs.pages[i]->interactable = true;
  }
}

void BuildScreens(const Builder& b, GameObject& root, MainScreenLayout& layout) {
  constexpr float kTop = MainScreenLayout::kSkillBarBottom;
  GameObject& area = b.Box("Screens", root, {0, kTop, MainScreenLayout::kCanvasWidth, MainScreenLayout::kTabBarTop - kTop});
  layout.screenArea = &area;
  // Made before the screens, so that the panel lies behind their content.
  b.Sliced(b.Fill("Frame", area, 6), "ui_panel", {28, 28, 28, 28});
  std::array<GameObject*, MainScreenLayout::kScreenCount> screens{};
  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    screens[i] = &b.Fill(kScreenNames[i], area, kScreenInset);
    layout.screens[i] = &screens[i]->AddComponent<engine::CanvasGroup>();
    layout.screens[i]->SetShown(i == 0);
  }
  // The first two screens get their content here. AddInventory reaches the combination and
  // rare-item screens through layout.screens and adds its containers there.
  BuildSkillScreen(b, *screens[0], layout.skillPager);
  BuildUpgradeScreen(b, *screens[1], layout.upgradeTabs);
}

// The button's own image is at the bottom, then the selected look, the icon and the label, with
// the cover over them. The upper images and the label ignore taps, so a press anywhere on the tab
// reaches the button.
MainScreenLayout::Tab BuildTab(const Builder& b, GameObject& bar, int index, float width) {
  constexpr float kTabHeight = 72;
  GameObject& object = b.Box("TabButton" + std::to_string(index), bar, {8 + index * width + 3, 6, width - 6, kTabHeight});
  const Image::Border border{18, 18, 18, 18};
  MainScreenLayout::Tab tab;
  tab.image = &object.AddComponent<Image>();
  tab.image->type = Image::Type::Sliced;
  tab.image->border = border;
  tab.button = &object.AddComponent<engine::Button>();
  tab.selectedImage = &b.Fill("SelectedImage", object);
  b.Sliced(*tab.selectedImage, "ui_tab_selected", border);
  tab.icon = &b.Picture(b.Box("Icon", object, {(width - 6 - 38) / 2, 4, 38, 38}), kTabIcons[index]);
  tab.icon->preserveAspect = true;
  // Clear of the underline the selected look draws near the bottom edge.
  GameObject& label = b.Box("Label", object, {2, 40, width - 10, 22});
  // Gold on every tab: the cover dims the labels of the tabs not chosen.
  tab.label = &b.LocalizedLabel(label, kTabKeys[index], 17, kGold);
  tab.label->bold = true;
  widget_kit::Outlined(*tab.label);
  tab.labelLT = label.GetComponent<LocalizedText>();
  tab.coverImage = &b.Fill("CoverImage", object);
  b.Sliced(*tab.coverImage, "ui_tab_cover", border);
  GameObject& frame = b.Fill("FrameImg", object);
  tab.frameImg = &b.Sliced(frame, "ui_tab_frame", border);
  // Both frame images are switched off as soon as they are made. They still serve as holders:
  // ShowTabSelected reads their sprites and puts one of them on tab.image.
  frame.SetActive(false);
  GameObject& selectedFrame = b.Fill("SelectedFrameImg", object);
  tab.selectedFrameImg = &b.Sliced(selectedFrame, "ui_tab_frame_selected", border);
  selectedFrame.SetActive(false);
  return tab;
}

/// The look of one tab, as the panel switcher gives it.
void ShowTabSelected(MainScreenLayout::Tab& tab, bool selected) {
  // Cover and selected look are opposites, so exactly one of the two is switched on after a call.
  tab.coverImage->SetActive(!selected);
  tab.selectedImage->SetActive(selected);
  tab.image->sprite = (selected ? tab.selectedFrameImg : tab.frameImg)->sprite;
}

void BuildTabBar(const Builder& b, GameObject& root, MainScreenLayout& layout) {
  constexpr float kTop = MainScreenLayout::kTabBarTop;
  // The bar runs from kTabBarTop down to y 960. A tab needs 6 + 72 = 78 units of that height.
  GameObject& bar = b.Box("TabBar", root, {0, kTop, MainScreenLayout::kCanvasWidth, 960 - kTop});
  b.Sliced(bar, "ui_tab_bar", {0, 8, 0, 0});
  layout.tabBar = &bar;
  // The 16 is a margin of 8 at each end and belongs with the 8 in BuildTab's x position. BuildTab
  // then draws each tab 6 units narrower than this share.
  const float width = (MainScreenLayout::kCanvasWidth - 16) / MainScreenLayout::kScreenCount;
  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    layout.tabs[i] = BuildTab(b, bar, i, width);
    // Tab 0 starts chosen, matching the screen that BuildScreens shows first.
    ShowTabSelected(layout.tabs[i], i == 0);
  }
}

}  // namespace

// The returned struct holds pointers into the scene and is of use only while those objects exist.
// The canvas comes first because each region is created as its child.
MainScreenLayout BuildMainScreen(engine::Scene& scene) {
  const Builder b(scene);
  MainScreenLayout layout;
  GameObject& root = scene.CreateObject("MainCanvas");
  layout.canvas = &root.AddComponent<engine::Canvas>();
  engine::RectTransform::Of(root);
  // Made first and left empty here, so that it lies beneath the other parts of the canvas.
  layout.battleArea = &b.Box("BattleArea", root, {0, 0, MainScreenLayout::kCanvasWidth, MainScreenLayout::kBattleBottom});
  BuildSkillBar(b, root, layout);
  BuildScreens(b, root, layout);
  BuildTabBar(b, root, layout);
  BuildProgressLine(b, root, layout);
  // Last, so the bar over the battle view draws and takes taps above everything else.
  BuildTopBar(b, root, layout);
  return layout;
}
