#include "progression/Armor.hpp"

// The record is plain data; the armor table's loader fills it and the slots only read it.
