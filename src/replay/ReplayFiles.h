// Keeping replays as files: one new file a game in a folder of its own, never replacing
// one that is there, written completely or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "replay/ReplayFormat.h"

// Writes the text as a new file of the folder (made when missing, never through a link).
// A name already taken gets "-2", "-3" ... before its extension. The bytes go to a
// temporary file, are made durable and only then get the name, so a file of the name is
// always whole. Answers the path written, or nothing when it could not be written.
std::optional<std::filesystem::path> KeepReplayFile(const std::filesystem::path& folder,
                                                    const std::string& name,
                                                    const std::string& text);

// Reads a replay file, no more of it than one byte past the format's size limit (so that the
// reader refuses it for its size); nothing when it is unreadable or not a regular file.
std::optional<std::string> ReadReplayFile(const std::filesystem::path& file);
