#pragma once
#include "platform/Component.hpp"

namespace engine {

/// Cuts the drawing of the object's children to its rectangle; outside it they take no pointer.
class RectMask : public Component {};

}  // namespace engine
