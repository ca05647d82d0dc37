// The file calls of the text services on Windows: UTF-16 paths, saves through a new file that is
// flushed and then moved over the old one.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextInternals.h"
#include "platform/win32/Win32Text.h"

namespace platform {

using win32::systemMessage;
using win32::widePath;

namespace {

// This deleter accepts both INVALID_HANDLE_VALUE and null, so a Handle built from either one never
// calls CloseHandle.
struct HandleCloser {
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr) ::CloseHandle(h);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Access 0 reads attributes only, not data. Full sharing keeps other programs' opens from blocking
// it, and FILE_FLAG_BACKUP_SEMANTICS lets it open folders. Links are followed unless flags say
// otherwise. A failure gives an empty Handle, and GetLastError still holds the reason.
Handle openForInfo(const std::string& path, DWORD flags = 0)
{
    HANDLE h = ::CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Returns npos when the path has no separator.
std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

bool writeAll(HANDLE h, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // Each call writes at most 1 GiB, so the count fits a DWORD; a 3 GiB string takes three
        // calls. A write of zero bytes counts as a failure, so the loop cannot spin forever.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

// The result has the form pid.counter.time, for example "4120.7.532981". The process id lets
// removeStrayTempFiles check whether the writer still runs. The atomic counter keeps two saves in
// one process apart, even across threads.
std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(::GetCurrentProcessId()) + "." + std::to_string(counter++) + "." +
           std::to_string(t % 1000000);
}

// Deletes a half-written file unless the save went through.
struct TempFile {
    // Owns one handle and one path. Whatever is still set at destruction is closed or deleted, so
    // a save that throws partway leaves no temporary file.
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
        if (!path.empty()) ::DeleteFileW(path.c_str());
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
};

}  // namespace

// An empty path or one that cannot be opened gives None. Pipes, consoles and other non-disk
// objects also give None.
PathKind pathKind(const std::string& path)
{
    if (path.empty()) return PathKind::None;
    const Handle h = openForInfo(path);
    if (!h) return PathKind::None;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info)) return PathKind::None;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    return ::GetFileType(h.get()) == FILE_TYPE_DISK ? PathKind::File : PathKind::None;
}

std::string executableFolder()
{
    std::wstring buf(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A result that fills the whole buffer may be cut short, so it is refused as well.
    if (n == 0 || n >= buf.size()) return {};
    buf.resize(n);
    const auto slash = buf.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    return win32::narrow(buf.substr(0, slash + 1));
}

// Throws EFOpenError for a file that cannot be opened or read, or that is not a regular disk file,
// and EFTooLargeError past maxBytes. The version string joins the volume serial number, file
// index, bytes read and last-write time. It changes when the file is replaced or rewritten.
std::string detail::readFileBytes(const std::string& path, std::size_t maxBytes, std::string& version)
{
    Handle h(::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.get() == INVALID_HANDLE_VALUE || !h) throw EFOpenError(path);
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes and devices are no data files: refused before anything is read.
    if (::GetFileType(h.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw EFOpenError(path);
    // The 64-bit size is built from two 32-bit halves.
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) throw EFTooLargeError(path, limitText(maxBytes));
    std::string bytes;
    // The reserve is only a hint. Reading continues until ReadFile returns 0 bytes, so the stored
    // size is not trusted.
    bytes.reserve(static_cast<std::size_t>(size));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) throw EFOpenError(path);
        if (n == 0) break;
        bytes.append(buf, n);
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxBytes) throw EFTooLargeError(path, limitText(maxBytes));
    }
    // The version uses the number of bytes actually read, not the size at open.
    version = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + "." +
              std::to_string(info.nFileIndexLow) + ":" + std::to_string(bytes.size()) + ":" +
              std::to_string(info.ftLastWriteTime.dwHighDateTime) + "." +
              std::to_string(info.ftLastWriteTime.dwLowDateTime);
    return bytes;
}

// Returns path itself when it is not a link or does not exist. Otherwise it returns the link's
// final target as a DOS path.
std::string saveTarget(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    // A link: the file at the end of its chain, as the system resolves it.
    const Handle h = openForInfo(path);
    if (!h) {
        const DWORD err = ::GetLastError();
        // A link to a file not made yet is replaced by the file.
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return path;
        throw EFCreateError(path, systemMessage(err));
    }
    std::wstring final(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= final.size()) throw EFCreateError(path, systemMessage(::GetLastError()));
    final.resize(n);
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0)
        final = final.substr(4);
    return win32::narrow(final);
}

