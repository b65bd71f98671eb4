/*
 * Builds ready-made tweens over the fields of an object or component. Each shortcut pairs a getter
 * with a setter, and two helpers hand the pair to the engine's TweenManager, then bind the new
 * tween to its target's address and alive token. DOKill searches by that same address, so the key
 * used for binding and the key used for killing must stay the same. The lambdas hold plain
 * references to the target, and the bound token is what ends their use.
 */
#include "platform/tween/TweenShortcuts.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/tween/TweenManager.hpp"

namespace engine {

namespace {

// Raw captures are safe: the alive token stops the tween before its target is freed.
template <class T>
Tween& ObjectTween(GameObject& object, std::function<T()> getter, std::function<void(T)> setter, T end,
                   float duration) {
  // The manager owns the tween; the reference handed back is for chaining further settings.
  return object.GetEngine()
      .Tweens()
      .To<T>(std::move(getter), std::move(setter), end, duration)
      .SetTarget(&object, object.AliveToken());
}

// Keyed by the Component base, so that DOKill(const Component&) finds it whatever the caller's type.
template <class T>
Tween& ComponentTween(Component& component, std::function<T()> getter, std::function<void(T)> setter, T end,
                      float duration) {
  const Component* key = &component;
  return component.GetEngine()
      .Tweens()
      .To<T>(std::move(getter), std::move(setter), end, duration)
      .SetTarget(key, component.AliveToken());
}

// Fits any component with a `color` member, which is how sprites and texts share it.
template <class R>
Tween& ColorTween(R& renderer, Color color, float duration) {
  return ComponentTween<Color>(
      renderer, [&renderer] { return renderer.color; }, [&renderer](Color c) { renderer.color = c; }, color,
      duration);
}

// Writes alpha alone, so red, green and blue can change meanwhile. A ColorTween on the same
// component writes alpha too, and the tween created later has the last word each frame.
template <class R>
Tween& FadeTween(R& renderer, float alpha, float duration) {
  return ComponentTween<float>(
      renderer, [&renderer] { return renderer.color.a; }, [&renderer](float a) { renderer.color.a = a; }, alpha,
      duration);
}

}  // namespace

Tween& DOMove(GameObject& object, Vector3 world, float duration) {
  return ObjectTween<Vector3>(
      object, [&object] { return object.Position(); }, [&object](Vector3 p) { object.Position(p); }, world,
      duration);
}

Tween& DOMoveX(GameObject& object, float x, float duration) {
  return ObjectTween<float>(
      object, [&object] { return object.Position().x; },
      [&object](float v) {
        // Reads the position afresh on every step and replaces x only, so a DOMoveY running at the
        // same time keeps its y.
        Vector3 p = object.Position();
        p.x = v;
        object.Position(p);
      },
      x, duration);
}

Tween& DOMoveY(GameObject& object, float y, float duration) {
  return ObjectTween<float>(
      object, [&object] { return object.Position().y; },
      [&object](float v) {
        Vector3 p = object.Position();
        p.y = v;
        object.Position(p);
      },
      y, duration);
}

// The end value is in the parent's space, so the object still follows a parent that moves during
// the tween.
Tween& DOLocalMove(GameObject& object, Vector3 local, float duration) {
  return ObjectTween<Vector3>(
      object, [&object] { return object.transform.localPosition; },
      [&object](Vector3 p) { object.transform.localPosition = p; }, local, duration);
}

Tween& DOScale(GameObject& object, Vector3 scale, float duration) {
  return ObjectTween<Vector3>(
      object, [&object] { return object.transform.localScale; },
      [&object](Vector3 s) { object.transform.localScale = s; }, scale, duration);
}

// The object need not start out uniform: each axis leaves from its own current scale, so (1, 2, 1)
// toward 3 ends at (3, 3, 3).
Tween& DOScale(GameObject& object, float scale, float duration) {
  return DOScale(object, Vector3(scale, scale, scale), duration);
}

Tween& DOScaleX(GameObject& object, float x, float duration) {
  return ObjectTween<float>(
      object, [&object] { return object.transform.localScale.x; },
      [&object](float v) { object.transform.localScale.x = v; }, x, duration);
}

Tween& DOScaleY(GameObject& object, float y, float duration) {
  return ObjectTween<float>(
      object, [&object] { return object.transform.localScale.y; },
      [&object](float v) { object.transform.localScale.y = v; }, y, duration);
}

// The tween runs over plain degrees and looks for no shorter way round: from 350 to 10 it turns
// back through 340.
Tween& DORotate(GameObject& object, float degreesZ, float duration) {
  return ObjectTween<float>(
      object, [&object] { return object.Rotation(); },
      [&object](float world) {
        // What the parents add is worked out on every step, so a parent turning meanwhile is made
        // up for. With a world rotation of 50 and a local one of 20 the parents give 30, and
        // reaching world 90 takes a local 60.
        const float parents = object.Rotation() - object.transform.localRotation;
        object.transform.localRotation = world - parents;
      },
      degreesZ, duration);
}

Tween& DOColor(SpriteRenderer& renderer, Color color, float duration) { return ColorTween(renderer, color, duration); }

Tween& DOFade(SpriteRenderer& renderer, float alpha, float duration) { return FadeTween(renderer, alpha, duration); }

Tween& DOColor(TextMesh& text, Color color, float duration) { return ColorTween(text, color, duration); }

Tween& DOFade(TextMesh& text, float alpha, float duration) { return FadeTween(text, alpha, duration); }

Tween& DOFontSize(TextMesh& text, float size, float duration) {
  return ComponentTween<float>(
      text, [&text] { return text.fontSize; }, [&text](float s) { text.fontSize = s; }, size, duration);
}

int DOKill(const GameObject& object, bool complete) {
  return object.GetEngine().Tweens().KillTarget(&object, complete);
}

// The parameter type turns any component into its Component address, the key that ComponentTween
// set.
int DOKill(const Component& component, bool complete) {
  return component.GetEngine().Tweens().KillTarget(&component, complete);
}

}  // namespace engine
