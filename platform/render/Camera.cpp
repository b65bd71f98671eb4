/*
 * Lists the camera from Awake to OnDestroy, so disabling it does not unlist it.
 */
#include "platform/render/Camera.hpp"

#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"

namespace engine {

void Camera::Awake() { GetEngine().Render().AddCamera(*this); }

void Camera::OnDestroy() { GetEngine().Render().RemoveCamera(*this); }

}  // namespace engine