void writeFileBytes(const std::string& requested, const std::string& text)
{
    // Through a link the link stays, and the file it names is replaced beside itself.
    const std::string path = saveTarget(requested);
    const auto fail = [&](DWORD err) { throw EFCreateError(requested, systemMessage(err)); };
    const auto slash = lastSeparator(path);
    // The folder keeps its trailing separator and is empty for a bare name. The temporary file is
    // therefore made beside the target, and the rename stays on one volume.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path that ends in a separator names no file.
    if (name.empty()) fail(ERROR_DIRECTORY);

    // Moving a new file in would quietly replace a file the user made read-only; refuse it as a
    // direct write would.
    const std::wstring target = widePath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) fail(ERROR_DIRECTORY);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) fail(ERROR_ACCESS_DENIED);

    TempFile tmp;
    DWORD openErr = ERROR_SUCCESS;
    // CREATE_NEW never opens an existing file. Only a name clash tries again with a fresh suffix,
    // up to 100 times, for example ".notes.txt.4120.7.532981.tmp".
    for (int attempt = 0; attempt < 100 && tmp.handle == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring candidate = widePath(folder + "." + name + "." + uniqueSuffix() + ".tmp");
        tmp.handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
        if (tmp.handle != INVALID_HANDLE_VALUE) {
            tmp.path = candidate;
        } else {
            openErr = ::GetLastError();
            if (openErr != ERROR_FILE_EXISTS && openErr != ERROR_ALREADY_EXISTS) break;
        }
    }
    if (tmp.handle == INVALID_HANDLE_VALUE) fail(openErr);
    if (!writeAll(tmp.handle, text) || !::FlushFileBuffers(tmp.handle)) fail(::GetLastError());
    // The handle is taken out of tmp before it is closed, so the destructor cannot close it a
    // second time. tmp.path is still set, so a failure from here on deletes the file.
    const HANDLE h = tmp.handle;
    tmp.handle = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) fail(::GetLastError());
    // The rename replaces the old file in one step and returns when it is on the disk.
    if (!::MoveFileExW(tmp.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(::GetLastError());
    // After the rename the temporary name no longer exists, and clearing it keeps the destructor
    // from deleting anything.
    tmp.path.clear();
}

// Deletes *.tmp files left by saves of the listed data files whose process has ended, and returns
// how many were deleted. Names that parseTempName rejects, data names not in the list, folders and
// links are left alone.
int removeStrayTempFiles(const std::string& folder, const std::vector<std::string>& dataNames)
{
    // An empty folder means the current folder; otherwise a backslash is added when the folder has
    // no trailing separator.
    const std::string prefix =
        folder.empty() ? std::string() : (folder.back() == '/' || folder.back() == '\\' ? folder : folder + "\\");
    WIN32_FIND_DATAW found{};
    const HANDLE find = ::FindFirstFileW(widePath(prefix + "*.tmp").c_str(), &found);
    // A missing folder or no matching file gives 0.
    if (find == INVALID_HANDLE_VALUE) return 0;
    std::vector<std::wstring> stray;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        std::string dataName;
        long pid = 0;
        if (!parseTempName(win32::narrow(found.cFileName), dataName, pid)) continue;
        if (std::find(dataNames.begin(), dataNames.end(), dataName) == dataNames.end()) continue;
        // A save under way in a running copy keeps its file. A process that cannot be opened for
        // another reason than its absence counts as alive.
        if (static_cast<DWORD>(pid) == ::GetCurrentProcessId()) continue;
        if (HANDLE p = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid))) {
            // A zero wait that times out means the process is still running; a signalled handle
            // means it has ended.
            const bool running = ::WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
            ::CloseHandle(p);
            if (running) continue;
        } else if (::GetLastError() != ERROR_INVALID_PARAMETER) {
            continue;
        }
        stray.push_back(widePath(prefix) + found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    int removed = 0;
    for (const std::wstring& path : stray)
        if (::DeleteFileW(path.c_str())) ++removed;
    return removed;
}

}  // namespace platform
