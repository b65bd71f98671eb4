/*
 * Owns a tree of objects through its list of roots and searches it by tag, name or path. New
 * objects are attached either to a parent's child list or to the roots, and whichever list holds
 * the pointer owns the object. Searches run depth first in list order, parent before children, and
 * skip the whole subtree of a destroyed or inactive object.
 */
#include "platform/Scene.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace engine {

Scene::Scene(engine::Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(objectName));
  // The reference is taken before the pointer is moved away; the object itself stays at the same
  // address, so it remains valid for the return.
  GameObject& ref = *object;
  if (parent != nullptr) {
    // The child joins its parent's scene, which need not be the scene this was called on.
    ref.scene_ = parent->scene_;
    ref.parent_ = parent;
    ref.RefreshActivity();
    parent->children_.push_back(std::move(object));
    ref.Touch();
  } else {
    AddRoot(std::move(object));
  }
  return ref;
}

GameObject& Scene::Instantiate(const Prefab& prefab, std::string objectName, GameObject* parent) {
  // Opened before the object exists and closed on return, so the scope covers the whole build,
  // including children the prefab creates. An empty prefab yields a bare object.
  engine::Engine::BuildScope scope(engine_);
  GameObject& root = CreateObject(std::move(objectName), parent);
  if (prefab) prefab(root);
  return root;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->parent_ = nullptr;
  object->RefreshActivity();
  roots_.push_back(std::move(object));
}

// Hands ownership to the caller, who must keep or re-attach the object, since dropping the result
// destroys it. Returns null when the object is not a root of this scene, for example when it is a
// child.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> taken = std::move(*it);
  roots_.erase(it);
  GameObject::ShapeChanged();
  return taken;
}

namespace {
GameObject* FindTagIn(const GameObject& o, std::string_view tag) {
  // Checking only the object's own flag is enough, because the walk never gets below an inactive
  // ancestor.
  if (o.IsDestroyed() || !o.activeSelf()) return nullptr;
  if (o.tag == tag) return const_cast<GameObject*>(&o);
  for (const auto& child : o.Children()) {
    if (GameObject* found = FindTagIn(*child, tag)) return found;
  }
  return nullptr;
}

void CollectTagIn(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
  if (o.IsDestroyed() || !o.activeSelf()) return;
  if (o.tag == tag) out.push_back(const_cast<GameObject*>(&o));
  for (const auto& child : o.Children()) CollectTagIn(*child, tag, out);
}

GameObject* FindNameIn(const GameObject& o, std::string_view name) {
  if (o.IsDestroyed() || !o.activeSelf()) return nullptr;
  if (o.name == name) return const_cast<GameObject*>(&o);
  for (const auto& child : o.Children()) {
    if (GameObject* found = FindNameIn(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_) {
    if (GameObject* found = FindTagIn(*root, tag)) return found;
  }
  return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& root : roots_) CollectTagIn(*root, tag, out);
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& root : roots_) {
      if (GameObject* found = FindNameIn(*root, nameOrPath)) return found;
    }
    return nullptr;
  }
  // "Menu/Panel/Title" splits into the root name "Menu" and the rest "Panel/Title", which is
  // looked up from that root.
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->IsDestroyed() || !root->activeSelf() || root->name != rootName) continue;
    GameObject* found = root->Find(nameOrPath.substr(slash + 1));
    // Roots may share a name, so a miss or an inactive match moves on to the next root instead of
    // ending the search.
    if (found != nullptr && found->ActiveInHierarchy()) return found;
  }
  return nullptr;
}

}  // namespace engine
