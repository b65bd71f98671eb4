#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Input.hpp"
#include "platform/Math.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

class Engine;
class Canvas;
class GameObject;
class Selectable;
struct DrawList;

/// The interface canvases: draws them above the world and routes the pointer to the topmost
/// widget that takes it.
///
/// Topmost means: the canvas with the highest sorting order first; inside a canvas, later siblings
/// before earlier ones and children before their parent. An object takes the pointer when it is
/// active and has an enabled graphic with `raycastTarget` whose rectangle holds the point, and no
/// CanvasGroup above it has `blocksRaycasts` false or alpha 0, and no RectMask above it cuts the
/// point away. The pointer's down then goes to the first object from there upward with a down
/// handler; its up goes to that same object; a click follows when the up is over the same click
/// handler and no drag started; drags go to the nearest drag handler (sliders, scroll views).
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  /// Routes this frame's pointer events, in order; called first in each frame.
  void ProcessInput(const Input& input);
  /// Appends the interface canvases, in drawing order, above the world.
  void AppendDrawList(DrawList& list) const;

  /// The topmost object under a canvas point that takes the pointer, or null.
  GameObject* Raycast(Vector2 canvasPoint) const;
  /// The canvases that draw, bottom first.
  std::vector<Canvas*> Canvases() const;
  /// The last pointer position is over an object that takes the pointer.
  bool IsPointerOverGameObject() const;

  /// The widget holding the input focus, or null.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_.Reset(object); }

  // Presses without the pointer: keys and controller buttons press widgets as a finger on their
  // centre would, each press on its own beside the pointer's.

  /// The widget takes the pointer at its centre: nothing (a popup) is above it there.
  bool OnTop(const GameObject& target) const;
  /// Puts a press down on `target` (its down handlers run) and returns the press's number to
  /// release it by; 0, and nothing happens, when `onlyOnTop` and something covers it.
  int Press(GameObject& target, bool onlyOnTop = true);
  /// Lets the press go: its up handlers, then the click when the widget still takes it (and, for a
  /// press made only on top, is still on top, as a finger lifted there would click it).
  void Release(int press);
  /// Down and up at once; false when nothing was pressed.
  bool Tap(GameObject& target, bool onlyOnTop = true);

  /// The focus frame is drawn around the focused widget (a controller moves it) until the next tap.
  bool focusShown = false;
  /// Moves the focus to the nearest widget in `direction` (canvas units, y down) that is
  /// interactable and on top, showing it; with no focus yet, to the widget nearest the top left.
  /// False when there is none that way.
  bool MoveFocus(Vector2 direction);
  /// The focused widget when it is still shown, on top and interactable, else null.
  GameObject* FocusedWidget() const;

  /// Canvas units the pointer must travel before a drag begins.
  float dragThreshold = 8;

  // Pointer events delivered at once, outside the frame; for tests and tools. Points are canvas
  // units. Events pushed into `engine.input` instead are delivered by the next `Step()`.

  void SendPointer(PointerEvent::Type type, Vector2 canvasPoint);
  /// A tap at a canvas point; returns the object whose click handlers ran, or null.
  GameObject* Click(Vector2 canvasPoint);
  /// A tap at the centre of the object's rectangle (blocked like any tap by what is above it).
  GameObject* Click(const GameObject& target);
  /// Down at `from`, `steps` moves to `to`, then up at `to`.
  void Drag(Vector2 from, Vector2 to, int steps = 8);

  /// Works out again the looks of the widgets that are on, when something they depend on changed
  /// since the last time; the engine calls it after the updates of each frame.
  void RefreshLooks();
  void KeepLook(Selectable& widget);
  void DropLook(Selectable& widget);

  /// Canvas units of a normalized picture position, and back.
  static Vector2 ToCanvas(Vector2 normalized);
  static Vector2 ToNormalized(Vector2 canvasPoint);

 private:
  friend class Canvas;

  /// The widgets that are on, in creation order, as their updates once ran.
  std::vector<Selectable*> looks_;
  uint64_t looksStamp_ = 0;
  struct CanvasEntry {
    WeakRef<Canvas> canvas;
  };

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  GameObject* HitNode(GameObject& node, const RectTransform::Space& space, Vector2 point) const;
  void DrawNode(const GameObject& node, const RectTransform::Space& space, float alpha, std::optional<Rect> clip,
                float rotation, DrawList& list) const;

  void PointerDown(Vector2 point);
  void PointerMove(Vector2 point);
  void PointerUp(Vector2 point);
  /// A wheel turn over `point`, to the nearest scroll handler there.
  void Scroll(Vector2 point, Vector2 lines);
  void AppendFocusFrame(DrawList& list) const;
  /// The widgets a focus may move to.
  std::vector<GameObject*> FocusCandidates() const;
  /// Follows a pressed pointer to `point`: begins and continues drags.
  void TrackPress(Vector2 point, GameObject* hit);
  /// Sends exit and enter as the pointer moves from one object to another.
  void UpdateHover(GameObject* hit);
  /// The event data, its objects refreshed from the live references.
  PointerEventData& Data();

  Engine& engine_;
  std::vector<CanvasEntry> canvases_;
  PointerEventData pointer_;
  bool pressed_ = false;
  WeakRef<GameObject> press_, rawPress_, click_, drag_, hover_, selected_, lastClicked_;
  Vector2 lastPosition_;
  bool hasPosition_ = false;

  struct KeyPress {
    int number;
    WeakRef<GameObject> down, click;
    bool onlyOnTop;
  };
  std::vector<KeyPress> keyPresses_;
  int lastKeyPress_ = 0;
};

}  // namespace engine
