#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.hpp"
#include "enemies/EnemyData.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Scene.hpp"

namespace engine {
class AnimatorController;
class Engine;
struct Sprite;
}  // namespace engine

/// The names under which the art and animation content provide each enemy's look, in one place.
namespace EnemyArt {

inline constexpr std::array<std::string_view, 9> TEMPLATE_NAMES{"Slime", "Bat",  "Skeleton", "Goblin", "Orc",
                                                                "Golem", "Dragon", "Lich",   "Mimic"};
inline constexpr const char* LIFEBAR_BACK = "lifebar_back";
inline constexpr const char* BOSS_ICON = "boss_icon";
/// The controller and the square sprite an enemy gets while its own art is missing.
inline constexpr const char* PLACEHOLDER_CONTROLLER = "enemy_placeholder";
inline constexpr const char* PLACEHOLDER_SPRITE = "enemy_placeholder";

/// "enemy_slime_" for "Slime": the prefix of the template's sprites.
std::string SpritePrefix(std::string_view templateName);
/// The picture the body shows before its animator poses it: "enemy_slime_body".
std::string BodySprite(std::string_view templateName);
/// The template's animation controller: "Enemy_Slime".
std::string ControllerName(std::string_view templateName);
/// "lifebar_fill_red" and so on, one per ColorType.
std::string LifeBarFill(ColorType colour);

}  // namespace EnemyArt

/// Keeps a life bar, drawn on its own interface canvas, over a point of the world.
class LifeBarFollow : public engine::Component {
 public:
  /// The world point followed: the enemy's position raised by `offset`.
  engine::GameObject* target = nullptr;
  engine::Vector2 offset{0, 0.6f};

  void Awake() override;
  void Update() override;
  /// Moves the bar now (also done every frame).
  void Follow();
};

/// Builds enemy objects from their templates: the body sprite, the animator with the template's
/// controller, a trigger body tagged "Enemy", the drop and damage-number points and the life bar
/// ("HealthBarCanvas/HealthBar/..."). Missing art gives a placeholder, never a failure.
class EnemyPrefabs {
 public:
  explicit EnemyPrefabs(engine::Engine& engine) : engine_(engine) {}

  /// Handed to every enemy built: the damage number and the pickup it creates.
  engine::Prefab damagePopupTemplate;
  engine::Prefab dropItemTemplate;

  /// The prefab of one template; for EnemyManager::enemyTemplatePrefab.
  engine::Prefab Build(const EnemyData& data) const;
  /// The life-bar fills by ColorType (null where the art is missing); for
  /// EnemyManager::fillColorSpriteArr.
  std::vector<std::shared_ptr<const engine::Sprite>> FillColorSprites() const;

  /// A controller with the parameters and events an enemy expects: idle, two attacks raising
  /// "Attack1" and "Attack2" at their hit frames, a hit reaction raising "Damage", and a death
  /// raising "EnemyDeathAnimationComplete" at its end.
  static std::shared_ptr<const engine::AnimatorController> PlaceholderController();

 private:
  std::shared_ptr<const engine::Sprite> PlaceholderSprite() const;

  engine::Engine& engine_;
};
