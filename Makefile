# Entry points for people and CI. Everything builds with CMake + Ninja into build/.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-rel
TYPE       ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
WERROR     ?= OFF
DATA_DIR   ?=
# The picture server's default port, read from the one place the game and the server take it from.
PORT       ?= $(shell sed -n 's/^inline constexpr int kPictureServerPort = \([0-9]*\);.*/\1/p' content/picture_address.h)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) -DMIXMERGE_WERROR=$(WERROR)

.PHONY: all deps configure build test test-asan bench play clean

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

# The same suites under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIXMERGE_SANITIZE=ON -DMIXMERGE_BENCH=OFF -DMIXMERGE_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Benchmarks build in their own Release tree, so `make test` and `make bench` never rebuild each other.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIXMERGE_WERROR=$(WERROR)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/run-benches.sh $(BENCH_BUILD)

play: build
	@bash scripts/play.sh $(BUILD) $(PORT) $(DATA_DIR)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
