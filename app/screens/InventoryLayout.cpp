/*
 * Builds one cell per item twice, as stacks on the combination screen and as displays in the item
 * bag popup, and ties the two together. Each bag display is appended to the display array of the
 * stack with the same index, and the top bar's seal-stone count joins its stack the same way. The
 * layout is the state the steps share: the stacks must be in it before the bag grid is built, and
 * the bag controller before the grid's buttons copy its pointer.
 */
#include "app/screens/InventoryLayout.hpp"

#include <algorithm>

#include <memory>
#include <string>

#include "app/screens/ColorCueMarks.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemBagWindowController.hpp"
#include "items/ItemWindowSlot.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerHandlers.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/UIPanelController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;


// One count sizes the stacks, the bag and the picture table. The name keys are a separate list
// that has to keep the same order.
constexpr int kCount = InventoryLayout::kStackCount;
constexpr Vector2 kStackCell{68, 70};
// The stacks stand above the x1/x10/x100 row along the combination screen's foot.
constexpr float kStackAreaBottom = 57;
// Seven columns hold up to 14 stacks in the two rows that the stack area has height for.
constexpr int kStackColumns = 7;
constexpr Vector2 kBagSize{480, 560};
constexpr Vector2 kBagCell{100, 100};
// With the four rows that BuildBagGrid allows, this gives room for 16 cells.
constexpr int kBagColumns = 4;
constexpr Vector2 kButtonSize{124, 54};

// The stacks' pictures, by ItemIndex; the table's sprites replace them when it is loaded.
constexpr const char* kItemSprites[kCount] = {
    "item_ruby",       "item_emerald",       "item_sapphire",   "item_crystal",      "item_power_stone",
    "item_skill_stone", "item_red_orb",      "item_green_orb",  "item_blue_orb",     "item_gem_fragment",
    "item_mana_stone", "item_skill_unlock",  "item_seal_stone",
};

// Fixes the last two arguments of the shared helper and turns wrapping off, so a long translation
// stays on one line.
LocalizedText& Label(GameObject& object, const std::string& key, float fontSize, Color color) {
  LocalizedText& localized = widget_kit::Label(object, key, fontSize, color, true, false);
  localized.textElement->wrap = false;
  return localized;
}

// The text key of each item's name, by item index.
constexpr const char* kItemNameKeys[] = {"ruby",      "emerald",   "sapphire",     "crystal",      "power_stone",
                                         "skill_stone", "red_orb", "green_orb",    "blue_orb",     "gem_fragment",
                                         "energy_stone", "item_skill_unlock", "seal_stone"};

/// Says the item's name on the notice line when its cell is pressed: the pictures alone do not.
class NameOnPress : public engine::Component, public engine::IPointerDownHandler {
 public:
  int index = 0;
  void OnPointerDown(const engine::PointerEventData&) override {
    // An index outside the key list posts nothing. The keys do not mirror the picture names: index
    // 10 is energy_stone here and item_mana_stone among the sprites.
    if (index >= 0 && index < static_cast<int>(std::size(kItemNameKeys))) {
      NoticeLine::Post(*this, kItemNameKeys[index], NoticeLine::Kind::Info);
    }
  }
};

/// A framed cell with an item picture over its count.
struct Cell {
  GameObject* object = nullptr;
  engine::Image* frame = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* count = nullptr;
};

