/*
 * Keeps the object tree consistent while objects are switched on and off, moved, given components
 * or destroyed. Each change first updates the links and cached flags, then stamps the object and
 * its ancestors so that remembered subtree lookups go stale, and only then runs component hooks
 * through the engine. Process-wide counters tell the engine's tag searches when they must be made
 * again. World transforms are not cached: they are worked out by walking up the parents on each
 * call.
 */
#include "platform/GameObject.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace engine {

GameObject::GameObject(engine::Scene& scene, std::string name_) : name(std::move(name_)), scene_(&scene) {
  // A new object has no children and no tag yet: only a search for the default tag can change.
  scene.GetEngine().ForgetTagSearch(tag.str());
}

GameObject::~GameObject() {
  // One marked destroyed has already left the remembered searches.
  if (!destroyed_) ShapeChanged();
  *alive_ = false;
  // Left to member order, components_ would be freed before children_, since it is declared later.
  // Clearing here frees the subtree while this object's own components still exist.
  children_.clear();
  for (auto& c : components_) *c->alive_ = false;
}

engine::Engine& GameObject::GetEngine() const { return scene_->GetEngine(); }

namespace {
// Starts at 1, the stamp of a new object, so the first Touch hands out 2. A fresh subtree lookup
// holds 0, which no object has, and is therefore filled on first use.
std::atomic<uint64_t> lastStamp{1};
std::atomic<uint64_t> shapeChanges{0};
std::atomic<uint64_t> reparents{0};
}  // namespace

uint64_t GameObject::ReparentGeneration() { return reparents.load(std::memory_order_relaxed); }

uint64_t GameObject::ShapeGeneration() { return shapeChanges.load(std::memory_order_relaxed) + Tag::Writes(); }

void GameObject::ShapeChanged() { shapeChanges.fetch_add(1, std::memory_order_relaxed); }

// One stamp from the shared counter goes to the whole chain up to the root. FoundInChildren
// compares it for equality, so a change deep down makes the lookups of every ancestor stale.
void GameObject::Touch() {
  const uint64_t stamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  for (GameObject* o = this; o != nullptr; o = o->parent_) o->stamp_ = stamp;
}

void GameObject::RefreshActivity() {
  const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // A child's activity depends on this object only through the cached flag, so an unchanged flag
  // means the subtree below is right already.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  Touch();
  GetEngine().runnableDirty_ = GetEngine().startsDirty_ = true;
  for (auto& child : children_) child->RefreshActivity();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  ShapeChanged();
  // The flags of the whole subtree are settled before any hook runs, so an Awake or OnDisable that
  // asks about another object below gets the new state.
  RefreshActivity();
  PropagateActivity(wasActive);
}

void GameObject::PropagateActivity(bool wasActive) {
  const bool nowActive = ActiveInHierarchy();
  if (wasActive == nowActive || destroyed_) return;
  engine::Engine& engine = GetEngine();
  // Counted by index because a hook may add components and make the vector reallocate, which would
  // break iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      engine.Wake(c);
    } else if (c.awoken_) {
      // Like any engine of this kind: a deactivated object loses its running routines.
      engine.scheduler.StopAllRoutines(&c);
      if (c.enabled_ && c.onEnableSent_) {
        c.onEnableSent_ = false;
        c.OnDisable();
      }
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject& child = *children_[i];
    // A child that is itself switched off was inactive before and stays so, hence its subtree gets
    // no hooks.
    if (child.activeSelf_) child.PropagateActivity(wasActive);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log::Error("An object cannot become a child of its own descendant: " + name);
      return;
    }
  }
  // Both values must be read before Detach, which clears parent_ and with it the old ancestors'
  // part in them.
  const Vector3 world = Position();
  const bool wasActive = ActiveInHierarchy();
  reparents.fetch_add(1, std::memory_order_relaxed);
  std::unique_ptr<GameObject> self = Detach();
  Touch();
  parent_ = parent;
  if (parent != nullptr) {
    scene_ = parent->scene_;
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AddRoot(std::move(self));
  }
  Touch();
  ShapeChanged();
  GetEngine().HierarchyChanged();
  RefreshActivity();
  if (worldPositionStays) Position(world);
  PropagateActivity(wasActive);
}

