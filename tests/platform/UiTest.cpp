/*
 * Drives the UI through an engine, a scene and a canvas, and checks layout, pointer routing,
 * widgets, scrolling, focus and popups by what they report or draw. Tests build objects with the
 * fixture's Box and MakeButton, send input through UiSystem or the engine's input queue, then read
 * click counters, canvas rectangles or a fresh draw list. Objects made later lie over earlier
 * siblings, so creation order is part of many tests. Calls on UiSystem act at once, while queued
 * input, tints and animations need an engine step first. The canvas is 540 by 960 units, with y
 * growing downwards.
 */
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiSystem.hpp"

using namespace engine;

namespace {

// Compares the four numbers one by one with a tolerance of a thousandth of a unit, as layout goes
// through float anchors, pivots and scales. The checks are non-fatal, so one call can report a
// wrong position and a wrong size together.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// GoogleTest makes a new fixture for each test, so the engine, scene and canvas start fresh and no
// object or setting carries over from one test to the next.
struct UiFixture : ::testing::Test {
  Engine engine;
  // Both pointers refer to objects owned by the engine's scene. They hold for the whole test
  // because no test here loads another scene.
  Scene* scene = nullptr;
  GameObject* canvas = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    // A step runs between LoadScene and ActiveScene, so the scene pointer below is taken once the
    // load has been carried through.
    engine.Step();
    scene = engine.scenes.ActiveScene();
    canvas = &scene->CreateObject("canvas");
    canvas->AddComponent<Canvas>();
  }

  UiSystem& Ui() { return engine.Ui(); }

  /// An object at `r` (canvas units, top-left origin) inside its parent's rectangle.
  GameObject& Box(const Rect& r, GameObject* parent = nullptr, std::string name = "box") {
    GameObject& o = scene->CreateObject(std::move(name), parent != nullptr ? parent : canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    // Anchor and pivot both sit at the parent's top-left corner, so the position below is the
    // distance between the two top-left corners.
    rt.SetAnchor({0, 1});
    rt.pivot = {0, 1};
    // Anchored positions grow upwards while `r` grows downwards, hence the minus: a box at y 100
    // gets an anchored y of -100.
    rt.anchoredPosition = {r.x, -r.y};
    rt.sizeDelta = {r.width, r.height};
    return o;
  }

  // Builds a button that adds one to `*clicks` for each click. The Image is what the pointer hits,
  // so a button without it would not be found by a tap. The counter is captured by pointer and
  // must outlive the button's last click; several buttons may share one.
  Button& MakeButton(const Rect& r, int* clicks, GameObject* parent = nullptr) {
    GameObject& o = Box(r, parent, "button");
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }

  // Collects the draw commands for the state of this moment. The list is a value of its own, so
  // later changes to the widgets do not show in it and each check after a change needs a new call.
  DrawList Draw() {
    DrawList list;
    Ui().AppendDrawList(list);
    return list;
  }
};

}  // namespace

// ---- Layout ----

TEST_F(UiFixture, RectLayoutFollowsAnchorsPivotAndParent) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // inside a parent at (40, 100) sized 200 x 400
  };
  // The anchors pick a point or box in the parent, sizeDelta is added to that box's size, and the
  // pivot is the point of the rectangle that gets placed. In the second case the parent's
  // bottom-left corner is (40, 500); moving 10 right and 30 up gives (50, 470), and a height of 20
  // above it puts the top at 450. In the stretch case 200 - 20 and 400 - 40 leave 180 x 360,
  // centred.
  const Case cases[] = {
      {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {115, 290, 50, 20}},
      {"bottom-left pivot, moved up", {0, 0}, {0, 0}, {0, 0}, {10, 30}, {50, 20}, {50, 450, 50, 20}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 40}, {180, 100, 60, 40}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 120, 180, 360}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {40, 110, 200, 50}},
  };
  GameObject& parent = Box({40, 100, 200, 400});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = scene->CreateObject(c.name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // The rectangle is read without an engine step, so it has to be worked out from the fields as
    // they stand now.
    ExpectRect(rt.CanvasRect(), c.expected);
  }
}

