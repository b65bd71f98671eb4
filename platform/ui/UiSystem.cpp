#include "platform/ui/UiSystem.hpp"

#include "platform/render/DrawList.hpp"

namespace engine {

void UiSystem::ProcessInput(const Input&) { (void)engine_; }

void UiSystem::AppendDrawList(DrawList&) const {}

}  // namespace engine
