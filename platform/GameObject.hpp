#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Tag.hpp"

namespace engine {

class Scene;

/// Parameters of a clip event, as authored on the frame.
struct AnimationEvent {
  std::string function;
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

/// Position, rotation (degrees about z) and scale relative to the parent.
struct Transform {
  Vector3 localPosition;
  float localRotation = 0;
  Vector3 localScale = Vector3::One();
};

/// A node of a scene: a name, a tag, an active flag, a transform, components and children.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Tag tag{"Untagged"};
  Transform transform;

  engine::Engine& GetEngine() const;
  engine::Scene& GetScene() const { return *scene_; }

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  /// Moves the object under `parent` (null: a root of its scene). Keeps the world position when asked.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return children_[index].get(); }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  /// The descendant at a "/"-separated path of child names, or null.
  GameObject* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

  // World transform (parents' positions, rotations and scales applied).
  Vector3 Position() const;
  void Position(Vector3 world);
  Vector3 LossyScale() const;
  float Rotation() const;

  // Components.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    // Lookups run every frame; the answer only changes when a component comes or goes.
    const std::type_info* type = &typeid(T);
    for (const LookupEntry& entry : lookups_) {
      if (entry.type == type) return static_cast<T*>(entry.component);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) {
        found = t;
        break;
      }
    }
    lookups_.push_back({type, found});
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) out.push_back(t);
    }
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    const std::vector<void*>& found = FoundInChildren<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* component : found) out.push_back(static_cast<T*>(component));
    return out;
  }
  /// The first component below, in the order GetComponentsInChildren lists them, that `accepts`,
  /// or null; without copying the list. `accepts` must not look anything up below this object.
  template <typename T, typename Accepts>
  T* FindComponentInChildren(bool includeInactive, Accepts&& accepts) const {
    for (void* component : FoundInChildren<T>(includeInactive)) {
      if (accepts(*static_cast<T*>(component))) return static_cast<T*>(component);
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Changes whenever a component, child or activity anywhere in this subtree changes.
  uint64_t SubtreeStamp() const { return stamp_; }

  /// Moves on whenever an object moves, changes its own activity or leaves without being
  /// destroyed first, or a tag is written: what a remembered search by tag cannot follow itself.
  static uint64_t ShapeGeneration();
  /// Moves on whenever any object changes parent.
  static uint64_t ReparentGeneration();

  // Animation events.
  void AddAnimationEventHandler(Component* owner, std::string name, std::function<void(const AnimationEvent&)> handler);
  /// Calls every handler registered for the event's function; false when none is registered.
  bool SendAnimationEvent(const AnimationEvent& event);

 private:
  friend class Scene;
  friend class Engine;

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  /// Gives this object and its ancestors a new stamp: something in their subtrees changed.
  void Touch();
  static void ShapeChanged();
  void MarkDestroyed();
  void ForgetLookups() { lookups_.clear(); }
  /// Recomputes the cached activity of this object and, where it changed, of its subtree.
  void RefreshActivity();
  /// Sends enable/disable hooks after a change of activity in the hierarchy.
  void PropagateActivity(bool wasActive);
  std::unique_ptr<GameObject> Detach();

  engine::Scene* scene_;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  struct LookupEntry {
    const std::type_info* type;
    void* component;
  };
  mutable std::vector<LookupEntry> lookups_;
  /// Moves on whenever a component, child or activity anywhere in the subtree changes.
  uint64_t stamp_ = 1;
  struct SubtreeLookup {
    const std::type_info* type;
    bool includeInactive;
    uint64_t stamp;
    std::vector<void*> found;
  };
  mutable std::vector<SubtreeLookup> subtreeLookups_;
  // Panels look up their rows every frame; the answer stands until something below changes.
  template <typename T>
  const std::vector<void*>& FoundInChildren(bool includeInactive) const {
    const std::type_info* type = &typeid(T);
    SubtreeLookup* entry = nullptr;
    // A search has one entry at most: it is only added when none is found.
    for (SubtreeLookup& e : subtreeLookups_) {
      if (e.type == type && e.includeInactive == includeInactive) {
        entry = &e;
        break;
      }
    }
    if (entry == nullptr) entry = &subtreeLookups_.emplace_back(SubtreeLookup{type, includeInactive, 0, {}});
    if (entry->stamp != stamp_) {
      std::vector<T*> out;
      CollectInChildren<T>(out, includeInactive);
      entry->found.assign(out.begin(), out.end());
      entry->stamp = stamp_;
    }
    return entry->found;
  }
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  struct EventHandler {
    Component* owner;
    std::function<void(const AnimationEvent&)> handler;
  };
  std::unordered_map<std::string, std::vector<EventHandler>> animationEventHandlers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
