/*
 * Builds the widgets for combining items inside the inventory's mix panel and on the canvas, and
 * wires them together around one MixButton. A press on an inventory stack goes to its ItemButton,
 * a click on the combine button to MixItems, and a click on the clear button to the inventory
 * manager. The builders fill both the MixButton's fields and the CombineLayout handed back to the
 * caller, so the button has to exist before the result lines and the unlock popup are built. After
 * that, a small component watches the result texts each frame to decide whether the hint shows.
 */
#include "app/screens/CombineLayout.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "app/screens/ColorCueMarks.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemButton.hpp"
#include "items/MixButton.hpp"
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
#include "presentation/UIPanelController.hpp"
#include "skills/SkillUnlockPopupController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

// Offsets are from the panel's top centre. Ordinary slots stand at -212, -132 and -52, and a side
// of 74 in a step of 80 leaves a gap of 6. Vertically a slot covers -21 to -95, between the
// captions, which end at -21, and the results plate, which starts at -105, so a change to one of
// these needs the others checked.
constexpr float kSlotSide = 74;
constexpr float kSlotStep = 80;
constexpr float kSlotRowY = -58;
constexpr float kFirstSlotX = -212;
constexpr float kSpecialSlotX = 52;
constexpr float kButtonColumnX = 180;
constexpr float kResultRowY = -122;
// The alpha here is also the value the hint returns to when the totals are empty.
const Color kDimParchment{0.91f, 0.89f, 0.82f, 0.75f};

/// Shows the hint while the results plate holds no totals.
class HintBesideTotals : public engine::Component {
 public:
  engine::Text* hint = nullptr;
  std::array<engine::Text*, MixButton::RESULT_LINES> totals{};

  // Polls the texts, so whatever writes or clears a total need not know about the hint. A null
  // entry counts as empty, and a single filled line is enough to hide the hint. Only the alpha
  // changes, so the hint's object stays active.
  void Update() override {
    if (hint == nullptr) return;
    const bool shown =
        std::all_of(totals.begin(), totals.end(), [](const engine::Text* t) { return t == nullptr || t->text.empty(); });
    hint->color.a = shown ? kDimParchment.a : 0;
  }
};

// An image that starts fully transparent, so no blank square shows before there is a picture;
// whoever sets the sprite must also raise the alpha. It takes no raycasts, so it does not block
// what lies under it.
engine::Image& BlankIcon(GameObject& object) {
  auto& icon = object.AddComponent<engine::Image>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  icon.color.a = 0;
  return icon;
}

// The special slot ignores the step and takes its own x and frame. The colour mark sits on the
// icon's upper right corner: centred at 18 with a size of 14 it reaches 25, 3 past the edge of the
// 44-wide icon.
MixerSlot& BuildMixerSlot(engine::Scene& scene, GameObject& mixUI, int index) {
  const bool special = index == MixerSlot::SPECIAL_SLOT_INDEX;
  const float x = special ? kSpecialSlotX : kFirstSlotX + static_cast<float>(index) * kSlotStep;
  GameObject& object = Box(scene, mixUI, "MixerSlot" + std::to_string(index), {0.5f, 1}, {x, kSlotRowY},
                           {kSlotSide, kSlotSide});
  Framed(object, Sprite(scene, special ? "ui_slot_frame_support" : "ui_slot_frame"), kButtonBorder).raycastTarget = false;
  auto& slot = object.AddComponent<MixerSlot>();
  slot.slotIndex = index;
  slot.isSpecialSlot = special;
  GameObject& icon = Box(scene, object, "Icon", {0.5f, 0.5f}, {0, 6}, {44, 44});
  slot.iconImage = &BlankIcon(icon);
  AddColorCueMark(icon, *slot.iconImage, {18, 18}, 14);
  GameObject& count = Box(scene, object, "Count", {0.5f, 0}, {0, 12}, {kSlotSide - 6, 20});
  slot.stacksText = &FixedText(count, "", 16, kGold, true);
  return slot;
}

// The gem caption is centred on the second slot (-212 + 80 = -132) and spans three steps. The plus
// lies midway between the third slot and the special one: (-52 + 52) / 2 = 0.
void BuildCaptions(engine::Scene& scene, GameObject& mixUI) {
  const float gemsCentre = kFirstSlotX + kSlotStep;
  Label(Box(scene, mixUI, "GemsCaption", {0.5f, 1}, {gemsCentre, -12}, {3 * kSlotStep, 18}), "combination_gems", 15,
        kGold, true, false);
  Label(Box(scene, mixUI, "StoneCaption", {0.5f, 1}, {kSpecialSlotX, -12}, {kSlotStep + 10, 18}), "combination_stone",
        15, kGold, true, false);
  GameObject& plus = Box(scene, mixUI, "Plus", {0.5f, 1}, {(kFirstSlotX + 2 * kSlotStep + kSpecialSlotX) / 2, kSlotRowY},
                         {18, 18});
  auto& image = plus.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, "ui_icon_plus");
  image.preserveAspect = true;
  image.raycastTarget = false;
}

