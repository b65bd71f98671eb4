#pragma once

namespace engine {

/// The platform's services, installed by the app.
struct Services {};

}  // namespace engine
