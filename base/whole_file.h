// Writing a file whole or not at all, the one way every file of the program
// and its tools is written. The bytes go to a temporary file of a fresh,
// unpredictable name beside the target (created exclusively, so that no
// existing file or link of that name is ever written through), every write
// and the sync are checked, and only then is it renamed over the target. A
// failure, a full disk or a size limit included, removes the temporary file
// and leaves the old file byte for byte as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::base {

// Returns why the file was not written, the system's reason for the step
// that failed ("No space left on device", "File too large", "Permission
// denied") or "not a regular file" for a device, a pipe or a socket, or an
// empty text once the file is in place. A new file gets the
// usual permissions (0666 less the umask); a file replaced keeps its own.
std::string writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

// "PATH: WHY" when the file was not written, empty once it is in place: the
// form the copedent files' messages take.
std::string writeWholeFileNamed(const std::filesystem::path& path, std::string_view bytes);

} // namespace tolvane::base
