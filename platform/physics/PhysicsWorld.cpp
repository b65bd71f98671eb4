#include "platform/physics/PhysicsWorld.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace engine {

namespace {

constexpr float degreesPerRadian = 57.295779513082320876f;
constexpr int32 velocityIterations = 8;
constexpr int32 positionIterations = 3;
constexpr float groundHalfWidth = 1000;
constexpr float groundHalfHeight = 50;
constexpr float defaultFriction = 0.4f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      break;
  }
  return b2_staticBody;
}

// b2PolygonShape::Set quietly replaces a degenerate outline by a unit box, so refuse those first.
bool IsUsablePolygon(const std::vector<Vector2>& points) {
  const size_t n = points.size();
  if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  float twiceArea = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i], b = points[(i + 1) % n];
    if ((b - a).Length() <= b2_linearSlop) return false;
    twiceArea += a.x * b.y - b.x * a.y;
  }
  return std::abs(twiceArea) > 2 * b2_linearSlop * b2_linearSlop;
}

// Box2D pads polygons with a skin for stacking; triggers should meet only where the shapes meet.
bool CoresOverlap(const b2Fixture& a, const b2Fixture& b) {
  b2DistanceInput input;
  input.proxyA.Set(a.GetShape(), 0);
  input.proxyB.Set(b.GetShape(), 0);
  input.transformA = a.GetBody()->GetTransform();
  input.transformB = b.GetBody()->GetTransform();
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance < 10 * b2_epsilon;
}

class FixtureCollector : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
};

struct BodyState;

/// A core test between a trigger and another collider. Most touching pairs stand still for many
/// steps, and the same shapes at the same places give the same answer: the test is made again only
/// when one moved.
struct CoreTest {
  uint64_t buildA, buildB;
  b2Transform placeA, placeB;
  bool overlap;
};

struct ColliderState {
  Collider2D* collider = nullptr;
  // A fresh serial at each registration tells a re-enabled collider from its former self.
  uint64_t serial = 0;
  BodyState* body = nullptr;
  b2Fixture* fixture = nullptr;
  // Names the fixture's build: a new fixture may take the place of a destroyed one in memory.
  uint64_t build = 0;
  // What the fixture was built from; any change rebuilds it.
  std::vector<Vector2> outline;
  bool isTrigger = false;
  uint16_t categoryBits = 0;
  uint16_t maskBits = 0;
  float friction = 0;
  float bounciness = 0;
  // Whether it could touch at the last trigger search.
  bool searchedTouchable = false;
  // A trigger's core tests at its last search: looked up among its own few, not among all pairs.
  std::vector<CoreTest> coreTests;
};

struct BodyState {
  GameObject* object = nullptr;
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  std::vector<ColliderState*> colliders;
  // The object's world pose as last seen or written; any other pose means code moved it.
  Vector2 seenPosition;
  float seenRotation = 0;
  // The pose at the start of the step, to write back only bodies that moved.
  b2Vec2 positionBefore;
  float angleBefore = 0;
  // The body's place at the last trigger search.
  b2Transform searchedPlace;
  RigidbodyType2D type = RigidbodyType2D::Static;
  float appliedMass = 0;
  float appliedAngularVelocity = 0;
};

bool SameFixtureSettings(const ColliderState& s, const Collider2D& c) {
  return s.isTrigger == c.isTrigger && s.categoryBits == c.categoryBits && s.maskBits == c.maskBits &&
         s.friction == c.friction && s.bounciness == c.bounciness;
}

bool FiltersMatch(const ColliderState& a, const ColliderState& b) {
  return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

}  // namespace

struct PhysicsWorld::Impl {
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Contact {
    Collider2D* a;
    uint64_t serialA;
    Collider2D* b;
    uint64_t serialB;
  };

