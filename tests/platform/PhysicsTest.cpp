/*
 * Builds small scenes, advances the engine and checks what the physics did to positions,
 * velocities and trigger callbacks. PhysicsFixture gives a test an engine with an empty scene and
 * helpers that add boxes, bodies and a Recorder, which collects the names of the objects its own
 * object touched. Tests change transforms or components between steps, because the physics sees
 * the world as it is when a step runs. Tests that loop over cases destroy their objects and step
 * once more before the next case, so that no shape is left over to touch the new ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"

using namespace engine;

// Start here. A Rigidbody2D moves its object; a BoxCollider2D gives it a shape; a ground stops it.
// The engine steps the physics at the start of every frame.
TEST(PhysicsTutorial, ThrownBoxLandsOnTheGroundAndStops) {
  Engine engine;
  engine.scenes.Register("yard", [](Scene&) {});
  engine.scenes.LoadScene("yard");
  // The step comes before ActiveScene is read, so the scene asked for above is in place by then.
  engine.Step();
  Scene& scene = *engine.scenes.ActiveScene();
  engine.Physics().AddGround(0);

  GameObject& box = scene.CreateObject("box");
  box.transform.localPosition = {0, 2, 0};
  box.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
  auto& body = box.AddComponent<Rigidbody2D>();
  // A tilted box would come to rest higher than half its size, and the resting height below would
  // not hold.
  body.freezeRotation = true;
  body.velocity = {2, 3};  // up and to the right

  // With gravity at 9.81, y is 2 + 0.9 - 0.44 = 2.46 after 0.3 s, and the upward speed has dropped
  // from 3 to about 0.06.
  engine.RunFor(0.3);
  EXPECT_GT(box.Position().y, 2.3f);  // still rising
  EXPECT_GT(box.Position().x, 0.5f);

  engine.RunFor(3);
  EXPECT_NEAR(box.Position().y, 0.25f, 0.03f);  // resting on the ground, half its height up
  const float restX = box.Position().x;
  engine.RunFor(1);
  EXPECT_NEAR(box.Position().x, restX, 1e-3f);  // friction stopped it
  EXPECT_NEAR(body.velocity.Length(), 0, 1e-3f);
}

namespace {

// Keeps names as copies, not pointers to objects, so the list can still be read after the objects
// in it are destroyed.
struct Recorder : Component {
  std::vector<std::string> hits;
  std::function<void(Collider2D&)> onHit;
  void OnTriggerEnter2D(Collider2D& other) override {
    // The name is taken before onHit runs, since onHit may destroy the other object.
    hits.push_back(other.gameObject().name);
    if (onHit) onHit(other);
  }
};

using Names = std::vector<std::string>;

// gtest makes a new fixture for every test, so bodies and contacts of one test cannot reach the
// next.
struct PhysicsFixture : ::testing::Test {
  Engine engine;
  // Belongs to the engine; null until SetUp has loaded the scene.
  Scene* scene = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
  }

  PhysicsWorld& Physics() { return engine.Physics(); }

  // Adds a collider but no Rigidbody2D. The size is the full width and height: a unit box at x = 0
  // spans -0.5 to 0.5, so another at 0.5 overlaps it and one at 5 does not.
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}, bool trigger = false) {
    GameObject& o = scene->CreateObject(name);
    o.transform.localPosition = {at.x, at.y, 0};
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
  }

  // Gravity is off unless asked for, so a dynamic body stays where the test puts it.
  Rigidbody2D& Body(GameObject& o, RigidbodyType2D type, float gravityScale = 0) {
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.bodyType = type;
    rb.gravityScale = gravityScale;
    return rb;
  }

  // The object must already have a BoxCollider2D, since the pointer is dereferenced without a
  // check.
  static BoxCollider2D& Shape(GameObject& o) { return *o.GetComponent<BoxCollider2D>(); }
  static Recorder& Listen(GameObject& o) { return o.AddComponent<Recorder>(); }
};

}  // namespace

TEST_F(PhysicsFixture, TriggerEntersOncePerContactAndAgainAfterLeavingAndComingBack) {
  Box("enemy", {0, 0});
  GameObject& volume = Box("volume", {5, 0}, {1, 1}, true);
  Recorder& heard = Listen(volume);
  engine.Step();
  EXPECT_TRUE(heard.hits.empty());

  volume.transform.localPosition = {0.5f, 0, 0};
  engine.RunFor(0.5);
  EXPECT_EQ(heard.hits, Names{"enemy"});  // staying in contact does not repeat it

  volume.transform.localPosition = {5, 0, 0};
  // This step lets the physics see the two apart. Without it both moves would fall between two
  // steps, and the volume would seem never to have left.
  engine.Step();
  volume.transform.localPosition = {0.5f, 0, 0};
  engine.RunFor(0.5);
  EXPECT_EQ(heard.hits, (Names{"enemy", "enemy"}));
}

// Shapes that stand still are not tested again; one reshaped where it stands must be.
TEST_F(PhysicsFixture, AShapeChangedWhereItStandsIsTestedAgain) {
  Box("enemy", {0, 0});
  GameObject& volume = Box("volume", {0.9f, 0}, {1, 1}, true);
  Recorder& heard = Listen(volume);
  engine.RunFor(0.5);
  EXPECT_EQ(heard.hits, Names{"enemy"});
  // The enemy's edge is at 0.5. The volume at 0.9 begins at 0.4 when 1 wide, an overlap of 0.1,
  // and at 0.55 when 0.7 wide, a gap of 0.05.
  Shape(volume).size = {0.7f, 1};  // just apart, still near enough to be a candidate
  engine.RunFor(0.5);
  Shape(volume).size = {1, 1};
  engine.RunFor(0.5);
  EXPECT_EQ(heard.hits, (Names{"enemy", "enemy"}));
}

TEST_F(PhysicsFixture, BothSidesHearOnEveryEnabledComponent) {
  GameObject& enemy = Box("enemy", {0, 0});
  GameObject& volume = Box("volume", {0.5f, 0}, {1, 1}, true);
  Recorder& first = Listen(volume);
  Recorder& second = Listen(volume);
  Recorder& muted = Listen(volume);
  muted.enabled(false);
  // The enemy is solid, yet it hears the contact too: one trigger in the pair is enough to tell
  // both sides.
  Recorder& enemySide = Listen(enemy);
  engine.Step();
  EXPECT_EQ(first.hits, Names{"enemy"});
  EXPECT_EQ(second.hits, Names{"enemy"});
  EXPECT_TRUE(muted.hits.empty());
  EXPECT_EQ(enemySide.hits, Names{"volume"});
}

// Box2D itself makes no contact between two bodies that are not dynamic; triggers must not care.
TEST_F(PhysicsFixture, TriggerMeetsAnyColliderWhateverTheBodyTypes) {
  // nullopt stands for a collider without a Rigidbody2D and shows as -1 in the trace. Four kinds
  // against four, with the other shape solid or trigger, make 32 rounds.
  const std::vector<std::optional<RigidbodyType2D>> kinds = {
      std::nullopt, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static};
  for (const auto& triggerKind : kinds) {
    for (const auto& otherKind : kinds) {
      for (const bool otherIsTrigger : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "trigger body " << (triggerKind ? static_cast<int>(*triggerKind) : -1)
                                          << ", other body " << (otherKind ? static_cast<int>(*otherKind) : -1)
                                          << ", other is trigger " << otherIsTrigger);
        GameObject& other = Box("other", {0, 0}, {1, 1}, otherIsTrigger);
        GameObject& volume = Box("volume", {5, 0}, {1, 1}, true);
        if (triggerKind) Body(volume, *triggerKind);
        if (otherKind) Body(other, *otherKind);
        Recorder& volumeSide = Listen(volume);
        Recorder& otherSide = Listen(other);
        // The volume starts at x = 5, so this step brings both shapes into the world while they
        // are apart; the contact then comes from the move.
        engine.Step();
        volume.transform.localPosition = {0.5f, 0, 0};
        engine.RunFor(0.2);
        // One entry on each side, even when both shapes are triggers and the pair could be
        // reported from either end.
        EXPECT_EQ(volumeSide.hits, Names{"other"});
        EXPECT_EQ(otherSide.hits, Names{"volume"});
        engine.Destroy(&other);
        engine.Destroy(&volume);
        engine.Step();
      }
    }
  }
  // A body left behind by any of the rounds would still be counted here.
  EXPECT_EQ(Physics().BodyCount(), 0);
}

TEST_F(PhysicsFixture, NoContactWhileSomethingKeepsTheShapesApart) {
  struct Case {
    const char* name;
    // Called with true to put one obstacle in place and with false to take it away. The hit that
    // follows the removal shows that the obstacle, and not the layout, had prevented the contact.
    std::function<void(GameObject& volume, GameObject& enemy, bool keepApart)> apply;
  };
  const std::vector<Case> cases = {
      {"volume scaled to zero",
       [](GameObject& v, GameObject&, bool apart) { v.transform.localScale = apart ? Vector3{} : Vector3{35, 1, 1}; }},
      {"volume just short of the enemy",
       [](GameObject& v, GameObject&, bool apart) { v.transform.localScale = {apart ? 14.85f : 35, 1, 1}; }},
      {"volume disabled", [](GameObject& v, GameObject&, bool apart) { Shape(v).enabled(!apart); }},
      {"enemy collider disabled", [](GameObject&, GameObject& e, bool apart) { Shape(e).enabled(!apart); }},
      {"volume inactive", [](GameObject& v, GameObject&, bool apart) { v.SetActive(!apart); }},
      {"masks exclude each other",
       [](GameObject& v, GameObject&, bool apart) { Shape(v).maskBits = apart ? 0x0002 : 0xFFFF; }},
      {"volume not simulated",
       [](GameObject& v, GameObject&, bool apart) { v.GetComponent<Rigidbody2D>()->simulated = !apart; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& enemy = Box("enemy", {2, 0});
    // A melee volume in front of the hero: thin at rest, 35 times wider when armed.
    GameObject& volume = Box("volume", {0, 0}, {0.1f, 1}, true);
    // Width 0.1 with offset 0.05 spans 0 to 0.1 locally, so scaling stretches the volume to the
    // right only. At 35 it reaches 3.5, past the enemy's near edge at 1.5; at 14.85 it reaches
    // 1.485 and stops 0.015 short.
    Shape(volume).offset = {0.05f, 0};
    volume.transform.localScale = {35, 1, 1};
    Body(volume, RigidbodyType2D::Kinematic);
    // The recorder sits on the enemy, which stays active in every case; on the volume it would be
    // switched off together with it in the inactive case.
    Recorder& enemySide = Listen(enemy);
    c.apply(volume, enemy, true);
    engine.RunFor(0.5);
    EXPECT_TRUE(enemySide.hits.empty());
    c.apply(volume, enemy, false);
    engine.RunFor(0.2);
    EXPECT_EQ(enemySide.hits, Names{"volume"});
    engine.Destroy(&enemy);
    engine.Destroy(&volume);
    engine.Step();
  }
}

TEST_F(PhysicsFixture, BoxFollowsRotationMirrorAndParentRotation) {
  struct Case {
    const char* name;
    float rotation;
    Vector3 scale;
    float parentRotation;
    const char* touched;
  };
  const std::vector<Case> cases = {
      {"plain", 0, {1, 1, 1}, 0, "east"},
      {"turned a quarter", 90, {1, 1, 1}, 0, "north"},
      {"mirrored", 0, {-1, 1, 1}, 0, "west"},
      {"parent turned a quarter", 0, {1, 1, 1}, 90, "north"},
  };
  Box("east", {3, 0}, {0.2f, 0.2f});
  Box("north", {0, 3}, {0.2f, 0.2f});
  Box("west", {-3, 0}, {0.2f, 0.2f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = scene->CreateObject("parent");
    parent.transform.localRotation = c.parentRotation;
    GameObject& beam = scene->CreateObject("beam", &parent);
    beam.transform.localRotation = c.rotation;
    beam.transform.localScale = c.scale;
    auto& box = beam.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    box.size = {4, 0.2f};
    // The beam spans 0 to 4 along its own x axis, so it covers the point 3 units out in whichever
    // direction it is turned, and no marker on the other sides. A quarter turn of 90 degrees
    // carries east to north.
    box.offset = {2, 0};
    Recorder& heard = Listen(beam);
    engine.Step();
    EXPECT_EQ(heard.hits, Names{c.touched});
    // The beam has to go with its parent: a beam left at the origin would be a second trigger for
    // the next one to hear.
    engine.Destroy(&parent);
    engine.Step();
  }
}

TEST_F(PhysicsFixture, ContactsWaitForDeliveryAfterTheStep) {
  Box("enemy", {0, 0});
  GameObject& volume = Box("volume", {0.5f, 0}, {1, 1}, true);
  Recorder& heard = Listen(volume);

  // Runs the simulation without the rest of the engine's frame. It leaves the contact in a queue,
  // and DeliverContacts below makes the callbacks.
  Physics().Step(Time::fixedDeltaTime);
  EXPECT_TRUE(heard.hits.empty());
  EXPECT_EQ(Physics().PendingContactCount(), 1);

  // Changing the world inside the callback is allowed: a new trigger joins, this one switches off.
  Recorder* spawnedSide = nullptr;
  heard.onHit = [&](Collider2D&) {
    // The new box spans -1.1 to -0.1, which overlaps the enemy's -0.5 to 0.5 but not the volume's
    // 0 to 1, so the enemy is all it can hear.
    spawnedSide = &Listen(Box("spawned", {-0.6f, 0}, {1, 1}, true));
    Shape(volume).enabled(false);
  };
  Physics().DeliverContacts();
  EXPECT_EQ(heard.hits, Names{"enemy"});
  EXPECT_EQ(Physics().PendingContactCount(), 0);
  ASSERT_NE(spawnedSide, nullptr);
  // The spawned trigger was not part of the step already simulated, so its contact needs another
  // one.
  engine.Step();
  EXPECT_EQ(spawnedSide->hits, Names{"enemy"});
}

TEST_F(PhysicsFixture, DestroyingTheOtherObjectInsideTheCallbackIsSafe) {
  GameObject& volume = Box("volume", {0, 0}, {1, 1}, true);
  Box("enemy", {0.5f, 0});
  Box("wall", {-0.5f, 0});
  Recorder& heard = Listen(volume);
  heard.onHit = [&](Collider2D& other) {
    if (other.gameObject().name == "enemy") engine.Destroy(&other.gameObject());
  };
  engine.Step();
  // Both contacts come from the same step. The wall's must still arrive after the enemy was
  // destroyed in the callback before it.
  EXPECT_EQ(heard.hits, (Names{"enemy", "wall"}));
  EXPECT_EQ(scene->Find("enemy"), nullptr);
  // The volume and the wall are left.
  EXPECT_EQ(Physics().BodyCount(), 2);
  engine.RunFor(0.5);
  EXPECT_EQ(heard.hits.size(), 2u);
}

// An arrow that does not pierce is gone with its first hit, even when it reached two enemies in
// the same step; a melee volume switched off by its hit does the same, and hits again when armed.
TEST_F(PhysicsFixture, SwitchingOffOrDestroyingInsideTheCallbackDropsPendingContacts) {
  GameObject& first = Box("first", {0.5f, 0});
  GameObject& second = Box("second", {-0.5f, 0});
  Recorder& firstSide = Listen(first);
  Recorder& secondSide = Listen(second);

  // Spans -0.5 to 0.5 and so overlaps both enemies, which meet at x = 0.
  GameObject& arrow = Box("arrow", {0, 0}, {1, 0.2f}, true);
  Body(arrow, RigidbodyType2D::Dynamic);
  Listen(arrow).onHit = [&](Collider2D&) { engine.Destroy(&arrow); };
  engine.Step();
  // The sum is checked because the test does not fix which enemy is told first.
  EXPECT_EQ(firstSide.hits.size() + secondSide.hits.size(), 1u);

  GameObject& melee = Box("melee", {0, 0}, {1, 0.2f}, true);
  Recorder& meleeSide = Listen(melee);
  meleeSide.onHit = [&](Collider2D&) { Shape(melee).enabled(false); };
  engine.Step();
  EXPECT_EQ(meleeSide.hits.size(), 1u);
  Shape(melee).enabled(true);  // armed again while still overlapping both
  engine.Step();
  // Switching the collider off forgets its contacts, so the overlap counts as new once it is on
  // again. The first callback then drops the other contact as before, which gives 2 hits and not
  // 4.
  EXPECT_EQ(meleeSide.hits.size(), 2u);
}

TEST_F(PhysicsFixture, VelocityGravityScaleAndSpinOverOneSecond) {
  struct Case {
    const char* name;
    RigidbodyType2D type;
    float gravityScale;
    Vector2 velocity;
    float angularVelocity;
    bool freezeRotation;
    Vector2 position;  // after 1 s, from the origin
    // Fixed steps differ a little from the exact formula. Box2D updates the velocity before the
    // position, so 60 steps of free fall cover 9.81 * 61 / 120 = 4.987 instead of 4.905, which is
    // why that case allows 0.1.
    float tolerance;
    Vector2 finalVelocity;
    float rotation;
  };
  const std::vector<Case> cases = {
      {"straight bolt", RigidbodyType2D::Dynamic, 0, {2, 1}, 0, false, {2, 1}, 0.01f, {2, 1}, 0},
      {"free fall", RigidbodyType2D::Dynamic, 1, {0, 0}, 0, false, {0, -4.905f}, 0.1f, {0, -9.81f}, 0},
      {"arrow with slight drop", RigidbodyType2D::Dynamic, 0.05f, {3, 0}, 0, false, {3, -0.245f}, 0.01f,
       {3, -0.4905f}, 0},
      {"spinning", RigidbodyType2D::Dynamic, 0, {0, 0}, 90, false, {0, 0}, 0.01f, {0, 0}, 90},
      {"spin frozen", RigidbodyType2D::Dynamic, 0, {0, 0}, 90, true, {0, 0}, 0.01f, {0, 0}, 0},
      {"kinematic ignores gravity", RigidbodyType2D::Kinematic, 1, {1, 1}, 0, false, {1, 1}, 0.01f, {1, 1}, 0},
      {"static stays", RigidbodyType2D::Static, 1, {1, 1}, 0, false, {0, 0}, 0.0f, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No collider is added: a Rigidbody2D moves its object without a shape, and there is nothing
    // to rub against.
    GameObject& o = scene->CreateObject("body");
    Rigidbody2D& rb = Body(o, c.type, c.gravityScale);
    rb.velocity = c.velocity;
    rb.angularVelocity = c.angularVelocity;
    rb.freezeRotation = c.freezeRotation;
    engine.RunFor(1);
    EXPECT_NEAR(o.Position().x, c.position.x, c.tolerance);
    EXPECT_NEAR(o.Position().y, c.position.y, c.tolerance);
    // For the static body this expects zero although {1, 1} was set, so the step must clear the
    // velocity as well as ignore it.
    EXPECT_NEAR(rb.velocity.x, c.finalVelocity.x, 1e-3f);
    EXPECT_NEAR(rb.velocity.y, c.finalVelocity.y, 1e-3f);
    EXPECT_NEAR(o.transform.localRotation, c.rotation, 0.5f);
    engine.Destroy(&o);
    engine.Step();
  }
}

TEST_F(PhysicsFixture, MovingTheTransformByCodeMovesTheBody) {
  GameObject& o = Box("falling", {0, 10}, {0.5f, 0.5f});
  Rigidbody2D& rb = Body(o, RigidbodyType2D::Dynamic, 1);
  engine.RunFor(0.5);
  // Written between two steps. The body must take over the new place and keep the speed it had
  // gained.
  o.Position({5, 20, 0});
  engine.Step();
  EXPECT_NEAR(o.Position().x, 5, 1e-4f);
  // The velocity read after the step is the one that moved the body. Using the speed from before
  // the step would be off by 9.81 / 3600 = 0.0027, more than the tolerance.
  EXPECT_NEAR(o.Position().y, 20 + rb.velocity.y * Time::fixedDeltaTime, 1e-3f);  // falls on from there
}

TEST_F(PhysicsFixture, PickupPassesThroughWhatItsMaskLeavesOut) {
  constexpr uint16_t groundCategory = 0x0002;
  // The ground gets a category of its own, so a mask with just that bit meets the ground and
  // passes through the enemy.
  Physics().AddGround(0, groundCategory);
  Box("enemy", {0, 1}, {2, 0.5f});  // a solid enemy under the falling pickup
  struct Case {
    const char* name;
    uint16_t mask;
    // Height of the pickup's centre, half its size above what holds it: 0 + 0.25 on the ground,
    // and 1.25 + 0.25 = 1.5 on the enemy's top.
    float restingHeight;
  };
  for (const Case& c : {Case{"lands on the ground", groundCategory, 0.25f}, Case{"lands on the enemy", 0xFFFF, 1.5f}}) {
    SCOPED_TRACE(c.name);
    GameObject& pickup = Box("pickup", {0, 3}, {0.5f, 0.5f});
    Shape(pickup).maskBits = c.mask;
    Body(pickup, RigidbodyType2D::Dynamic, 1).freezeRotation = true;
    engine.RunFor(2);
    EXPECT_NEAR(pickup.Position().y, c.restingHeight, 0.03f);
    engine.Destroy(&pickup);
    engine.Step();
  }
}

TEST_F(PhysicsFixture, BodiesLiveFromEnableToDisableOrDestroy) {
  GameObject& o = Box("thing", {0, 0});
  Rigidbody2D& rb = Body(o, RigidbodyType2D::Dynamic, 1);
  EXPECT_EQ(Shape(o).attachedRigidbody(), &rb);
  // Collider and Rigidbody2D on one object share a single body, and it exists at once, before any
  // step.
  EXPECT_EQ(Physics().BodyCount(), 1);

  rb.enabled(false);  // the collider stays, as a static one
  EXPECT_EQ(Shape(o).attachedRigidbody(), nullptr);
  engine.RunFor(0.5);
  // Exactly 0: without its Rigidbody2D the shape does not fall, although the gravity scale is
  // still 1.
  EXPECT_EQ(o.Position().y, 0);
  Shape(o).enabled(false);
  EXPECT_EQ(Physics().BodyCount(), 0);

  rb.enabled(true);
  Shape(o).enabled(true);
  // Both components are back on, and they must join in one body again, not make two.
  EXPECT_EQ(Physics().BodyCount(), 1);
  o.SetActive(false);
  EXPECT_EQ(Physics().BodyCount(), 0);
  o.SetActive(true);
  EXPECT_EQ(Physics().BodyCount(), 1);
  engine.Destroy(&o);
  engine.Step();
  EXPECT_EQ(Physics().BodyCount(), 0);
}

TEST_F(PhysicsFixture, ImpulseAndForceScaleWithMass) {
  GameObject& o = scene->CreateObject("heavy");
  Rigidbody2D& rb = Body(o, RigidbodyType2D::Dynamic);
  rb.mass = 2;
  rb.AddImpulse({2, 0});
  // The impulse changes the velocity at once, without a step: 2 / 2 = 1.
  EXPECT_FLOAT_EQ(rb.velocity.x, 1);
  rb.AddForce({0, 120});  // for one frame: 120 / 2 * 1/60
  engine.Step();
  EXPECT_NEAR(rb.velocity.y, 1, 1e-4f);
  // The force was used up by the step before; if it still acted, the velocity would now be 2.
  engine.Step();
  EXPECT_NEAR(rb.velocity.y, 1, 1e-4f);
}

TEST_F(PhysicsFixture, PhysicsStandsStillAtTimeScaleZero) {
  GameObject& o = Box("arrow", {0, 0}, {0.5f, 0.1f}, true);
  Rigidbody2D& rb = Body(o, RigidbodyType2D::Dynamic);
  rb.velocity = {3, 0};
  Box("enemy", {2, 0});
  Recorder& heard = Listen(o);
  engine.time.timeScale = 0;
  engine.RunFor(2);
  EXPECT_EQ(o.Position(), Vector3(0, 0, 0));
  EXPECT_EQ(rb.velocity, Vector2(3, 0));
  EXPECT_TRUE(heard.hits.empty());
  engine.time.timeScale = 1;
  // The arrow's tip starts at 0.25 and the enemy's edge is at 1.5, so at speed 3 they meet after
  // about 0.42 s.
  engine.RunFor(1);
  EXPECT_EQ(heard.hits, Names{"enemy"});
}

// Still shapes are not searched again, so a trigger that never moves must still hear what falls
// into it, and hear it once.
TEST_F(PhysicsFixture, AStillTriggerHearsWhatTheSimulationCarriesIntoIt) {
  GameObject& volume = Box("volume", {0, 0}, {2, 1}, true);
  Recorder& heard = Listen(volume);
  GameObject& stone = Box("stone", {0, 3}, {0.5f, 0.5f});
  engine.RunFor(0.5);
  // The stone gets its body after half a second of stillness, when both shapes have already been
  // found apart. From then on it is the simulation that moves it, not a write to its transform. It
  // falls 2.25 to the volume's top in about 0.7 s and passes through, since a trigger does not
  // stop it.
  Body(stone, RigidbodyType2D::Dynamic, 1);
  engine.RunFor(2);
  EXPECT_EQ(heard.hits, Names{"stone"});
}

TEST_F(PhysicsFixture, FastTimeIsCutIntoSubSteps) {
  // A second engine beside the fixture's, with its own scenes and its own time scale, serves as
  // the reference.
  Engine normal;
  normal.scenes.Register("test", [](Scene&) {});
  normal.scenes.LoadScene("test");
  normal.Step();
  auto launch = [](Scene& s) -> GameObject& {
    GameObject& o = s.CreateObject("arrow");
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.velocity = {5, 5};
    return o;
  };
  GameObject& slow = launch(*normal.scenes.ActiveScene());
  GameObject& fast = launch(*scene);
  normal.RunFor(1);
  engine.time.timeScale = 3;
  // A third of a second at triple speed is one second of game time. At gravity scale 1, a single
  // step of 1/20 s per frame would end about 0.16 lower than steps of 1/60 s, far outside the
  // tolerance.
  engine.RunFor(1.0 / 3);
  EXPECT_NEAR(fast.Position().x, slow.Position().x, 1e-3f);
  EXPECT_NEAR(fast.Position().y, slow.Position().y, 1e-3f);
}
