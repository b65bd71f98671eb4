/*
 * Moves a piece of content behind a window. Drags and wheel steps write the content's
 * anchoredPosition directly, and the per-frame update adds spring-back and gliding, brings the
 * scrollbars into line and reports movement. Edges are compared in canvas units with y turned up,
 * while positions and velocity stay in content units, so the scale of the content's parent
 * converts between the two. The update also derives the release velocity from the distance covered
 * between frames. Once nothing moves, a stored signature of the layout inputs lets later frames
 * skip the measuring.
 */
#include "platform/ui/ScrollRect.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 Divide(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

/// Pulling past an edge meets a growing resistance: the content never goes a whole view out.
float RubberDelta(float overStretching, float viewSize) {
  // A view without size would divide by zero, so it gives no stretch. In a 400-unit view a pull of
  // 100 gives 1 - 1 / 1.1375, about 0.121, so the content shows roughly 48 units of overshoot.
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.f : 1.f;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

/// A critically damped spring towards `target` (the common smooth-damp step).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), so the step depends on elapsed time and a longer frame damps harder.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A step that lands beyond the target, from either side, is cut to it and loses its speed, so
  // the spring stops at the edge instead of swinging through.
  if ((target - current > 0) == (output > target)) {
    output = target;
    speed = 0;
  }
  return output;
}

/// Equal entry by entry as floats. Checked every frame at rest, so written for the compiler to
/// compare four entries at a time.
template <size_t N>
bool SameSignature(const std::array<float, N>& a, const std::array<float, N>& b) {
  // There is no early exit, which would hinder comparing in lanes. A NaN differs even from itself,
  // so a layout holding one does not count as resting.
  int differ = 0;
  for (size_t i = 0; i < N; ++i) differ |= a[i] != b[i];
  return differ == 0;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* view = viewport.Get()) return view;
  return gameObject().GetComponent<RectTransform>();
}

ScrollRect::Layout ScrollRect::Measure() const {
  const RectTransform* view = Viewport();
  const GameObject& viewObject = view != nullptr ? view->gameObject() : gameObject();
  const RectTransform::Space viewSpace = RectTransform::SpaceOf(viewObject);
  const Rect v = viewSpace.CanvasRect();
  Layout layout;
  // Negating y turns the y-down rectangle over, so its bottom edge becomes the minimum: y 100 with
  // height 200 becomes -300 to -100.
  layout.view = {{v.x, -(v.y + v.height)}, {v.x + v.width, -v.y}};
  layout.content = layout.view;
  const RectTransform* c = content.Get();
  if (c == nullptr) return layout;
  const GameObject* parent = c->gameObject().Parent();
  // A direct child can be laid out from the view's space already at hand; other content needs its
  // own walk from the root.
  const bool inView = parent == &viewObject;
  const RectTransform::Space contentSpace =
      inView ? RectTransform::ChildSpace(c->gameObject(), viewSpace) : RectTransform::SpaceOf(c->gameObject());
  const Rect r = contentSpace.CanvasRect();
  Vector2 size{r.width, r.height};
  Vector2 centre{r.x + r.width / 2, -(r.y + r.height / 2)};
  // Content smaller than the view behaves as a view-sized block placed by its pivot.
  const Vector2 excess = layout.view.Size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (At(excess, axis) > 0) {
      // With content 300 high in a 500-high view and pivot.y 1, the excess is 200 and the centre
      // drops by 100, so the block grows downwards and its top edge stays put.
      At(centre, axis) -= At(excess, axis) * (At(c->pivot, axis) - 0.5f);
      At(size, axis) = At(layout.view.Size(), axis);
    }
  }
  layout.content = {centre - size * 0.5f, centre + size * 0.5f};
  if (parent != nullptr) {
    // anchoredPosition is expressed in the parent's units, so the parent's scale is taken and not
    // the content's own. A scale near zero becomes 1 because callers divide by it.
    const Vector2 s = inView ? viewSpace.scale : RectTransform::SpaceOf(*parent).scale;
    layout.scale = {std::abs(s.x) > 1e-6f ? std::abs(s.x) : 1, std::abs(s.y) > 1e-6f ? std::abs(s.y) : 1};
  }
  return layout;
}

