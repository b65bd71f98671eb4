#pragma once
#include <string>

/// Creates the directory if needed and checks that files can be written in it. On failure returns
/// false and fills `error` with a sentence for the player.
bool PrepareDataDirectory(const std::string& path, std::string& error);

/// The per-user data folder when the platform gives none: $XDG_DATA_HOME or ~/.local/share, then
/// "Sealkeep".
std::string FallbackDataDirectory();

/// Deletes what writes killed midway left in the data folder and its caches (only files older
/// than a minute, so a second copy of the game writing right now keeps its own).
void PruneStaleTemporaries(const std::string& dataDirectory);
