# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the posix
# thread model, which std::thread and std::mutex need). Used by `make windows`; the test programs
# run under Wine (`make wintest`).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLOVENIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLOVENIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLOVENIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PLOVENIX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PLOVENIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that run without the compiler's DLLs beside them (the C++ runtime and winpthread linked in).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the test programs through Wine.
find_program(PLOVENIX_WINE NAMES wine wine64)
if(PLOVENIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOVENIX_WINE})
endif()
