# Precompiled headers: the standard headers nearly every file of ours pulls in (through the
# engine's core headers) cost more to parse than most of our files do to compile. One header is
# built for the layer libraries and one, with GoogleTest, for the test programs; the others of
# each kind reuse it, since they share the same flags. ccache caches both (see ./dev for the
# settings it needs).
option(QUENCH_PCH "Precompile the heavy standard and test headers" ON)
set(QUENCH_PCH_HEADERS <algorithm> <coroutine> <filesystem> <functional> <map> <memory> <optional>
    <random> <sstream> <string> <string_view> <unordered_map> <variant> <vector>)

# quench_precompile(TARGET FIRST [HEADERS...]) — TARGET precompiles the shared header set (plus
# HEADERS) if it is FIRST of its kind, else reuses FIRST's.
function(quench_precompile target first)
  if(NOT QUENCH_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(target STREQUAL first)
    target_precompile_headers(${target} PRIVATE ${QUENCH_PCH_HEADERS} ${ARGN})
  else()
    target_precompile_headers(${target} REUSE_FROM ${first})
  endif()
endfunction()

# Unity builds: each layer library and test program compiles its sources in batches, one
# compiler run per batch, so the headers every file pulls in are parsed once per batch instead
# of once per file. Worth it where everything is built afresh (CI, the sanitizer build); an
# edit-compile loop is better off without it, since one changed file recompiles its batch.
# Files compiled together share one scope for what their anonymous namespaces hold: helpers
# there need names of their own file (or live in one header). Batches are 32 files in the order
# of the source list; not a setting, so that every build folder groups a tree's files as CI does
# and a clash shows in the sanitizer build before landing. As files come and go the batches
# shift, and two old files may meet: a unity error about helpers in files one did not touch is
# such a clash, mended by renaming one of them.
option(QUENCH_UNITY "Compile the layer libraries and test programs as unity batches" OFF)
set(QUENCH_UNITY_BATCH 32)

function(quench_unity target)
  if(QUENCH_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUENCH_UNITY_BATCH})
  endif()
endfunction()

# quench_library(NAME SOURCES... [DEPS ...]) — one static library per layer folder.
function(quench_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Shared, so that every component type described in a layer registers itself at load time
  # (a static archive would drop the files nothing refers to by symbol).
  add_library(${name} SHARED ${ARG_SOURCES})
  # No NAME_EXPORTS macro (nothing of ours reads it): the libraries then compile with the same
  # definitions and can share one precompiled header.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  target_link_options(${name} PUBLIC -Wl,--no-as-needed)
  # Calls between functions of one library bind inside it (no lookup through the PLT, and the
  # compiler may inline them): nothing of ours is meant to be replaced by another library.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE quench_warnings)
  quench_precompile(${name} quench_engine)
  quench_unity(${name})
endfunction()

# How ctest runs a test program: one process per test by default, so that every test is seen to
# pass on its own and a failure is named by its test. With QUENCH_TEST_SHARDS set to N, each
# program runs instead as N processes that split its tests between them (GoogleTest's sharding).
# The sanitizer build does that: there a process takes ~0.15 s to start (relocating and
# registering the instrumented libraries, the leak check at exit), more than most tests take,
# and the tests do not depend on running alone (each builds its own world, and the few that
# change the process's environment, limits or signal handlers put them back).
set(QUENCH_TEST_SHARDS 0 CACHE STRING "Processes per test program under ctest (0: one per test)")

# quench_test_code(TARGET): what the test programs and their support library (quench_testing,
# which every test program links, so it is built first) share: one precompiled header with
# GoogleTest, made by quench_testing so that the test programs can compile side by side. Under
# the sanitizers their own code compiles unoptimised: a quarter quicker to build, a small share
# of what the suite runs, and every check of the sanitizers is still made (the libraries under
# test stay as the sanitizer build makes them).
function(quench_test_code target)
  if(QUENCH_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  quench_precompile(${target} quench_testing <gtest/gtest.h>)
endfunction()

# quench_test(NAME LABEL SOURCES... DEPS ...) — a GoogleTest executable registered with ctest.
function(quench_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main quench_warnings)
  quench_test_code(${name})
  quench_unity(${name})
  if(QUENCH_TEST_SHARDS GREATER 0)
    math(EXPR last "${QUENCH_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_shard${shard} COMMAND ${name})
      set_tests_properties(${name}_shard${shard} PROPERTIES LABELS ${label}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${QUENCH_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
