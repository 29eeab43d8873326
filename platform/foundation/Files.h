#pragma once
// Whole-file reads and crash-safe whole-file writes for the app's small data files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The file's bytes; nullopt when it is missing, unreadable, not a regular file or larger than
// maxSize (a guard against reading something that is plainly not ours).
std::optional<std::string> readFile(const std::filesystem::path& file, std::uintmax_t maxSize = 64u << 20);

// Replaces file with bytes so that a reader sees either the old or the new content, never a
// mix: a temporary file in the same directory (mode 0600) renamed over it. With durable, the
// data and the rename are flushed to disk before returning. The directory is created (0700)
// when missing. On failure *error (when given) says why and the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool durable = false,
                         std::string* error = nullptr);

// Flushes a file written without durable to disk, and its directory (so its last rename too).
bool syncFile(const std::filesystem::path& file);

// Removes the temporary files that writes of file by writeFileAtomically left behind when their
// process died in the middle (a write in progress, in this or another process, keeps its own).
// Answers how many went.
std::size_t removeStaleTemporaries(const std::filesystem::path& file);

// Renames a file that must not be overwritten (it cannot be read as ours) to the first free
// name of "<file>.corrupt", "<file>.corrupt.1", ...: the new name, or nullopt with *error saying
// why (the file is then where it was).
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace foundation
