/*
 * Shows one notice at a time and fades it out on unscaled time. Post finds the scene's line by tag
 * and hands over to Show, which stores the key, value and kind and restarts the countdown. Update
 * runs the countdown down and turns what is left into opacity; the countdown also decides whether
 * Shown returns any text.
 */
#include "presentation/NoticeLine.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"

namespace {

std::string Filled(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  // Only the first "{0}" is replaced; a text without one stays as it is.
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

engine::Color NoticeLine::ColorOf(Kind kind) {
  switch (kind) {
    case Kind::Refusal: return engine::Color::FromBytes(0xff, 0xb8, 0xa8);
    case Kind::Loss: return engine::Color::FromBytes(0xff, 0xd2, 0x7a);
    case Kind::Gain: return engine::Color::FromBytes(0xa6, 0xf0, 0xae);
    case Kind::Info: return engine::Color::FromBytes(0xf0, 0xe6, 0xcc);
  }
  return engine::Color::White();
}

void NoticeLine::Post(const engine::Component& from, const std::string& key, Kind kind, const std::string& value) {
  const engine::GameObject* holder = from.GetEngine().FindWithTag(TAG);
  NoticeLine* line = holder != nullptr ? holder->GetComponent<NoticeLine>() : nullptr;
  if (line != nullptr) line->Show(key, kind, value);
}

void NoticeLine::Show(const std::string& key, Kind kind, const std::string& value) {
  key_ = key;
  value_ = value;
  kind_ = kind;
  // Must be set before Shown is called below, which returns an empty text while no time is left.
  left_ = SHOW_TIME;
  // Above the window that was open when the notice came.
  gameObject().SetAsLastSibling();
  if (text != nullptr) text->text = Shown();
  Apply(1);
}

std::string NoticeLine::Shown() const {
  if (left_ <= 0) return {};
  const LocalizationManager* words = LocalizationManager::instance;
  return Filled(words != nullptr ? words->GetLocalizedValue(key_) : key_, value_);
}

void NoticeLine::Start() { Apply(0); }

void NoticeLine::Update() {
  if (left_ <= 0) return;
  left_ -= GetEngine().time.unscaledDeltaTime;
  // Opacity stays at 1 until 0.5 seconds remain; with 0.25 left it is 0.5. The clamp makes the
  // last step end at exactly 0.
  Apply(std::clamp(left_ / FADE_TIME, 0.0f, 1.0f));
}

void NoticeLine::Apply(float alpha) {
  if (text != nullptr) {
    engine::Color color = ColorOf(kind_);
    color.a = alpha;
    text->color = color;
  }
  if (plate != nullptr) plate->color.a = alpha;
}
