# Small wrappers so every folder declares its targets the same way.

# mixmerge_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(mixmerge_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE mixmerge_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# mixmerge_test(NAME SOURCES ... [DEPS ...] [TIMEOUT S]): one GoogleTest executable, each test run by
# ctest with a bound of S seconds (120 unless the suite needs longer).
function(mixmerge_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main mixmerge_warnings)
  target_compile_definitions(${name} PRIVATE
    MIXMERGE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MIXMERGE_SHARED_TESTDATA="${MIXMERGE_SHARED_TESTDATA}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# mixmerge_bench(NAME SOURCES ... [DEPS ...]): a Google Benchmark program that `make bench` runs.
function(mixmerge_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main mixmerge_warnings)
  target_compile_definitions(${name} PRIVATE MIXMERGE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY MIXMERGE_BENCHES ${name})
endfunction()
