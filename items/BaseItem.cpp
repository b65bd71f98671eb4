/*
 * Defines the virtual destructor, which lets derived items be deleted through BaseItem.
 */
#include "items/BaseItem.hpp"

BaseItem::~BaseItem() = default;
