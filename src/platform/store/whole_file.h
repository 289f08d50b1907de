#pragma once
// Small files the game keeps beside its saved progress (the best run of each world), read
// whole and written whole. A write goes to a temporary file in the same folder, reaches the
// disk, and only then takes the name, so a crash or a full disk leaves the old file or the
// new one, never half of either.

#include <optional>
#include <string>

namespace crestline {

// The file's bytes; nothing when it is absent or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);
// Returns false (and leaves any old file as it was) when the file cannot be written;
// `error` then says why.
bool writeFileWhole(const std::string& path, const std::string& content, std::string& error);
// The folder a file path is in: "." for a bare name, "/" for a file at the root.
std::string folderOf(const std::string& path);

}  // namespace crestline
