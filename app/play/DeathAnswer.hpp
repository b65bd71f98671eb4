#pragma once

/// How a run without a window answers the offer of an ad at the hero's death.
enum class DeathAnswer { Decline, AdFinished, AdSkipped, AdFailed };
