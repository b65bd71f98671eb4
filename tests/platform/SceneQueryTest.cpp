// Lookups that remember their answers must still see every change made below the object asked.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

using namespace engine;

namespace {

struct Marker : Component {
  std::string id;
  explicit Marker(std::string i) : id(std::move(i)) {}
};
// A derived type, so that the case adding it proves a lookup for Marker finds subclasses as well.
struct SpecialMarker : Marker {
  using Marker::Marker;
};

/// panel > {row a > cell b, row c}, with a Marker on each of a, b and c; "outside" stands apart.
struct Tree {
  // The members are initialised in this order, and each parent must exist before its child is
  // created: panel before a, and a before b.
  Engine& engine;
  Scene& scene;
  GameObject& panel;
  GameObject& a;
  GameObject& b;
  GameObject& c;
  GameObject& outside;
  // The engine needs an active scene by now, because the pointer from ActiveScene() is
  // dereferenced at once.
  explicit Tree(Engine& e)
      : engine(e),
        scene(*e.scenes.ActiveScene()),
        panel(scene.CreateObject("panel")),
        a(scene.CreateObject("a", &panel)),
        b(scene.CreateObject("b", &a)),
        c(scene.CreateObject("c", &panel)),
        outside(scene.CreateObject("outside")) {
    a.AddComponent<Marker>("a");
    b.AddComponent<Marker>("b");
    c.AddComponent<Marker>("c");
    a.tag = "Row";
    b.tag = "Row";
    c.tag = "Row";
  }
};

// Joins the ids in the order found, so one string comparison covers membership, order and
// duplicates.
std::string Ids(const std::vector<Marker*>& found) {
  std::string out;
  for (const Marker* m : found) out += m->id;
  return out;
}

std::string Names(const std::vector<GameObject*>& found) {
  std::string out;
  for (const GameObject* o : found) out += o->name;
  return out;
}

// One edit to the tree and the three answers expected after it. The strings hold marker ids or
// object names joined without separators.
struct Change {
  std::string name;
  std::function<void(Tree&)> apply;
  std::string expectAll;     // GetComponentsInChildren<Marker>(true) on the panel
  std::string expectActive;  // GetComponentsInChildren<Marker>() on the panel
  std::string expectTagged;  // FindGameObjectsWithTag("Row")
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

struct SceneQueryTest : ::testing::TestWithParam<Change> {
  Engine engine;
  void SetUp() override {
    engine.scenes.Register("main", [](Scene&) {});
    engine.scenes.LoadScene("main");
    // A frame runs after the load request, before any Tree asks for the active scene.
    engine.Step();
  }
};

TEST_P(SceneQueryTest, RepeatedLookupsSeeTheChange) {
  Tree tree(engine);
  // Asked once before the change so that any remembered answer would be stale.
  EXPECT_EQ(Ids(tree.panel.GetComponentsInChildren<Marker>(true)), "abc");
  EXPECT_EQ(Ids(tree.panel.GetComponentsInChildren<Marker>()), "abc");
  EXPECT_EQ(Names(engine.FindGameObjectsWithTag("Row")), "abc");
  GetParam().apply(tree);
  // The engine is not stepped between the change and these lookups unless the change does so
  // itself. A remembered answer must therefore be dropped at the moment of the edit, not at the
  // next frame.
  EXPECT_EQ(Ids(tree.panel.GetComponentsInChildren<Marker>(true)), GetParam().expectAll);
  EXPECT_EQ(Ids(tree.panel.GetComponentsInChildren<Marker>()), GetParam().expectActive);
  EXPECT_EQ(Names(engine.FindGameObjectsWithTag("Row")), GetParam().expectTagged);
}

TEST_F(SceneQueryTest, ASearchForTheDefaultTagSeesNewObjects) {
  Tree tree(engine);
  // Compared with a count taken beforehand, so the test does not depend on how many objects
  // already carry the default tag.
  const size_t before = engine.FindGameObjectsWithTag("Untagged").size();
  GameObject& fresh = tree.scene.CreateObject("fresh", &tree.b);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size(), before + 1);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Row").size(), 3u);
  // No frame runs after Destroy, so the object must leave the results at once.
  engine.Destroy(&fresh);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size(), before);
}

// Results are expected in hierarchy order, parents before children and siblings by index. Moving b
// under outside therefore turns the tag result into "acb", as outside comes after the panel. The
// names double as test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, SceneQueryTest,
    ::testing::Values(
        Change{"NothingChanges", [](Tree&) {}, "abc", "abc", "abc"},
        Change{"ComponentAddedDeepDown", [](Tree& t) { t.b.AddComponent<SpecialMarker>("B"); }, "abBc", "abBc", "abc"},
        Change{"ComponentDestroyed", [](Tree& t) { t.engine.Destroy(t.b.GetComponent<Marker>()); }, "ac", "ac", "abc"},
        Change{"CellDestroyedAndGone",
               [](Tree& t) {
                 // A frame runs after Destroy here, whereas ComponentDestroyed asks again within
                 // the same frame. Both must leave the removed item out.
                 t.engine.Destroy(&t.b);
                 t.engine.Step();
               },
               "ac", "ac", "ac"},
        Change{"RowDeactivated", [](Tree& t) { t.a.SetActive(false); }, "abc", "c", "c"},
        Change{"PanelDeactivated", [](Tree& t) { t.panel.SetActive(false); }, "abc", "", ""},
        Change{"CellMovedOut", [](Tree& t) { t.b.SetParent(&t.outside); }, "ac", "ac", "acb"},
        Change{"OutsiderMovedIn",
               [](Tree& t) {
                 // The marker is added while outside is still apart from the panel, so only the
                 // move can bring it into the panel's answers. It then follows its new parent b,
                 // giving "aboc".
                 t.outside.AddComponent<Marker>("o");
                 t.outside.SetParent(&t.b);
               },
               "aboc", "aboc", "abc"},
        Change{"RowsReordered", [](Tree& t) { t.c.SetSiblingIndex(0); }, "cab", "cab", "cab"},
        Change{"NewChildWithComponent", [](Tree& t) { t.scene.CreateObject("d", &t.c).AddComponent<Marker>("d"); }, "abcd",
               "abcd", "abc"},
        Change{"RowDestroyedWithItsCell",
               [](Tree& t) {
                 // Destroying a takes its child b along. The object created afterwards has neither
                 // a Marker nor the Row tag, so each answer is just c.
                 t.engine.Destroy(&t.a);
                 t.engine.Step();
                 t.scene.CreateObject("fresh", &t.c);
               },
               "c", "c", "c"},
        Change{"TagRewritten", [](Tree& t) { t.a.tag = "Header"; }, "abc", "abc", "bc"},
        Change{"TagGiven",
               [](Tree& t) {
                 // The new object follows its parent c, and outside comes last as a later root.
                 // Neither has a Marker, so only the tag result grows.
                 t.scene.CreateObject("late", &t.c).tag = "Row";
                 // Assigns a std::string where the line above assigns a literal, because both
                 // forms must be noticed.
                 t.outside.tag = std::string("Row");
               },
               "abc", "abc", "abclateoutside"}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

}  // namespace
