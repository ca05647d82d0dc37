// The Windows realisation of the platform services, under Wine: drives, the single-instance
// mutex across processes, atomic saves killed at random moments, text files, folders, autostart
// and the dummy files of the sleep prevention.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Autostart.h"
#include "platform/Clock.h"
#include "platform/DriveQuery.h"
#include "platform/DummyFile.h"
#include "platform/Errors.h"
#include "platform/FileAside.h"
#include "platform/SingleInstance.h"
#include "platform/TextCells.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"

namespace {

// Asking for the module file of a null handle gives the path of this running test program, which
// Child starts again in one of the modes that main picks out.
std::string selfPath()
{
    wchar_t buf[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, buf, MAX_PATH * 4);
    return std::filesystem::path(buf).string();
}

// A copy of this program in a child mode; killed at the end unless it ended by itself.
class Child {
public:
    // Quotes the program path and appends the mode arguments, so a path with spaces still reads as
    // one word; the test folder names go unquoted.
    explicit Child(const std::string& args)
    {
        std::wstring cmd = L"\"" + std::filesystem::path(selfPath()).wstring() + L"\" " +
                           std::filesystem::path(args).wstring();
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // CreateProcessW may write into the command line it is given, so it gets the string's own
        // buffer, not a constant.
        if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_))
            ADD_FAILURE() << "cannot start the child: " << GetLastError();
        // Only the process handle is kept: it is what the waits, the kill and the exit code need.
        CloseHandle(pi_.hThread);
    }
    // Ends the child whatever state it is in and waits up to 10 s; since each test declares its
    // TempFolder before its Child, this runs first, and the child's files are closed before the
    // folder is removed.
    ~Child()
    {
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 9);
            WaitForSingleObject(pi_.hProcess, 10000);
            CloseHandle(pi_.hProcess);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Keeps the handle open, so wait() and pid() still work afterwards. The wait lets callers rely
    // on the child being gone: its saves have stopped and its mutex is abandoned.
    void kill()
    {
        TerminateProcess(pi_.hProcess, 9);
        WaitForSingleObject(pi_.hProcess, 10000);
    }
    // The exit code once it ended within ms, else STILL_ACTIVE.
    DWORD wait(DWORD ms)
    {
        // STILL_ACTIVE is also what GetExitCodeProcess reports for a process that has not ended
        // yet, so one value serves both cases.
        WaitForSingleObject(pi_.hProcess, ms);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    DWORD pid() const { return pi_.dwProcessId; }

private:
    // Zeroed, so a child that never started has a null hProcess, and the destructor skips it.
    PROCESS_INFORMATION pi_{};
};

