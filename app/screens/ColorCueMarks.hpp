#pragma once
#include "core/Enums.hpp"
#include "platform/Math.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

/// Stamps the colour-blind aid's shape of `cue`'s colour on a square of `size` centred at `offset`
/// from the centre of `parent`.
void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size);
/// The same for a cue whose colour is always `colorType` (a weapon's or an armor's family).
void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size,
                     ColorType colorType);
/// Stamps the shape of a damage number's colour above the number; it fades with the number.
void AddDamagePopupCueMark(engine::GameObject& popup);