TEST_F(UiFixture, StretchFillsCanvasAndScaleShrinksAboutPivot) {
  GameObject& full = scene->CreateObject("full", canvas);
  RectTransform& rt = full.AddComponent<RectTransform>();
  // The insets are left, top, right and bottom: 540 - 10 - 30 gives the width of 500, and 960 - 20
  // - 40 the height of 900.
  rt.Stretch(10, 20, 30, 40);
  ExpectRect(rt.CanvasRect(), {10, 20, 500, 900});

  GameObject& child = Box({0, 0, 100, 100}, &full);
  // The centre is (10 + 250, 20 + 450) = (260, 470). Half the size is 250 x 450, so the corner
  // moves to (260 - 125, 470 - 225) = (135, 245). The child sits in that corner and is halved
  // along with it.
  full.transform.localScale = {0.5f, 0.5f, 1};
  // The parent's centre pivot stays put; the child shrinks towards it.
  ExpectRect(rt.CanvasRect(), {135, 245, 250, 450});
  ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {135, 245, 50, 50});
}

// ---- Routing ----

TEST_F(UiFixture, TapGoesToTopmostWidgetThatTakesIt) {
  int below = 0, above = 0;
  MakeButton({100, 100, 200, 200}, &below);
  Button& top = MakeButton({150, 150, 200, 200}, &above);
  // The lower button spans 100 to 300 and the upper one 150 to 350 on both axes, so (200, 200)
  // lies in both and (120, 120) in the lower one alone.
  const Vector2 overlap{200, 200}, belowOnly{120, 120};

  Ui().Click(overlap);
  Ui().Click(belowOnly);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  // A disabled button still covers what is below it.
  top.interactable = false;
  Ui().Click(overlap);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  // A group that does not block raycasts lets the tap through.
  top.interactable = true;
  CanvasGroup& group = top.gameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  Ui().Click(overlap);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);

  // So does a graphic that is not a raycast target, and an inactive object.
  group.blocksRaycasts = true;
  top.gameObject().GetComponent<Image>()->raycastTarget = false;
  Ui().Click(overlap);
  // The raycast flag goes back on before the object is switched off, so the second tap passes
  // through for one reason only. The two taps together bring `below` from 2 to 4.
  top.gameObject().GetComponent<Image>()->raycastTarget = true;
  top.gameObject().SetActive(false);
  Ui().Click(overlap);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 4);
}

