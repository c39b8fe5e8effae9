# quench_library(NAME SOURCES... [DEPS ...]) — one static library per layer folder.
function(quench_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Shared, so that every component type described in a layer registers itself at load time
  # (a static archive would drop the files nothing refers to by symbol).
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_options(${name} PUBLIC -Wl,--no-as-needed)
  # Calls between functions of one library bind inside it (no lookup through the PLT, and the
  # compiler may inline them): nothing of ours is meant to be replaced by another library.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE quench_warnings)
endfunction()

# quench_test(NAME LABEL SOURCES... DEPS ...) — a GoogleTest executable registered with ctest.
function(quench_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main quench_warnings)
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
