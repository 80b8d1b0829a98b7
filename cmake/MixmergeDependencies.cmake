# Every outside library is found here, once, and exposed as an imported target; no folder's
# CMakeLists.txt finds one of its own (the layer test reads them). Each line says who needs it and
# why. scripts/install-deps.sh installs the Debian packages that provide them.
find_package(Threads REQUIRED)     # the engine's main-thread queue and the services' worker threads
find_package(PkgConfig REQUIRED)   # how most of the libraries below are found

# The window, input and audio backends (platform/sdl) and the app's event loop.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)      # text rasterising in platform/sdl
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)  # sound effects and music

# The services' adapters (platform/services).
find_package(CURL REQUIRED)                                          # HTTP client: picture downloads, remote config
find_package(SQLite3 REQUIRED)                                       # the save store and the local event table
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)            # the one picture format: decode and encode
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)         # content fingerprints of stored pictures
find_package(OpenSSL REQUIRED COMPONENTS Crypto)                     # SHA-256 content digests
find_package(nlohmann_json 3.10 REQUIRED)                            # records and every JSON document

# Text: UTF-8 decoding and grapheme grouping by the Unicode standard (platform/engine/ui).
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)

# The picture server (server/): its HTTP server and the drawing of mixed emoji pictures.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)      # also the tests' loopback servers
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0>=2.52)  # the base emojis' vector drawings (over cairo)
find_package(simdjson REQUIRED)                                     # the pair data's on-demand reader

if(MIXMERGE_TESTS)
  find_package(GTest REQUIRED)   # every suite under tests/
  include(GoogleTest)
endif()
if(MIXMERGE_BENCH)
  find_package(benchmark REQUIRED)   # the programs under bench/
endif()
