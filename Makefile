# Thin wrapper over CMake. `make play` and `make test` install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps play-deps configure build play test bench sanitize screenshot install uninstall clean

all: build

deps:
	./tools/install-deps.sh

play-deps:
	./tools/install-deps.sh play

configure:
	cmake -S . -B $(BUILD) -DBUBBLE_TESTS=ON -DBUBBLE_BENCH=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its generated data: no test suite, benchmarks or JVM library, which
# neither need building nor their packages installing to play. A later `make test` turns them
# on again in the same build folder.
play: play-deps
	cmake -S . -B $(BUILD) -DBUBBLE_TESTS=OFF -DBUBBLE_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target bubble
	./$(BUILD)/app/desktop/bubble $(ARGS)

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	for b in $(BUILD)/bench/bench_*; do $$b; done

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DBUBBLE_SANITIZE=ON -DBUBBLE_BENCH=OFF"

screenshot: deps build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/app/desktop/bubble --screenshot $(or $(OUT),screenshot.png) --frames $(or $(FRAMES),120) $(ARGS)

# `make install PREFIX=DIR` (default /usr/local; DESTDIR=... stages it for packaging). It builds
# first only when the build folder is missing or stale.
install:
	@test -f $(BUILD)/CMakeCache.txt || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes every file the last `make install` from this build folder wrote.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P tools/uninstall.cmake

clean:
	rm -rf $(BUILD) build-sanitize
