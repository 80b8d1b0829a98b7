# Entry points for people and CI. Everything builds with CMake + Ninja into build/.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-rel
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The fuzz tree's build type: optimised for many runs a second (CI fuzzes from the Debug test-asan tree).
FUZZ_TYPE  ?= RelWithDebInfo
# Fuzz targets run side by side, this many at a time.
FUZZ_PARALLEL ?= 1
SOAK_KILLS ?= 1000
TYPE       ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
WERROR     ?= OFF
DATA_DIR   ?=
# Debug information for every tree (empty: what the build type gives; CI uses -g1, line tables).
DEBUG_INFO ?=
# The picture server's default port, read from the one place the game and the server take it from.
PORT       ?= $(shell sed -n 's/^inline constexpr int kPictureServerPort = \([0-9]*\);.*/\1/p' content/picture_address.h)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DMIXMERGE_WERROR=$(WERROR) -DMIXMERGE_DEBUG_INFO=$(DEBUG_INFO)

.PHONY: all deps configure build test test-asan bench fuzz soak play clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Sanitizer trees are Clang trees with every library instrumented for the fuzzer as well, so one
# tree serves both the suites under AddressSanitizer and UndefinedBehaviorSanitizer and the fuzz
# targets (CI fuzzes from the test-asan tree; `make fuzz` keeps an optimised tree of its own).
SAN_FLAGS = -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMIXMERGE_FUZZ=ON -DMIXMERGE_BENCH=OFF \
  -DMIXMERGE_WERROR=$(WERROR) -DMIXMERGE_DEBUG_INFO=$(DEBUG_INFO)

# The same suites under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(SAN_FLAGS) -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Benchmarks build in their own Release tree, so `make test` and `make bench` never rebuild each other.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIXMERGE_WERROR=$(WERROR)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/run-benches.sh $(BENCH_BUILD)

# Every reader of outside input under libFuzzer (clang, ASan + UBSan) for FUZZ_SECONDS each.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(SAN_FLAGS) -DCMAKE_BUILD_TYPE=$(FUZZ_TYPE)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target mixmerge_fuzzers
	FUZZ_PARALLEL=$(FUZZ_PARALLEL) bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Kills a process saving progress with SIGKILL SOAK_KILLS times; every acknowledged save must survive.
soak: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target save_store_soak
	$(BUILD)/tests/soak/save_store_soak --kills $(SOAK_KILLS)

# Builds only the two programs it runs.
play: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target mixmerge mixmerge-server
	@bash scripts/play.sh $(BUILD) $(PORT) $(DATA_DIR)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
