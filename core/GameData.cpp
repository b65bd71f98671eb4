/*
 * Caps the stored ad ordinal at the top only: 11 becomes 10, 0 stays 0.
 */
#include "core/GameData.hpp"

#include <algorithm>

void GameData::TodayWatchADNumberth(int32_t value) { todayWatchADNumberth = std::min(value, MAX_AD_COUNT); }
