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