// Drawing order is depth first: a later sibling covers an earlier one together with all its
// children, and a child covers its parent.
TEST_F(UiFixture, SiblingOrderAndChildrenDecideWhatIsOnTop) {
  int first = 0, second = 0, child = 0;
  Button& a = MakeButton({0, 0, 300, 300}, &first);
  MakeButton({0, 0, 300, 300}, &second);
  MakeButton({50, 50, 100, 100}, &child, &a.gameObject());
  // The child of the first button also lies at this point, but the second button comes after that
  // whole branch and takes the click.
  Ui().Click(Vector2{100, 100});
  EXPECT_EQ(second, 1);

  // Moving the first button to the end lifts its child with it. At (100, 100) the child is now on
  // top; (250, 250) is outside the child's 50 to 150 square, so the first button itself gets that
  // click.
  a.gameObject().SetAsLastSibling();
  Ui().Click(Vector2{100, 100});
  Ui().Click(Vector2{250, 250});
  EXPECT_EQ(child, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(UiFixture, ClickNeedsDownAndUpOnSameWidget) {
  int clicksA = 0, clicksB = 0, downs = 0, ups = 0;
  Button& a = MakeButton({0, 0, 100, 100}, &clicksA);
  MakeButton({200, 0, 100, 100}, &clicksB);
  a.onPointerDown.Subscribe([&] { ++downs; });
  a.onPointerUp.Subscribe([&] { ++ups; });

  Ui().SendPointer(PointerEvent::Type::Down, {50, 50});
  Ui().SendPointer(PointerEvent::Type::Move, {250, 50});
  Ui().SendPointer(PointerEvent::Type::Up, {250, 50});
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);  // the release still reaches the widget pressed

  // The reverse way: a press that began on the other button and ends on this one is neither a
  // press nor a click here, so `downs` stays at 1.
  Ui().SendPointer(PointerEvent::Type::Down, {250, 50});
  Ui().SendPointer(PointerEvent::Type::Up, {50, 50});
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(downs, 1);

  // Wandering off and back before the release is still a click.
  Ui().SendPointer(PointerEvent::Type::Down, {50, 50});
  Ui().SendPointer(PointerEvent::Type::Move, {250, 50});
  Ui().SendPointer(PointerEvent::Type::Move, {60, 50});
  Ui().SendPointer(PointerEvent::Type::Up, {60, 50});
  EXPECT_EQ(clicksA, 1);
}

// Queued pointer events carry fractions of the picture, not canvas units, and are handled in the
// next step. (0.75, 0.75) becomes (405, 720), inside the button that starts at (270, 480); (0.25,
// 0.75) becomes (135, 720), to the left of it, and adds no click.
TEST_F(UiFixture, FrameInputIsNormalizedPictureCoordinates) {
  int clicks = 0;
  MakeButton({270, 480, 270, 480}, &clicks);  // the bottom-right quarter
  engine.input.PushPointer({PointerEvent::Type::Down, {0.75f, 0.75f}});
  engine.input.PushPointer({PointerEvent::Type::Up, {0.75f, 0.75f}});
  engine.Step();
  engine.input.PushPointer({PointerEvent::Type::Down, {0.25f, 0.75f}});
  engine.input.PushPointer({PointerEvent::Type::Up, {0.25f, 0.75f}});
  engine.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, MaskCutsInputAndDrawingOfChildren) {
  int clicks = 0;
  GameObject& view = Box({0, 0, 100, 100});
  view.AddComponent<RectMask>();
  // The button reaches from 50 to 150 but the mask ends at 100, so (120, 120) is on the button and
  // still cut off, while (70, 70) is inside both.
  MakeButton({50, 50, 100, 100}, &clicks, &view);
  Ui().Click(Vector2{120, 120});
  EXPECT_EQ(clicks, 0);
  Ui().Click(Vector2{70, 70});
  EXPECT_EQ(clicks, 1);

  const DrawList list = Draw();
  // The view has a mask but no graphic, so the single command is the button's image. It keeps its
  // own rectangle and carries the mask as a clip rectangle.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].clip);
  ExpectRect(list.commands[0].clipRect, {0, 0, 100, 100});
}

// ---- Widgets ----

TEST_F(UiFixture, ToggleGroupKeepsOneOn) {
  ToggleGroup& group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  // Sized before the handlers are attached, because each of them holds a reference to this vector
  // and writes to its own index.
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    GameObject& o = Box({0, 100.f * static_cast<float>(i), 100, 100});
    o.AddComponent<Image>();
    Toggle& t = o.AddComponent<Toggle>();
    t.group(&group);
    t.onValueChanged.Subscribe([&changes, i](bool) { ++changes[static_cast<size_t>(i)]; });
    toggles.push_back(&t);
  }
  engine.Step();  // the group switches its first toggle on
  EXPECT_TRUE(toggles[0]->isOn());

  // Switching one on makes the group switch the previous one off, and both report it. The first
  // goes on in the step and off here, the second on here and off with the tap, the third just on:
  // 2, 2 and 1 changes.
  toggles[1]->isOn(true);
  Ui().Click(toggles[2]->gameObject());
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[2]});
  EXPECT_EQ(changes, (std::vector<int>{2, 2, 1}));

  // Tapping the one that is on cannot leave the group empty, unless it allows switching off.
  Ui().Click(toggles[2]->gameObject());
  EXPECT_TRUE(toggles[2]->isOn());
  group.allowSwitchOff = true;
  Ui().Click(toggles[2]->gameObject());
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiFixture, SliderValueFromCodeAndDrag) {
  GameObject& o = Box({100, 100, 200, 40});
  o.AddComponent<Image>();
  Slider& slider = o.AddComponent<Slider>();
  // The range is set before the handler is attached, so `seen` holds nothing but changes that come
  // from the calls and the drag below.
  slider.minValue = 10;
  slider.maxValue = 20;
  std::vector<float> seen;
  slider.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

  // A handler hears of a change, not of a call: the repeated 15 is silent, 99 arrives as 20, and
  // the 12 set without notice is missing from `seen` although the slider holds it.
  slider.value(15);
  slider.value(15);
  slider.value(99);  // clamped
  slider.SetValueWithoutNotify(12);
  EXPECT_EQ(seen, (std::vector<float>{15, 20}));
  EXPECT_FLOAT_EQ(slider.value(), 12);

  // The track runs from x 100 to 300. Ending at 250 gives (250 - 100) / 200 = 0.75 of the way, and
  // 10 + 0.75 * 10 = 17.5.
  Ui().Drag({150, 120}, {250, 120});
  EXPECT_NEAR(slider.value(), 17.5f, 1e-3f);
  EXPECT_NEAR(slider.normalizedValue(), 0.75f, 1e-3f);
  EXPECT_NEAR(seen.back(), 17.5f, 1e-3f);
}

