#pragma once
// A command that needs the program when none runs (plovenix --add 25m, --at, --show): the command
// line starts the program as a process of its own, waits until it is up, passes the command and
// returns with its answer. The program goes on by itself; a script's next line runs at once.
//
//   starter (plovenix --add 25m)                 program (the same executable, started by it)
//   takes the one-copy lock                      adopts the lock handed down (AdoptStartersLock)
//   starts the program, hands down the lock  ->  comes up, takes its name on the session bus
//   and the write end of a pipe                  writes "bus" on the pipe (TellStarter)
//   reads the pipe                           <-  or, without its bus service, carries out the command
//   passes the command over the bus              itself and writes "done <answer>" / "refused <text>"
//   prints the answer, exits 0
//
// Holding the lock before the program is started makes overlapping starts safe: of five at once, one
// takes the lock and starts the program; the others lose the lock, wait for the program's bus name like
// any command for a running copy, and pass theirs. None of them shows the second-start box.
#include <QString>
#include <optional>

class TF_Timer;

namespace platform {
class SingleInstance;
}

namespace plovenix::cli {

struct Command;

// In the starter: takes the lock and starts the program for `c`. nullopt when the command is to be passed
// on the session bus (another copy took the lock first, or the started program is up with its bus
// service); otherwise the exit code, the answer printed.
std::optional<int> StartProgramFor(const Command& c, int argc, char** argv);

// In the program: whether it was started by a starter waiting for it.
bool StartedForCommand();
// Whether the starter left the command to the program (it found no session bus).
bool CommandLeftToProgram();
// Takes over the lock the starter handed down; false when there is none.
bool AdoptStartersLock(platform::SingleInstance& guard);
// Tells the starter how the start went: "bus" (pass the command over the bus), "done <answer>" or
// "refused <text>". Once; later calls do nothing. False when the starter is no longer there to hear it
// (the program then carries out the command itself).
bool TellStarter(const QString& line);

}  // namespace plovenix::cli
