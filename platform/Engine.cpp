#include "platform/Engine.hpp"

#include <algorithm>

#include "platform/Log.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

Engine::Engine()
    : scenes(*this),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld>()),
      animation_(std::make_unique<AnimationSystem>()),
      ui_(std::make_unique<UiSystem>(*this)),
      audio_(std::make_unique<AudioSystem>()),
      render_(std::make_unique<RenderSystem>()),
      services_(std::make_unique<engine::Services>([this] { SendApplicationQuit(); })) {}

Engine::~Engine() {
  scenes.UnloadAll();
  scheduler.Clear();
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
  if (--engine_.buildDepth_ > 0) return;
  // Awake may create more components; they join this flush.
  for (size_t i = 0; i < engine_.pendingAwake_.size(); ++i) {
    Component* c = engine_.pendingAwake_[i];
    if (c != nullptr) engine_.Wake(*c);
  }
  engine_.pendingAwake_.clear();
}

void Engine::Register(Component& component) {
  component.creationId_ = ++lastComponentId_;
  ++liveComponents_;
  // The newest component goes last among those of its execution order; the list stays sorted.
  const int order = component.ExecutionOrder();
  const auto at = std::upper_bound(updateOrder_.begin(), updateOrder_.end(), order,
                                   [](int o, const Component* c) { return o < c->ExecutionOrder(); });
  updateOrder_.insert(at, &component);
  updatersDirty_ = true;
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&component);
  } else {
    Wake(component);
  }
}

void Engine::Unregister(Component& component) {
  --liveComponents_;
  // The list is sorted by execution order, then by creation; a search by those finds it at once.
  const int order = component.ExecutionOrder();
  const uint64_t id = component.creationId_;
  const auto at = std::lower_bound(updateOrder_.begin(), updateOrder_.end(), std::pair{order, id},
                                   [](const Component* c, const std::pair<int, uint64_t>& key) {
                                     return std::pair{c->ExecutionOrder(), c->creationId_} < key;
                                   });
  if (at != updateOrder_.end() && *at == &component) {
    updateOrder_.erase(at);
  } else {
    std::erase(updateOrder_, &component);
  }
  // Objects die by the thousand in a long run: find the component's places without a search
  // where it can only be in one place or in none.
  DropUpdater(component);
  if (!component.started_) {
    std::replace(pendingStart_.begin(), pendingStart_.end(), &component, static_cast<Component*>(nullptr));
  }
  if (!component.awoken_) {
    std::replace(pendingAwake_.begin(), pendingAwake_.end(), &component, static_cast<Component*>(nullptr));
  }
  // The hole left in updaters_ is skipped; listing every updater again for it cost more.
}

void Engine::DropUpdater(Component& component) {
  const size_t slot = component.updaterSlot_;
  if (slot < updaters_.size() && updaters_[slot] == &component) updaters_[slot] = nullptr;
}

void Engine::Wake(Component& c) {
  if (c.destroyed_ || !c.gameObject_->ActiveInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.destroyed_) return;
    pendingStart_.push_back(&c);
    startsDirty_ = true;
  }
  if (c.enabled_ && !c.onEnableSent_ && c.gameObject_->ActiveInHierarchy()) {
    c.onEnableSent_ = true;
    c.OnEnable();
  }
}

void Engine::Step() {
  time.frameCount += 1;
  time.unscaledDeltaTime = Time::fixedDeltaTime;
  time.deltaTime = Time::fixedDeltaTime * std::max(0.0f, time.timeScale);
  // Sums in double at the exact step, so 300 frames are 5 seconds, not 5.0000003.
  time.unscaledTime += 1.0 / 60.0;
  time.time += (1.0 / 60.0) * std::max(0.0f, time.timeScale);

  ui_->ProcessInput(input);
  if (time.deltaTime > 0) physics_->Step(time.deltaTime);
  physics_->DeliverContacts();
  RunStarts();
  RunUpdates();
  ui_->RefreshLooks();
  scheduler.Update(time.deltaTime, time.unscaledDeltaTime, time.frameCount);
  tweens_->Update(time.deltaTime, time.unscaledDeltaTime);
  animation_->Update(time.deltaTime);
  audio_->Update(time.unscaledDeltaTime);
  services_->Update(time.unscaledDeltaTime);
  RunDestroys();
  scenes.Update();
  RunDestroys();
  input.EndFrame();
}

void Engine::RunFor(double seconds) {
  const auto frames = static_cast<long long>(seconds / Time::fixedDeltaTime + 0.5);
  for (long long i = 0; i < frames && !quitRequested_; ++i) Step();
}

namespace {
// The hot loops' copy of Component::IsActiveAndEnabled, without the call.
bool Runs(const Component& c, const GameObject& o) { return c.enabled() && !c.IsDestroyed() && o.ActiveInHierarchy(); }
}  // namespace

void Engine::RunStarts() {
  // Most components that wait for Start sit in hidden panels: look again only when one may be ready.
  if (!startsDirty_) return;
  startsDirty_ = false;
  std::vector<Component*> ready;
  std::erase(pendingStart_, nullptr);
  for (Component* c : pendingStart_) {
    if (Runs(*c, *c->gameObject_) && !c->started_) ready.push_back(c);
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->started_ || Runs(*c, *c->gameObject_); });
  for (Component* c : ready) {
    if (c->destroyed_ || c->started_) continue;
    if (!c->IsActiveAndEnabled()) {
      // Switched off by an earlier Start in this frame: it starts once it is back on.
      pendingStart_.push_back(c);
      continue;
    }
    c->started_ = true;
    runnableDirty_ = true;
    c->Start();
  }
}

