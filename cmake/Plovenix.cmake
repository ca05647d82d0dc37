# Helpers shared by the folders' CMakeLists.

# plovenix_library(NAME DIR [EXCLUDE regex...]) - a static library from every .cpp in DIR.
function(plovenix_library name dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    foreach(rx IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${rx}")
    endforeach()
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
        return()  # nothing built in this folder yet
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# plovenix_test(NAME SOURCES... LIBS...) - a GoogleTest program registered with CTest.
# Widget tests run headless; every test gets a private program folder and runtime dir.
function(plovenix_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache/${name};${ARG_ENV}"
        TIMEOUT 600)
endfunction()

# Tests of threaded code are also built into the "tsan_tests" target and carry the
# label "tsan", so `make tsan` can run exactly them under ThreadSanitizer.
if(NOT TARGET tsan_tests)
    add_custom_target(tsan_tests)
endif()
function(plovenix_tsan_test name)
    add_dependencies(tsan_tests ${name})
    set_property(TEST ${name} APPEND PROPERTY LABELS tsan)
endfunction()

# plovenix_bench(NAME SOURCES... LIBS...) - a Google Benchmark program, output in build/bench/.
# WIDGETS: the benchmark makes windows; it gets the entry point that creates the application.
function(plovenix_bench name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_WIDGETS)
        add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/bench/common/WidgetBenchMain.cpp)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} plovenix_platform_qt benchmark::benchmark)
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
