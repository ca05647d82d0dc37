#include "platform/Autostart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Errors.h"
#include "platform/UserFolders.h"

namespace platform {

namespace {

// A desktop entry's Exec argument: quoted when it holds a reserved character, with the four
// characters that stay special inside quotes escaped; then the string value's own escaping
// doubles every backslash. A "%" is a field code unless doubled.
std::string execArgument(const std::string& arg)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string escaped;
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
        if (c == '%') escaped += '%';
        escaped += c;
    }
    const bool quote = arg.find_first_of(reserved) != std::string::npos;
    std::string value = quote ? "\"" + escaped + "\"" : escaped;
    std::string out;
    for (char c : value) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A plain string value: backslashes doubled, line breaks escaped.
std::string stringValue(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void writeAtomically(const std::string& path, const std::string& text)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throw EFCreateError(path);
    std::size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw EFCreateError(path);
    }
}

}  // namespace

std::string executablePath()
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return {};
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

std::string autostartEntryPath()
{
    const std::string config = userConfigFolder();
    if (config.empty()) return {};
    return config + "autostart/" + DesktopId + ".desktop";
}

std::string autostartEntryText(const std::string& executable)
{
    // The same names and comments as the installed desktop entry, so the desktop's list of
    // start-up programs shows the program as its menu does.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Plovenix\n"
           "Name[ja]=Plovenix マルチタイマー\n"
           "Comment=Multi-timer with countdowns, daily alarms, a time signal and stopwatches\n"
           "Comment[ja]=カウントダウン、目覚し、時報、ストップウォッチのマルチタイマー\n"
           "Exec=" +
           execArgument(executable) +
           "\n"
           "TryExec=" +
           stringValue(executable) +
           "\n"
           "Icon=" +
           DesktopId +
           "\n"
           "Terminal=false\n"
           "Categories=Utility;Clock;\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool autostartEnabled()
{
    const std::string path = autostartEntryPath();
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

void setAutostart(bool on)
{
    const std::string path = autostartEntryPath();
    if (path.empty()) throw EFCreateError(std::string("~/.config/autostart/") + DesktopId + ".desktop");
    if (!on) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw EFCreateError(path);
        return;
    }
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!makeFolders(folder)) throw EFCreateError(path);
    const std::string exe = executablePath();
    if (exe.empty()) throw EFCreateError(path);
    writeAtomically(path, autostartEntryText(exe));
}

}  // namespace platform
