# Everything a newcomer needs: `make run` and `make test` (`make help` lists the rest).
JOBS ?= $(shell nproc)
# One test per core in every build: at two per core the release run was
# faster, but road tests that wait in real time for loopback replies came up
# late often enough to fail a run now and then.
TEST_JOBS ?= $(JOBS)
SECONDS ?= 60
# Walks of the random tester running side by side in `make monkey`.
MONKEY_JOBS ?= 2
RELEASE := build/release
ASAN := build/asan
TSAN := build/tsan
CMAKE_FLAGS := -G Ninja -Wno-dev
SANITIZER_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
# Each build compiles its sources in batches of eight, one compiler run a
# batch, which parses the headers they share once: a clean build takes about
# half the time. UNITY=OFF compiles file by file (one file's change rebuilds
# only that file, and a file missing an include of its own shows).
UNITY ?= ON
UNITY_STAMP := build/.unity-$(UNITY)
CMAKE_FLAGS += -DMIREVO_UNITY=$(UNITY)
# ccache hits across checkouts in different folders (CI clones anew each run).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: help deps build build-asan build-tsan test test-release test-asan test-tsan test-fuzz \
        fuzz monkey bench run clean

help:
	@echo "make run          install missing packages, build the application and the loopback servers, start them"
	@echo "                  (they continue the sample world of the last run; FRESH=1 starts it as shipped)"
	@echo "make test         build and run every test: release, ASan+UBSan, ThreadSanitizer (threaded parts)"
	@echo "                  and a few seconds of libFuzzer per fuzz target"
	@echo "make bench        build and run every benchmark: one 'ratio <name> <value> (...)' line per comparison"
	@echo "make fuzz         fuzz each target for SECONDS seconds (default $(SECONDS)): make fuzz SECONDS=600"
	@echo "make monkey       seeded random walks over every screen for SECONDS seconds, fresh seeds, against"
	@echo "                  misbehaving peers (MONKEY_JOBS=$(MONKEY_JOBS) at once): make monkey SECONDS=600"
	@echo "make build        the release build with its tests, in $(RELEASE)"
	@echo "make build-asan | build-tsan    the sanitizer builds (the fuzz targets are in the ASan one), in build/<name>"
	@echo "make test-release | test-asan | test-tsan | test-fuzz    one part of make test"
	@echo "make deps         install the missing Debian packages (needs apt and sudo rights)"
	@echo "make clean        remove every build"
	@echo "UNITY=OFF         (with any of them) compile file by file rather than in batches of eight"
	@echo "One test: ctest --test-dir $(RELEASE) -R <name> --output-on-failure"

deps:
	@bash scripts/install-deps.sh

# A change of UNITY configures every build folder again.
$(UNITY_STAMP):
	@mkdir -p build && rm -f build/.unity-* && touch $@

# Also made anew when this file changes, so new flags reach an existing build folder.
$(RELEASE)/build.ninja: Makefile $(UNITY_STAMP) | deps
	cmake -S . -B $(RELEASE) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"

# The ASan+UBSan build is clang's, so that its instrumented libraries also
# serve the fuzz targets (libFuzzer is clang's). Only the release build runs
# the benchmarks, so the sanitizer build leaves them out.
$(ASAN)/build.ninja: Makefile $(UNITY_STAMP) | deps
	@# CMake cannot switch a configured folder to another compiler: one made with GCC starts anew.
	@if [ -f $(ASAN)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' $(ASAN)/CMakeCache.txt; then \
	  echo "$(ASAN) was configured with another compiler: configuring it anew"; rm -rf $(ASAN); fi
	cmake -S . -B $(ASAN) $(CMAKE_FLAGS) $(SANITIZER_FLAGS) -DMIREVO_SANITIZE=ON -DMIREVO_FUZZ=ON -DMIREVO_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

$(TSAN)/build.ninja: Makefile $(UNITY_STAMP) | deps
	cmake -S . -B $(TSAN) $(CMAKE_FLAGS) $(SANITIZER_FLAGS) -DMIREVO_TSAN=ON

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

build-tsan: deps $(TSAN)/build.ninja
	cmake --build $(TSAN) -j $(JOBS)

test-release: build
	ctest --test-dir $(RELEASE) -j $(TEST_JOBS) --output-on-failure

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) -j $(JOBS) --label-exclude fuzz --output-on-failure

test-tsan: build-tsan
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --test-dir $(TSAN) -j $(JOBS) --output-on-failure

test-fuzz: build-asan
	UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN) -j $(JOBS) --label-regex fuzz --output-on-failure

# The release tests run while the ASan+UBSan build compiles behind them at the
# lowest priority (scripts/test-all.sh says why); the four targets above run
# the parts one by one.
test:
	@MAKE="$(MAKE)" bash scripts/test-all.sh

# Every benchmark of the release build, one after the other, so none of them
# measures another's load.
bench: build
	@for b in $(RELEASE)/bench/bench_*; do echo "== $${b##*/}"; $$b || exit 1; done

# Longer fuzzing; what each target finds is kept in $(ASAN)/corpus/<target>.
fuzz: build-asan
	@for target in $(ASAN)/fuzz/fuzz_*; do \
	  name=$${target##*/fuzz_}; mkdir -p $(ASAN)/corpus/$$name; echo "== $$name"; \
	  UBSAN_OPTIONS=print_stacktrace=1 $$target -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 $(ASAN)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# Fresh seeds of the random tester on the release build, where a run-loop
# task above 16 ms fails a walk; what each failing walk printed is kept in
# build/monkey/seed-<n>.log.
monkey: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target monkey_run
	$(RELEASE)/tests/monkey/monkey_run $(SECONDS) --jobs $(MONKEY_JOBS) --longest-task-ms 16 --logs build/monkey

# Only what it runs: the application and the loopback servers.
run: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target mirevo mirevo-gateway
	@# exec: make passes a TERM on to its child, which must be the script itself
	@# (a shell between them would die of it and leave the script running).
	@FRESH=$(FRESH) exec bash scripts/run.sh $(RELEASE)

clean:
	rm -rf build
