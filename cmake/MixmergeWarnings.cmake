# One warning set for every target of ours; vendor headers come in as SYSTEM includes.
add_library(mixmerge_warnings INTERFACE)
target_compile_options(mixmerge_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(MIXMERGE_WERROR)
  target_compile_options(mixmerge_warnings INTERFACE -Werror)
endif()

if(MIXMERGE_FUZZ)
  # Coverage for the fuzzer in every library, and the sanitizers that turn a fault into a crash.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(MIXMERGE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Clang 14 cannot emit the function-type check's prologue for some functions in COMDAT sections
# once coverage is on ("Cannot represent a difference across sections"); that one UBSan check is
# left out of Clang trees.
if((MIXMERGE_FUZZ OR MIXMERGE_SANITIZE) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fno-sanitize=function)
endif()

# How much debug information every target carries. Empty keeps what the build type gives (-g);
# CI asks for -g1, line tables only: all that sanitizer reports and backtraces read, and a good
# part quicker to compile and link on a small machine. Later flags win, so this overrides -g.
set(MIXMERGE_DEBUG_INFO "" CACHE STRING "Debug-information flag for every target, e.g. -g1")
if(MIXMERGE_DEBUG_INFO)
  add_compile_options(${MIXMERGE_DEBUG_INFO})
endif()
