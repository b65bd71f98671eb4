/*
 * Builds the list of rare items for sale on their screen, one row per table entry inside a
 * vertical scroll view. Each item is split over two trees: the row in the scroll content carries
 * the visible widgets, while its RareItemSlot sits on a zero-sized object in the inventory's
 * container and points back at those widgets. The buy button calls the slot directly.
 * AddRareItemsScreen creates the tab controller before the rows, because each row hands it to its
 * slot.
 */
#include "app/screens/RareItemsLayout.hpp"

#include <string>

#include "app/screens/InventoryLayout.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "items/RareItemSlot.hpp"
#include "items/RareItemTabController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/UIPanelController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

constexpr float kWidth = 500;
constexpr float kHeight = 356;
constexpr float kHeaderHeight = 30;
constexpr float kRowHeight = 74;
constexpr float kRowGap = 6;
// Height kept free at the foot for the multiplier buttons: the list gets 356 - 30 - 64 = 262.
constexpr float kMultiplierRowRoom = 64;
const Color kDimParchment{0.91f, 0.89f, 0.82f, 0.8f};

engine::Text& PlainText(GameObject& object, float size, Color color, bool bold) {
  return FixedText(object, "", size, color, bold);
}

// Takes a top-left position with y down and converts it to the centre, y up, that Box expects.
// Position {80, 8} with size {220, 24} becomes {190, -20} from the row's top left corner.
engine::Text& LeftText(engine::Scene& scene, GameObject& row, const char* name, Vector2 topLeft, Vector2 size,
                       float fontSize, Color color, bool bold) {
  GameObject& object = Box(scene, row, name, {0, 1}, {topLeft.x + size.x / 2, -(topLeft.y + size.y / 2)}, size);
  engine::Text& text = PlainText(object, fontSize, color, bold);
  text.alignment = engine::TextAnchor::MiddleLeft;
  return text;
}

RareItemSlot& BuildRow(engine::Scene& scene, GameObject& content, GameObject& rareItemUI, size_t index,
                       const std::shared_ptr<const RareItem>& item, RareItemsLayout& layout) {
  // Rows repeat every 80 units: the row at index 2 starts at 160 and is centred at -(160 + 37) =
  // -197.
  const float top = static_cast<float>(index) * (kRowHeight + kRowGap);
  GameObject& row = Box(scene, content, "RareItem" + std::to_string(item->rareItemIdx), {0.5f, 1},
                        {0, -(top + kRowHeight / 2)}, {kWidth - 8, kRowHeight});
  Framed(row, Sprite(scene, "ui_message_plate"), kButtonBorder).raycastTarget = false;
  GameObject& well = Box(scene, row, "IconWell", {0, 0.5f}, {40, 0}, {62, 62});
  Framed(well, Sprite(scene, "ui_slot_frame"), kButtonBorder).raycastTarget = false;
  auto& icon = Box(scene, well, "Icon", {0.5f, 0.5f}, {0, 0}, {46, 46}).AddComponent<engine::Image>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;

  // The slot itself sits in the tagged container, in table order, where drops and saves find it.
  auto& slot = Box(scene, rareItemUI, "RareItemSlot" + std::to_string(item->rareItemIdx), {0, 0}, {0, 0}, {0, 0})
                   .AddComponent<RareItemSlot>();
  slot.rareItem = item;
  // The item's own index from the table, not the row's position; the object names use it too.
  slot.rareItemSlotIdx = item->rareItemIdx;
  slot.iconImage = &icon;
  slot.itemNameText = &LeftText(scene, row, "Name", {80, 8}, {220, 24}, 18, kGold, true);
  slot.stacksText = &LeftText(scene, row, "Count", {300, 10}, {80, 22}, 15, kParchment, true);
  slot.descriptionText = &LeftText(scene, row, "Description", {80, 38}, {300, 24}, 15, kDimParchment, false);
  slot.rareItemTabController = layout.tab;

  GameObject& buy = Box(scene, row, "BuyButton", {1, 0.5f}, {-54, 0}, {96, 58});
  Framed(buy, Sprite(scene, "popup_button"), kButtonBorder);
  auto& button = buy.AddComponent<engine::Button>();
  // Slot and button live in different trees, so the slot must stay alive for as long as the button
  // can be tapped.
  button.onClick.Subscribe([target = &slot] { target->BuyRareItem(); });
  LocalizedText& caption = Label(Box(scene, buy, "Caption", {0.5f, 1}, {0, -16}, {88, 20}), "rareitem_buy", 15, kInk, true, false);
  caption.textElement->wrap = false;
  Outlined(*caption.textElement.Get());
  // The seal spans -27 to -9 around the button's middle and the cost field -8 to 36, so they stand
  // side by side without overlap.
  auto& seal = Box(scene, buy, "SealStone", {0.5f, 0}, {-18, 16}, {18, 18}).AddComponent<engine::Image>();
  seal.sprite = Sprite(scene, "ui_icon_seal_stone");
  seal.preserveAspect = true;
  seal.raycastTarget = false;
  GameObject& cost = Box(scene, buy, "Cost", {0.5f, 0}, {14, 16}, {44, 20});
  slot.costText = &Outlined(PlainText(cost, 16, kInk, true));
  // Pushed once per row, as the caller does with the returned slot, so buyButtons[i] belongs to
  // slots[i].
  layout.buyButtons.push_back(&button);
  return slot;
}

}  // namespace

// Needs the inventory layout built beforehand, since its rareItemUI is dereferenced for each row,
// and the rare-item screen present in `screen`. An empty table gives an empty list.
RareItemsLayout AddRareItemsScreen(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                                   const RareItemTableLoader::Table& rareItems) {
  RareItemsLayout layout;
  GameObject& page = screen.screens[UIPanelController::RARE_ITEM_PANEL]->gameObject();
  layout.tab = &page.AddComponent<RareItemTabController>();
  Label(Box(scene, page, "Hint", {0.5f, 1}, {0, -kHeaderHeight / 2}, {kWidth, 22}), "rareitem_hint", 14, kDimParchment,
        false, false)
      .textElement->wrap = false;

  // The list ends above the x1/x10/x100 row at the screen's foot, so no row hides under it.
  const float viewHeight = kHeight - kHeaderHeight - kMultiplierRowRoom;
  GameObject& view = Box(scene, page, "ListView", {0.5f, 1}, {0, -(kHeaderHeight + viewHeight / 2)}, {kWidth, viewHeight});
  // Fully transparent, but it gives the view a raycast surface: the row plates ignore raycasts, so
  // drags that start beside the buy buttons can land here.
  view.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
  view.AddComponent<engine::RectMask>();
  const float contentHeight =
      static_cast<float>(rareItems.rareItems.size()) * (kRowHeight + kRowGap);
  GameObject& content = Box(scene, view, "Content", {0.5f, 1}, {0, -contentHeight / 2}, {kWidth, contentHeight});
  layout.scroll = &view.AddComponent<engine::ScrollRect>();
  layout.scroll->content = &engine::RectTransform::Of(content);
  layout.scroll->horizontal = false;
  layout.scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  AddScrollbar(scene, view, viewHeight, *layout.scroll);

  for (size_t i = 0; i < rareItems.rareItems.size(); ++i) {
    layout.slots.push_back(&BuildRow(scene, content, *inventory.rareItemUI, i, rareItems.rareItems[i], layout));
  }
  return layout;
}