// A fresh folder, removed with its content at the end.
class TempFolder {
public:
    // A random number in the name keeps folders of separate runs apart under the system's temp
    // folder.
    TempFolder()
    {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("plovenix-win32-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // readonly.txt is the file one test marks read-only; giving it write permission again lets
        // remove_all delete it. Both calls take an error_code, so a missing file or a failed
        // removal never throws from the destructor.
        std::filesystem::permissions(path_ / "readonly.txt", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }
    // Lists only the folder's direct entries. The tests use it to look for temporary or probe
    // files left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::filesystem::path path_;
};

std::string readAll(const std::string& path)
{
    // Read in binary, so the "\r\n" endings reach the comparisons unchanged; a missing file gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until a file holds something: the child's sign that it is ready.
bool waitForFile(const std::string& path, int ms)
{
    // Counts 10 ms per try, not real time, so the real wait can run longer than ms. A size above
    // zero is required because the child's ofstream creates the file before it writes into it.
    for (int waited = 0; waited < ms; waited += 10) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
        Sleep(10);
    }
    return false;
}

// Child modes -----------------------------------------------------------------------------------

int holdInstance(const std::string& name, const std::string& readyFile)
{
    // Exit code 3 means the mutex was already held; a child that got it signals through the file
    // and then sleeps until it is killed.
    platform::SingleInstance instance(name);
    if (!instance.acquire()) return 3;
    std::ofstream(readyFile) << "held";
    Sleep(INFINITE);
    return 0;
}

int holdThenExit(const std::string& name, const std::string& readyFile, int ms)
{
    platform::SingleInstance instance(name);
    if (!instance.acquire()) return 3;
    std::ofstream(readyFile) << "held";
    Sleep(static_cast<DWORD>(ms));
    // Returning 0 lets the parent tell this normal end from refusal (3) through wait().
    return 0;  // ends without release(): the system closes the handle
}

// Saves the two versions of the file in turn until it is killed.
int saveLoop(const std::string& path, const std::string& readyFile)
{
    // As written: 4000 × (60 + 2) = 248000 bytes for a and 6000 × (50 + 2) = 312000 for b, so a
    // cut-off save cannot match either size.
    const std::vector<std::string> a(4000, std::string(60, 'a'));
    const std::vector<std::string> b(6000, std::string(50, 'b'));
    for (long n = 0;; ++n) {
        platform::writeTextLines(path, n % 2 ? b : a);
        // Ready only after n == 1, when both versions have been saved once; from then on the file
        // must always be one of them.
        if (n == 1) std::ofstream(readyFile) << "saving";
    }
}

}  // namespace

// Drives -------------------------------------------------------------------------------------------

TEST(Win32Drives, TheSurveyListsWinesDrivesWithTheSizesWineReports)
{
    const platform::DriveQuery& q = platform::systemDriveQuery();
    // Wine's C: and Z: must both be present and the list sorted; an unknown letter is checked in
    // the next test.
    const std::vector<std::string> roots = q.rootPaths();
    // Wine maps C: to its prefix and Z: to the root of the host.
    ASSERT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
    ASSERT_NE(std::find(roots.begin(), roots.end(), "Z:\\"), roots.end());
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
    EXPECT_EQ(q.driveType("C:\\"), platform::DriveFixed);
    EXPECT_EQ(platform::driveLetter("C:\\"), "C");

    for (const std::string root : {"C:\\", "Z:\\"}) {
        SCOPED_TRACE(root);
        platform::DiskFreeSpace space;
        ASSERT_TRUE(q.diskFreeSpace(root, space));
        ULARGE_INTEGER available{}, total{}, free{};
        ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free));
        // Cluster size is sectors per cluster times bytes per sector, e.g. 8 × 512 = 4096.
        const std::uint64_t cluster = std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
        ASSERT_GT(cluster, 0u);
        // The total in clusters is the system's byte total divided by the cluster size, rounded
        // down, so at most one cluster is left over.
        EXPECT_EQ(space.totalClusters, total.QuadPart / cluster);
        EXPECT_LE(total.QuadPart - space.totalClusters * cluster, cluster);
        // Free space moves while the tests run; a few MiB either way.
        const double freeBytes = static_cast<double>(space.freeClusters * cluster);
        // Other processes write while the tests run, so free space is compared with a 64 MiB
        // tolerance.
        EXPECT_NEAR(freeBytes, static_cast<double>(available.QuadPart), 64.0 * 1024 * 1024);
        platform::VolumeInformation info;
        ASSERT_TRUE(q.volumeInformation(root, info));
        EXPECT_FALSE(info.fileSystem.empty());
    }
    // The host's own figure for the folder behind C:, when the runner passed it (df -B1).
    if (const char* hostTotal = std::getenv("PLOVENIX_HOST_DRIVE_C_BYTES")) {
        platform::DiskFreeSpace space;
        ASSERT_TRUE(q.diskFreeSpace("C:\\", space));
        const std::uint64_t cluster = std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
        EXPECT_NEAR(static_cast<double>(space.totalClusters * cluster), std::strtod(hostTotal, nullptr),
                    static_cast<double>(cluster));
    }
}

