#include "combat/DamagePopup.hpp"

#include "platform/Engine.hpp"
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
    case ColorType::Red:
      return ParseColor("#b01014");
    case ColorType::Green:
      return ParseColor("#1e6f50");
    case ColorType::Blue:
      return ParseColor("#0098dc");
    case ColorType::White:
      return ParseColor("#f5f5f5");
    case ColorType::Black:
      return ParseColor("#131313");
  }
  return ParseColor("#f5f5f5");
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
  if (xOrder > 0.4f) xOrder = 0;

  const float fontSize = isCriticalHit ? CRITICAL_FONT_SIZE : NORMAL_FONT_SIZE;
  textMesh->text = damageText;
  textMesh->fontSize = fontSize;
  if (rpsResult == RPSResult::Win) {
    engine::DOFontSize(*textMesh, fontSize * 0.6f, 0.5f).SetEase(engine::Ease::InOutBounce);
  } else if (rpsResult == RPSResult::Lose) {
    engine::DOFontSize(*textMesh, fontSize * 1.4f, 0.5f).SetEase(engine::Ease::InOutBack);
  }

  textColor = TextColorOf(colorType);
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
  moveVector = moveVector - moveVector * dt;

  const engine::Vector3 grow = engine::Vector3{0.5f, 0.5f, 0.5f} * dt;
  object.transform.localScale = disappearTimer > DISAPPEAR_TIMER_MAX * 0.5f ? object.transform.localScale + grow
                                                                            : object.transform.localScale - grow;

  disappearTimer -= dt;
  if (disappearTimer < 0) {
    textColor.a -= 3 * dt;
    textMesh->color = textColor;
    if (textColor.a < 0) GetEngine().Destroy(&object);
  }
}
