#pragma once
#include <cstdint>

#include "core/Enums.hpp"

/// The orbs that pay for attributes and equipment, taken from the first stack of their index in
/// the inventory's scene order.

/// Pays `cost` orbs; false, paying nothing, when there is no such stack or too few orbs in it.
bool PayOrbs(ItemIndex orb, int cost);
/// How many orbs of the kind the stack holds; 0 without one.
int32_t OrbsOwned(ItemIndex orb);
