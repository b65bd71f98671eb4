/*
 * Defines the destructor override; the gem adds nothing to release.
 */
#include "items/GemItem.hpp"

GemItem::~GemItem() = default;
