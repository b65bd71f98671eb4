#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Scene.hpp"

namespace engine {
class Engine;
}  // namespace engine

/// The pictures of the pickups, by item index ("item_ruby" for Ruby, 0, up to the rare items);
/// empty where an index names no item.
inline constexpr std::array<std::string_view, 24> kDropItemSprites{
    "item_ruby",          "item_emerald",        "item_sapphire",
    "item_crystal",       "item_power_stone",    "item_skill_stone",
    "item_red_orb",       "item_green_orb",      "item_blue_orb",
    "item_gem_fragment",  "item_mana_stone",     "item_skill_unlock",
    "item_seal_stone",    "item_belt_of_strength", "item_gloves_of_dexterity",
    "item_bracelet_of_intelligence", "item_ring_of_regeneration", "item_ring_of_wind",
    "",                   "item_evasion_cloak",  "item_lucky_pendant",
    "item_lucky_charm",   "item_health_potion",  "item_mana_potion",
};

/// Pickups collide with their own floor only, never with the hero, the enemies or the walls.
inline constexpr uint16_t kPickupCategory = 0x0100;
inline constexpr uint16_t kPickupGroundCategory = 0x0200;
/// Side of a pickup of medium size in world units; small and large ones are scaled from it.
inline constexpr float kDropItemSize = 0.4f;

/// A pickup: a DropItem with the pictures of every item index, a sprite, and a falling body that
/// lands on the pickup floor. Pictures missing from the loaded art are left empty.
engine::Prefab DropItemPrefab(engine::Engine& engine);
/// The floor the pickups land on, with its top at height `y`.
void BuildPickupGround(engine::Scene& scene, float y);
