#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

/// A short line above every window that says what just happened and why: a refusal with its
/// reason, a loss, a gain. It stays a few seconds and fades; the next notice takes its place.
class NoticeLine : public engine::Component {
 public:
  enum class Kind { Refusal, Loss, Gain, Info };

  static constexpr const char* TAG = "NoticeLine";
  /// Real seconds a notice stays, its fade included; popups stop the game clock, not this one.
  static constexpr float SHOW_TIME = 2.8f;
  static constexpr float FADE_TIME = 0.5f;

  /// Set in the scene.
  engine::Text* text = nullptr;
  engine::Image* plate = nullptr;

  /// Shows the text of `key`, "{0}" replaced by `value`, on the scene's notice line; nothing
  /// happens where there is none (a scene without the interface).
  static void Post(const engine::Component& from, const std::string& key, Kind kind, const std::string& value = {});
  void Show(const std::string& key, Kind kind, const std::string& value = {});

  /// The text shown now, empty once it has faded.
  std::string Shown() const;
  /// The key of the text shown now, empty once it has faded.
  std::string ShownKey() const { return left_ > 0 ? key_ : std::string(); }

  void Start() override;
  void Update() override;

  static engine::Color ColorOf(Kind kind);

 private:
  void Apply(float alpha);

  float left_ = 0;
  std::string key_;
  std::string value_;
  Kind kind_ = Kind::Refusal;
};
