/*
 * Shows a short-lived number that rises, swells, shrinks and fades out. Awake finds the text mesh,
 * which Setup and Update use without a null check, so it has to run before both. Setup spreads
 * popups sideways, lifts the new one clear of recent ones, then sets size, colours and timer.
 * Update moves and scales the object each frame and destroys it once it has faded. The sideways
 * offset and sorting order are static, so all popups share them.
 */
#include "combat/DamagePopup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/tween/TweenShortcuts.hpp"

int DamagePopup::sortingOrder = 0;
float DamagePopup::xOrder = 0;

namespace {

engine::Color ParseColor(const char* html) {
  engine::Color color = engine::Color::White();
  engine::Color::TryParseHtml(html, color);
  return color;
}

}  // namespace

engine::Color DamagePopup::TextColorOf(ColorType colorType) {
  switch (colorType) {
    // Light enough to stand out of their dark band on every backdrop.
    case ColorType::Red:
      return ParseColor("#ff5a52");
    case ColorType::Green:
      return ParseColor("#46dc82");
    case ColorType::Blue:
      return ParseColor("#45bcff");
    case ColorType::White:
      return ParseColor("#f5f5f5");
    case ColorType::Black:
      return ParseColor("#131313");
  }
  // Reached only by a value outside the cases above, which gets the same colour as White.
  return ParseColor("#f5f5f5");
}

engine::Color DamagePopup::OutlineColorOf(ColorType colorType) {
  return colorType == ColorType::Black ? ParseColor("#f5f5f5") : ParseColor("#140c08");
}

float DamagePopup::TextHeight() const {
  if (textMesh == nullptr) return 0;
  return textMesh->fontSize * std::abs(textMesh->gameObject().LossyScale().y);
}

// Looks for a recent popup that overlaps this one, moves one gap above it and scans again, since
// the new place may overlap another. It ends when a scan finds none, or after the sixth move even
// if an overlap remains.
void DamagePopup::StackAboveRecent() {
  engine::GameObject& object = gameObject();
  // A popup still this young has not risen clear of the next one's start.
  constexpr float kRecent = DISAPPEAR_TIMER_MAX * 0.4f;
  constexpr int kMostSteps = 6;
  // Digits fill about this share of a line; the gap keeps a sliver between two numbers.
  constexpr float kDigitShare = 0.8f;
  const float own = TextHeight();
  for (int step = 0; step < kMostSteps; ++step) {
    const engine::Vector3 at = object.Position();
    bool moved = false;
    for (const auto& root : object.GetScene().Roots()) {
      if (root.get() == &object || root->IsDestroyed() || !root->activeSelf()) continue;
      const DamagePopup* other = root->GetComponent<DamagePopup>();
      if (other == nullptr || other->disappearTimer < kRecent) continue;
      // Text heights of 1 and 1.5 give 0.8 * 2.5 / 2 = 1, unless STACK_STEP is larger.
      const float gap = std::max(STACK_STEP, kDigitShare * (own + other->TextHeight()) / 2);
      const engine::Vector3 there = root->Position();
      // The sliver of slack keeps a number set exactly one gap above from counting as overlapping.
      if (std::abs(there.x - at.x) >= STACK_REACH || std::abs(there.y - at.y) >= gap - 1e-3f) continue;
      object.Position({at.x, there.y + gap, at.z});
      moved = true;
      break;
    }
    if (!moved) return;
  }
}

void DamagePopup::Awake() { textMesh = gameObject().GetComponentInChildren<engine::TextMesh>(true); }

void DamagePopup::Setup(const std::string& damageText, ColorType colorType, bool isCriticalHit, RPSResult rpsResult) {
  Setup(damageText, colorType, isCriticalHit, false, rpsResult);
}

void DamagePopup::Setup(const std::string& damageText, ColorType colorType, bool isCriticalHit, bool /*isDodge*/,
                        RPSResult rpsResult) {
  engine::GameObject& object = gameObject();
  object.Position(object.Position() + engine::Vector3{xOrder - 0.2f, 0, 0});
  xOrder += 0.1f;
  // Successive popups shift by about -0.2, -0.1, 0, 0.1 and 0.2, then start over.
  if (xOrder > 0.4f) xOrder = 0;

  const float fontSize = isCriticalHit ? CRITICAL_FONT_SIZE : NORMAL_FONT_SIZE;
  textMesh->text = damageText;
  textMesh->fontSize = fontSize;
  // Needs the text's font size already set, because the gap is measured from it.
  StackAboveRecent();
  if (rpsResult == RPSResult::Win) {
    // A weak hit shrinks, but stays large enough to read.
    engine::DOFontSize(*textMesh, fontSize * 0.8f, 0.5f).SetEase(engine::Ease::InOutBounce);
  } else if (rpsResult == RPSResult::Lose) {
    engine::DOFontSize(*textMesh, fontSize * 1.4f, 0.5f).SetEase(engine::Ease::InOutBack);
  }

  textColor = TextColorOf(colorType);
  textMesh->outlineWidth = fontSize * OUTLINE_SHARE;
  textMesh->outlineColor = OutlineColorOf(colorType);
  if (isCriticalHit) {
    engine::DOColor(*textMesh, textColor, 0.1f).SetLoops(-1, engine::LoopType::Yoyo);
  } else {
    textMesh->color = textColor;
  }

  disappearTimer = DISAPPEAR_TIMER_MAX;
  sortingOrder += 1;
  textMesh->sortingOrder = sortingOrder;
  moveVector = {0, 0.8f, 0};
}

void DamagePopup::Update() {
  const float dt = GetEngine().time.deltaTime;
  engine::GameObject& object = gameObject();
  object.Position(object.Position() + moveVector * dt);
  // The speed decays after each move: with a step of 0.1 s, 0.8 drops to 0.72. The whole rise
  // therefore approaches 0.8 units.
  moveVector = moveVector - moveVector * dt;

  const engine::Vector3 grow = engine::Vector3{0.5f, 0.5f, 0.5f} * dt;
  object.transform.localScale = disappearTimer > DISAPPEAR_TIMER_MAX * 0.5f ? object.transform.localScale + grow
                                                                            : object.transform.localScale - grow;

  disappearTimer -= dt;
  if (disappearTimer < 0) {
    // Fading starts only once the timer has run out; at 3 per second, full alpha lasts about a
    // third of a second more.
    textColor.a -= 3 * dt;
    textMesh->color = textColor;
    if (textColor.a < 0) GetEngine().Destroy(&object);
  }
}