TEST_F(UiFixture, FilledImageDrawsOnlyItsFill) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    Rect dest;
  };
  // A quarter of a 200 x 100 image is 50 wide when filled sideways and 25 high when filled up or
  // down. The origin chooses the edge it grows from, so from the right it starts at 200 - 50 = 150
  // and from the bottom at 100 - 25 = 75.
  const Case cases[] = {
      {"from left", Image::FillMethod::Horizontal, 0, {0, 0, 50, 100}},
      {"from right", Image::FillMethod::Horizontal, 1, {150, 0, 50, 100}},
      {"from bottom", Image::FillMethod::Vertical, 0, {0, 75, 200, 25}},
      {"from top", Image::FillMethod::Vertical, 1, {0, 0, 200, 25}},
  };
  GameObject& o = Box({0, 0, 200, 100});
  Image& image = o.AddComponent<Image>();
  image.type = Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = 0.25f;
    const DrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Quad);
    ExpectRect(list.commands[0].dest, c.dest);
  }

  image.fillMethod = Image::FillMethod::Radial360;
  image.fillOrigin = static_cast<int>(Image::Origin360::Bottom);
  // An empty fill adds no command at all, not a command of zero size.
  image.fillAmount = 0;
  EXPECT_TRUE(Draw().commands.empty());
  image.fillAmount = 0.5f;
  const DrawList half = Draw();
  ASSERT_EQ(half.commands.size(), 1u);
  ASSERT_EQ(half.commands[0].kind, DrawCommand::Kind::Triangles);
  // Clockwise from the bottom, half a turn covers the left half only.
  for (const DrawVertex& v : half.commands[0].vertices) EXPECT_LE(v.position.x, 100.001f);
}

// Alpha is multiplied down the hierarchy through each group, and one group that is not
// interactable is enough to stop the widgets below it.
TEST_F(UiFixture, CanvasGroupAlphaAndInteractableReachDescendants) {
  GameObject& outer = Box({0, 0, 300, 300});
  outer.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = Box({0, 0, 300, 300}, &outer);
  CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  int clicks = 0;
  Button& button = MakeButton({0, 0, 100, 100}, &clicks, &inner);
  // Without a transition the button's state colours stay out of the product, so the alpha checked
  // below comes from the image and the two groups alone.
  button.transition = Selectable::Transition::None;
  button.gameObject().GetComponent<Image>()->color = {1, 1, 1, 0.8f};
  GameObject& label = Box({0, 0, 100, 100}, &button.gameObject());
  label.AddComponent<Text>().text = "ok";

  const DrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 2u);
  // The image gives 0.8 * 0.5 * 0.5 = 0.2. The label has full alpha of its own, so it ends at 0.5
  // * 0.5 = 0.25. The button's image comes first in the list because a parent is drawn before its
  // children.
  EXPECT_NEAR(list.commands[0].color.a, 0.2f, 1e-4f);
  EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Text);
  EXPECT_NEAR(list.commands[1].color.a, 0.25f, 1e-4f);

  innerGroup.interactable = false;
  Ui().Click(button.gameObject());
  EXPECT_EQ(clicks, 0);
  innerGroup.interactable = true;
  Ui().Click(button.gameObject());
  EXPECT_EQ(clicks, 1);

  // At zero alpha the branch is left out of the draw list instead of being drawn invisibly.
  innerGroup.alpha = 0;
  EXPECT_TRUE(Draw().commands.empty());
}

// A button remembers the groups above it; each change of the hierarchy must still reach it.
TEST_F(UiFixture, ButtonFollowsGroupsAddedMovedAndDestroyedAbove) {
  GameObject& panel = Box({0, 0, 300, 300});
  GameObject& other = Box({0, 0, 300, 300});
  int clicks = 0;
  Button& button = MakeButton({0, 0, 100, 100}, &clicks, &panel);
  // Gives the button a frame in which to settle with no group above it, so the group added below
  // is news to it.
  engine.Step();
  EXPECT_TRUE(button.IsInteractable());

  CanvasGroup& locked = panel.AddComponent<CanvasGroup>();
  locked.interactable = false;
  // The answer has to be right at once, without a step in between; the same holds for the
  // disabling, the moves and the destruction that follow. The tint is the part that waits for the
  // next frame.
  EXPECT_FALSE(button.IsInteractable());
  locked.enabled(false);
  EXPECT_TRUE(button.IsInteractable());
  locked.enabled(true);

  button.gameObject().SetParent(&other);
  EXPECT_TRUE(button.IsInteractable());
  button.gameObject().SetParent(&panel);
  EXPECT_FALSE(button.IsInteractable());
  engine.Step();
  EXPECT_EQ(button.gameObject().GetComponent<Image>()->tintColor, button.colors.disabledColor);

  // The group stops counting as soon as it is destroyed, before the step that follows. `locked`
  // must not be used from here on.
  engine.Destroy(&locked);
  EXPECT_TRUE(button.IsInteractable());
  engine.Step();
  Ui().Click(button.gameObject());
  EXPECT_EQ(clicks, 1);
}

