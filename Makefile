# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
TSAN_BUILD ?= build-tsan
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-win
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
# Seconds each fuzz target runs in `make test`: enough to catch a target out of step with its decoder.
FUZZ_CHECK_SECONDS ?= 5
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# A compiler cache, where installed, makes rebuilds after a pull quick.
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_ARGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif

.PHONY: all deps configure build run test test-others tsan asan fuzz bench package clean windows wintest soak

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program (its help texts are copied at configure time); `make test` builds the rest.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target Plovenix
	./$(BUILD)/Plovenix

# A Debian package of what `cmake --install` installs, in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# Every test, headless, then the threaded code again under ThreadSanitizer, the rest under
# AddressSanitizer, each decoder's fuzz target for a few seconds and the Windows build under Wine.
# The end-to-end tests share one X server lock and so run one after another on one core: they run
# in the background while the other builds take the rest of the machine at a lower priority, and
# their output is printed when both are done.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE e2e -j $(JOBS)
	@rm -f $(BUILD)/e2e.rc; echo "== end-to-end tests in the background (output: $(BUILD)/e2e.log)"; \
	( cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L e2e >e2e.log 2>&1; \
	  echo $$? >e2e.rc ) & \
	rest=0; nice -n 15 $(MAKE) --no-print-directory test-others || rest=$$?; \
	wait; echo "== end-to-end tests"; cat $(BUILD)/e2e.log; \
	e2e=$$(cat $(BUILD)/e2e.rc 2>/dev/null || echo 1); \
	if [ "$$e2e" != 0 ]; then echo "end-to-end tests failed"; fi; \
	if [ "$$rest" != 0 ]; then echo "sanitizer, fuzz or Windows tests failed"; fi; \
	[ "$$e2e" = 0 ] && [ "$$rest" = 0 ]

test-others:
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_CHECK_SECONDS)
	$(MAKE) --no-print-directory wintest

# Only the tests labelled "tsan" (the threaded code), in a separate ThreadSanitizer build.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_ARGS) -DPLOVENIX_TSAN=ON -DPLOVENIX_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tsan_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -L tsan -j $(JOBS)

# The unit and window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# separate build; no end-to-end runs, no benchmarks.
asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_ARGS) -DPLOVENIX_ASAN=ON -DPLOVENIX_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
		ctest --output-on-failure -LE "e2e|install" -j $(JOBS)

# Each decoder's fuzz target for FUZZ_SECONDS, from the seeds in tests/fuzz/seeds; the corpus
# grows in $(FUZZ_BUILD)/corpus. Every target runs; the end names each one that failed.
FUZZ_TARGETS = timer_line drive_line ini text_decoding string_ex sound_file time_phrase
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (scripts/install-deps)"; exit 1; }
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_ARGS) -DCMAKE_CXX_COMPILER=clang++ \
		-DPLOVENIX_FUZZ=ON -DPLOVENIX_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@failed=""; for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/fuzz/lsan.supp \
		$(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/seeds/$$t \
			|| failed="$$failed fuzz_$$t"; done; \
	if [ -n "$$failed" ]; then echo "fuzz targets that failed:$$failed (inputs in $(FUZZ_BUILD)/)"; exit 1; fi

# Everything below the window layer for 64-bit Windows, cross-built with mingw-w64, and its tests.
windows: deps
	cmake -S . -B $(WIN_BUILD) $(CMAKE_ARGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPLOVENIX_BENCH=OFF
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows test programs under Wine: one private prefix in $(WIN_BUILD), one Wine session.
wintest: windows
	./scripts/wintest $(WIN_BUILD) $(JOBS)

# A simulated week of the real program under libfaketime (about five minutes): every time-up rings once,
# in its second or at the wake-up; prints the week's figures. SOAK_SPEED: simulated seconds per real one.
SOAK_SPEED ?= 3600
soak: configure
	cmake --build $(BUILD) -j $(JOBS) --target Plovenix
	bash tests/soak/soak.sh $(BUILD)/Plovenix 7 $(SOAK_SPEED)

bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_counters_tabular=true; done

clean:
	rm -rf $(BUILD) $(TSAN_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
