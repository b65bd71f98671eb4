#pragma once
#include <memory>

#include "platform/Component.hpp"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine
struct SkillInfo;

/// One running timed buff on the buff panel; its cover fills as the buff's time passes and the
/// icon goes when the buff's cooldown has been reset.
class BuffSkillIcon : public engine::Component {
 public:
  engine::Image* iconImage = nullptr;
  /// Drawn up to the fill amount, 0 to 1.
  engine::Image* coverImage = nullptr;
  /// The buff shown; none until set.
  const SkillInfo* skillInfo = nullptr;

  /// After the hero, so that a new icon first sees its buff's cooldown already begun.
  static constexpr int EXECUTION_ORDER = 100;
  int ExecutionOrder() const override { return EXECUTION_ORDER; }

  void SetSkill(const SkillInfo& skillInfoParam, std::shared_ptr<const engine::Sprite> iconSprite);
  void Update() override;
};
