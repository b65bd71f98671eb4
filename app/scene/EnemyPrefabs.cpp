/*
 * Builds the template from which an enemy with the given data is made. Build looks up the pictures
 * and the animator controller once, fills gaps with a plain square and a generated controller, and
 * returns a function that assembles the object: body, animator, trigger box, life bar and last the
 * Enemy component. LifeBarFollow then keeps the bar in place by projecting the enemy's position
 * through the main camera onto the canvas. The popup and drop templates are copied when Build
 * runs, so they have to be set before it is called.
 */
#include "app/scene/EnemyPrefabs.hpp"

#include <cctype>

#include "app/screens/ColorCueMarks.hpp"
#include "enemies/Enemy.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"

namespace {

// Below the popups and panels, which open above everything.
constexpr int LIFE_BAR_CANVAS_ORDER = -10;
constexpr engine::Vector2 LIFE_BAR_SIZE{56, 7};
// Added on each side of the bar, so it counts twice in the frame's width and height.
constexpr float LIFE_BAR_FRAME = 1.5f;
constexpr float BOSS_ICON_SIZE = 14;
constexpr engine::Color FILL_BACKING_COLOR{0.12f, 0.08f, 0.08f, 1};
constexpr int PLACEHOLDER_TEXELS = 16;

struct SizeLook {
  float body;     // world units of the placeholder square
  float barRise;  // life bar above the enemy's feet
  // Width and height in world units of the trigger box that stands on the enemy's feet.
  engine::Vector2 hitBox;
};

SizeLook LookOf(EnemySize size) {
  switch (size) {
    case EnemySize::Small: return {0.45f, 0.55f, {0.45f, 0.5f}};
    case EnemySize::Medium: return {0.65f, 0.75f, {0.6f, 0.7f}};
    case EnemySize::Big: return {0.95f, 1.05f, {0.9f, 1.0f}};
  }
  // A value outside the enum gets the look of a small enemy.
  return {0.45f, 0.55f, {0.45f, 0.5f}};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for the negative values
  // a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* ColourName(ColorType colour) {
  switch (colour) {
    case ColorType::Red: return "Red";
    case ColorType::Green: return "Green";
    case ColorType::Blue: return "Blue";
    case ColorType::White: return "White";
    case ColorType::Black: return "Black";
  }
  return "Red";
}

engine::Image& AddBarImage(engine::GameObject& bar, const char* name, engine::Vector2 size, engine::Vector2 position) {
  engine::GameObject& object = bar.GetScene().CreateObject(name, &bar);
  auto& rect = engine::RectTransform::Of(object);
  rect.sizeDelta = size;
  rect.anchoredPosition = position;
  auto& image = object.AddComponent<engine::Image>();
  // The bar must not catch the pointer: it would take presses meant for other widgets, and could
  // be what a raycast for the open window hits.
  image.raycastTarget = false;
  return image;
}

// Makes a clip with a length and at most one event, `at` seconds after its start. It has no
// pictures, so it serves timing alone.
engine::AnimationClip Clip(const char* name, float length, bool loop, const char* event = nullptr, float at = 0) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  if (event != nullptr) {
    engine::ClipEvent clipEvent;
    clipEvent.time = at;
    clipEvent.event.function = event;
    clip.events.push_back(clipEvent);
  }
  return clip;
}

}  // namespace

namespace EnemyArt {

// A template called "Slime" gives "enemy_slime_"; the art must therefore be named in lower case.
std::string SpritePrefix(std::string_view templateName) { return "enemy_" + Lower(templateName) + "_"; }

std::string BodySprite(std::string_view templateName) { return SpritePrefix(templateName) + "body"; }

// Unlike the sprite names this keeps the case: "Slime" gives "Enemy_Slime".
std::string ControllerName(std::string_view templateName) { return "Enemy_" + std::string(templateName); }

std::string LifeBarFill(ColorType colour) { return "lifebar_fill_" + Lower(ColourName(colour)); }

}  // namespace EnemyArt