  b2World world{b2Vec2(0, -9.81f)};
  // Kept in creation order: Box2D's results depend on the order of its calls, and runs must repeat.
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<b2Body*> grounds;
  uint64_t lastSerial = 0;
  /// The pairs touching after the last step, sorted.
  std::vector<PairKey> touching;
  struct Touch {
    PairKey key;
    Collider2D* a;
    Collider2D* b;
  };
  std::vector<Touch> now;  // kept between steps so a step allocates nothing
  std::vector<Contact> pending;
  FixtureCollector query;
  std::vector<Vector2> outlineScratch;  // each collider's outline of this step
  uint64_t lastBuild = 0;
  std::vector<CoreTest> coreTestsNow;  // the searching trigger's, traded with its last ones
  /// A collider came, went or was rebuilt since the last trigger search.
  bool collidersChanged = true;

  static bool SamePlace(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
  }

  bool Overlap(const ColliderState& a, const ColliderState& b) {
    const b2Transform& placeA = a.body->body->GetTransform();
    const b2Transform& placeB = b.body->body->GetTransform();
    const auto known = std::find_if(a.coreTests.begin(), a.coreTests.end(), [&](const CoreTest& t) {
      return t.buildA == a.build && t.buildB == b.build && SamePlace(t.placeA, placeA) && SamePlace(t.placeB, placeB);
    });
    const bool overlap = known != a.coreTests.end() ? known->overlap : CoresOverlap(*a.fixture, *b.fixture);
    coreTestsNow.push_back({a.build, b.build, placeA, placeB, overlap});
    return overlap;
  }

  BodyState* FindBody(const GameObject& object) const {
    for (const auto& b : bodies) {
      if (b->object == &object) return b.get();
    }
    return nullptr;
  }

  ColliderState* FindCollider(const Collider2D& collider) const {
    for (const auto& c : colliders) {
      if (c->collider == &collider) return c.get();
    }
    return nullptr;
  }

  BodyState& BodyFor(GameObject& object) {
    if (BodyState* existing = FindBody(object)) return *existing;
    auto state = std::make_unique<BodyState>();
    state->object = &object;
    const Vector3 p = object.Position();
    state->seenPosition = {p.x, p.y};
    state->seenRotation = object.Rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = state->seenRotation / degreesPerRadian;
    state->body = world.CreateBody(&def);
    state->searchedPlace = state->body->GetTransform();
    bodies.push_back(std::move(state));
    return *bodies.back();
  }

  void ReleaseIfUnused(BodyState& state) {
    if (state.rigidbody != nullptr || !state.colliders.empty()) return;
    world.DestroyBody(state.body);
    std::erase_if(bodies, [&state](const auto& b) { return b.get() == &state; });
  }

  // Box2D derives mass from area; a Rigidbody2D states it, so keep the shape's spread and rescale.
  void ApplyMass(BodyState& state) {
    if (state.body->GetType() != b2_dynamicBody || state.rigidbody == nullptr) return;
    const float target = std::max(state.rigidbody->mass, 1e-4f);
    state.body->ResetMassData();
    b2MassData data;
    state.body->GetMassData(&data);
    if (data.mass > 0) {
      data.I *= target / data.mass;
    } else {
      data.center.SetZero();
      data.I = 0;
    }
    data.mass = target;
    state.body->SetMassData(&data);
    state.appliedMass = state.rigidbody->mass;
  }

  // Returns true when the fixture was rebuilt.
  bool SyncShape(ColliderState& state, bool force = false) {
    const Vector3 scale = state.body->object->LossyScale();
    state.collider->Outline({scale.x, scale.y}, outlineScratch);
    if (!force && outlineScratch == state.outline && SameFixtureSettings(state, *state.collider)) return false;
    if (state.fixture != nullptr) state.body->body->DestroyFixture(state.fixture);
    state.fixture = nullptr;
    state.outline = outlineScratch;
    const Collider2D& c = *state.collider;
    state.isTrigger = c.isTrigger;
    state.categoryBits = c.categoryBits;
    state.maskBits = c.maskBits;
    state.friction = c.friction;
    state.bounciness = c.bounciness;
    if (IsUsablePolygon(state.outline)) BuildFixture(state);
    collidersChanged = true;
    return true;
  }

