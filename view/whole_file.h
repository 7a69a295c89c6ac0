// Writing a file whole or not at all: the bytes go to a temporary name in
// the same folder (QSaveFile), which is renamed over the old file only once
// every byte is written, so that a failure or a crash never leaves half a
// file and the old one stays as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::view {

// Returns why the file was not written, "PATH: WHY" with the path as the
// platform writes it, or an empty text once it is in place.
std::string writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace tolvane::view