// Shared by the stacks and the bag, so a change here shows in both. The offset counts from the
// middle of the parent's top edge. The index picks the picture unchecked and must be from 0 to
// kCount - 1.
Cell ItemCell(engine::Scene& scene, GameObject& parent, int index, Vector2 offset, Vector2 size) {
  Cell cell;
  cell.object = &Box(scene, parent, "Item" + std::to_string(index), {0.5f, 1}, offset, size);
  cell.frame = &Framed(*cell.object, Sprite(scene, "ui_slot_frame"), kButtonBorder);
  // A 62 by 64 stack cell gives min(38.4, 34) = 34, bounded by its height; a 92 by 92 bag cell
  // gives min(57.0, 62) = 57, bounded by its width.
  const float iconSide = std::min(size.x * 0.62f, size.y - 30);  // leaves the count its line
  GameObject& icon = Box(scene, *cell.object, "Icon", {0.5f, 1}, {0, -(iconSide / 2 + 6)}, {iconSide, iconSide});
  cell.icon = &icon.AddComponent<engine::Image>();
  cell.icon->sprite = Sprite(scene, kItemSprites[index]);
  cell.icon->preserveAspect = true;
  // Icon and count let presses through to the cell's own object, which carries the name handler
  // and, for some bag cells, a button.
  cell.icon->raycastTarget = false;
  AddColorCueMark(icon, *cell.icon, {iconSide / 2 - 4, iconSide / 2 - 4}, 14);
  GameObject& count = Box(scene, *cell.object, "Count", {0.5f, 0}, {0, 14}, {size.x - 8, 24});
  cell.count = &count.AddComponent<engine::Text>();
  cell.count->text = "0";
  cell.count->fontSize = 18;
  cell.count->color = kGold;
  cell.count->bold = true;
  cell.count->wrap = false;
  cell.count->raycastTarget = false;
  cell.object->AddComponent<NameOnPress>().index = index;
  return cell;
}

/// The centre of grid cell `index` below the top of its parent, rows centred horizontally.
Vector2 GridOffset(int index, int columns, Vector2 cell, float top) {
  // Index 8 in 7 columns of 68 by 70 cells with top 2 is column 1, row 1: x = -238 + 1.5 * 68 =
  // -136 and y = -2 - 1.5 * 70 = -107.
  const int column = index % columns;
  const int row = index / columns;
  const float width = static_cast<float>(columns) * cell.x;
  return {-width / 2 + (static_cast<float>(column) + 0.5f) * cell.x,
          -top - (static_cast<float>(row) + 0.5f) * cell.y};
}

GameObject& Container(engine::Scene& scene, GameObject& parent, const char* name, const char* tag) {
  GameObject& object = FullScreen(scene, parent, name);
  object.tag = tag;
  return object;
}

void BuildStacks(engine::Scene& scene, GameObject& inventoryUI, const ItemTableLoader::Table* items,
                 InventoryLayout& layout) {
  for (int index = 0; index < kCount; ++index) {
    const Cell cell = ItemCell(scene, inventoryUI, index, GridOffset(index, kStackColumns, kStackCell, 2),
                               {kStackCell.x - 6, kStackCell.y - 6});
    auto& slot = cell.object->AddComponent<InventorySlot>();
    slot.slotIndex = index;
    // Without a table, or with one that has fewer entries than there are stacks, the slot gets no
    // definition here and keeps the picture from kItemSprites.
    if (items != nullptr && static_cast<size_t>(index) < items->items.size()) {
      slot.iventorySlotItem = items->items[static_cast<size_t>(index)];
    }
    slot.iconImage = cell.icon;
    slot.stacksText = cell.count;
    slot.itemButtonBgImg = cell.frame;
    slot.normalImg = cell.frame->sprite;
    layout.stacks[static_cast<size_t>(index)] = &slot;
  }
}

// Just the yes or no is wanted: the name key and the ratio are outputs the call demands, and they
// are dropped.
bool Exchangeable(int index) {
  std::string nameKey;
  int ratio = 0;
  return SealStonePopupController::ExchangeRate(index, nameKey, ratio);
}

void BuildBagGrid(engine::Scene& scene, GameObject& window, InventoryLayout& layout) {
  // The grid is 400 high and placed by its centre, so an offset of 96 + 200 puts its top edge 96
  // units below the window's.
  GameObject& grid = Box(scene, window, "Grid", {0.5f, 1}, {0, -(96 + kBagCell.y * 2)},
                         {kBagCell.x * kBagColumns, kBagCell.y * 4});
  for (int index = 0; index < kCount; ++index) {
    const Cell cell =
        ItemCell(scene, grid, index, GridOffset(index, kBagColumns, kBagCell, 0), {kBagCell.x - 8, kBagCell.y - 8});
    auto& display = cell.object->AddComponent<ItemWindowSlot>();
    display.iconImage = cell.icon;
    display.stacksText = cell.count;
    // The stack pointer is used with no check, so BuildStacks must have filled this entry already.
    layout.stacks[static_cast<size_t>(index)]->itemWindowSlotArray.emplace_back(&display);
    layout.bagSlots[static_cast<size_t>(index)] = &display;
    // An item with no exchange rate gets no button, and its entry in layout.bagButtons stays null;
    // readers have to allow for that.
    if (!Exchangeable(index)) continue;
    auto& button = cell.object->AddComponent<engine::Button>();
    // The controller pointer and the index are copied into the handler. The layout is a local of
    // AddInventory returned by value, so a reference to it could dangle by the time of the click.
    button.onClick.Subscribe([target = layout.bagController, index] { target->ButtonClick(index); });
    layout.bagButtons[static_cast<size_t>(index)] = &button;
  }
}

