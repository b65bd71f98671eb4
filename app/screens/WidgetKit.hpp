#pragma once

#include <memory>
#include <string>

#include "platform/GameObject.hpp"
#include "platform/Math.hpp"

namespace engine {
class Button;
class Image;
class Scene;
class ScrollRect;
class Text;
struct Sprite;
}  // namespace engine
class LocalizedText;

/// The small pieces the scene builders put their windows together from.
namespace widget_kit {

// The look every window shares.
inline const engine::Color kGold = engine::Color::FromBytes(0xe8, 0xc1, 0x5a);
inline const engine::Color kParchment = engine::Color::FromBytes(0xe9, 0xe2, 0xd0);
// Dark text for captions on the bright gold buttons.
inline const engine::Color kInk = engine::Color::FromBytes(0x2a, 0x18, 0x06);
constexpr float kFrameBorder = 28;
constexpr float kButtonBorder = 12;

/// A registered picture, or null with a warning naming it: the element then draws plain.
std::shared_ptr<const engine::Sprite> Sprite(engine::Scene& scene, const char* name);

/// An object of `size` whose centre sits at `offset` from the anchor point of its parent (y up).
engine::GameObject& Box(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);

/// A rectangle in canvas units inside `parent`, by its top-left corner (y down), as pages are drawn.
engine::GameObject& Rect(engine::Scene& scene, engine::GameObject& parent, const std::string& name, float x, float y,
                         float w, float h);

engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& parent, const char* name);

/// A thin bar in a list's right margin, shown only while the list is longer than its view.
void AddScrollbar(engine::Scene& scene, engine::GameObject& view, float viewHeight, engine::ScrollRect& scroll);

engine::Image& Framed(engine::GameObject& object, std::shared_ptr<const engine::Sprite> sprite, float border);

/// A single line set by code rather than by key (numbers, names); it takes no input.
engine::Text& FixedText(engine::GameObject& object, const std::string& text, float fontSize, engine::Color color,
                        bool bold = true);

/// A text element shown by key. A text of a window built hidden changes only through explicit calls
/// (`hidden`); the others also follow every table load.
LocalizedText& Label(engine::GameObject& object, const std::string& key, float fontSize, engine::Color color,
                     bool bold, bool hidden = true);

/// Gives `text` a band that follows its colour (dark under light text, light under dark), so it
/// reads on bright gold and dark frames alike.
engine::Text& Outlined(engine::Text& text, float width = 1.5f);

/// A framed button centred `x` from the middle of its parent's foot, captioned by key.
engine::Button& CaptionButton(engine::Scene& scene, engine::GameObject& parent, const char* name, float x,
                              engine::Vector2 size, const char* captionKey, bool hidden, LocalizedText*& caption);

}  // namespace widget_kit
