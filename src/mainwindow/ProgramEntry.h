#pragma once
// The program entry: one running copy per user, then the five windows in their order and the
// message loop. main() only calls RunPlovenix; tests and the start-up benchmark call the same.
#include <QString>
#include <functional>

class TF_Timer;

namespace plovenix::cli {
struct Command;
}

namespace platform {
class SingleInstance;
}

namespace plovenix {

// The single-instance step: true when this copy may go on (it holds the lock, or no lock can be
// made at all). While another copy runs, shows "すでに起動されています。" captioned "二重起動確認"
// with an OK button and returns false; no window is created. Needs the application object.
bool PassSingleInstanceCheck(platform::SingleInstance& guard);

struct EntryHooks {
    // Runs once, right before the main window is shown (its first paint comes after it).
    std::function<void(TF_Timer&)> beforeShow;
    // Runs once, right after the main window has been shown, before the message loop.
    std::function<void(TF_Timer&)> afterShow;
};

// A start with --add or --at: the timer is added as the session bus would add it. The answer for the
// starter: "done <the new timer's index>" or "refused <why>".
QString StartWith(TF_Timer& window, const cli::Command& command);

// The whole program: returns the process exit code (0 also for a second copy that ended).
int RunPlovenix(int& argc, char** argv, const EntryHooks& hooks = {});

}  // namespace plovenix
