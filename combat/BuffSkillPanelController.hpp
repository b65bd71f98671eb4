#pragma once
#include <memory>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Scene.hpp"

namespace engine {
struct Sprite;
}
class PlayerCharacter;
struct SkillInfo;

/// The panel of the running timed buffs: an icon joins when the hero raises a buff.
class BuffSkillPanelController : public engine::Component {
 public:
  /// The picture of one timed buff.
  struct BuffSkillImage {
    SkillId skillId = SkillId::None;
    std::shared_ptr<const engine::Sprite> sprite;
  };

  /// One icon: a BuffSkillIcon on an object that starts hidden.
  engine::Prefab buffSkillIconTemplate;
  /// Found on the object tagged "Player" when the scene starts.
  PlayerCharacter* playerCharacter = nullptr;
  std::vector<BuffSkillImage> buffSkillImageArr;

  void Start() override;
  void OnDestroy() override;

  /// A copy of the template under the panel, shown with the buff's picture; hidden without one.
  void OnBuffSkillUse(const SkillInfo& skillInfo);

 private:
  engine::Event<const SkillInfo&>::Token subscription_ = 0;
};
