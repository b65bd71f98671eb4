/*
 * Creates the basic pieces of a screen: placed rectangles, framed images, fixed and translated
 * texts, scrollbars and captioned buttons. Box, Rect and FullScreen create a child object and set
 * its rectangle, while Framed, FixedText and Label add components to an object that exists, so a
 * caller places first and dresses after. CaptionButton chains both kinds.
 */
#include "app/screens/WidgetKit.hpp"

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"

namespace widget_kit {

using engine::GameObject;
using engine::Vector2;

// The result may be null. The warning is the only reaction, so building a screen goes on without
// the picture.
std::shared_ptr<const engine::Sprite> Sprite(engine::Scene& scene, const char* name) {
  auto sprite = scene.GetEngine().Render().FindSprite(name);
  if (!sprite) engine::Log::Warning(std::string("The sprite \"") + name + "\" is missing; it draws plain.");
  return sprite;
}

GameObject& Box(engine::Scene& scene, GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset,
                Vector2 size) {
  GameObject& object = scene.CreateObject(name, &parent);
  auto& rect = engine::RectTransform::Of(object);
  rect.SetAnchor(anchor);
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return object;
}

// Moves the pivot to the top-left corner, so the offset is the corner itself: (10, 20) becomes
// (10, -20). Box leaves the pivot alone.
GameObject& Rect(engine::Scene& scene, GameObject& parent, const std::string& name, float x, float y, float w,
                 float h) {
  GameObject& object = scene.CreateObject(name, &parent);
  auto& rect = engine::RectTransform::Of(object);
  rect.SetAnchor({0, 1});
  rect.pivot = {0, 1};
  rect.anchoredPosition = {x, -y};
  rect.sizeDelta = {w, h};
  return object;
}

// Fills the parent, whatever its size, so it also serves for a caption inside a button.
GameObject& FullScreen(engine::Scene& scene, GameObject& parent, const char* name) {
  GameObject& object = scene.CreateObject(name, &parent);
  engine::RectTransform::Of(object).Stretch();
  return object;
}

// Slicing keeps the corners, border units wide, unstretched when the object is larger than the
// sprite.
engine::Image& Framed(GameObject& object, std::shared_ptr<const engine::Sprite> sprite, float border) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.type = engine::Image::Type::Sliced;
  image.border = {border, border, border, border};
  return image;
}

engine::Text& FixedText(GameObject& object, const std::string& text, float fontSize, engine::Color color, bool bold) {
  auto& element = object.AddComponent<engine::Text>();
  element.text = text;
  element.fontSize = fontSize;
  element.color = color;
  element.bold = bold;
  element.wrap = false;
  element.raycastTarget = false;
  return element;
}

// The text is not set here; it comes from the key through LocalizedText. Wrapping keeps its
// default, so single-line callers turn it off themselves.
LocalizedText& Label(GameObject& object, const std::string& key, float fontSize, engine::Color color, bool bold,
                     bool hidden) {
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.bold = bold;
  text.raycastTarget = false;
  auto& localized = object.AddComponent<LocalizedText>();
  localized.key = key;
  localized.textElement = &text;
  localized.isInActiveObject = hidden;
  return localized;
}

// The bar's centre lies half its width inside the right edge, so its 4 units end flush with the
// view. The height is 8 less than the view's, 4 free at each end.
void AddScrollbar(engine::Scene& scene, GameObject& view, float viewHeight, engine::ScrollRect& scroll) {
  constexpr float kBarWidth = 4;
  GameObject& track = Box(scene, view, "Scrollbar", {1, 0.5f}, {-kBarWidth / 2, 0}, {kBarWidth, viewHeight - 8});
  track.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0.45f};
  GameObject& handle = Box(scene, track, "Handle", {0.5f, 0.5f}, {0, 0}, {0, 0});
  handle.AddComponent<engine::Image>().color = engine::Color{0.95f, 0.8f, 0.45f, 0.9f};
  auto& bar = track.AddComponent<engine::Scrollbar>();
  bar.direction = engine::Scrollbar::Direction::BottomToTop;
  bar.handleRect = &engine::RectTransform::Of(handle);
  scroll.hideScrollbarsThatFit = true;
  scroll.verticalScrollbar(&bar);
}

engine::Text& Outlined(engine::Text& text, float width) {
  text.outlineWidth = width;
  text.outlineContrasts = true;
  return text;
}

// The button's centre sits 52 above the parent's bottom edge, x units from the middle. No click
// handler is attached; the caller subscribes its own and may change the text through caption.
engine::Button& CaptionButton(engine::Scene& scene, GameObject& parent, const char* name, float x, Vector2 size,
                              const char* captionKey, bool hidden, LocalizedText*& caption) {
  GameObject& object = Box(scene, parent, name, {0.5f, 0}, {x, 52}, size);
  Framed(object, Sprite(scene, "popup_button"), kButtonBorder);
  auto& button = object.AddComponent<engine::Button>();
  GameObject& text = FullScreen(scene, object, "Text");
  caption = &Label(text, captionKey, 22, kParchment, true, hidden);
  caption->textElement->wrap = false;
  Outlined(*caption->textElement.Get());
  return button;
}

}  // namespace widget_kit
