#pragma once
// Putting a file out of the way without ever overwriting another one, and removing a file.
#include <string>

namespace platform {

// Renames path to path + suffix, or, when that name is taken, to path + suffix + "-2", "-3" and
// so on: an existing file is never replaced. Returns the new full path.
// Throws EFCreateError(path) when the file cannot be renamed.
std::string moveAside(const std::string& path, const std::string& suffix);

// Copies the file's bytes to `to`, replaced atomically as every save is (writeFileBytes).
// Throws EFOpenError(from) when it cannot be read and EFCreateError(to) when it cannot be written.
void copyFile(const std::string& from, const std::string& to);

// Removes the file; true when it is gone afterwards (also when there was none).
bool removeFile(const std::string& path);

}  // namespace platform
