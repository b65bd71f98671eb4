/*
 * Gives the defaulted virtual destructor of SpecialStoneItem its one out-of-line definition.
 */
#include "items/SpecialStoneItem.hpp"

SpecialStoneItem::~SpecialStoneItem() = default;
