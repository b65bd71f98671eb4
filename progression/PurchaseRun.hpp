#pragma once
#include <functional>

#include "core/Enums.hpp"

/// A press of a buy button in the upgrade tabs: up to `multiplierNumber` single purchases, each
/// priced anew by `attempt`, stopping at the first that fails. Plays the click once at the end,
/// or the refusal when the very first purchase failed. Returns how many went through.
int RunPurchases(MulNum multiplierNumber, const std::function<bool()>& attempt);