// Looks are worked out only after something they depend on changed; each such change must show.
TEST_F(UiFixture, AButtonLookFollowsEachChangeItDependsOn) {
  GameObject& panel = Box({0, 0, 300, 300});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  int clicks = 0;
  Button& button = MakeButton({0, 0, 100, 100}, &clicks, &panel);
  Button& other = MakeButton({150, 150, 100, 100}, &clicks);
  const Image& image = *button.gameObject().GetComponent<Image>();
  // The tint is brought up to date in a step, so each check has to run a frame before reading it.
  // The image is held by reference, so the value returned is the current one.
  const auto tintAfterAFrame = [&] {
    engine.Step();
    return image.tintColor;
  };
  const Color normal = button.colors.normalColor, disabled = button.colors.disabledColor;
  EXPECT_EQ(tintAfterAFrame(), normal);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(tintAfterAFrame(), normal);  // nothing changed
  button.interactable = false;
  EXPECT_EQ(tintAfterAFrame(), disabled);
  button.interactable = true;
  EXPECT_EQ(tintAfterAFrame(), normal);
  group.interactable = false;
  EXPECT_EQ(tintAfterAFrame(), disabled);
  group.enabled(false);
  EXPECT_EQ(tintAfterAFrame(), normal);
  // The group is still not interactable at this point, so enabling it locks the button again;
  // SetShown(true) then lifts the lock, as it makes the group interactable as well.
  group.enabled(true);
  EXPECT_EQ(tintAfterAFrame(), disabled);
  group.SetShown(true);
  EXPECT_EQ(tintAfterAFrame(), normal);
  // A widget switched off while its look was stale is right again once it is back.
  button.gameObject().SetActive(false);
  group.interactable = false;
  // This step runs while the button is inactive, so the button misses the frame in which its group
  // changed and has to catch up after coming back.
  engine.Step();
  button.gameObject().SetActive(true);
  EXPECT_EQ(tintAfterAFrame(), disabled);
  // Removing another button must not disturb the look of the one that stays.
  engine.Destroy(&other.gameObject());
  EXPECT_EQ(tintAfterAFrame(), disabled);
}

TEST_F(UiFixture, AButtonTintsTheGraphicItsObjectHasNow) {
  GameObject& o = Box({0, 0, 100, 100});
  Button& button = o.AddComponent<Button>();
  button.interactable = false;
  engine.Step();  // looked for a graphic and found none
  Image& late = o.AddComponent<Image>();
  engine.Step();
  EXPECT_EQ(late.tintColor, button.colors.disabledColor);

  // The old image is destroyed and a new one added before any step runs. The button must notice
  // that the graphic it knew is gone and take the new one, and `late` must not be read after this.
  engine.Destroy(&late);
  Image& replacement = o.AddComponent<Image>();
  engine.Step();
  EXPECT_EQ(replacement.tintColor, button.colors.disabledColor);
}

TEST_F(UiFixture, ScrollRectDragsContentWithinBounds) {
  GameObject& view = Box({0, 0, 200, 200});
  view.AddComponent<Image>();
  view.AddComponent<RectMask>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = Box({0, 0, 200, 600}, &view);
  // The content is 600 high in a view of 200, which leaves 400 units to scroll. The normalized
  // position is 1 at the top and 0 at the bottom.
  scroll.content = content.GetComponent<RectTransform>();
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  // With inertia off the content stops where the pointer leaves it, so the positions below are
  // exact.
  scroll.inertia = false;
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);  // at the top

  // Pull the list up by 160: the drag starts once past the threshold, and counts from there.
  Ui().SendPointer(PointerEvent::Type::Down, {100, 190});
  Ui().SendPointer(PointerEvent::Type::Move, {100, 180});
  // The first move of 10 starts the drag at y 180, and from there to 20 is 160. The position
  // becomes 1 - 160 / 400 = 0.6.
  Ui().SendPointer(PointerEvent::Type::Move, {100, 20});
  Ui().SendPointer(PointerEvent::Type::Up, {100, 20});
  ExpectRect(content.GetComponent<RectTransform>()->CanvasRect(), {0, -160, 200, 600});
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 160.f / 400.f, 1e-4f);

  // One more drag could bring the content to 160 + 180 = 340 at most. The second one runs into the
  // end, and clamping holds the content at 600 - 200 = 400.
  Ui().Drag({100, 190}, {100, 10});
  Ui().Drag({100, 190}, {100, 10});
  ExpectRect(content.GetComponent<RectTransform>()->CanvasRect(), {0, -400, 200, 600});

  scroll.verticalNormalizedPosition(1);
  ExpectRect(content.GetComponent<RectTransform>()->CanvasRect(), {0, 0, 200, 600});
}

