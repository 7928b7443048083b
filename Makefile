# Thin driver around CMake: `make` builds both programs (handodds-exact
# needs Boost's headers; without them it is left out and the rest builds),
# `make run` builds the program alone (Release) and starts it (under luit on
# a UTF-8 terminal, see tools/run.sh), `make deps` installs what every target
# needs (tools/install-test-deps.sh, as root on Debian), `make test` builds
# and runs every test through CTest, installing what is missing first, `make
# check` the native tests alone, `make format` formats the C++ and the
# page's JavaScript (`make format-check` only checks), `make bench` times
# the fast trial engine against the plain one (BENCH_ARGS are passed to the
# benchmark, e.g. BENCH_ARGS=--trials=10000000), `make windows` builds
# handodds.exe and handodds-exact.exe for Windows in build-windows/ with
# MinGW-w64, `make web` builds the web page into build-web/ with
# Emscripten, `make bench-web` times the page's engine in Chromium against
# the straightforward engine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 90
BATCH_FUZZ_SECONDS ?= 60
DECK_FUZZ_SECONDS ?= 45
LIST_FUZZ_SECONDS ?= 30

.PHONY: all build run deps test check format format-check test-sanitize fuzz bench bench-web windows web dist clean

all: build

build:
	cmake -S . -B '$(BUILD_DIR)' -DCMAKE_BUILD_TYPE=Release
	cmake --build '$(BUILD_DIR)' -j $(JOBS)

# Builds the program alone, not the tests, so that a first run starts soon,
# and shows the build's progress without make's directory notes.
run:
	@cmake -S . -B '$(BUILD_DIR)' -DCMAKE_BUILD_TYPE=Release
	@MAKEFLAGS=--no-print-directory cmake --build '$(BUILD_DIR)' -j $(JOBS) --target handodds
	@bash tools/run.sh '$(BUILD_DIR)/handodds'

# What every target and test needs, installed where missing (Debian, as
# root); a machine that has it all is left as it is.
deps:
	bash tools/install-test-deps.sh

# Installs what is missing only when a quick look finds something missing,
# before configuring, so that the build finds Boost's headers.
DEPS_CHECK = bash tools/install-test-deps.sh --check 2>/dev/null || $(MAKE) deps

# The tests are switched on explicitly, and a run that finds none fails, so
# that a build directory configured without them cannot pass for a test run.
test:
	@$(DEPS_CHECK)
	cmake -S . -B '$(BUILD_DIR)' -DCMAKE_BUILD_TYPE=Release -DHANDODDS_TESTS=ON
	cmake --build '$(BUILD_DIR)' -j $(JOBS)
	cd '$(BUILD_DIR)' && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The native tests alone (CTest's label `native`: the unit tests and the
# programs' tests on this machine, not Wine, the page, the release or the
# other processors), for the edit-test loop; nothing is installed.
check:
	cmake -S . -B '$(BUILD_DIR)' -DCMAKE_BUILD_TYPE=Release -DHANDODDS_TESTS=ON
	cmake --build '$(BUILD_DIR)' -j $(JOBS)
	cd '$(BUILD_DIR)' && ctest --output-on-failure --no-tests=error -j $(JOBS) -L native

# The C++ by clang-format (the repository's .clang-format) and the page's
# JavaScript by the formatter web/package.json pins, formatted in place;
# format-check changes nothing and fails on a file not formatted, as the
# tests do (tools/format.sh).
format:
	bash tools/format.sh

format-check:
	bash tools/format.sh --check

# The whole suite again, built with AddressSanitizer and UBSan. The Windows
# programs do not change with it, so their tests under Wine run in `make
# test` alone.
test-sanitize:
	@$(DEPS_CHECK)
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANDODDS_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Feeds the dialogue generated input for FUZZ_SECONDS, then the trial
# engine generated batches for BATCH_FUZZ_SECONDS, then the deck
# description's reader and solver generated descriptions for
# DECK_FUZZ_SECONDS, then the deck lists' reader generated lists for
# LIST_FUZZ_SECONDS; fails on any crash, hang, sanitizer report, batch that
# differs from the plain engine's, odds that do not add up or a list whose
# description does not read back as its cards.
fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHANDODDS_FUZZ=ON -DHANDODDS_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target handodds_dialogue_fuzzer handodds_batch_fuzzer handodds_deck_fuzzer handodds_decklist_fuzzer
	rm -rf build-fuzz/corpus build-fuzz/batch-corpus build-fuzz/deck-corpus build-fuzz/list-corpus
	mkdir -p build-fuzz/corpus build-fuzz/batch-corpus build-fuzz/deck-corpus build-fuzz/list-corpus
	./build-fuzz/handodds_dialogue_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/dialogue_seeds
	./build-fuzz/handodds_batch_fuzzer -max_total_time=$(BATCH_FUZZ_SECONDS) -timeout=120 -rss_limit_mb=2048 -print_final_stats=1 -max_len=32 -len_control=0 -artifact_prefix=build-fuzz/batch- build-fuzz/batch-corpus fuzz/batch_seeds
	./build-fuzz/handodds_deck_fuzzer -max_total_time=$(DECK_FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -max_len=2048 -artifact_prefix=build-fuzz/deck- build-fuzz/deck-corpus fuzz/deck_seeds
	./build-fuzz/handodds_decklist_fuzzer -max_total_time=$(LIST_FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -max_len=4096 -artifact_prefix=build-fuzz/list- build-fuzz/list-corpus fuzz/decklist_seeds

BENCH_ARGS ?=
bench: build
	'$(BUILD_DIR)/handodds_bench' $(BENCH_ARGS)
	cmake --build '$(BUILD_DIR)' -j $(JOBS) --target handodds_deck_bench
	'$(BUILD_DIR)/handodds_deck_bench'
	cmake --build '$(BUILD_DIR)' -j $(JOBS) --target handodds_dealer_bench
	'$(BUILD_DIR)/handodds_dealer_bench'

# Statically linked, so the two files run on a bare Windows 10 or later.
windows:
	JOBS=$(JOBS) bash tools/build-windows.sh build-windows

# The page's engine in headless Chromium against the native straightforward
# engine (BENCH_WEB_ARGS are passed on, e.g. BENCH_WEB_ARGS=--trials=100000000),
# then the deck view's answers after a keystroke (web/deck_bench.mjs).
BENCH_WEB_ARGS ?=
bench-web: build web
	@$(DEPS_CHECK)
	cd web && node bench.mjs $(BENCH_WEB_ARGS)
	cd web && node deck_bench.mjs

# One index.html that works opened from disk, with the service worker, the
# manifest and the icon beside it for a static host.
web:
	JOBS=$(JOBS) bash tools/build-web.sh build-web

# The release, the same bytes from any clone: see tools/dist.sh.
dist:
	JOBS=$(JOBS) bash tools/dist.sh dist

# Every build folder: the Makefile's, those the tests build for the other
# targets (tools/build-arm64.sh, tools/build-wasm.sh), the release's, and the
# release itself. A build folder that is the source tree or holds it
# (BUILD_DIR=.., say) is refused rather than removed.
clean:
	@dir="$$(realpath -m -- '$(BUILD_DIR)')"; case "$(CURDIR)/" in "$${dir%/}/"*) \
	  echo "make clean: BUILD_DIR '$(BUILD_DIR)' holds the sources; not removed" >&2; \
	  exit 1;; esac
	rm -rf -- '$(BUILD_DIR)' build-asan build-fuzz build-windows build-web \
	  build-arm64 build-wasm-simd128 build-wasm-plain build-dist dist