TEST(Win32Drives, AnEmptyLetterHasNoVolumeAndTheSameDriveIsTheSameVolume)
{
    const platform::DriveQuery& q = platform::systemDriveQuery();
    std::string unused;
    const auto roots = q.rootPaths();
    // Searches from Y: down to E: for the first letter with no drive, so A: to D: are never
    // chosen.
    for (char c = 'Y'; c > 'D'; --c) {
        const std::string root = std::string(1, c) + ":\\";
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            unused = root;
            break;
        }
    }
    ASSERT_FALSE(unused.empty());
    EXPECT_EQ(q.driveType(unused), platform::DriveNoRootDir);
    EXPECT_FALSE(q.volumeId(unused).has_value());
    platform::DiskFreeSpace space;
    EXPECT_FALSE(q.diskFreeSpace(unused, space));

    const auto c1 = q.volumeId("C:\\");
    const auto c2 = q.volumeId("C:\\");
    ASSERT_TRUE(c1 && c2);
    EXPECT_TRUE(c1->sameVolume(*c2));
    platform::VolumeInformation info;
    ASSERT_TRUE(q.volumeInformation("C:\\", info));
    // Runs only when C: reports a serial number. A copy of its id with the device cleared and
    // another uuid must not count as the same volume.
    if (info.serialNumber != 0) {
        // Another disk in the drive: another serial number.
        platform::VolumeId other = *c1;
        other.device.clear();
        other.uuid = "0000-0001";
        EXPECT_FALSE(c1->sameVolume(other));
    }
}

// One copy per user -------------------------------------------------------------------------------

TEST(Win32SingleInstance, TwoProcessesNeverHoldTheMutexTogether)
{
    TempFolder dir;
    // The process id in the name keeps separate test runs from sharing a mutex.
    const std::string name = "plovenix-test-" + std::to_string(GetCurrentProcessId());
    {
        Child holder("--hold-instance " + name + " " + dir.file("ready1"));
        ASSERT_TRUE(waitForFile(dir.file("ready1"), 20000));
        platform::SingleInstance second(name);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.held());
        // Finding the mutex held by another process is a refusal, not an error, so no error text
        // is set.
        EXPECT_TRUE(second.error().empty());
        // Killed: the system closes its handles, and the next copy starts.
        holder.kill();
        // The killed holder's mutex is left abandoned, and the next acquire must succeed.
        EXPECT_TRUE(second.acquire()) << second.error();
        EXPECT_TRUE(second.held());
        // Now this process holds it: a child cannot.
        Child third("--hold-instance " + name + " " + dir.file("ready2"));
        // Exit code 3 is holdInstance's refusal.
        EXPECT_EQ(third.wait(20000), 3u);
        second.release();
        EXPECT_FALSE(second.held());
    }
    {
        // A copy that ends normally without giving the mutex up lets the next one start too.
        Child holder("--hold-then-exit " + name + " " + dir.file("ready3") + " 300");
        ASSERT_TRUE(waitForFile(dir.file("ready3"), 20000));
        platform::SingleInstance next(name);
        EXPECT_FALSE(next.acquire());
        EXPECT_EQ(holder.wait(20000), 0u);
        EXPECT_TRUE(next.acquire());
        // The same process asking again keeps what it holds.
        EXPECT_TRUE(next.acquire());
        platform::SingleInstance another(name);
        EXPECT_FALSE(another.acquire());
    }
}

// Files ----------------------------------------------------------------------------------------------