// The row lies on top and gets the press first; once the pointer has moved far enough the list
// takes the gesture over, and the row's click is lost.
TEST_F(UiFixture, DragOnButtonInListScrollsInsteadOfClicking) {
  GameObject& view = Box({0, 0, 200, 200});
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = Box({0, 0, 200, 600}, &view);
  scroll.content = content.GetComponent<RectTransform>();
  scroll.movementType = ScrollRect::MovementType::Clamped;
  scroll.inertia = false;
  int clicks = 0, ups = 0;
  Button& row = MakeButton({0, 0, 200, 100}, &clicks, &content);
  row.onPointerUp.Subscribe([&] { ++ups; });

  Ui().Drag({100, 50}, {100, 10});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 1);  // the list took the press: the row is released at once
  // The pointer travels 40 units, but those spent before the drag starts do not count. The bound
  // of 20 leaves room for that without fixing the threshold.
  EXPECT_LT(content.GetComponent<RectTransform>()->CanvasRect().y, -20);

  // The finished drag must leave nothing behind: a plain tap on the same row is a click again.
  Ui().Click(row.gameObject());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ScrollbarAndScrollRectFollowEachOther) {
  GameObject& view = Box({0, 0, 200, 200});
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = Box({0, 0, 200, 600}, &view);
  scroll.content = content.GetComponent<RectTransform>();
  scroll.horizontal = false;
  GameObject& track = Box({200, 0, 20, 200});
  track.AddComponent<Image>();
  Scrollbar& bar = track.AddComponent<Scrollbar>();
  bar.direction = Scrollbar::Direction::BottomToTop;
  GameObject& handle = scene->CreateObject("handle", &track);
  bar.handleRect = &handle.AddComponent<RectTransform>();
  bar.handleRect->sizeDelta = {0, 0};  // the handle is exactly its anchor box
  scroll.verticalScrollbar(&bar);
  engine.Step();
  // The bar's size is the visible share, 200 / 600, and its value is the list's normalized
  // position, so 1 means the top.
  EXPECT_NEAR(bar.size, 1.f / 3.f, 1e-4f);
  EXPECT_NEAR(bar.value(), 1, 1e-4f);

  // From bar to list the change arrives at once: 0.25 leaves (1 - 0.25) * 400 = 300 units
  // scrolled. The other way, further down, the bar follows in the next step.
  bar.value(0.25f);
  ExpectRect(content.GetComponent<RectTransform>()->CanvasRect(), {0, -300, 200, 600});

  scroll.verticalNormalizedPosition(0);
  engine.Step();
  EXPECT_NEAR(bar.value(), 0, 1e-4f);
  // The handle fills the bottom third of the track.
  ExpectRect(handle.GetComponent<RectTransform>()->CanvasRect(), {200, 200 - 200.f / 3.f, 20, 200.f / 3.f});
}

TEST_F(UiFixture, TheWheelScrollsTheListUnderItWithinItsEdgesAndHidesABarThatFits) {
  GameObject& view = Box({0, 0, 200, 200});
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = Box({0, 0, 200, 600}, &view);
  scroll.content = content.GetComponent<RectTransform>();
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  scroll.hideScrollbarsThatFit = true;
  int clicks = 0;
  MakeButton({0, 0, 200, 100}, &clicks, &content);  // the wheel passes a row on to its list
  GameObject& track = Box({200, 0, 4, 200});
  Scrollbar& bar = track.AddComponent<Scrollbar>();
  bar.direction = Scrollbar::Direction::BottomToTop;
  scroll.verticalScrollbar(&bar);
  // Wheel input goes through the engine's queue in normalized coordinates, so the canvas point is
  // converted first and a step is run to deliver it.
  auto wheel = [&](Vector2 at, float lines) {
    engine.input.PushWheel({UiSystem::ToNormalized(at), lines, 0});
    engine.Step();
  };
  const auto top = [&] { return content.GetComponent<RectTransform>()->CanvasRect().y; };

  wheel({100, 50}, -2);  // down: the content goes up by two lines
  EXPECT_NEAR(top(), -2 * scroll.scrollSensitivity, 1e-3f);
  EXPECT_TRUE(track.activeSelf());
  // Far more lines than the list has room for, so the clamp at 400 decides. The row has now left
  // the pointer's position, and the next turn there reaches the list through the view's own image.
  wheel({100, 50}, -100);
  EXPECT_NEAR(top(), -400, 1e-3f);
  wheel({300, 50}, 5);  // beside the list: nothing
  EXPECT_NEAR(top(), -400, 1e-3f);
  wheel({100, 50}, 100);
  EXPECT_NEAR(top(), 0, 1e-3f);
  EXPECT_EQ(clicks, 0);

  // At 150 the content is shorter than the view's 200, so there is nothing to scroll and the
  // track's object is switched off in the next step.
  content.GetComponent<RectTransform>()->sizeDelta = {200, 150};
  engine.Step();
  EXPECT_FALSE(track.activeSelf());
}