engine::Button& FramedButton(engine::Scene& scene, GameObject& parent, const char* name, Vector2 offset, Vector2 size,
                             const char* key, float fontSize) {
  GameObject& object = Box(scene, parent, name, {0.5f, 1}, offset, size);
  Framed(object, Sprite(scene, "popup_button"), kButtonBorder);
  auto& button = object.AddComponent<engine::Button>();
  LocalizedText& caption = Label(FullScreen(scene, object, "Text"), key, fontSize, kParchment, true, false);
  caption.textElement->wrap = false;
  Outlined(*caption.textElement.Get());
  return button;
}

// Splits the 496-wide plate into four columns of 124. In the first, which starts at -248, the icon
// covers -242 to -218 and the text -216 to -126, ending 2 before the next column.
void BuildResults(engine::Scene& scene, GameObject& mixUI, MixButton& mix, CombineLayout& layout) {
  GameObject& plate = Box(scene, mixUI, "Results", {0.5f, 1}, {0, kResultRowY}, {496, 34});
  Framed(plate, Sprite(scene, "ui_message_plate"), kButtonBorder).raycastTarget = false;
  // The button has separate numbered fields, so these tables of their addresses let one loop fill
  // them; both must keep the same order for an icon to match its text.
  engine::WeakRef<LocalizedText>* texts[] = {&mix.resultText0, &mix.resultText1, &mix.resultText2, &mix.resultText3};
  engine::WeakRef<engine::Image>* icons[] = {&mix.resultItemIcon0, &mix.resultItemIcon1, &mix.resultItemIcon2,
                                             &mix.resultItemIcon3};
  for (int i = 0; i < 4; ++i) {
    const float left = -248 + static_cast<float>(i) * 124;
    *icons[i] = &BlankIcon(Box(scene, plate, "ResultIcon" + std::to_string(i), {0.5f, 0.5f}, {left + 18, 0}, {24, 24}));
    // A long name ("Gem Fragment: 12") breaks onto a second line inside its own column instead of
    // running under the next column's icon.
    GameObject& line = Box(scene, plate, "ResultText" + std::to_string(i), {0.5f, 0.5f}, {left + 77, 0}, {90, 32});
    LocalizedText& text = Label(line, "", 12, kParchment, true, true);
    text.textElement->alignment = engine::TextAnchor::MiddleLeft;
    // The hint tests for empty text, so a line must start with none or the hint would stay hidden.
    text.textElement->text.clear();
    *texts[i] = &text;
    layout.resultTexts[static_cast<size_t>(i)] = text.textElement.Get();
  }
  // The hint shares the plate, so the stacks have room below it; it steps aside for the totals.
  LocalizedText& hint = Label(Box(scene, plate, "Hint", {0.5f, 0.5f}, {0, 0}, {480, 22}), "combination_hint", 13,
                              kDimParchment, false, false);
  hint.textElement->wrap = false;
  auto& aside = plate.AddComponent<HintBesideTotals>();
  aside.hint = hint.textElement.Get();
  // This copies the pointers, so it has to come after the loop that fills them.
  aside.totals = layout.resultTexts;
}

void BuildSkillUnlockPopup(engine::Scene& scene, GameObject& canvas, MixButton& mix, CombineLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "SkillUnlockPopup");
  auto& view = root.AddComponent<engine::PopupView>();
  auto& texts = root.AddComponent<SkillUnlockPopupController>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, {400, 320});
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);
  // The texts follow the table from the first showing; the mix then names the skill.
  texts.titleTextLT = &Label(Box(scene, window, "Title", {0.5f, 1}, {0, -50}, {340, 40}), "skill_unlock", 28, kGold, true,
                             false);
  GameObject& icon = Box(scene, window, "Icon", {0.5f, 0.5f}, {0, 20}, {96, 96});
  Framed(Box(scene, window, "IconFrame", {0.5f, 0.5f}, {0, 20}, {112, 112}), Sprite(scene, "ui_slot_frame"), kButtonBorder)
      .raycastTarget = false;
  icon.SetParent(&window);  // above its frame
  auto& iconImage = icon.AddComponent<engine::Image>();
  iconImage.preserveAspect = true;
  iconImage.raycastTarget = false;
  mix.skillUnlockPopupIcon = &iconImage;
  texts.skillNameTextLT = &Label(Box(scene, window, "SkillName", {0.5f, 0}, {0, 100}, {340, 32}), "skill_name_800", 22,
                                 kParchment, true, false);
  LocalizedText* ok = nullptr;
  layout.skillUnlockOkButton = &CaptionButton(scene, window, "OkButton", 0, {140, 52}, "ok", false, ok);
  texts.okTextLT = ok;
  // The popup closes itself through its own view, which sits on the root above this button.
  layout.skillUnlockOkButton->onClick.Subscribe([target = &view] { target->Hide(); });
  mix.popup = &view;
  mix.skillUnlockPopupController = &texts;
  // Hidden only once its parts are built and linked; it stays so until something opens the view.
  root.SetActive(false);
  layout.skillUnlockPopup = &view;
}