TEST(Win32Files, ASaveKilledAtRandomMomentsLeavesTheOldOrTheNewFile)
{
    TempFolder dir;
    const std::string path = dir.file("Timer.txt");
    const std::string a = [] {
        std::string s;
        for (int i = 0; i < 4000; ++i) s += std::string(60, 'a') + "\r\n";
        return s;
    }();
    const std::string b = [] {
        std::string s;
        for (int i = 0; i < 6000; ++i) s += std::string(50, 'b') + "\r\n";
        return s;
    }();
    // Fixed seed: each run kills the saves at the same sequence of delays.
    std::mt19937 random(12345);
    std::vector<DWORD> pids;
    for (int round = 0; round < 12; ++round) {
        const std::string ready = dir.file("ready" + std::to_string(round));
        Child saver("--save-loop " + path + " " + ready);
        ASSERT_TRUE(waitForFile(ready, 20000));
        // Waits 0 to 40 ms after the child signals ready, so the kill lands at differing points
        // within a save.
        Sleep(std::uniform_int_distribution<DWORD>(0, 40)(random));
        saver.kill();
        pids.push_back(saver.pid());
        // The file is read only after kill() has waited for the child's end, so no save can still
        // be writing.
        const std::string now = readAll(path);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": a torn file of " << now.size() << " bytes";
    }
    // What the killed saves left behind is cleared away, and only that.
    const int removed = platform::removeStrayTempFiles(dir.path(), {"Timer.txt"});
    EXPECT_GE(removed, 0);
    for (const std::string& n : dir.names()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    EXPECT_TRUE(readAll(path) == a || readAll(path) == b);
}

TEST(Win32Files, SavesReplaceTheFileAndRefuseWhatTheyMayNotWrite)
{
    TempFolder dir;
    const std::string path = dir.file("Plovenix.ini");
    // Each line is written with "\r\n", and the UTF-8 bytes are kept as given.
    platform::writeTextLines(path, {"[Main]", "日本語=1"});
    EXPECT_EQ(readAll(path), "[Main]\r\n日本語=1\r\n");
    platform::writeTextLines(path, {"new"});
    EXPECT_EQ(readAll(path), "new\r\n");
    EXPECT_EQ(platform::readTextLines(path), std::vector<std::string>{"new"});
    EXPECT_EQ(platform::pathKind(path), platform::PathKind::File);
    EXPECT_EQ(platform::pathKind(dir.path()), platform::PathKind::Folder);
    EXPECT_EQ(platform::pathKind(dir.file("none")), platform::PathKind::None);

    struct Case {
        const char* name;
        std::string path;
    };
    // A read-only file, a folder in the way, a folder that is not there.
    const std::string readOnly = dir.file("readonly.txt");
    platform::writeTextLines(readOnly, {"keep"});
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    std::filesystem::create_directory(dir.file("folder.txt"));
    // Each case must throw EFCreateError whose text holds the path and, after a newline, a reason;
    // a write that succeeds is a failure.
    for (const Case& c : {Case{"read-only", readOnly}, Case{"folder", dir.file("folder.txt")},
                          Case{"missing folder", dir.file("missing/x.txt")}}) {
        try {
            platform::writeTextLines(c.path, {"lost"});
            ADD_FAILURE() << c.name << " was written";
        } catch (const platform::EFCreateError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.path), std::string::npos) << c.name;
            EXPECT_NE(what.find('\n'), std::string::npos) << c.name << ": no reason in " << what;
        }
    }
    // The refused write leaves the read-only file's content and the folder free of temporary
    // files.
    EXPECT_EQ(readAll(readOnly), "keep\r\n");
    for (const std::string& n : dir.names()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;

    // A file beyond the limit is refused before it is read.
    platform::writeFileBytes(dir.file("big.txt"), std::string(2048, 'x'));
    // 2048 bytes against a limit of 1024 is refused as too large; a missing file or a folder fails
    // to open.
    EXPECT_THROW(platform::readTextFile(dir.file("big.txt"), 1024), platform::EFTooLargeError);
    EXPECT_THROW(platform::readTextFile(dir.file("none.txt")), platform::EFOpenError);
    EXPECT_THROW(platform::readTextFile(dir.path()), platform::EFOpenError);
}

