#include "platform/ui/UiSystem.hpp"

namespace engine {

void UiSystem::ProcessInput(const Input&) { (void)engine_; }

}  // namespace engine