// Hands ownership to the caller: dropping the result deletes the object, as RunDestroys does on
// purpose. The object must be in its parent's or scene's list. Touch comes first, while parent_
// still leads to the old ancestors.
std::unique_ptr<GameObject> GameObject::Detach() {
  Touch();
  std::vector<std::unique_ptr<GameObject>>& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

// For "a/b" it takes child "a", then looks for "b" below it. Only the first live match at each
// level is followed, with no return to a later namesake. Inactive children count; an empty path
// gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (!child->destroyed_ && child->name == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

int GameObject::SiblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  const int current = SiblingIndex();
  if (current < 0) return;
  Touch();
  ShapeChanged();
  std::unique_ptr<GameObject> self = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C. Too large an
  // index means last, which SetAsLastSibling relies on.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * 3.14159265358979f / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 GameObject::Position() const {
  Vector3 p = transform.localPosition;
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    const Vector3 s = o->transform.localScale;
    // Scale, then rotate, then shift, one ancestor at a time. Local (1, 0) under a parent at (10,
    // 0) with scale 2 and rotation 90 becomes (2, 0), (0, 2), then (10, 2).
    p = Rotate({p.x * s.x, p.y * s.y, p.z * s.z}, o->transform.localRotation) + o->transform.localPosition;
  }
  return p;
}

void GameObject::Position(Vector3 world) {
  if (parent_ == nullptr) {
    transform.localPosition = world;
    return;
  }
  const Vector3 origin = parent_->Position();
  const Vector3 scale = parent_->LossyScale();
  const Vector3 local = Rotate(world - origin, -parent_->Rotation());
  // An axis with zero parent scale gets 0 instead of a division by zero.
  transform.localPosition = {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
                             scale.z != 0 ? local.z / scale.z : 0};
}

Vector3 GameObject::LossyScale() const {
  Vector3 s = transform.localScale;
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    s = {s.x * o->transform.localScale.x, s.y * o->transform.localScale.y, s.z * o->transform.localScale.z};
  }
  return s;
}

// A plain sum in degrees, not wrapped: 350 under 20 gives 370.
float GameObject::Rotation() const {
  float r = 0;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) r += o->transform.localRotation;
  return r;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.gameObject_ = this;
  components_.push_back(std::move(component));
  // A remembered null for this type would otherwise hide the new component.
  lookups_.clear();
  Touch();
  GetEngine().HierarchyChanged();
  // Must come last: outside a build scope Register wakes the component at once, and Wake reads
  // gameObject_.
  GetEngine().Register(ref);
}

// Only marks: the hooks and the freeing follow in RunDestroys. Until then lookups skip the
// components and their Update no longer runs, even later in the current frame.
void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  lookups_.clear();
  Touch();
  GetEngine().DropFromTagSearches(*this);
  GetEngine().HierarchyChanged();
  for (auto& c : components_) {
    c->destroyed_ = true;
    GetEngine().DropUpdater(*c);
  }
  for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::AddAnimationEventHandler(Component* owner, std::string eventName,
                                          std::function<void(const AnimationEvent&)> handler) {
  animationEventHandlers_[std::move(eventName)].push_back({owner, std::move(handler)});
}

bool GameObject::SendAnimationEvent(const AnimationEvent& event) {
  auto it = animationEventHandlers_.find(event.function);
  if (it == animationEventHandlers_.end()) return false;
  const auto handlers = it->second;  // a handler may register more
  bool any = false;
  for (const EventHandler& h : handlers) {
    // Checked just before each call, since an earlier handler may have destroyed this owner. A
    // handler with a null owner is not skipped.
    if (h.owner != nullptr && h.owner->IsDestroyed()) continue;
    h.handler(event);
    any = true;
  }
  return any;
}

}  // namespace engine
