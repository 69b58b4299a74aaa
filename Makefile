# Thin wrapper over CMake. `make play` and `make test` install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build play test bench sanitize screenshot clean

all: build

deps:
	./tools/install-deps.sh

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: deps build
	./$(BUILD)/app/desktop/bubble $(ARGS)

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps build
	for b in $(BUILD)/bench/bench_*; do $$b; done

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DBUBBLE_SANITIZE=ON -DBUBBLE_BENCH=OFF"

screenshot: deps build
	xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/app/desktop/bubble --screenshot $(or $(OUT),screenshot.png) --frames $(or $(FRAMES),120) $(ARGS)

clean:
	rm -rf $(BUILD) build-sanitize