  void BuildFixture(ColliderState& state) {
    std::vector<b2Vec2> points;
    for (Vector2 v : state.outline) points.push_back(ToB2(v));
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int32>(points.size()));
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = state.friction;
    def.restitution = state.bounciness;
    def.isSensor = state.isTrigger;
    def.filter.categoryBits = state.categoryBits;
    def.filter.maskBits = state.maskBits;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&state);
    state.fixture = state.body->body->CreateFixture(&def);
    state.build = ++lastBuild;
  }

  void ApplySettings(BodyState& state, bool shapeChanged) {
    Rigidbody2D* rb = state.rigidbody;
    if (rb == nullptr) {
      if (shapeChanged) ApplyMass(state);
      return;
    }
    b2Body* body = state.body;
    bool massReset = shapeChanged;
    if (rb->bodyType != state.type) {
      body->SetType(ToB2(rb->bodyType));
      state.type = rb->bodyType;
      massReset = true;
    }
    if (rb->simulated != body->IsEnabled()) body->SetEnabled(rb->simulated);
    if (rb->freezeRotation != body->IsFixedRotation()) {
      body->SetFixedRotation(rb->freezeRotation);
      massReset = true;
    }
    if (massReset || rb->mass != state.appliedMass) ApplyMass(state);
    body->SetGravityScale(rb->gravityScale);
    body->SetLinearVelocity(ToB2(rb->velocity));
    // Degrees to radians and back is not exact; only send a value the game changed. Box2D keeps
    // turning a body of fixed rotation that has a spin, so a frozen body gets none.
    const float spin = rb->freezeRotation ? 0 : rb->angularVelocity;
    if (massReset || spin != state.appliedAngularVelocity) {
      body->SetAngularVelocity(spin / degreesPerRadian);
      state.appliedAngularVelocity = spin;
    }
  }

  void FollowTransform(BodyState& state) {
    const Vector3 p = state.object->Position();
    const float rotation = state.object->Rotation();
    if (p.x != state.seenPosition.x || p.y != state.seenPosition.y || rotation != state.seenRotation) {
      state.body->SetTransform(b2Vec2(p.x, p.y), rotation / degreesPerRadian);
      state.body->SetAwake(true);
      state.seenPosition = {p.x, p.y};
      state.seenRotation = rotation;
    }
    state.positionBefore = state.body->GetPosition();
    state.angleBefore = state.body->GetAngle();
  }

  void PrepareStep() {
    for (const auto& b : bodies) {
      bool shapeChanged = false;
      for (ColliderState* c : b->colliders) shapeChanged = SyncShape(*c) || shapeChanged;
      ApplySettings(*b, shapeChanged);
      FollowTransform(*b);
    }
  }

  void ApplyForces() {
    for (const auto& b : bodies) {
      if (b->rigidbody == nullptr || b->type != RigidbodyType2D::Dynamic) continue;
      const Vector2 force = b->rigidbody->pendingForce_;
      if (force.x != 0 || force.y != 0) b->body->ApplyForceToCenter(ToB2(force), true);
    }
  }

  void WriteBack(BodyState& state) {
    Rigidbody2D* rb = state.rigidbody;
    if (rb == nullptr) return;
    rb->pendingForce_ = {};
    if (!state.body->IsEnabled()) return;
    if (state.type == RigidbodyType2D::Static) {
      rb->velocity = {};
      rb->angularVelocity = 0;
      return;
    }
    const b2Vec2 v = state.body->GetLinearVelocity();
    rb->velocity = {v.x, v.y};
    rb->angularVelocity = state.body->GetAngularVelocity() * degreesPerRadian;
    state.appliedAngularVelocity = rb->angularVelocity;
    const b2Vec2 p = state.body->GetPosition();
    const float angle = state.body->GetAngle();
    if (p == state.positionBefore && angle == state.angleBefore) return;
    GameObject& object = *state.object;
    object.Position({p.x, p.y, object.Position().z});
    object.transform.localRotation += (angle - state.angleBefore) * degreesPerRadian;
    const Vector3 seen = object.Position();
    state.seenPosition = {seen.x, seen.y};
    state.seenRotation = object.Rotation();
  }

  static bool CanTouch(const ColliderState& state) {
    return state.fixture != nullptr && state.body->body->IsEnabled() && state.collider->IsActiveAndEnabled();
  }

  // Adds to `now` the colliders that meet `trigger`.
  void SearchFrom(ColliderState& trigger) {
    b2AABB box;
    trigger.fixture->GetShape()->ComputeAABB(&box, trigger.body->body->GetTransform(), 0);
    query.found.clear();
    world.QueryAABB(&query, box);
    coreTestsNow.clear();
    for (b2Fixture* f : query.found) {
      const auto* other = reinterpret_cast<const ColliderState*>(f->GetUserData().pointer);
      if (other == nullptr || other->body == trigger.body || !CanTouch(*other)) continue;
      if (!FiltersMatch(trigger, *other) || !Overlap(trigger, *other)) continue;
      // The older collider first, so that delivery follows creation order.
      const ColliderState* a = trigger.serial < other->serial ? &trigger : other;
      const ColliderState* b = a == other ? &trigger : other;
      now.push_back({PairKey{a->serial, b->serial}, a->collider, b->collider});
    }
    trigger.coreTests.swap(coreTestsNow);
  }

  // The pairs found depend only on which colliders can touch, their shapes and their places; while
  // none of these changed, a search would find the pairs already touching and nothing new.
  bool SearchWouldRepeat() {
    bool same = !std::exchange(collidersChanged, false);
    for (const auto& b : bodies) {
      const b2Transform& place = b->body->GetTransform();
      if (SamePlace(place, b->searchedPlace)) continue;
      b->searchedPlace = place;
      same = false;
    }
    for (const auto& c : colliders) {
      const bool touchable = CanTouch(*c);
      if (touchable == c->searchedTouchable) continue;
      c->searchedTouchable = touchable;
      same = false;
    }
    return same;
  }

  // Box2D makes no contact between two bodies that are not dynamic, and a trigger must meet any
  // collider; so triggers look for their overlaps themselves, in Box2D's broad phase.
  void FindTriggerContacts() {
    if (SearchWouldRepeat()) return;
    now.clear();
    for (const auto& trigger : colliders) {
      if (trigger->isTrigger && CanTouch(*trigger)) SearchFrom(*trigger);
    }
    // Two triggers find each other twice; the serials name the pair, so the duplicates are equal.
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());
    for (const Touch& t : now) {
      if (!std::binary_search(touching.begin(), touching.end(), t.key)) pending.push_back({t.a, t.key.first, t.b, t.key.second});
    }
    touching.clear();
    for (const Touch& t : now) touching.push_back(t.key);
  }

  // Registered under the same serial: alive and not re-enabled since the contact was found.
  bool StillRegistered(const Collider2D* collider, uint64_t serial) const {
    const ColliderState* state = FindCollider(*collider);
    return state != nullptr && state->serial == serial;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vector2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::Gravity(Vector2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::Step(float deltaTime) {
  if (!(deltaTime > 0)) return;
  Impl& w = *impl_;
  w.PrepareStep();
  // The small margin keeps a frame of exactly maxSubStep from splitting in two.
  const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / maxSubStep - 1e-3f)));
  const float h = deltaTime / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    w.ApplyForces();
    w.world.Step(h, velocityIterations, positionIterations);
    w.FindTriggerContacts();
  }
  for (const auto& b : w.bodies) w.WriteBack(*b);
}