TEST_F(UiFixture, KeyPressesReachOnlyWhatNoWindowCoversAndHoldUntilReleased) {
  int clicks = 0, downs = 0, ups = 0;
  Button& button = MakeButton({0, 0, 100, 100}, &clicks);
  button.onPointerDown.Subscribe([&] { ++downs; });
  button.onPointerUp.Subscribe([&] { ++ups; });

  // Press gives back a nonzero number that names this press, and Release needs it to end the same
  // one. The click comes with the release, not with the press.
  const int press = Ui().Press(button.gameObject());
  ASSERT_NE(press, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);  // held until the key comes up
  Ui().Release(press);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  // A window that opens while the key is held takes the click away, as from a finger.
  int covered = 0;
  const int held = Ui().Press(button.gameObject());
  // Made last and as large as the canvas, so it lies over the button. The held button still gets
  // its release, which keeps downs and ups paired, but no click.
  MakeButton({0, 0, 540, 960}, &covered);  // a window's dimmer
  Ui().Release(held);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(covered, 0);
  EXPECT_FALSE(Ui().OnTop(button.gameObject()));
  // Tap refuses a covered widget and returns false. Passing false as the second argument leaves
  // out the test for cover, so the press goes through under the same dimmer.
  EXPECT_FALSE(Ui().Tap(button.gameObject()));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Ui().Tap(button.gameObject(), false));  // a window's own button, pressed by it
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, TheFocusMovesToTheNearestWidgetThatWayAndIsFramedUntilATap) {
  int clicks = 0;
  Button& topLeft = MakeButton({10, 10, 80, 40}, &clicks);
  Button& right = MakeButton({200, 10, 80, 40}, &clicks);
  Button& below = MakeButton({10, 200, 80, 40}, &clicks);
  Button& belowRight = MakeButton({200, 200, 80, 40}, &clicks);
  Button& off = MakeButton({105, 200, 80, 40}, &clicks);  // between them, but takes nothing
  off.interactable = false;
  const auto focused = [&] { return Ui().FocusedWidget(); };
  // Counted while no focus is shown. The frame is then recognised as extra commands, and its
  // absence as a return to this number.
  const size_t plain = Draw().commands.size();

  ASSERT_TRUE(Ui().MoveFocus({1, 0}));  // no focus yet: the widget nearest the top left
  EXPECT_EQ(focused(), &topLeft.gameObject());
  const struct {
    Vector2 way;
    // The moves go round the square and end where they began. On the way left from the lower
    // right, the disabled button at x 105 is nearer than the one at x 10 and has to be passed
    // over.
    Button* to;
  } kMoves[] = {{{1, 0}, &right}, {{0, 1}, &belowRight}, {{-1, 0}, &below}, {{0, -1}, &topLeft}};
  for (const auto& move : kMoves) {
    EXPECT_TRUE(Ui().MoveFocus(move.way));
    EXPECT_EQ(focused(), &move.to->gameObject()) << move.way.x << "," << move.way.y;
  }
  EXPECT_FALSE(Ui().MoveFocus({-1, 0}));  // nothing further left: it stays
  EXPECT_EQ(focused(), &topLeft.gameObject());
  EXPECT_GT(Draw().commands.size(), plain);  // the frame

  // A window above takes the focus's frame away; a tap hides the frame.
  int covered = 0;
  Button& dimmer = MakeButton({0, 0, 540, 960}, &covered);
  EXPECT_EQ(focused(), nullptr);
  // The dimmer has to go before the tap and the final count: an inactive object draws nothing, so
  // the number can match `plain` again. The point tapped is empty canvas.
  dimmer.gameObject().SetActive(false);
  Ui().Click(Vector2{500, 900});
  EXPECT_FALSE(Ui().focusShown);
  EXPECT_EQ(Draw().commands.size(), plain);
}

