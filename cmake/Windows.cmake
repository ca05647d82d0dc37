# The Windows build below the window layer: the platform services (their Win32 realisation),
# the timer, files, sound, clock and sleep-prevention logic, and their GoogleTest programs.
include(cmake/Plovenix.cmake)

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

foreach(dir platform timer files sound clock nosleep)
    add_subdirectory(src/${dir})
endforeach()

if(PLOVENIX_TESTS)
    enable_testing()
    # GoogleTest from source for the target (Debian's googletest package; another folder through
    # PLOVENIX_GTEST_SOURCE).
    set(PLOVENIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
    if(NOT EXISTS ${PLOVENIX_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest sources not found in ${PLOVENIX_GTEST_SOURCE} (scripts/install-deps)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(${PLOVENIX_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL)
    foreach(t gtest gmock gtest_main)
        if(NOT TARGET GTest::${t})
            add_library(GTest::${t} ALIAS ${t})
        endif()
    endforeach()
    # The test folders whose programs build for Windows; tests/win32 holds the Windows-only ones.
    foreach(dir timer files sound clock nosleep win32)
        add_subdirectory(tests/${dir})
    endforeach()
endif()