TEST(Win32Files, JapaneseTextFromCodePage932AndWidths)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<std::size_t> unreadable;
    };
    // Each line is decoded on its own, so a UTF-8 line and a CP932 line can sit in one file.
    // Unreadable holds line numbers from 1: the bad byte on the second line gives {2}.
    const Case cases[] = {
        {"UTF-8", "タイマー\r\nabc", {"タイマー", "abc"}, {}},
        {"CP932", "\x83\x5e\x83\x43\x83\x7d\x81\x5b\r\n\x93\xfa\x96\x7b", {"タイマー", "日本"}, {}},
        {"half-width kana", "\xb1\xb2", {"ｱｲ"}, {}},
        {"mixed lines", "日本\r\n\x93\xfa\x96\x7b", {"日本", "日本"}, {}},
        {"a lead byte without its trail", "ok\r\nab\x82", {"ok", "ab\xEF\xBF\xBD"}, {2}},
        {"NUL", std::string("a\0b", 3), {"a\xEF\xBF\xBD" "b"}, {1}},
    };
    for (const Case& c : cases) {
        const platform::TextLines t = platform::decodeLines(c.bytes);
        EXPECT_EQ(t.lines, c.lines) << c.name;
        EXPECT_EQ(t.unreadable, c.unreadable) << c.name;
    }
    // Each of the four wide characters takes 2 cells, plus a space and "ok": 8 + 1 + 2 = 11.
    EXPECT_EQ(platform::textCells("タイマー ok"), 11u);
    EXPECT_EQ(platform::textCells("ｱｲ"), 2u);
    EXPECT_EQ(platform::textCells("\xE3\x81"), 1u);  // a cut-off character: one piece
    EXPECT_EQ(platform::toValidUtf8("a\xE3\x81" "b\xFF"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // Each character is 3 bytes and 2 cells; within 5 cells only two fit, 6 bytes and 4 cells,
    // since a third would make 6.
    const platform::CellSpan lead = platform::leadingCells("日本語", 5);
    EXPECT_EQ(lead.bytes, 6u);
    EXPECT_EQ(lead.cells, 4u);
}

TEST(Win32Files, MovedAsideCopiedAndRemoved)
{
    TempFolder dir;
    const std::string path = dir.file("Timer.txt");
    platform::writeFileBytes(path, "one");
    EXPECT_EQ(platform::moveAside(path, ".damaged"), path + ".damaged");
    platform::writeFileBytes(path, "two");
    // ".damaged" is already taken, so the second move gets the suffix "-2".
    EXPECT_EQ(platform::moveAside(path, ".damaged"), path + ".damaged-2");
    EXPECT_EQ(readAll(path + ".damaged"), "one");
    platform::copyFile(path + ".damaged-2", dir.file("copy.txt"));
    EXPECT_EQ(readAll(dir.file("copy.txt")), "two");
    EXPECT_THROW(platform::copyFile(dir.file("none"), dir.file("x")), platform::EFOpenError);
    EXPECT_TRUE(platform::removeFile(dir.file("copy.txt")));
    // removeFile returns true for a file that is already gone, unlike deleteFile below.
    EXPECT_TRUE(platform::removeFile(dir.file("copy.txt")));  // gone already: fine
    EXPECT_FALSE(std::filesystem::exists(dir.file("copy.txt")));
}

TEST(Win32Files, DummyFolderAndFileOfTheSleepPrevention)
{
    TempFolder dir;
    const std::string folder = dir.file("Hdd_NoSleep");
    platform::createFolder(folder);
    // Creating a folder that exists throws, as does removing one that is gone.
    EXPECT_THROW(platform::createFolder(folder), platform::Error);
    const std::string file = dir.file("Hdd_NoSleep.txt");
    platform::writeDummyFile(file, {"2026/12/17 07:00:00"});
    platform::writeDummyFile(file, {"x"});
    EXPECT_EQ(readAll(file), "x\r\n");
    // Writing the dummy file onto a path that is a folder throws platform::Error.
    EXPECT_THROW(platform::writeDummyFile(folder, {"x"}), platform::Error);
    EXPECT_TRUE(platform::deleteFile(file));
    EXPECT_FALSE(platform::deleteFile(file));
    platform::removeFolder(folder);
    EXPECT_THROW(platform::removeFolder(folder), platform::Error);
}

// Folders, autostart, clock --------------------------------------------------------------------------

TEST(Win32Folders, ConfigFolderMadeFoldersAndWritability)
{
    const std::string config = platform::userConfigFolder();
    ASSERT_FALSE(config.empty());
    // Folder paths from the platform end in a backslash, ready for a file name to be appended.
    EXPECT_EQ(config.back(), '\\');
    EXPECT_EQ(platform::pathKind(config), platform::PathKind::Folder);

    TempFolder dir;
    // Mixed separators and two missing levels must all be created.
    const std::string nested = dir.file("a\\b/c");
    std::string why;
    EXPECT_TRUE(platform::makeFolders(nested, why)) << why;
    EXPECT_EQ(platform::pathKind(nested), platform::PathKind::Folder);
    EXPECT_TRUE(platform::folderWritable(nested));
    EXPECT_FALSE(platform::folderWritable(dir.file("none")));
    platform::writeFileBytes(dir.file("plain"), "x");
    // A plain file in the path stops makeFolders, and the reason names it.
    EXPECT_FALSE(platform::makeFolders(dir.file("plain\\sub"), why));
    EXPECT_NE(why.find("plain"), std::string::npos) << why;
    // folderWritable's probe must leave no "write-test" file behind.
    for (const std::string& n : dir.names()) EXPECT_EQ(n.find("write-test"), std::string::npos) << n;

    const std::string exe = platform::executableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '\\');
    EXPECT_EQ(platform::pathKind(exe + "test_win32_platform.exe"), platform::PathKind::File);
}

