#pragma once
// What happens in one folder, as the kernel reports it: folders and files created and deleted
// in it and files written there. Lets a test see that a folder appeared and was gone again.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_hdd {

class RootWatch {
public:
    explicit RootWatch(const std::string& folder)
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE | IN_CLOSE_WRITE) < 0)
            std::abort();
    }
    ~RootWatch() { ::close(fd_); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    // The events since the last call, oldest first: "+dir NAME", "-dir NAME", "+file NAME",
    // "written NAME", "-file NAME".
    std::vector<std::string> take()
    {
        std::vector<std::string> events;
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t off = 0; off < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                const std::string name = e->len > 0 ? e->name : "";
                const char* kind = (e->mask & IN_ISDIR) ? "dir " : "file ";
                if (e->mask & IN_CREATE) events.push_back(std::string("+") + kind + name);
                if (e->mask & IN_DELETE) events.push_back(std::string("-") + kind + name);
                if (e->mask & IN_CLOSE_WRITE) events.push_back("written " + name);
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return events;
    }

private:
    int fd_ = -1;
};

}  // namespace testing_hdd