void BuildBag(engine::Scene& scene, GameObject& canvas, InventoryLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "ItemBagWindow");
  auto& view = root.AddComponent<engine::PopupView>();
  layout.bagController = &root.AddComponent<ItemBagWindowController>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kBagSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  Label(Box(scene, window, "Title", {0.5f, 1}, {0, -52}, {kBagSize.x - 48, 44}), "itembag_title", 30, kGold);
  Label(Box(scene, window, "Hint", {0.5f, 1}, {0, -88}, {kBagSize.x - 48, 28}), "itembag_hint", 17, kParchment)
      .textElement->bold = false;
  BuildBagGrid(scene, window, layout);

  GameObject& close = Box(scene, window, "CloseButton", {0.5f, 0}, {0, 52}, kButtonSize);
  Framed(close, Sprite(scene, "popup_button"), kButtonBorder);
  auto& closeButton = close.AddComponent<engine::Button>();
  Outlined(*Label(FullScreen(scene, close, "Text"), "itembag_close", 21, kParchment).textElement.Get());
  closeButton.onClick.Subscribe([target = &view] { target->Hide(); });
  layout.bagCloseButton = &closeButton;

  root.SetActive(false);
  layout.bagObject = &root;
  layout.bag = &view;
}

// Turns the top bar's existing count text into one more display of the seal-stone stack. The
// component goes on the text's own object and reuses the text and icon already there, so nothing
// new is drawn.
ItemWindowSlot& FollowOnTopBar(const MainScreenLayout& screen, InventorySlot& sealStones) {
  auto& display = screen.sealStoneText->gameObject().AddComponent<ItemWindowSlot>();
  display.stacksText = screen.sealStoneText;
  display.iconImage = screen.sealStoneIcon;
  sealStones.itemWindowSlotArray.emplace_back(&display);
  return display;
}

}  // namespace

InventoryLayout AddInventory(engine::Scene& scene, const MainScreenLayout& screen,
                             const ItemTableLoader::Table* items) {
  InventoryLayout layout;
  GameObject& combination = screen.screens[UIPanelController::COMBINATION_PANEL]->gameObject();
  constexpr float kStackAreaHeight = kStackCell.y * 2 + 16;
  // The area is 70 * 2 + 16 = 156 high and placed by its centre, so y = 57 + 78 = 135 leaves its
  // foot at 57.
  GameObject& stackArea = Box(scene, combination, "Inventory", {0.5f, 0}, {0, kStackAreaBottom + kStackAreaHeight / 2},
                              {kStackCell.x * kStackColumns, kStackAreaHeight});
  layout.inventoryUI = &Container(scene, stackArea, "InventoryUI", "InventoryUI");
  layout.mixUI = &Container(scene, combination, "MixUI", "MixUI");
  layout.rareItemUI = &Container(
      scene, screen.screens[UIPanelController::RARE_ITEM_PANEL]->gameObject(), "RareItemUI", "RareItemUI");
  BuildStacks(scene, *layout.inventoryUI, items, layout);
  layout.manager = &scene.CreateObject("InventoryManager").AddComponent<InventoryManager>();

  BuildBag(scene, screen.canvas->gameObject(), layout);
  layout.topBarSealStones = &FollowOnTopBar(screen, *layout.stacks[ToInt(ItemIndex::SealStone)]);
  // Copies the popup pointer, for the same reason as the bag's exchange buttons: the layout itself
  // does not outlive this call.
  screen.itemBagButton.button->onClick.Subscribe([bag = layout.bag] { bag->Show(); });
  return layout;
}