void LifeBarFollow::Awake() { Follow(); }

void LifeBarFollow::Update() { Follow(); }

void LifeBarFollow::Follow() {
  // Without a target or a main camera the bar keeps its last place, which at first is the one
  // outside the picture that Build gives it.
  if (target == nullptr) return;
  engine::Camera* camera = GetEngine().Render().MainCamera(GetEngine());
  if (camera == nullptr) return;
  const engine::Vector3 world = target->Position();
  const engine::Vector2 canvas = engine::CameraView(*camera).WorldToCanvas({world.x + offset.x, world.y + offset.y});
  // Anchored at the canvas's top-left corner, whose layout is y-up.
  auto& rect = engine::RectTransform::Of(gameObject());
  rect.SetAnchor({0, 1});
  // The canvas position counts y downwards from the top, the anchored one upwards, hence the sign:
  // (100, 40) becomes (100, -40).
  rect.anchoredPosition = {canvas.x, -canvas.y};
}

std::shared_ptr<const engine::AnimatorController> EnemyPrefabs::PlaceholderController() {
  // Built on the first call and then shared by all enemies that lack a controller of their own; it
  // is handed out as const, so none of them can alter it for the others.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    using engine::AnimatorConditionMode;
    using engine::AnimatorParameterType;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = EnemyArt::PLACEHOLDER_CONTROLLER;
    // "isAlive" starts true: an enemy created late in a frame is posed before it starts.
    const auto parameter = [](const char* name, AnimatorParameterType type, bool defaultBool = false) {
      engine::AnimatorParameter p;
      p.name = name;
      p.type = type;
      p.defaultBool = defaultBool;
      return p;
    };
    c->parameters = {parameter("isAlive", AnimatorParameterType::Bool, true),
                     parameter("Attack1Bool", AnimatorParameterType::Bool),
                     parameter("Attack2Bool", AnimatorParameterType::Bool),
                     parameter("Damage", AnimatorParameterType::Trigger)};
    const auto state = [](const char* name, engine::AnimationClip clip) {
      engine::AnimatorState s;
      s.name = name;
      // The name has to be copied before the next line moves the clip away.
      s.clipName = clip.name;
      s.clip = std::make_shared<engine::AnimationClip>(std::move(clip));
      return s;
    };
    // The events give an enemy without art its rhythm: Attack1 fires halfway through its 0.6 s,
    // and the death event at 0.75 s, just before the 0.8 s clip ends. Only Idle loops.
    c->states = {state("Idle", Clip("enemy_placeholder_idle", 1.0f, true)),
                 state("Attack1", Clip("enemy_placeholder_attack1", 0.6f, false, "Attack1", 0.3f)),
                 state("Attack2", Clip("enemy_placeholder_attack2", 0.7f, false, "Attack2", 0.35f)),
                 state("Damage", Clip("enemy_placeholder_damage", 0.3f, false, "Damage", 0.0f)),
                 state("Die", Clip("enemy_placeholder_die", 0.8f, false, "EnemyDeathAnimationComplete", 0.75f))};
    c->defaultState = "Idle";
    const auto when = [](const char* from, const char* to, AnimatorConditionMode mode, const char* parameter) {
      engine::AnimatorTransition t;
      t.from = from;
      t.to = to;
      engine::AnimatorCondition condition;
      condition.mode = mode;
      condition.parameter = parameter;
      t.conditions.push_back(condition);
      return t;
    };
    // It carries no condition, just an exit time of 1, so the state returns to Idle once its clip
    // has played through.
    const auto back = [](const char* from) {
      engine::AnimatorTransition t;
      t.from = from;
      t.to = "Idle";
      t.exitTime = 1.0f;
      return t;
    };
    // Attacks and Damage start from Idle alone, so they don't interrupt each other. Die can cut in
    // from any state once "isAlive" is false, and no transition leads out of it.
    c->transitions = {when("Any State", "Die", AnimatorConditionMode::IfNot, "isAlive"),
                      when("Idle", "Attack1", AnimatorConditionMode::If, "Attack1Bool"),
                      when("Idle", "Attack2", AnimatorConditionMode::If, "Attack2Bool"),
                      when("Idle", "Damage", AnimatorConditionMode::If, "Damage"),
                      back("Attack1"),
                      back("Attack2"),
                      back("Damage")};
    // Errors are only logged; the controller is returned even then.
    for (const std::string& error : c->Compile()) engine::Log::Error("enemy placeholder controller: " + error);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

std::shared_ptr<const engine::Sprite> EnemyPrefabs::PlaceholderSprite() const {
  engine::RenderSystem& render = engine_.Render();
  // The sprite made below is added under this same name, so later calls find it here and don't
  // make another texture.
  if (auto sprite = render.FindSprite(EnemyArt::PLACEHOLDER_SPRITE)) return sprite;
  engine::Texture texture;
  texture.name = EnemyArt::PLACEHOLDER_SPRITE;
  texture.width = texture.height = PLACEHOLDER_TEXELS;
  texture.pixels.assign(PLACEHOLDER_TEXELS * PLACEHOLDER_TEXELS, engine::PackRgba({0.55f, 0.5f, 0.6f, 1}));
  engine::Sprite sprite;
  sprite.name = EnemyArt::PLACEHOLDER_SPRITE;
  sprite.texture = render.AddTexture(std::move(texture));
  sprite.rect = {0, 0, PLACEHOLDER_TEXELS, PLACEHOLDER_TEXELS};
  // The pivot at the bottom centre puts the object's position at the feet, where the hit box also
  // begins.
  sprite.pivot = {0.5f, 0};
  return render.AddSprite(std::move(sprite));
}

std::vector<std::shared_ptr<const engine::Sprite>> EnemyPrefabs::FillColorSprites() const {
  std::vector<std::shared_ptr<const engine::Sprite>> out;
  // The order of this list is the order of the result. A colour without art still takes its place,
  // as a null entry.
  for (ColorType colour : {ColorType::Red, ColorType::Green, ColorType::Blue, ColorType::White, ColorType::Black}) {
    out.push_back(engine_.Render().FindSprite(EnemyArt::LifeBarFill(colour)));
  }
  return out;
}

engine::Prefab EnemyPrefabs::Build(const EnemyData& data) const {
  const std::string name = data.enemyTemplate.name;
  const SizeLook look = LookOf(data.enemySize);
  std::shared_ptr<const engine::Sprite> body = engine_.Render().FindSprite(EnemyArt::BodySprite(name));
  const bool placeholderBody = body == nullptr;
  // Body and controller fall back separately: an enemy can have its own picture and still run on
  // the placeholder controller.
  if (placeholderBody) body = PlaceholderSprite();
  std::shared_ptr<const engine::AnimatorController> controller =
      engine_.Animation().library.FindController(EnemyArt::ControllerName(name));
  if (controller == nullptr) controller = PlaceholderController();
  const std::shared_ptr<const engine::Sprite> back = engine_.Render().FindSprite(EnemyArt::LIFEBAR_BACK);
  const std::shared_ptr<const engine::Sprite> bossSprite = engine_.Render().FindSprite(EnemyArt::BOSS_ICON);
  const bool boss = data.enemyType == EnemyType::Boss;
  const EnemySize size = data.enemySize;
  // Local copies, because naming the members inside the lambda would capture `this`. As it is, the
  // prefab depends neither on this object nor on `data` after Build returns.
  const engine::Prefab popup = damagePopupTemplate;
  const engine::Prefab drop = dropItemTemplate;

  return [=](engine::GameObject& root) {
    engine::Scene& scene = root.GetScene();
    root.tag = "Enemy";

    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = body;
    renderer.sortingLayerName = "Character";
    renderer.flipX = !placeholderBody;  // enemies face the hero on the left
    if (placeholderBody) {
      renderer.useCustomSize = true;
      // The custom size makes the square 0.65 world units wide for a medium enemy, whatever the
      // texture's 16 texels would come to.
      renderer.size = {look.body, look.body};
    }
    root.AddComponent<engine::Animator>(controller);
    auto& hitBox = root.AddComponent<engine::BoxCollider2D>();
    hitBox.isTrigger = true;
    hitBox.size = look.hitBox;
    // Raised by half its height so that it stands on the feet: a medium box 0.7 high is centred at
    // 0.35 and reaches from 0 to 0.7.
    hitBox.offset = {0, look.hitBox.y / 2};

    // Items come from the middle of the hit box and damage numbers from its top, at 0.5 and 1.0
    // for a big enemy.
    scene.CreateObject("ItemThrowPoint", &root).transform.localPosition = {0, look.hitBox.y / 2, 0};
    scene.CreateObject("DamagePopupPoint", &root).transform.localPosition = {0, look.hitBox.y, 0};

    engine::GameObject& canvasObject = scene.CreateObject("HealthBarCanvas", &root);
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = LIFE_BAR_CANVAS_ORDER;
    engine::GameObject& bar = scene.CreateObject("HealthBar", &canvasObject);
    auto& barRect = engine::RectTransform::Of(bar);
    barRect.sizeDelta = LIFE_BAR_SIZE;
    // Off the picture until it first follows its enemy (an enemy made late in a frame is drawn
    // before its components update).
    barRect.SetAnchor({0, 1});
    // Four bar widths left of the canvas's edge, at x = -224.
    barRect.anchoredPosition = {-LIFE_BAR_SIZE.x * 4, 0};
    // 56 by 7 with 1.5 on each side gives a frame of 59 by 10.
    const engine::Vector2 frameSize{LIFE_BAR_SIZE.x + 2 * LIFE_BAR_FRAME, LIFE_BAR_SIZE.y + 2 * LIFE_BAR_FRAME};
    engine::Image& frame = AddBarImage(bar, "BackgroundImage", frameSize, {0, 0});
    frame.sprite = back;
    // White leaves the picture's own colours as they are; without a picture the frame is a plain
    // black box.
    frame.color = back ? engine::Color::White() : engine::Color::Black();
    AddBarImage(bar, "FillImageBG", LIFE_BAR_SIZE, {0, 0}).color = FILL_BACKING_COLOR;
    engine::Image& fill = AddBarImage(bar, "FillImage", LIFE_BAR_SIZE, {0, 0});
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    AddColorCueMark(bar, fill, {LIFE_BAR_SIZE.x / 2 + 10, 0}, 16);
    if (boss) {
      // The offset is -(56 + 14) / 2 = -35, so the icon's right edge meets the bar's left edge at
      // -28.
      engine::Image& icon = AddBarImage(bar, "BossIcon", {BOSS_ICON_SIZE, BOSS_ICON_SIZE},
                                        {-(LIFE_BAR_SIZE.x + BOSS_ICON_SIZE) / 2, 0});
      icon.sprite = bossSprite;
    }
    auto& slider = bar.AddComponent<engine::Slider>();
    // The slider only displays the life and must not be dragged by the player.
    slider.interactable = false;
    slider.fillRect = engine::WeakRef<engine::RectTransform>(fill.gameObject().GetComponent<engine::RectTransform>());
    // Starts full without telling listeners, as no life has changed yet.
    slider.SetValueWithoutNotify(1);
    auto& follow = bar.AddComponent<LifeBarFollow>();
    follow.target = &root;
    follow.offset = {0, look.barRise};

    // Added last, when the parts above are already on the object. Its fields are filled after
    // AddComponent returns, so code running inside that call can't rely on them.
    auto& enemy = root.AddComponent<Enemy>();
    enemy.enemySize = size;
    enemy.spriteRenderer = &renderer;
    enemy.damagePopupTemplate = popup;
    enemy.dropItemTemplate = drop;
  };
}
