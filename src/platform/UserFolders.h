#pragma once
// The folders an installed copy keeps its files in, and the tests that choose between them
// and the folder of the executable.
#include <string>

namespace platform {

// True when this process may create and replace files in folder. A folder on a read-only
// mount counts as not writable, for root too.
bool folderWritable(const std::string& folder);

// The user's configuration folder, ending in "/": $XDG_CONFIG_HOME when it is an absolute
// path, else the home folder ($HOME, else the password database) followed by ".config/".
// Empty when no home folder can be found.
std::string userConfigFolder();
// The user's folder for files that can be made again, ending in "/": $XDG_CACHE_HOME when it
// is an absolute path, else the home folder followed by ".cache/" (on Windows the local
// application data folder). Empty when no home folder can be found.
std::string userCacheFolder();

// Creates folder and any missing parents, new ones readable by the user only. True when
// folder is a folder afterwards.
bool makeFolders(const std::string& folder);
// The same; when it fails, why names the folder part that could not be made and the reason.
bool makeFolders(const std::string& folder, std::string& why);

}  // namespace platform
