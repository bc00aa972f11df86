# Warnings for our own targets (third-party sources are compiled without them).
function(tev_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# For targets built from the engine's kernels (dsp/lanes/Lane.h). Its four- and eight-lane types
# are aligned to their whole register, 32 and 64 bytes, and pass by value between the kernels'
# helpers, which code built for AVX inlines. In every file built for the baseline, GCC then notes
# once that the stack alignment of such a parameter differs from GCC before 4.6 (-Wpsabi); both
# sides of every such call are built here by one compiler, so the note is silenced for them alone.
function(tev_lane_code target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-psabi)
    endif()
endfunction()

# A test binary (gtest), registered with CTest under its target name (scripts/test builds the TSan
# stage by those names) and the given labels: unit (also run under ASan+UBSan), integration, tsan.
# Usage: tev_add_test(NAME name SOURCES ... LIBS ... [LABELS unit integration ...])
function(tev_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    tev_warnings(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    # The user's settings of the plug-in stay untouched: every test gets its own settings folder.
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}"
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-settings/${T_NAME}")
endfunction()
