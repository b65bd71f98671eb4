/*
 * Gives the defaulted virtual destructor of OtherItem its one out-of-line definition.
 */
#include "items/OtherItem.hpp"

OtherItem::~OtherItem() = default;