// Makes the inventory's existing stacks react to press and release separately, rather than to a
// finished click. Entry i in both layout arrays belongs to stack i; a missing stack is skipped and
// its entries are left untouched.
void MakeStacksPressable(const InventoryLayout& inventory, CombineLayout& layout) {
  for (size_t index = 0; index < inventory.stacks.size(); ++index) {
    InventorySlot* stack = inventory.stacks[index];
    if (stack == nullptr) continue;
    auto& button = stack->gameObject().AddComponent<engine::Button>();
    auto& press = stack->gameObject().AddComponent<ItemButton>();
    press.stack = stack;
    button.onPointerDown.Subscribe([target = &press] { target->OnPointerDown(); });
    button.onPointerUp.Subscribe([target = &press] { target->OnPointerUp(); });
    layout.stackButtons[index] = &button;
    layout.itemButtons[index] = &press;
  }
}

// Returns one entry per stack, in stack order, preferring the item's own sprite over the one its
// icon shows. A stack with neither still adds a null, so with five stacks and the third missing,
// the fourth keeps index 3.
std::vector<std::shared_ptr<const engine::Sprite>> ItemIcons(const InventoryLayout& inventory) {
  std::vector<std::shared_ptr<const engine::Sprite>> icons;
  for (const InventorySlot* stack : inventory.stacks) {
    std::shared_ptr<const engine::Sprite> sprite;
    if (stack != nullptr && stack->iventorySlotItem != nullptr) sprite = stack->iventorySlotItem->sprite;
    if (!sprite && stack != nullptr && stack->iconImage) sprite = stack->iconImage->sprite;
    icons.push_back(std::move(sprite));
  }
  return icons;
}

}  // namespace

// Needs a valid `inventory.mixUI` and `screen.canvas`, which are used unchecked, while a null
// manager or stack is tolerated. The recipe map is passed on as a pointer, so it must outlive the
// button.
CombineLayout AddCombineScreen(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                               const std::map<int32_t, std::string>* recipes, float throwHeight) {
  CombineLayout layout;
  GameObject& mixUI = *inventory.mixUI;
  BuildCaptions(scene, mixUI);
  for (int i = 0; i < MixerSlot::SLOT_COUNT; ++i) layout.slots[static_cast<size_t>(i)] = &BuildMixerSlot(scene, mixUI, i);

  engine::Button& mixWidget =
      FramedButton(scene, mixUI, "MixButton", {kButtonColumnX, -40}, {124, 50}, "combination_combine", 22);
  mixWidget.gameObject().tag = "MixButton";
  // Starts disabled, so a click cannot mix until other code enables it.
  mixWidget.interactable = false;
  auto& mix = mixWidget.gameObject().AddComponent<MixButton>();
  mixWidget.onClick.Subscribe([target = &mix] { target->MixItems(); });
  layout.clearButton = &FramedButton(scene, mixUI, "ClearButton", {kButtonColumnX, -86}, {112, 30}, "combination_clear", 16);
  // Looks the manager up at click time instead of capturing it, so the click does nothing when
  // there is none.
  layout.clearButton->onClick.Subscribe([] {
    if (InventoryManager::instance != nullptr) InventoryManager::instance->ClearAllMixerSlots();
  });
  // The manager woke before the button existed.
  if (inventory.manager != nullptr) inventory.manager->mixButton = &mixWidget;

  BuildResults(scene, mixUI, mix, layout);
  BuildSkillUnlockPopup(scene, screen.canvas->gameObject(), mix, layout);
  MakeStacksPressable(inventory, layout);

  mix.recipeTable = recipes;
  // The sprites are gathered once, here, so a stack whose picture is set later does not update
  // this list.
  mix.itemIconArr = ItemIcons(inventory);
  // Created without a parent, unlike the widgets, so its height is not measured within the canvas.
  GameObject& throwPoint = scene.CreateObject("MixThrowPoint");
  throwPoint.transform.localPosition = {0, throwHeight, 0};
  mix.throwPoint = &throwPoint;
  layout.mixButton = &mix;
  layout.mixButtonWidget = &mixWidget;
  return layout;
}
