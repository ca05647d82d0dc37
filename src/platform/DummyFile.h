#pragma once
// The small file-system operations the HDD sleep prevention makes in a drive's root: a folder
// created and removed, a short text file written and deleted. Each failure is raised with a
// text that names the path and gives the system's reason, for the general error box.
//
// Nothing here ever follows a symbolic link found at the given path: a link planted where the
// dummy folder or file belongs is refused, so the write can never land somewhere else.
#include <string>
#include <vector>

namespace platform {

// Creates the folder path (not its parents). Throws platform::Error when it cannot, also when
// anything of that name (folder, file or link) is already there.
void createFolder(const std::string& path);

// Removes the empty folder path. Throws platform::Error when it cannot (missing, not empty,
// not a folder, or a link).
void removeFolder(const std::string& path);

// Writes the lines, each followed by CR LF, into the regular file path, creating it or
// replacing its content. Throws platform::Error when path is a symbolic link, a folder or any
// other non-regular file, or when the file cannot be created or written in full.
void writeDummyFile(const std::string& path, const std::vector<std::string>& lines);

// Deletes the file path (a link itself, never what it points to). False when it could not.
bool deleteFile(const std::string& path);

}  // namespace platform
