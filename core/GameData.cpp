#include "core/GameData.hpp"
