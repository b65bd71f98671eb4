#pragma once
#include "platform/Math.hpp"
#include "platform/tween/Tween.hpp"

namespace engine {

class Component;
class GameObject;
class SpriteRenderer;
class TextMesh;

// Shortcut tweens, run by the object's engine. Each is bound to its object or component: DOKill
// stops it, and it goes quiet once that object or component is destroyed.

/// Moves the object to a world position.
Tween& DOMove(GameObject& object, Vector3 world, float duration);
/// Moves the object along world x only.
Tween& DOMoveX(GameObject& object, float x, float duration);
/// Moves the object along world y only.
Tween& DOMoveY(GameObject& object, float y, float duration);
/// Moves the object to a position relative to its parent.
Tween& DOLocalMove(GameObject& object, Vector3 local, float duration);
/// Scales the object (its local scale).
Tween& DOScale(GameObject& object, Vector3 scale, float duration);
/// Scales the object uniformly on all three axes.
Tween& DOScale(GameObject& object, float scale, float duration);
Tween& DOScaleX(GameObject& object, float x, float duration);
Tween& DOScaleY(GameObject& object, float y, float duration);
/// Turns the object to a world rotation about z, in degrees.
Tween& DORotate(GameObject& object, float degreesZ, float duration);

/// Tints the sprite, opacity included.
Tween& DOColor(SpriteRenderer& renderer, Color color, float duration);
/// Fades the sprite's opacity alone.
Tween& DOFade(SpriteRenderer& renderer, float alpha, float duration);
/// Tints the text, opacity included.
Tween& DOColor(TextMesh& text, Color color, float duration);
/// Fades the text's opacity alone.
Tween& DOFade(TextMesh& text, float alpha, float duration);
/// Grows or shrinks the text's font size.
Tween& DOFontSize(TextMesh& text, float size, float duration);

/// Kills the tweens bound to the object (not those of its components); returns how many.
int DOKill(const GameObject& object, bool complete = false);
/// Kills the tweens bound to the component; returns how many.
int DOKill(const Component& component, bool complete = false);

}  // namespace engine
