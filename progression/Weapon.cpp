#include "progression/Weapon.hpp"

// The record is plain data; the weapon table's loader fills it and the slots only read it.