void PhysicsWorld::StepBodiesOnly(float deltaTime) {
  if (!(deltaTime > 0)) return;
  const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / maxSubStep - 1e-3f)));
  const float h = deltaTime / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) impl_->world.Step(h, velocityIterations, positionIterations);
}

void PhysicsWorld::DeliverContacts() {
  std::vector<Impl::Contact> batch;
  batch.swap(impl_->pending);
  auto notify = [](Collider2D& self, Collider2D& other) {
    GameObject& object = self.gameObject();
    // By index: a callback may add components to its own object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
      Component& c = *object.Components()[i];
      if (c.IsActiveAndEnabled()) c.OnTriggerEnter2D(other);
    }
  };
  for (const Impl::Contact& contact : batch) {
    if (!impl_->StillRegistered(contact.a, contact.serialA) || !impl_->StillRegistered(contact.b, contact.serialB)) {
      continue;
    }
    if (!contact.a->IsActiveAndEnabled() || !contact.b->IsActiveAndEnabled()) continue;
    // Both sides hear of a contact once it is under way: the first side's callback may disable or
    // destroy the second, whose object lives on until the end of the frame.
    notify(*contact.a, *contact.b);
    notify(*contact.b, *contact.a);
  }
}

void PhysicsWorld::AddGround(float y, uint16_t categoryBits) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(0, y - groundHalfHeight);
  b2Body* body = impl_->world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(groundHalfWidth, groundHalfHeight);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = defaultFriction;
  fixture.filter.categoryBits = categoryBits;
  body->CreateFixture(&fixture);
  impl_->grounds.push_back(body);
}

