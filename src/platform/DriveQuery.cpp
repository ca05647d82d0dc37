#include "platform/DriveQuery.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const DriveQuery*> installed{nullptr};
}

const DriveQuery& driveQuery()
{
    const DriveQuery* q = installed.load();
    return q ? *q : systemDriveQuery();
}

void setDriveQuery(const DriveQuery* q) { installed.store(q); }

std::string driveLetter(std::string_view root)
{
    if (root.empty()) return {};
    // A saved list may come from Windows, so both forms are understood everywhere.
    if (root.size() >= 2 && root[1] == ':') return std::string(root.substr(0, 1));
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    return std::string(root);
}

}  // namespace platform
