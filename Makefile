# Thin driver around CMake: `make run` builds (Release) and starts the
# program (under luit on a UTF-8 terminal, see tools/run.sh), `make test`
# builds and runs every test through CTest.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all build run test clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	bash tools/run.sh ./$(BUILD_DIR)/handodds

test: build
	bash tools/install-test-deps.sh
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