void Engine::RunUpdates() {
  if (updatersDirty_) {
    updaters_.clear();
    for (Component* c : updateOrder_) {
      if (!c->updates_) continue;
      c->updaterSlot_ = static_cast<uint32_t>(updaters_.size());
      updaters_.push_back(c);
    }
    updatersDirty_ = false;
    runnableDirty_ = true;
  }
  // Components registered during the loop wait for the next frame, as they always have. One that
  // an earlier update wakes still runs in this frame: the list is made again behind it.
  size_t next = ListRunnable(0);
  while (next < runnable_.size()) {
    const uint32_t at = runnable_[next++];
    // The list is exact: whatever stops a component from running drops it from updaters_ or has
    // the list made again, so the loop need not look at the component's object.
    Component* c = updaters_[at];
    if (c == nullptr) continue;
    c->Update();
    if (runnableDirty_) next = ListRunnable(at + 1);
  }
}

size_t Engine::ListRunnable(size_t from) {
  if (runnableDirty_) {
    runnableDirty_ = false;
    runnable_.clear();
    for (size_t i = 0; i < updaters_.size(); ++i) {
      const Component* c = updaters_[i];
      if (c != nullptr && c->updates_ && c->started_ && Runs(*c, *c->gameObject_)) {
        runnable_.push_back(static_cast<uint32_t>(i));
      }
    }
  }
  return static_cast<size_t>(std::lower_bound(runnable_.begin(), runnable_.end(), from) - runnable_.begin());
}

void Engine::Destroy(GameObject* object, float delay) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (delay > 0) {
    WeakRef<GameObject> ref(object);
    scheduler.DelayedCall(delay, [this, ref] { Destroy(ref.Get()); }, nullptr, false);
    return;
  }
  object->MarkDestroyed();
  pendingDestroy_.emplace_back(object, object->AliveToken());
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  component->destroyed_ = true;
  component->gameObject_->ForgetLookups();
  component->gameObject_->Touch();
  HierarchyChanged();
  if (component->onEnableSent_) component->OnDisable();
  component->OnDestroy();
  scheduler.ForgetOwner(component);
  Unregister(*component);
  *component->alive_ = false;
  GameObject& owner = *component->gameObject_;
  // The component object itself is freed with its game object; it stays inert until then.
  for (auto& [name, handlers] : owner.animationEventHandlers_) {
    std::erase_if(handlers, [component](const auto& h) { return h.owner == component; });
  }
}

void Engine::RunDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<std::pair<GameObject*, std::weak_ptr<bool>>> batch;
    batch.swap(pendingDestroy_);
    for (auto& [object, token] : batch) {
      // A child queued after its parent went with the parent.
      const auto alive = token.lock();
      if (!alive || !*alive) continue;
      NotifyDestroyed(*object);
      std::unique_ptr<GameObject> doomed = object->Detach();
      doomed.reset();
    }
  }
}

void Engine::NotifyDestroyed(GameObject& object) {
  object.MarkDestroyed();
  const bool active = object.ActiveInHierarchy();
  for (auto& child : object.children_) NotifyDestroyed(*child);
  for (auto& c : object.components_) {
    if (!*c->alive_) continue;  // already gone through Destroy(Component*)
    if (active && c->onEnableSent_) {
      c->onEnableSent_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    scheduler.ForgetOwner(c.get());
    Unregister(*c);
    *c->alive_ = false;
  }
  *object.alive_ = false;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->Parent() != nullptr) root = root->Parent();
  Scene& persistent = scenes.PersistentScene();
  if (&root->GetScene() == &persistent) return;
  std::unique_ptr<GameObject> taken = root->GetScene().TakeRoot(root);
  if (!taken) return;
  std::function<void(GameObject&)> moveScene = [&](GameObject& o) {
    o.scene_ = &persistent;
    for (auto& child : o.children_) moveScene(*child);
  };
  moveScene(*taken);
  persistent.AddRoot(std::move(taken));
  GameObject::ShapeChanged();
}

void Engine::ForEachScene(const std::function<void(Scene&)>& fn) const {
  if (Scene* active = scenes.ActiveScene()) fn(*active);
  fn(scenes.PersistentScene());
}

const std::vector<GameObject*>& Engine::Tagged(std::string_view tag) const {
  // Players and popups are looked up by tag every frame, while the tree changes every few frames.
  const uint64_t shape = GameObject::ShapeGeneration();
  if (shape != tagSearchesShape_ || scenes.ActiveScene() != tagSearchesScene_) {
    tagSearches_.clear();
    tagSearchesShape_ = shape;
    tagSearchesScene_ = scenes.ActiveScene();
  }
  for (const TagSearch& search : tagSearches_) {
    if (search.tag == tag) return search.found;
  }
  TagSearch& search = tagSearches_.emplace_back(TagSearch{std::string(tag), {}});
  ForEachScene([&](Scene& s) { s.FindAllWithTag(tag, search.found); });
  return search.found;
}

void Engine::ForgetTagSearch(std::string_view tag) {
  std::erase_if(tagSearches_, [tag](const TagSearch& search) { return search.tag == tag; });
}

void Engine::DropFromTagSearches(const GameObject& object) {
  for (TagSearch& search : tagSearches_) std::erase(search.found, &object);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  const std::vector<GameObject*>& found = Tagged(tag);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const { return Tagged(tag); }

GameObject* Engine::Find(std::string_view nameOrPath) const {
  GameObject* found = nullptr;
  ForEachScene([&](Scene& s) {
    if (found == nullptr) found = s.Find(nameOrPath);
  });
  return found;
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
  const std::vector<Component*> snapshot = updateOrder_;
  for (Component* c : snapshot) {
    if (c != nullptr && !c->destroyed_ && c->awoken_) fn(*c);
  }
}

void Engine::SendApplicationPause(bool paused) {
  ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  // The quit service, the window and the app's exit may all end the run; components hear it once.
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
