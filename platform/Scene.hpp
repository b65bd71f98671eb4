#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

class Engine;

/// Builds an object tree on the given root: adds components and children. Components awake
/// after the whole tree is built.
using Prefab = std::function<void(GameObject& root)>;

/// A set of root objects that is loaded and unloaded as a whole.
class Scene {
 public:
  Scene(engine::Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  engine::Engine& GetEngine() const { return engine_; }

  /// A new empty object, active, under `parent` or at the root.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// A new object built by the prefab; its components awake once the prefab returns.
  GameObject& Instantiate(const Prefab& prefab, std::string name, GameObject* parent = nullptr);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  /// First active, not destroyed object with the tag.
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  /// An active object by name, or by a "/"-separated path from a root.
  GameObject* Find(std::string_view nameOrPath) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;

  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  engine::Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
