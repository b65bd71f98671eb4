/*
 * Draws the interface canvases and decides which object a pointer, wheel or key press reaches.
 * Drawing and hit testing walk the same object tree in opposite orders, so what is painted last is
 * hit first. A pointer press lives in pointer_ and a set of weak references from PointerDown,
 * through TrackPress, to PointerUp, which clears them; Data() copies the live references into the
 * event. Key presses keep their own records in keyPresses_ and share the hit test and the handler
 * lookup. Focus moves among widgets that pass that same hit test.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerHandlers.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

namespace {

// Each handler is returned with its component, so that Execute can ask again before a call whether
// the component is still on. Inactive components are left out, which makes an object whose
// handlers are all off look like one with none, and HandlerObject goes on to its parent.
template <typename Handler>
std::vector<std::pair<Component*, Handler*>> HandlersOn(const GameObject& object) {
  std::vector<std::pair<Component*, Handler*>> out;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) out.emplace_back(c.get(), h);
  }
  return out;
}

/// The first object from `from` upward with an active handler of the kind.
template <typename Handler>
GameObject* HandlerObject(GameObject* from) {
  for (GameObject* o = from; o != nullptr; o = o->Parent()) {
    if (!HandlersOn<Handler>(*o).empty()) return o;
  }
  return nullptr;
}

/// Calls every active handler of the kind on `target`; false when it has none.
template <typename Handler, typename Call>
bool Execute(GameObject* target, Call call) {
  if (target == nullptr || target->IsDestroyed()) return false;
  const auto handlers = HandlersOn<Handler>(*target);
  for (const auto& [component, handler] : handlers) {
    // An earlier handler may have switched this one off.
    if (component->IsActiveAndEnabled()) call(*handler);
  }
  return !handlers.empty();
}

// Looks at this node's own groups alone. Groups further up count too, because HitNode gives up on
// a blocked node before it reaches the children.
bool Blocks(const GameObject& node) {
  for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    if (group->enabled() && (!group->blocksRaycasts || group->alpha <= 0)) return true;
  }
  return false;
}

bool HasMask(const GameObject& node) {
  const RectMask* mask = node.GetComponent<RectMask>();
  return mask != nullptr && mask->enabled();
}

// Rectangles that merely touch share nothing: spans 0 to 10 and 10 to 20 give x0 = 10 and x1 = 10,
// hence no result. A result has a width and height above zero.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<GameObject*> Chain(GameObject* leaf) {
  std::vector<GameObject*> chain;
  for (GameObject* o = leaf; o != nullptr; o = o->Parent()) chain.push_back(o);
  return chain;
}

bool Holds(const std::vector<GameObject*>& chain, const GameObject* o) {
  return std::find(chain.begin(), chain.end(), o) != chain.end();
}

}  // namespace

Vector2 UiSystem::ToCanvas(Vector2 normalized) {
  return {normalized.x * DrawList::kCanvasWidth, normalized.y * DrawList::kCanvasHeight};
}

Vector2 UiSystem::ToNormalized(Vector2 canvasPoint) {
  return {canvasPoint.x / DrawList::kCanvasWidth, canvasPoint.y / DrawList::kCanvasHeight};
}

void UiSystem::Register(Canvas& canvas) {
  // Dropping the canvas first keeps it to one entry and moves it to the end, which puts it above
  // earlier canvases of the same sorting order, as the sort in Canvases is stable.
  Unregister(canvas);
  canvases_.push_back({WeakRef<Canvas>(&canvas)});
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Get() == nullptr || e.canvas.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (const CanvasEntry& e : canvases_) {
    Canvas* c = e.canvas.Get();
    if (c != nullptr && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// ---- Raycast ----

GameObject* UiSystem::HitNode(GameObject& node, const RectTransform::Space& space, Vector2 point) const {
  if (node.IsDestroyed() || !node.activeSelf() || Blocks(node)) return nullptr;
  const Rect rect = space.CanvasRect();
  // A mask cuts off the whole subtree, so this test comes before the children. Without a mask a
  // child that sticks out of its parent's rectangle can still be hit, which is why the parent's
  // own test waits until after the loop.
  if (HasMask(node) && !rect.Contains(point)) return nullptr;
  const auto& children = node.Children();
  for (size_t i = children.size(); i-- > 0;) {
    GameObject& child = *children[i];
    if (GameObject* hit = HitNode(child, RectTransform::ChildSpace(child, space), point)) return hit;
  }
  if (!rect.Contains(point)) return nullptr;
  for (const Graphic* graphic : node.GetComponents<Graphic>()) {
    if (graphic->enabled() && graphic->raycastTarget) return &node;
  }
  return nullptr;
}

GameObject* UiSystem::Raycast(Vector2 canvasPoint) const {
  const std::vector<Canvas*> canvases = Canvases();
  for (size_t i = canvases.size(); i-- > 0;) {
    if (GameObject* hit = HitNode(canvases[i]->gameObject(), RectTransform::Space::Canvas(), canvasPoint)) return hit;
  }
  return nullptr;
}

bool UiSystem::IsPointerOverGameObject() const { return hasPosition_ && Raycast(lastPosition_) != nullptr; }

// ---- Drawing ----

void UiSystem::DrawNode(const GameObject& node, const RectTransform::Space& space, float alpha, std::optional<Rect> clip,
                        float rotation, DrawList& list) const {
  if (node.IsDestroyed() || !node.activeSelf()) return;
  for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    // Opacity multiplies down the tree: a group at 0.5 inside one at 0.5 draws at 0.25.
    if (group->enabled()) alpha *= group->alpha;
  }
  if (alpha <= 0) return;
  const Rect rect = space.CanvasRect();
  if (HasMask(node)) {
    clip = clip ? Intersect(*clip, rect) : std::optional<Rect>(rect);
    // An unset clip means no clipping at all. When nested masks share no area, Intersect also
    // returns nothing, so the walk must stop here; passing that on would draw the children
    // unclipped.
    if (!clip) return;
  }
  rotation -= node.transform.localRotation;  // the transform turns counter-clockwise, drawing clockwise

  Graphic::DrawContext context;
  context.rect = rect;
  context.scale = space.scale;
  context.alpha = alpha;
  context.clip = clip.has_value();
  if (clip) context.clipRect = *clip;
  context.rotation = rotation;
  context.flipX = space.scale.x < 0;
  context.flipY = space.scale.y < 0;
  // A graphic wholly outside the clip is left out, yet the walk goes on to the children, which may
  // reach back inside.
  const bool visible = !clip || Intersect(rect, *clip).has_value();
  for (const Graphic* graphic : node.GetComponents<Graphic>()) {
    if (visible && graphic->enabled()) graphic->Populate(context, list);
  }
  for (const auto& child : node.Children()) {
    DrawNode(*child, RectTransform::ChildSpace(*child, space), alpha, clip, rotation, list);
  }
}

void UiSystem::AppendDrawList(DrawList& list) const {
  for (const Canvas* canvas : Canvases()) {
    const GameObject& root = canvas->gameObject();
    // The root canvas covers the picture whatever its own transform says.
    const float rotation = root.transform.localRotation;
    // DrawNode subtracts the node's own rotation, so starting with the root's cancels it: a root
    // turned by 30 begins at 30 - 30 = 0.
    DrawNode(root, RectTransform::Space::Canvas(), 1, std::nullopt, rotation, list);
  }
  AppendFocusFrame(list);
}

// ---- Pointer routing ----

PointerEventData& UiSystem::Data() {
  pointer_.pointerPress = press_.Get();
  pointer_.pointerDrag = drag_.Get();
  pointer_.pointerPressRaycast = rawPress_.Get();
  return pointer_;
}

void UiSystem::UpdateHover(GameObject* hit) {
  GameObject* old = hover_.Get();
  if (old == hit) return;
  // Just the difference between the two chains is told. Moving from button A to button B in the
  // same panel sends exit to A and enter to B, while the panel hears nothing because it is in both
  // chains.
  const std::vector<GameObject*> before = Chain(old), after = Chain(hit);
  hover_.Reset(hit);
  pointer_.pointerCurrentRaycast = hit;
  for (GameObject* o : before) {
    if (!Holds(after, o)) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(Data()); });
  }
  for (GameObject* o : after) {
    if (!Holds(before, o)) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(Data()); });
  }
}

void UiSystem::PointerDown(Vector2 point) {
  if (pressed_) PointerUp(lastPosition_);  // a release we never heard of
  lastPosition_ = point;
  hasPosition_ = true;
  GameObject* hit = Raycast(point);
  UpdateHover(hit);

  pointer_ = PointerEventData{};
  pointer_.position = point;
  pointer_.pressPosition = point;
  pointer_.pointerCurrentRaycast = hit;
  pointer_.eligibleForClick = true;
  rawPress_.Reset(hit);
  press_.Reset(nullptr);
  drag_.Reset(nullptr);
  pressed_ = true;
  focusShown = false;

  GameObject* selectable = HandlerObject<Selectable>(hit);
  // A tap on the focused widget, or on a label inside it, keeps the focus; a tap elsewhere takes
  // it away.
  if (selected_.Get() != nullptr && selected_.Get() != selectable) selected_.Reset(nullptr);

  GameObject* pressTarget = HandlerObject<IPointerDownHandler>(hit);
  // Set before the call, since Data() fills pointerPress from it.
  press_.Reset(pressTarget);
  Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(Data()); });
  // With no down handler the click handler stands in as the pressed object, so later events still
  // name one.
  if (pressTarget == nullptr) press_.Reset(HandlerObject<IPointerClickHandler>(hit));
  // Remembered apart from press_, since the down and click handlers may sit on different objects.
  click_.Reset(HandlerObject<IPointerClickHandler>(hit));
  drag_.Reset(HandlerObject<IDragHandler>(hit));
  Execute<IInitializePotentialDragHandler>(drag_.Get(), [&](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(Data());
  });
}

void UiSystem::TrackPress(Vector2 point, GameObject* hit) {
  // Taken before position is overwritten, so it is the step since the last event and not since the
  // press.
  pointer_.delta = point - pointer_.position;
  pointer_.position = point;
  pointer_.pointerCurrentRaycast = hit;
  GameObject* drag = drag_.Get();
  if (drag == nullptr) return;
  // Measured from the press point, so small moves add up. With a threshold of 8, a pointer gone
  // from (0, 0) to (6, 6) has travelled about 8.5 and begins a drag; at (5, 5) it is about 7.1 and
  // does not.
  const bool farEnough = (point - pointer_.pressPosition).Length() >= dragThreshold;
  if (!pointer_.dragging && (!pointer_.useDragThreshold || farEnough)) {
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(Data()); });
    pointer_.dragging = true;
    // A drag taken by something else (a list under a button) cancels the press.
    if (GameObject* press = press_.Get(); press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
      // An object that takes both the press and the drag skips this branch, so it stays eligible
      // and a click can still follow its drag.
      pointer_.eligibleForClick = false;
      press_.Reset(nullptr);
    }
  }
  if (pointer_.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(Data()); });
}

void UiSystem::PointerMove(Vector2 point) {
  lastPosition_ = point;
  hasPosition_ = true;
  GameObject* hit = Raycast(point);
  UpdateHover(hit);
  if (pressed_) TrackPress(point, hit);
}

void UiSystem::PointerUp(Vector2 point) {
  lastPosition_ = point;
  hasPosition_ = true;
  if (!pressed_) return;
  GameObject* hit = Raycast(point);
  UpdateHover(hit);
  // A release at a new place counts as a last move, so a drag ends where the pointer was lifted.
  // At an unchanged point this would send one more OnDrag with zero delta.
  if (point != pointer_.position) TrackPress(point, hit);

  GameObject* press = press_.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  // The click needs the same handler object at both ends: down on a button's label and up on its
  // icon match, since both lead up to the button. Down on one button and up on another does not.
  if (pointer_.eligibleForClick && clickTarget != nullptr && clickTarget == click_.Get()) {
    lastClicked_.Reset(clickTarget);
    Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(Data()); });
  }
  if (pointer_.dragging) {
    Execute<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(Data()); });
  }
  // Cleared after the last handler, because Data() reads these references for the up, click and
  // end-drag events.
  pressed_ = false;
  pointer_.dragging = false;
  press_.Reset(nullptr);
  rawPress_.Reset(nullptr);
  click_.Reset(nullptr);
  drag_.Reset(nullptr);
}

void UiSystem::SendPointer(PointerEvent::Type type, Vector2 canvasPoint) {
  switch (type) {
    case PointerEvent::Type::Down: PointerDown(canvasPoint); break;
    case PointerEvent::Type::Move: PointerMove(canvasPoint); break;
    case PointerEvent::Type::Up: PointerUp(canvasPoint); break;
  }
}

void UiSystem::ProcessInput(const Input& input) {
  // Pointer events go before wheel events, whatever order they arrived in.
  for (const PointerEvent& event : input.PointerEvents()) SendPointer(event.type, ToCanvas(event.position));
  for (const WheelEvent& event : input.WheelEvents()) Scroll(ToCanvas(event.position), {event.sideways, event.lines});
}

void UiSystem::Scroll(Vector2 point, Vector2 lines) {
  GameObject* target = HandlerObject<IScrollHandler>(Raycast(point));
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(lines); });
}

// ---- Presses without the pointer ----

namespace {
Vector2 Centre(const GameObject& object) {
  const Rect r = RectTransform::SpaceOf(object).CanvasRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

bool Within(const GameObject* object, const GameObject& ancestor) {
  for (; object != nullptr; object = object->Parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}
}  // namespace

bool UiSystem::OnTop(const GameObject& target) const {
  // The hit may be a child, such as a button's label, which still counts as the button. A hit on
  // something else, or on nothing because the target takes no raycasts, does not.
  return target.ActiveInHierarchy() && Within(Raycast(Centre(target)), target);
}

int UiSystem::Press(GameObject& target, bool onlyOnTop) {
  if (onlyOnTop && !OnTop(target)) return 0;
  if (!target.ActiveInHierarchy()) return 0;
  // Own event data, so a key press leaves a finger's press in pointer_ untouched.
  PointerEventData data;
  data.position = data.pressPosition = Centre(target);
  data.pointerCurrentRaycast = data.pointerPressRaycast = &target;
  data.eligibleForClick = true;
  GameObject* down = HandlerObject<IPointerDownHandler>(&target);
  data.pointerPress = down;
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Recorded even when no down handler was found, since the click may still have a target. Numbers
  // start at 1, which leaves 0 to mean no press.
  keyPresses_.push_back({++lastKeyPress_, WeakRef<GameObject>(down),
                         WeakRef<GameObject>(HandlerObject<IPointerClickHandler>(&target)), onlyOnTop});
  return lastKeyPress_;
}

void UiSystem::Release(int press) {
  const auto found = std::find_if(keyPresses_.begin(), keyPresses_.end(), [press](const KeyPress& p) { return p.number == press; });
  if (found == keyPresses_.end()) return;
  // Copied and erased before the handlers run: one that presses something could move the vector's
  // elements and leave the iterator dangling, and one that releases the same number finds it gone.
  const KeyPress done = *found;
  keyPresses_.erase(found);
  PointerEventData data;
  data.eligibleForClick = true;
  if (GameObject* down = done.down.Get()) {
    data.position = data.pressPosition = Centre(*down);
    data.pointerPress = data.pointerCurrentRaycast = data.pointerPressRaycast = down;
    Execute<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  }
  GameObject* click = done.click.Get();
  // Checked anew after the up handlers, which may have hidden or covered the widget.
  if (click == nullptr || !click->ActiveInHierarchy() || (done.onlyOnTop && !OnTop(*click))) return;
  data.pointerCurrentRaycast = click;
  Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

bool UiSystem::Tap(GameObject& target, bool onlyOnTop) {
  const int press = Press(target, onlyOnTop);
  if (press == 0) return false;
  Release(press);
  return true;
}

// ---- The focus ----

namespace {
/// The interactable widgets under `node` that show, in drawing order.
void CollectWidgets(GameObject& node, std::vector<GameObject*>& out) {
  if (node.IsDestroyed() || !node.activeSelf()) return;
  for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
    // A hidden or blocked group takes its whole subtree out, by the same test as Blocks.
    if (group->enabled() && (group->alpha <= 0 || !group->blocksRaycasts)) return;
  }
  const Selectable* widget = node.GetComponent<Selectable>();
  if (widget != nullptr && widget->IsActiveAndEnabled() && widget->IsInteractable()) out.push_back(&node);
  for (const auto& child : node.Children()) CollectWidgets(*child, out);
}
}  // namespace

std::vector<GameObject*> UiSystem::FocusCandidates() const {
  std::vector<GameObject*> widgets;
  for (Canvas* canvas : Canvases()) CollectWidgets(canvas->gameObject(), widgets);
  std::erase_if(widgets, [this](const GameObject* object) { return !OnTop(*object); });
  return widgets;
}

GameObject* UiSystem::FocusedWidget() const {
  GameObject* object = selected_.Get();
  if (object == nullptr || object->IsDestroyed()) return nullptr;
  const Selectable* widget = object->GetComponent<Selectable>();
  // The selection itself is left alone, so a widget covered by a popup has its focus back when the
  // popup goes.
  if (widget == nullptr || !widget->IsInteractable() || CanvasGroup::AlphaOf(*object) <= 0 || !OnTop(*object)) return nullptr;
  return object;
}

bool UiSystem::MoveFocus(Vector2 direction) {
  const std::vector<GameObject*> candidates = FocusCandidates();
  GameObject* from = FocusedWidget();
  GameObject* best = nullptr;
  float bestScore = 0;
  // Without a focus the distance is taken from the canvas origin, and the direction plays no part.
  const Vector2 origin = from != nullptr ? Centre(*from) : Vector2{0, 0};
  const float length = direction.Length();
  const Vector2 way = length > 0 ? Vector2{direction.x / length, direction.y / length} : Vector2{0, 0};
  for (GameObject* candidate : candidates) {
    if (candidate == from) continue;
    const Vector2 offset = Centre(*candidate) - origin;
    float score = offset.Length();
    if (from != nullptr) {
      // The first is the distance ahead in the wanted direction, the second the distance aside.
      // Moving right, an offset of (100, 30) scores 100 + 2 * 30 = 160 and loses to (120, 0) with
      // 120; an offset of (40, 90) is dropped because 90 > 80.
      const float along = offset.x * way.x + offset.y * way.y;
      const float across = std::abs(offset.x * way.y - offset.y * way.x);
      // Ahead, and more ahead than aside; a widget off to the side costs twice its distance.
      if (along <= 1 || across > along * 2) continue;
      score = along + 2 * across;
    }
    if (best == nullptr || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  focusShown = true;
  if (best == nullptr) return false;
  selected_.Reset(best);
  return true;
}

namespace {
/// A hollow rectangle `width` units thick around `r`, `gap` units away from it.
void Ring(const Rect& r, float gap, float width, Color color, DrawList& list) {
  // The outer edge. With gap 1 and width 2, a 100 by 40 widget at (10, 10) gives (7, 7), 106 by
  // 46. The left and right sides are 4 shorter than that, because the top and bottom already cover
  // the corners and a translucent colour laid twice would show there.
  const Rect o{r.x - gap - width, r.y - gap - width, r.width + 2 * (gap + width), r.height + 2 * (gap + width)};
  const Rect sides[4] = {{o.x, o.y, o.width, width},
                         {o.x, o.y + o.height - width, o.width, width},
                         {o.x, o.y + width, width, o.height - 2 * width},
                         {o.x + o.width - width, o.y + width, width, o.height - 2 * width}};
  for (const Rect& side : sides) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Quad;
    command.dest = side;
    command.color = color;
    list.commands.push_back(std::move(command));
  }
}
}  // namespace

// A bright line between two dark ones reads on every background, the gold frames too.
void UiSystem::AppendFocusFrame(DrawList& list) const {
  if (!focusShown) return;
  const GameObject* focused = FocusedWidget();
  if (focused == nullptr) return;
  const Rect r = RectTransform::SpaceOf(*focused).CanvasRect();
  const Color shadow{0.05f, 0.04f, 0.08f, 0.85f};
  // The rings follow on from each other, at 1 to 3, 3 to 6 and 6 to 8 units from the widget, so
  // they touch without overlapping.
  Ring(r, 1, 2, shadow, list);
  Ring(r, 3, 3, Color{0.55f, 0.95f, 1.0f, 1}, list);
  Ring(r, 6, 2, shadow, list);
}

GameObject* UiSystem::Click(Vector2 canvasPoint) {
  // Cleared first, so that an older click is not reported when this tap clicks nothing.
  lastClicked_.Reset(nullptr);
  PointerDown(canvasPoint);
  PointerUp(canvasPoint);
  return lastClicked_.Get();
}

GameObject* UiSystem::Click(const GameObject& target) {
  const Rect r = RectTransform::SpaceOf(target).CanvasRect();
  return Click(Vector2{r.x + r.width / 2, r.y + r.height / 2});
}

void UiSystem::Drag(Vector2 from, Vector2 to, int steps) {
  PointerDown(from);
  // Counting starts at 1 because the down already covered the start; with 8 steps the first move
  // lies 1/8 of the way. With no steps, PointerUp still tracks the jump to the end point.
  for (int i = 1; i <= steps; ++i) PointerMove(math::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  PointerUp(to);
}

void UiSystem::KeepLook(Selectable& widget) {
  // The list stays sorted by lookOrder_, so a binary search finds either the widget or its place,
  // and a widget already there is not added again. Changing the order of a listed widget would
  // break the search here and in DropLook.
  const auto at = std::lower_bound(looks_.begin(), looks_.end(), &widget, [](const Selectable* a, const Selectable* b) {
    return a->lookOrder_ < b->lookOrder_;
  });
  if (at == looks_.end() || *at != &widget) looks_.insert(at, &widget);
}

void UiSystem::DropLook(Selectable& widget) {
  const auto at = std::lower_bound(looks_.begin(), looks_.end(), &widget, [](const Selectable* a, const Selectable* b) {
    return a->lookOrder_ < b->lookOrder_;
  });
  if (at != looks_.end() && *at == &widget) looks_.erase(at);
}

void UiSystem::RefreshLooks() {
  // A hundred buttons sit on screen and their looks change a few times a minute: working each one
  // out every frame was the biggest cost of a frame.
  const uint64_t stamp = LookSwitch::Changes() + engine_.HierarchyGeneration() + CanvasGroup::PlacesGeneration();
  // Comparing the sum is enough while the counters only grow, since a change in one can't then be
  // cancelled by another.
  if (stamp == looksStamp_) return;
  // Stored before the loop, so a change made by an UpdateLook is picked up at the next call.
  looksStamp_ = stamp;
  for (size_t i = 0; i < looks_.size(); ++i) looks_[i]->UpdateLook();
}

}  // namespace engine
