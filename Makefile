# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# A compiler cache, where installed, makes rebuilds after a pull quick.
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_ARGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif

.PHONY: all deps configure build run test tsan bench package clean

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

# Every test, headless, then the threaded code again under ThreadSanitizer.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory tsan

# Only the tests labelled "tsan" (the threaded code), in a separate ThreadSanitizer build.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_ARGS) -DPLOVENIX_TSAN=ON -DPLOVENIX_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target tsan_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -L tsan -j $(JOBS)

bench: build
	@set -e; for b in $(BUILD)/bench/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_counters_tabular=true; done

clean:
	rm -rf $(BUILD) $(TSAN_BUILD)
