/*
 * Builds the recipe window hidden, adds the button that opens it, and returns non-owning pointers
 * to the parts. BuildWindow creates the page component first, because BuildList then appends its
 * rows to that page; the texts start empty and wait for the page to fill them. Opening runs in a
 * fixed order: refresh the page, scroll to the top, show the view. The window hangs from the main
 * canvas, while the open button hangs from the inventory's mixing panel.
 */
#include "app/screens/RecipeBookLayout.hpp"

#include <string>

#include "app/screens/InventoryLayout.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "items/RecipeBookPage.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

constexpr Vector2 kWindowSize{500, 800};
// Space kept free above and below the list inside the window, which leaves 800 - 130 - 96 = 574
// units for the visible part.
constexpr float kListTop = 130;
constexpr float kListBottom = 96;
constexpr float kRowHeight = 58;
constexpr float kRowGap = 4;
constexpr float kRowWidth = 440;
constexpr Vector2 kButtonSize{124, 54};
// At the right end of the x1/x10/x100 row, clear of the results and the stacks.
constexpr float kBookButtonX = 188;
constexpr float kBookButtonY = -323;
const Color kDimParchment{0.91f, 0.89f, 0.82f, 0.8f};

// Adds one line of text to a row, with `top` measured down from the row's upper edge. The anchor
// is the top centre, so the offset has to point at the middle of the line: top 30 and height 22
// give -41. Wrapping is off, which keeps a long line from spilling into a second one.
engine::Text& LeftText(engine::Scene& scene, GameObject& row, const char* name, float top, float height, float fontSize,
                       Color color, bool bold) {
  GameObject& object = Box(scene, row, name, {0.5f, 1}, {0, -(top + height / 2)}, {kRowWidth - 24, height});
  engine::Text& text = FixedText(object, "", fontSize, color, bold);
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.wrap = false;
  return text;
}

// Places a row by its index alone, at a pitch of 58 + 4 = 62 units: index 2 starts at 124 and is
// centred at -153. The returned record ties the recipe key to the two empty texts.
RecipeBookPage::Row BuildRow(engine::Scene& scene, GameObject& content, size_t index, int32_t key) {
  const float top = static_cast<float>(index) * (kRowHeight + kRowGap);
  GameObject& row = Box(scene, content, "Recipe" + std::to_string(key), {0.5f, 1}, {0, -(top + kRowHeight / 2)},
                        {kRowWidth, kRowHeight});
  Framed(row, Sprite(scene, "ui_message_plate"), kButtonBorder).raycastTarget = false;
  RecipeBookPage::Row built;
  built.key = key;
  built.title = &LeftText(scene, row, "Title", 6, 24, 17, kGold, true);
  built.detail = &LeftText(scene, row, "Detail", 30, 22, 14, kParchment, false);
  return built;
}

void BuildList(engine::Scene& scene, GameObject& window, RecipeBookLayout& layout) {
  const float viewHeight = kWindowSize.y - kListTop - kListBottom;
  GameObject& view = Box(scene, window, "ListView", {0.5f, 1}, {0, -(kListTop + viewHeight / 2)},
                         {kRowWidth + 16, viewHeight});
  // Fully transparent, so it draws nothing; it gives the view a raycast surface, which the row
  // plates do not offer because they switch theirs off.
  view.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
  view.AddComponent<engine::RectMask>();
  const std::vector<int32_t> keys = RecipeBookPage::Keys();
  // Each row counts with its gap, the last one included, so 10 recipes make 620 units. This must
  // use the same pitch as BuildRow, or the end of the scroll range would not match the last row.
  const float contentHeight = static_cast<float>(keys.size()) * (kRowHeight + kRowGap);
  GameObject& content = Box(scene, view, "Content", {0.5f, 1}, {0, -contentHeight / 2}, {kRowWidth + 16, contentHeight});
  layout.scroll = &view.AddComponent<engine::ScrollRect>();
  layout.scroll->content = &engine::RectTransform::Of(content);
  layout.scroll->horizontal = false;
  layout.scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  AddScrollbar(scene, view, viewHeight, *layout.scroll);
  // Rows follow the order of Keys(), and `layout.page` must already be set here.
  for (size_t i = 0; i < keys.size(); ++i) layout.page->rows.push_back(BuildRow(scene, content, i, keys[i]));
}

void BuildWindow(engine::Scene& scene, GameObject& canvas, RecipeBookLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "RecipeBookWindow");
  auto& view = root.AddComponent<engine::PopupView>();
  layout.page = &root.AddComponent<RecipeBookPage>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kWindowSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  Label(Box(scene, window, "Title", {0.5f, 1}, {0, -52}, {kWindowSize.x - 48, 44}), "recipebook_title", 30, kGold, true, false);
  GameObject& count = Box(scene, window, "Count", {0.5f, 1}, {0, -92}, {kWindowSize.x - 48, 26});
  layout.page->countText = &FixedText(count, "", 16, kDimParchment, false);
  BuildList(scene, window, layout);

  GameObject& close = Box(scene, window, "CloseButton", {0.5f, 0}, {0, 52}, kButtonSize);
  Framed(close, Sprite(scene, "popup_button"), kButtonBorder);
  auto& closeButton = close.AddComponent<engine::Button>();
  Outlined(*Label(FullScreen(scene, close, "Text"), "recipebook_close", 21, kParchment, true, false).textElement.Get());
  closeButton.onClick.Subscribe([target = &view] { target->Hide(); });
  layout.closeButton = &closeButton;
  // Hidden only after the whole tree is built and wired.
  root.SetActive(false);
  layout.view = &view;
}

}  // namespace

RecipeBookLayout AddRecipeBook(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                               const std::map<int32_t, std::string>* recipes) {
  RecipeBookLayout layout;
  BuildWindow(scene, screen.canvas->gameObject(), layout);
  // The rows were already built from RecipeBookPage::Keys(), so this map does not decide how many
  // there are.
  layout.page->recipes = recipes;

  GameObject& book = Box(scene, *inventory.mixUI, "BookButton", {0.5f, 1}, {kBookButtonX, kBookButtonY}, {96, 44});
  Framed(book, Sprite(scene, "popup_button"), kButtonBorder);
  layout.openButton = &book.AddComponent<engine::Button>();
  LocalizedText& caption = Label(FullScreen(scene, book, "Text"), "recipebook_button", 18, kParchment, true, false);
  caption.textElement->wrap = false;
  Outlined(*caption.textElement.Get());
  // The pointers are captured by value because `layout` is a local that ends with this function. A
  // vertical position of 1 is the top of the list, so an earlier scroll position is not kept
  // between openings.
  layout.openButton->onClick.Subscribe([page = layout.page, view = layout.view, scroll = layout.scroll] {
    page->Refresh();
    scroll->verticalNormalizedPosition(1);
    view->Show();
  });
  return layout;
}
