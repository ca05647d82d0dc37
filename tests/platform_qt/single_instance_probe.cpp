// Plays a second copy of the program: tries the lock in the folder given and tells how it went.
//   single_instance_probe DIR         exit 0: got the lock, 1: another copy holds it, 2: no lock possible
//   single_instance_probe DIR hold    on success prints "held" and keeps the lock until stdin closes
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/SingleInstance.h"

int main(int argc, char** argv)
{
    if (argc < 2) return 3;
    platform::SingleInstance guard(platform::SingleInstanceGuid, argv[1]);
    if (!guard.acquire()) return 1;
    if (!guard.held()) return 2;
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0) {
        std::puts("held");
        std::fflush(stdout);
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    }
    return 0;
}
