// Windows has no session bus: the parts that use one stay off.
#include "platform/SessionBus.h"

namespace platform {

bool hasSessionBus() { return false; }

void keepBusLibraryFromLaunchingOne() {}

}  // namespace platform