// Shifts the measured bounds instead of laying out again, so `delta` must be relative to the
// position at which `layout` was measured. With a view of 0 to 500, content of 0 to 800 and a
// delta of -400 at scale 1, the right edge lands at 400 and the result is 100. Unrestricted
// movement gives zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta, const Layout& layout) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || content.Get() == nullptr) return offset;
  const Bounds& view = layout.view;
  const Bounds& bounds = layout.content;
  const Vector2 d = Times(delta, layout.scale);
  const Vector2 min = bounds.min + d, max = bounds.max + d;
  if (horizontal) {
    // Measure has made the content at least as large as the view, so apart from rounding only one
    // side can show a gap.
    if (min.x > view.min.x) {
      offset.x = view.min.x - min.x;
    } else if (max.x < view.max.x) {
      offset.x = view.max.x - max.x;
    }
  }
  if (vertical) {
    if (max.y < view.max.y) {
      offset.y = view.max.y - max.y;
    } else if (min.y > view.min.y) {
      offset.y = view.min.y - min.y;
    }
  }
  // Rounding noise is not an overshoot.
  if (std::abs(offset.x) < 1e-3f) offset.x = 0;
  if (std::abs(offset.y) < 1e-3f) offset.y = 0;
  return Divide(offset, layout.scale);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  // A locked axis keeps its current value, so callers may pass a full position without checking
  // the flags.
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Layout layout = Measure();
  const Bounds& view = layout.view;
  const Bounds& bounds = layout.content;
  const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
  // With nothing hidden the division is meaningless, so the answer is one of the two ends.
  if (hidden <= 1e-4f) return At(view.min, axis) > At(bounds.min, axis) ? 1.f : 0.f;
  return (At(view.min, axis) - At(bounds.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  const Layout layout = Measure();
  const Bounds& view = layout.view;
  const Bounds& bounds = layout.content;
  const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
  // For a view of 0 to 500 and content of -100 to 700, 300 units are hidden; a value of 0.5 wants
  // the minimum at -150, a shift of -50 canvas units. The value is not clamped here.
  const float wantedMin = At(view.min, axis) - value * hidden;
  const float target = At(c->anchoredPosition, axis) + (wantedMin - At(bounds.min, axis)) / At(layout.scale, axis);
  if (std::abs(At(c->anchoredPosition, axis) - target) > 0.01f) {
    At(c->anchoredPosition, axis) = target;
    At(velocity, axis) = 0;
  }
}

void ScrollRect::normalizedPosition(Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::UpdateScrollbars(Vector2 offset, const Layout& layout) {
  if (scrollbars_[0].Get() == nullptr && scrollbars_[1].Get() == nullptr) return;
  const Bounds& view = layout.view;
  const Bounds& bounds = layout.content;
  const Vector2 scale = layout.scale;
  // NormalizedPosition from the bounds at hand: laying the content out again costs a walk of its parents.
  const auto normalized = [&](int axis) {
    const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    if (hidden <= 1e-4f) return At(view.min, axis) > At(bounds.min, axis) ? 1.f : 0.f;
    return (At(view.min, axis) - At(bounds.min, axis)) / hidden;
  };
  // Setting a bar's value raises its event, which leads back to SetNormalizedPosition through
  // Link. The flag makes that callback do nothing, so the bars cannot move the content or clear
  // its velocity here.
  updatingScrollbars_ = true;
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = scrollbars_[axis].Get();
    if (bar == nullptr) continue;
    const float contentSize = At(bounds.Size(), axis);
    if (hideScrollbarsThatFit) {
      const bool longer = contentSize > At(view.Size(), axis) + 0.5f;
      if (bar->gameObject().activeSelf() != longer) bar->gameObject().SetActive(longer);
    }
    // Overshoot shortens the handle: a view of 400 over content of 800, pulled 40 past the edge,
    // gives 360 / 800 = 0.45 instead of 0.5.
    const float visible = At(view.Size(), axis) - std::abs(At(offset, axis) * At(scale, axis));
    bar->size = contentSize > 0 ? math::Clamp01(visible / contentSize) : 1;
    const float position = normalized(axis);
    if (std::abs(bar->value() - math::Clamp01(position)) > 1e-5f) bar->value(position);
  }
  updatingScrollbars_ = false;
}

void ScrollRect::Link(int axis, Scrollbar* scrollbar) {
  // The old bar is unsubscribed before its reference is replaced, as the token belongs to that
  // bar's event. Passing null only unlinks.
  if (Scrollbar* old = scrollbars_[axis].Get()) old->onValueChanged.Unsubscribe(scrollbarTokens_[axis]);
  scrollbars_[axis].Reset(scrollbar);
  if (scrollbar == nullptr) return;
  // The callback holds a weak reference, so it does nothing once the ScrollRect is gone.
  WeakRef<ScrollRect> self(this);
  scrollbarTokens_[axis] = scrollbar->onValueChanged.Subscribe([self, axis](float value) {
    ScrollRect* s = self.Get();
    if (s != nullptr && !s->updatingScrollbars_) s->SetNormalizedPosition(value, axis);
  });
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return scrollbars_[0].Get(); }
void ScrollRect::horizontalScrollbar(Scrollbar* scrollbar) { Link(0, scrollbar); }
Scrollbar* ScrollRect::verticalScrollbar() const { return scrollbars_[1].Get(); }
void ScrollRect::verticalScrollbar(Scrollbar* scrollbar) { Link(1, scrollbar); }

bool ScrollRect::Signature(RestSignature& out) const {
  const RectTransform* view = Viewport();
  const RectTransform* c = content.Get();
  if (view == nullptr || c == nullptr || c->gameObject().Parent() != &view->gameObject()) return false;
  // A stretched view takes its size from its parent, which the signature does not cover.
  if (view->anchorMin != view->anchorMax) return false;
  size_t at = 0;
  const auto put = [&out, &at](Vector2 v) {
    out[at++] = v.x;
    out[at++] = v.y;
  };
  // Each rectangle adds 12 floats, the two bars 4, the axis flags 2 and the movement type 1, which
  // makes 31.
  for (const RectTransform* rect : {view, c}) {
    put(rect->anchorMin);
    put(rect->anchorMax);
    put(rect->pivot);
    put(rect->anchoredPosition);
    put(rect->sizeDelta);
    const Vector3& scale = rect->gameObject().transform.localScale;
    put({scale.x, scale.y});
  }
  for (const WeakRef<Scrollbar>& link : scrollbars_) {
    const Scrollbar* bar = link.Get();
    put(bar != nullptr ? Vector2{bar->size, bar->value()} : Vector2{-1, -1});
  }
  put({horizontal ? 1.f : 0.f, vertical ? 1.f : 0.f});
  out[at++] = static_cast<float>(movementType);
  while (at < out.size()) out[at++] = 0;
  return true;
}

bool ScrollRect::StillAtRest() const {
  if (!atRest_ || dragging_ || velocity != Vector2{}) return false;
  RestSignature now;
  // `now` is filled only when Signature succeeds, so the comparison must come second.
  return Signature(now) && SameSignature(now, rest_);
}

// Must run after the scrollbars are updated, because the signature includes their size and value.
void ScrollRect::RememberRest() { atRest_ = !dragging_ && velocity == Vector2{} && Signature(rest_); }

void ScrollRect::Update() {
  RectTransform* c = content.Get();
  const float dt = GetEngine().time.unscaledDeltaTime;
  if (c == nullptr || dt <= 0) return;
  if (StillAtRest()) return;

  const Layout layout = Measure();
  const Vector2 offset = CalculateOffset({0, 0}, layout);
  const Vector2 before = c->anchoredPosition;
  // An offset alone is enough to start the spring, so content released past an edge without speed
  // still returns.
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second, however many frames that takes.
        speed *= std::pow(decelerationRate, dt);
        if (std::abs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      position = position + CalculateOffset(position - c->anchoredPosition, layout);
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && hasPrevious_) {
    const Vector2 measured = (c->anchoredPosition - previousPosition_) * (1 / dt);
    // Blending evens out jittery pointer steps: a frame of 1/60 s takes a sixth of the new
    // measurement, and one of 0.1 s or longer takes it whole.
    velocity = math::Lerp(velocity, measured, std::min(1.f, dt * 10));
  }

  // At rest the content has not moved since the layout above was measured.
  if (c->anchoredPosition == before) {
    UpdateScrollbars(offset, layout);
  } else {
    // The first layout predates the move, so the bars need a fresh one.
    const Layout moved = Measure();
    UpdateScrollbars(CalculateOffset({0, 0}, moved), moved);
  }
  // Compares with the end of the previous update, so moves made in between by a drag, the wheel or
  // other code are reported too.
  const bool moved = hasPrevious_ && c->anchoredPosition != previousPosition_;
  if (moved) onValueChanged.Invoke(normalizedPosition());
  // Read after the listeners ran, so a move made by a listener does not raise the event again next
  // frame.
  previousPosition_ = c->anchoredPosition;
  hasPrevious_ = true;
  if (moved || c->anchoredPosition != before) {
    atRest_ = false;
  } else {
    RememberRest();
  }
}

void ScrollRect::OnScroll(Vector2 lines) {
  RectTransform* c = content.Get();
  if (c == nullptr || !IsActiveAndEnabled() || dragging_) return;
  const Vector2 delta{horizontal ? -lines.x * scrollSensitivity : 0, vertical ? -lines.y * scrollSensitivity : 0};
  if (delta == Vector2{}) return;
  const Layout layout = Measure();
  // One line at sensitivity 48 under a scale of 2 moves the content 24 of its own units. The
  // existing glide is stopped below so that it does not carry on from the new place.
  Vector2 position = c->anchoredPosition + Divide(delta, layout.scale);
  position = position + CalculateOffset(position - c->anchoredPosition, layout);
  StopMovement();
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  // Forces a full pass in the first update after the object is enabled again.
  atRest_ = false;
  dragging_ = false;
  velocity = {0, 0};
}

void ScrollRect::OnDestroy() {
  // Unlinking removes the subscriptions from bars that may outlive this object.
  Link(0, nullptr);
  Link(1, nullptr);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  RectTransform* c = content.Get();
  if (c == nullptr || !IsActiveAndEnabled()) return;
  // OnDrag works from these two starting points rather than adding up steps, so rounding and edge
  // corrections do not accumulate.
  pointerStart_ = eventData.position;
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  RectTransform* c = content.Get();
  if (!dragging_ || c == nullptr || !IsActiveAndEnabled()) return;
  const Vector2 moved = eventData.position - pointerStart_;
  const Layout layout = Measure();
  const Vector2 scale = layout.scale;
  Vector2 position = contentStart_ + Divide({moved.x, -moved.y}, scale);  // content units are y-up
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition, layout);
  // This puts the content exactly at the edge. Elastic movement then gives back part of the pull,
  // with the view size divided by the scale so that both arguments are in content units.
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Vector2 view = Divide(layout.view.Size(), scale);
    for (int axis = 0; axis < 2; ++axis) {
      if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(view, axis));
    }
  }
  SetContentAnchoredPosition(position);
}

// The velocity is left as it is, and the next update turns it into a glide or a spring back.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace engine
