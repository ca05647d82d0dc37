#pragma once
// Whether this program has a session bus, decided in one place for every part that uses one (desktop
// notices, the tray-host watch, the program's own bus service, the command line).
//
// There is one when the session names its address (DBUS_SESSION_BUS_ADDRESS) or when the user's
// runtime folder holds the bus socket ($XDG_RUNTIME_DIR/bus), as on a systemd desktop. Without either
// there is none, and none is ever made: left to itself the D-Bus library would start a bus of its own for
// the X display (dbus-launch --autolaunch), a daemon that outlives the program and that no desktop
// service listens on.
namespace platform {

bool hasSessionBus();

// Run once at start, before any part may ask the D-Bus library for the session bus: without a session
// bus, points the library (and the toolkit's own users of it) at an address that fails at once, so it
// never launches one. Processes this one starts see the same.
void keepBusLibraryFromLaunchingOne();

}  // namespace platform
