# Thin driver around CMake: `make run` builds (Release) and starts the
# program, `make test` builds and runs every test through CTest, `make bench`
# times the fast trial engine against the plain one (BENCH_ARGS are passed
# to the benchmark, e.g. BENCH_ARGS=--trials=10000000).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all build run test bench clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/handodds

test: build
	bash tools/install-test-deps.sh
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

BENCH_ARGS ?=
bench: build
	@test -x ./$(BUILD_DIR)/handodds_bench || { echo \
	  "handodds_bench needs Google Benchmark (Debian: libbenchmark-dev)"; \
	  exit 1; }
	./$(BUILD_DIR)/handodds_bench --benchmark_repetitions=5 \
	  --benchmark_enable_random_interleaving=true $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR)