void PhysicsWorld::RemoveGrounds() {
  for (b2Body* body : impl_->grounds) impl_->world.DestroyBody(body);
  impl_->grounds.clear();
}

int PhysicsWorld::BodyCount() const { return impl_->world.GetBodyCount(); }

int PhysicsWorld::PendingContactCount() const { return static_cast<int>(impl_->pending.size()); }

void PhysicsWorld::Add(Rigidbody2D& rigidbody) {
  BodyState& state = impl_->BodyFor(rigidbody.gameObject());
  if (state.rigidbody == &rigidbody) return;
  if (state.rigidbody != nullptr) {
    Log::Warning("A second Rigidbody2D on \"" + rigidbody.gameObject().name + "\" is ignored");
    return;
  }
  state.rigidbody = &rigidbody;
  impl_->ApplySettings(state, true);
}

void PhysicsWorld::Remove(Rigidbody2D& rigidbody) {
  BodyState* state = impl_->FindBody(rigidbody.gameObject());
  if (state == nullptr || state->rigidbody != &rigidbody) return;
  state->rigidbody = nullptr;
  if (state->colliders.empty()) {
    impl_->ReleaseIfUnused(*state);
    return;
  }
  // Its colliders stay, as a static collider.
  state->body->SetType(b2_staticBody);
  state->body->SetEnabled(true);
  state->type = RigidbodyType2D::Static;
}

void PhysicsWorld::Add(Collider2D& collider) {
  if (impl_->FindCollider(collider) != nullptr) return;
  BodyState& body = impl_->BodyFor(collider.gameObject());
  auto state = std::make_unique<ColliderState>();
  state->collider = &collider;
  state->serial = ++impl_->lastSerial;
  state->body = &body;
  ColliderState& ref = *state;
  impl_->colliders.push_back(std::move(state));
  body.colliders.push_back(&ref);
  impl_->SyncShape(ref, true);
  impl_->ApplyMass(body);
}

void PhysicsWorld::Remove(Collider2D& collider) {
  ColliderState* state = impl_->FindCollider(collider);
  if (state == nullptr) return;
  BodyState& body = *state->body;
  if (state->fixture != nullptr) body.body->DestroyFixture(state->fixture);
  std::erase(body.colliders, state);
  std::erase_if(impl_->colliders, [state](const auto& c) { return c.get() == state; });
  impl_->collidersChanged = true;
  impl_->ApplyMass(body);
  impl_->ReleaseIfUnused(body);
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider2D& collider) const {
  const ColliderState* state = impl_->FindCollider(collider);
  return state != nullptr ? state->body->rigidbody : nullptr;
}

}  // namespace engine
