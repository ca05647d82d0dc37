#include "mainwindow/ProgramEntry.h"

#include <QTimer>
#include <memory>

#include "files/Limits.h"
#include "remote/StartForCommand.h"
#include "remote/BusService.h"
#include "remote/CommandLine.h"
#include "mainwindow/Timer.h"
#include "platform/Autostart.h"
#include "platform/DisplayPlatform.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/DesktopStyle.h"
#include "platform/qt/controls/Fonts.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/StatusBar.h"

#include "nosleep/Hdd_NoSleep.h"
#include "windows/Debug.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace plovenix {

bool PassSingleInstanceCheck(platform::SingleInstance& guard)
{
    if (guard.acquire()) {
        if (!guard.error().empty())
            qWarning("Plovenix runs without the single-instance guard: %s", guard.error().c_str());
        return true;
    }
    // A plain box with the program's own caption and no icon.
    platform::messageBox(nullptr, platform::BoxKind::Custom, QStringLiteral("すでに起動されています。"),
                         platform::BoxButtons::Ok, std::nullopt, QStringLiteral("二重起動確認"));
    return false;
}

QString StartWith(TF_Timer& window, const cli::Command& command)
{
    TimerCommands commands(*window.Core);
    QString answer = QStringLiteral("done");
    if (command.action == cli::Command::Action::Add)
        answer += QLatin1Char(' ') + QString::number(commands.AddCountdown(command.seconds, command.title,
                                                                           command.sound, command.alarmTime));
    else if (command.action == cli::Command::Action::At)
        answer +=
            QLatin1Char(' ') + QString::number(commands.AddAlarm(command.hour, command.minute, command.daily,
                                                                 command.title, command.sound, command.alarmTime,
                                                                 command.days));
    else if (command.action == cli::Command::Action::New)
        answer += QLatin1Char(' ') + QString::number(commands.AddFromText(command.text));
    else if (command.action == cli::Command::Action::Preset)
        answer += QLatin1Char(' ') + QString::number(commands.StartPreset(command.preset));
    if (!commands.refused()) return answer;
    qWarning("plovenix: %s", qPrintable(commands.refused()->message));
    return QStringLiteral("refused ") + commands.refused()->message;
}

namespace {

// Qt reads options of its own from the arguments, in one dash or in two ("--title 紅茶" would name
// the window): it is given the program's name and the toolkit options written with one dash only.
std::vector<char*> ToolkitArguments(int argc, char** argv)
{
    std::vector<char*> kept{argv[0]};
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    for (int i : cli::ToolkitOptionIndexes(arguments)) kept.push_back(argv[i + 1]);
    kept.push_back(nullptr);
    return kept;
}

}  // namespace

int RunPlovenix(int& argc, char** argv, const EntryHooks& hooks)
{
    // Before anything may ask for the session bus: without one, none is launched.
    platform::keepBusLibraryFromLaunchingOne();
    // Options: done here (help, a bad argument, a command for the copy that runs), or a timer this
    // copy starts with.
    const cli::Outcome commandLine = cli::HandleCommandLine(argc, argv);
    if (commandLine.exitCode) return *commandLine.exitCode;
    std::vector<char*> toolkitArgv = ToolkitArguments(argc, argv);
    int toolkitArgc = int(toolkitArgv.size()) - 1;
    // On a Wayland desktop, XWayland keeps the forced display and Ctrl+Alt working.
    platform::choosePreferredQtPlatform(toolkitArgc, toolkitArgv.data());
    platform::Application app(toolkitArgc, toolkitArgv.data());
    // Held until the process ends; the kernel drops the lock then, however the process ends.
    platform::SingleInstance guard;
    // Started for a command: the starter's lock is taken over; a copy that runs all the same gets the
    // command from the starter, and this one ends without a box.
    const bool started = cli::StartedForCommand();
    if (started) cli::AdoptStartersLock(guard);
    if (started ? !guard.acquire() : !PassSingleInstanceCheck(guard)) {
        cli::TellStarter(QStringLiteral("bus"));
        return 0;
    }

    QCoreApplication::setApplicationName(QStringLiteral("Plovenix"));
    // Only now that no other copy runs: temporary files of saves that a kill cut short.
    files::RemoveStrayTempFiles();
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(platform::DesktopId));
    // The main window decides when the program ends, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::useProportionalFaceForApplication();
    platform::useDesktopStyle();

    // The windows in their order; the main window's creation touches none of the others, and
    // the debug window comes right after it so that it logs from the start.
    // The tick waits until every window has read its files: nothing is written before that.
    TF_Timer::HoldTickAtStart = true;
    auto timerWindow = std::make_unique<TF_Timer>();
    TF_Timer::HoldTickAtStart = false;
    auto debugWindow = std::make_unique<TF_Debug>();
    // Errors raised while the general error box is open go to the debug log instead.
    app.setErrorLog([](const QString& text) {
        if (F_Debug != nullptr) F_Debug->DebugLog(LogStamp() + text);
    });
    // It shows its state in the main window: the check mark of its menu item, status panel 2.
    THddNoSleepMainView hddView;
    hddView.SetMenuChecked = [window = timerWindow.get()](bool checked) {
        window->MM_Hdd_NoSleep->setChecked(checked);
    };
    hddView.SetStatusText = [window = timerWindow.get()](const QString& text) {
        window->StatusBar1->setPanelText(2, text);
    };
    auto hddWindow = std::make_unique<TF_Hdd_NoSleep>(std::move(hddView));

    if (hooks.beforeShow) hooks.beforeShow(*timerWindow);
    timerWindow->show();
    // The main window goes to the screen now; the memo and help windows, shown only when asked
    // for, are made while it does (a memo that cannot be read is reported over it).
    QGuiApplication::sync();
    auto memoWindow = std::make_unique<TF_Memo>();
    auto helpWindow = std::make_unique<TF_Help>();
    timerWindow->EndStartUp();
    if (hooks.afterShow) hooks.afterShow(*timerWindow);
    // Scripts and the command line reach the program on the session bus; without one it runs as ever.
    // Taken at the event loop's first turn: the window's first painting need not wait for the bus.
    // A starter waiting for this program hears once it is up: it passes its command on the bus, or, where
    // there is no bus (or the starter is gone), the program carries it out itself and sends the answer.
    auto busService = std::make_unique<BusService>(*timerWindow->Core);
    QTimer::singleShot(0, busService.get(),
                       [service = busService.get(), window = timerWindow.get(), startWith = commandLine.startWith] {
                           const bool onBus = service->Register();
                           if (!onBus)
                               qWarning("Plovenix runs without its D-Bus service: %s", qPrintable(service->error()));
                           if (onBus && !cli::CommandLeftToProgram() && cli::TellStarter(QStringLiteral("bus"))) return;
                           const QString answer = startWith ? StartWith(*window, *startWith) : QStringLiteral("done");
                           cli::TellStarter(answer);
                       });
    const int code = QApplication::exec();

    busService.reset();
    // The last made goes first, the main window last.
    helpWindow.reset();
    memoWindow.reset();
    hddWindow.reset();
    app.setErrorLog({});
    debugWindow.reset();
    timerWindow.reset();
    return code;
}

}  // namespace plovenix
