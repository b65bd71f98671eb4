#include "app/screens/BuffPanelLayout.hpp"

#include <memory>
#include <string>

#include "app/screens/MainScreenLayout.hpp"
#include "combat/BuffSkillIcon.hpp"
#include "combat/BuffSkillPanelController.hpp"
#include "core/Enums.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using engine::GameObject;
using engine::Image;

constexpr float kIconSize = 40;
constexpr float kIconGap = 6;
constexpr int kRowCapacity = 4;  // one of each timed buff
constexpr float kPanelLeft = 10;
constexpr float kPanelTop = MainScreenLayout::kTopBarHeight + 58;  // under the weapon bar

/// Lines the icons up from the left in the order they came, closing the gap a finished one leaves.
class BuffIconRow : public engine::Component {
 public:
  // After the icons, which may remove themselves this frame.
  int ExecutionOrder() const override { return BuffSkillIcon::EXECUTION_ORDER + 1; }

  void Update() override {
    float x = 0;
    for (const auto& child : gameObject().Children()) {
      if (!child->activeSelf() || child->IsDestroyed()) continue;
      engine::RectTransform::Of(*child).anchoredPosition = {x, 0};
      x += kIconSize + kIconGap;
    }
  }
};

std::shared_ptr<const engine::Sprite> FindSprite(engine::Scene& scene, const std::string& name) {
  auto sprite = scene.GetEngine().Render().FindSprite(name);
  if (!sprite) engine::Log::Warning("The buff panel's sprite \"" + name + "\" is missing.");
  return sprite;
}

Image& Picture(engine::Scene& scene, GameObject& parent, const char* name, const std::string& sprite, float inset) {
  GameObject& object = scene.CreateObject(name, &parent);
  engine::RectTransform::Of(object).Stretch(inset, inset, inset, inset);
  Image& image = object.AddComponent<Image>();
  if (!sprite.empty()) image.sprite = FindSprite(scene, sprite);
  image.raycastTarget = false;
  return image;
}

/// One icon: the well, the buff's picture, the cover that grows round as the time runs out, and
/// the support slots' frame. It starts hidden until the panel gives it a buff.
void BuildBuffIcon(GameObject& root) {
  engine::Scene& scene = root.GetScene();
  auto& rect = engine::RectTransform::Of(root);
  rect.SetAnchor({0, 1});
  rect.pivot = {0, 1};
  rect.sizeDelta = {kIconSize, kIconSize};
  Image& well = root.AddComponent<Image>();
  well.sprite = FindSprite(scene, "ui_slot_well");
  well.raycastTarget = false;
  auto& icon = root.AddComponent<BuffSkillIcon>();
  icon.iconImage = &Picture(scene, root, "Icon", "", 3);
  icon.coverImage = &Picture(scene, root, "Cover", "ui_slot_cover", 0);
  icon.coverImage->type = Image::Type::Filled;
  icon.coverImage->fillMethod = Image::FillMethod::Radial360;
  icon.coverImage->fillOrigin = static_cast<int>(Image::Origin360::Top);
  icon.coverImage->fillAmount = 0;
  Image& border = Picture(scene, root, "Border", "ui_slot_frame_support", 0);
  border.type = Image::Type::Sliced;
  border.border = {10, 10, 10, 10};
  root.SetActive(false);
}

}  // namespace

BuffSkillPanelController& AddBuffPanel(engine::Scene& scene, GameObject& battleArea) {
  GameObject& object = scene.CreateObject("BuffSkillPanel", &battleArea);
  auto& rect = engine::RectTransform::Of(object);
  rect.SetAnchor({0, 1});
  rect.pivot = {0, 1};
  rect.anchoredPosition = {kPanelLeft, -kPanelTop};
  rect.sizeDelta = {kRowCapacity * kIconSize + (kRowCapacity - 1) * kIconGap, kIconSize};
  object.AddComponent<BuffIconRow>();
  auto& panel = object.AddComponent<BuffSkillPanelController>();
  panel.buffSkillIconTemplate = BuildBuffIcon;
  for (SkillId id : {SkillId::SpeedUp, SkillId::DefenceUp, SkillId::CriticalUp, SkillId::DamageUp}) {
    panel.buffSkillImageArr.push_back({id, FindSprite(scene, "skill_" + std::to_string(ToInt(id)))});
  }
  return panel;
}