TEST(Win32Autostart, TheRunValueIsWrittenAndRemoved)
{
    // Switched off first, so the checks start from a known state whatever an earlier run left.
    platform::setAutostart(false);
    EXPECT_FALSE(platform::autostartEnabled());
    platform::setAutostart(true);
    EXPECT_TRUE(platform::autostartEnabled());
    wchar_t value[MAX_PATH * 2] = {};
    // RegGetValueW takes and returns the size in bytes, not in characters.
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Plovenix",
                           RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    // The Run value holds the program path in double quotes.
    EXPECT_EQ(std::filesystem::path(value).string(), "\"" + platform::executablePath() + "\"");
    platform::setAutostart(false);
    EXPECT_FALSE(platform::autostartEnabled());
    // Removing a Run value that is absent must not throw.
    platform::setAutostart(false);  // nothing to remove: fine
}

TEST(Win32Clock, TheSystemClockReadsTheLocalTime)
{
    SYSTEMTIME st{};
    GetLocalTime(&st);
    const platform::LocalDateTime t = platform::SystemClock().now();
    const auto seconds = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    const int diff = seconds(t.hour, t.minute, t.second) - seconds(st.wHour, st.wMinute, st.wSecond);
    // Up to 2 s apart, or near 86400 when midnight passes between the two reads.
    EXPECT_TRUE(std::abs(diff) <= 2 || std::abs(diff) >= 86398) << diff;
    EXPECT_EQ(t.year, st.wYear);
    TIME_ZONE_INFORMATION tz{};
    const DWORD mode = GetTimeZoneInformation(&tz);
    // Windows keeps the bias in minutes as UTC minus local time, so the offset in seconds is its
    // negation: Japan's bias of -540 gives 32400.
    const long bias = tz.Bias + (mode == TIME_ZONE_ID_DAYLIGHT ? tz.DaylightBias : tz.StandardBias);
    EXPECT_EQ(t.utcOffset, -bias * 60);
}

// The child modes are matched before Google Test starts, so a child started by Child runs only its
// mode and exits with that mode's code.
int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--hold-instance") return holdInstance(argv[2], argv[3]);
    if (argc >= 5 && std::string(argv[1]) == "--hold-then-exit") return holdThenExit(argv[2], argv[3], std::atoi(argv[4]));
    if (argc >= 4 && std::string(argv[1]) == "--save-loop") return saveLoop(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