// A list at rest is not laid out again each frame; whatever can move it still does.
TEST_F(UiFixture, AScrollRectAtRestFollowsChangesToItsContentAndScrollbar) {
  // The view is inside the panel but the track is not, so scaling the panel changes the list's
  // size on the canvas and leaves the bar's alone.
  GameObject& panel = Box({0, 0, 540, 960});
  GameObject& view = Box({0, 0, 200, 200}, &panel);
  view.AddComponent<Image>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = Box({0, 0, 200, 600}, &view);
  RectTransform& list = *content.GetComponent<RectTransform>();
  scroll.content = &list;
  scroll.horizontal = false;
  scroll.movementType = ScrollRect::MovementType::Clamped;
  scroll.inertia = false;
  GameObject& track = Box({200, 0, 20, 200});
  Scrollbar& bar = track.AddComponent<Scrollbar>();
  bar.direction = Scrollbar::Direction::BottomToTop;
  scroll.verticalScrollbar(&bar);
  scroll.verticalNormalizedPosition(0);
  // A few frames without any change let the list come to rest, the state from which each following
  // change has to wake it.
  for (int frame = 0; frame < 3; ++frame) engine.Step();
  ExpectRect(list.CanvasRect(), {0, -400, 200, 600});

  // Everything above the view scaled: the content stays where it is in its own units.
  panel.transform.localScale = {0.5f, 0.5f, 1};
  engine.Step();
  EXPECT_EQ(list.anchoredPosition, (Vector2{0, 400}));
  EXPECT_NEAR(bar.value(), 0, 1e-5f);
  panel.transform.localScale = {1, 1, 1};
  engine.Step();

  // The list got shorter: it is pulled back into the view and the bar grows.
  list.sizeDelta.y = 300;
  engine.Step();
  ExpectRect(list.CanvasRect(), {0, -100, 200, 300});
  EXPECT_NEAR(bar.size, 2.f / 3.f, 1e-4f);
  const auto settle = [&] {
    for (int frame = 0; frame < 3; ++frame) engine.Step();
  };
  settle();

  // A bar nudged by less than moves the content is put back where the content is.
  bar.value(5e-5f);
  engine.Step();
  EXPECT_NEAR(bar.value(), 0, 1e-6f);

  // A switched movement takes effect at rest too.
  scroll.movementType = ScrollRect::MovementType::Unrestricted;
  // Past the end at 100. Without bounds the list stays there for as many frames as run; going back
  // to Clamped pulls it to 100 although nothing but the mode has changed.
  list.anchoredPosition.y = 300;
  settle();
  EXPECT_EQ(list.anchoredPosition, (Vector2{0, 300}));
  scroll.movementType = ScrollRect::MovementType::Clamped;
  engine.Step();
  ExpectRect(list.CanvasRect(), {0, -100, 200, 300});
}

TEST_F(UiFixture, PopupShowsAndHidesOnRealTime) {
  int behind = 0;
  // Made before the popup and as large as the canvas, so a tap anywhere reaches it unless the
  // popup takes it.
  MakeButton({0, 0, 540, 960}, &behind);
  GameObject& popupObject = scene->CreateObject("popup", canvas);
  popupObject.SetActive(false);
  GameObject& panelObject = Box({120, 300, 300, 300}, &popupObject, "panel");
  PopupView& popup = popupObject.AddComponent<PopupView>();
  int shown = 0, hidden = 0;
  popup.onShown.Subscribe([&] { ++shown; });
  popup.onHidden.Subscribe([&] { ++hidden; });
  engine.time.timeScale = 0;  // a paused game still animates its popups
  const Transform& panel = panelObject.transform;

  popup.Show();
  // One frame in, the popup is between its two ends: neither the alpha nor the panel's scale has
  // reached 1. RunFor then gives it ample time to finish.
  engine.Step();
  EXPECT_TRUE(popup.IsAnimating());
  EXPECT_LT(popup.Group().alpha, 1);
  EXPECT_LT(panel.localScale.x, 1);
  engine.RunFor(0.5);
  EXPECT_EQ(shown, 1);
  EXPECT_FLOAT_EQ(popup.Group().alpha, 1);
  EXPECT_FLOAT_EQ(panel.localScale.x, 1);

  Ui().Click(Vector2{10, 10});  // the dimmer covers the rest of the screen
  EXPECT_EQ(behind, 0);

  popup.Hide();
  // The popup is still fading out here, as no step has run since Hide. Its object is switched off
  // and onHidden raised once the animation has ended.
  Ui().Click(Vector2{10, 10});  // a closing popup no longer takes input
  EXPECT_EQ(behind, 1);
  engine.RunFor(0.5);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(popupObject.activeSelf());
  EXPECT_FALSE(popup.isVisible());

  // Without animation the popup is complete on return: active, opaque and reported as shown, with
  // no step in between.
  popup.Show(false);
  EXPECT_TRUE(popupObject.activeSelf());
  EXPECT_EQ(shown, 2);
  EXPECT_FLOAT_EQ(popup.Group().alpha, 1);
}
