# Thin wrapper around CMake. `make run` starts the game, `make test` runs every test,
# `make bench` builds and runs the benchmarks, `make test-sanitize` runs every test again built
# with AddressSanitizer and UndefinedBehaviorSanitizer, `make fuzz` runs the fuzz targets,
# `make web` builds the browser game into $(WEB_BUILD_DIR), `make serve-web` serves it on localhost.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

WEB_BUILD_DIR ?= build-web
WEB_PORT ?= 8080

.PHONY: all deps configure build run test bench format clean test-sanitize fuzz web-deps web serve-web bench-web

all: build

deps:
	@bash tools/install-deps

$(BUILD_DIR)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/velkora $(ARGS)

# The browser test (web_end_to_end) plays the web build.
test: build web
	@cd $(BUILD_DIR) && VELKORA_WEB_BUILD=$(abspath $(WEB_BUILD_DIR)) ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target velkora_bench velkora
	@$(BUILD_DIR)/velkora_bench $(BENCH_ARGS)

# Optimised lightly (-O1): the instrumented suite stays quick to build and to run.
$(SANITIZE_DIR)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DVELKORA_SANITIZE=ON

test-sanitize: deps $(SANITIZE_DIR)/build.ninja
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

$(FUZZ_DIR)/build.ninja: CMakeLists.txt
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DVELKORA_FUZZ=ON

# Each target in turn for FUZZ_SECONDS, from its seeds in Fuzz/corpus; findings go to
# $(FUZZ_DIR)/findings and fail the run.
fuzz: deps $(FUZZ_DIR)/build.ninja
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@bash tools/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

web-deps:
	@bash tools/install-deps --web

# Debian's Emscripten: emcmake sets its toolchain; its optimising link needs Debian's Node.js
# modules (acorn).
$(WEB_BUILD_DIR)/build.ninja: CMakeLists.txt
	@emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

web: web-deps $(WEB_BUILD_DIR)/build.ninja
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

serve-web: web
	@node tools/serve-web.mjs $(WEB_BUILD_DIR) $(WEB_PORT)

# The browser build's size, load time and frame time, against the native binary's frame.
bench-web: web build
	@node Bench/Web/web-bench.mjs $(WEB_BUILD_DIR) $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_BUILD_DIR)
