#include "platform/services/Services.hpp"

namespace engine {

void Services::Update(float) {}

}  // namespace engine
