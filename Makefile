# Entry points for users and CI. The real build is CMake + Ninja.
#   make test   install what is missing, build under ASan/UBSan with warnings as errors, run every test
#   make run    install what is missing, build the program optimised (not the tests), start the
#               controller in build/run/38/
#   make bench  build optimised and run the benchmarks
#   make fuzz   build the libFuzzer targets with clang (build/fuzz) and run each FUZZ_SECONDS

JOBS ?= $(shell nproc)
# What `make run` builds: the program and whatever it loads at run time, not the tests.
RUN_TARGETS ?= win38
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps test run site bench fuzz clean

all: build/release/build.ninja
	cmake --build build/release -j $(JOBS)

deps:
	@tools/install_deps.sh

build/asan/build.ninja: CMakeLists.txt | deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWIN38_SANITIZE=ON -DWIN38_BENCH=OFF

build/release/build.ninja: CMakeLists.txt | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWIN38_WERROR=OFF

test: build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 600

run: build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target $(RUN_TARGETS)
	mkdir -p build/run/38
	@headless=$${WIN38_HEADLESS:-$$( [ -n "$$DISPLAY" ] && echo 0 || echo 1 )}; \
	if [ "$$headless" = 0 ]; then \
	  echo "win38: windows on display $$DISPLAY; the console is the session window, which opens at start when"; \
	  echo "       SessionWin=1 is set in section [Win 38] of $${WIN38_INI:-$${XDG_CONFIG_HOME:-$$HOME/.config}/win38/QRA47.INI};"; \
	  echo "       WIN38_HEADLESS=1 make run keeps the console on this terminal"; fi; \
	cd build/run/38 && WIN38_HEADLESS=$$headless ../../release/win38 $(ARGS)

# A small site (tools/site.sh): a controller headless in the background (unit 0, its log in
# build/run/site/c1.log) and its gateway (47.0.0.E: unit 100) on this terminal, linked through
# the link hub that the controller starts. Ctrl-C ends both; the hub ends with the last of them.
# With WIN38_SITE=name the site has its own folders (build/run/site/name/...) and its own hub, so
# several sites run side by side.
site: build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target $(RUN_TARGETS)
	tools/site.sh build/release/win38 build/run/site $(ARGS)

bench: all
	build/release/win38_bench

# FUZZ_TARGETS names targets without "_fuzz" (default: all of fuzz/); FUZZ_JOBS runs that many
# at once (see fuzz/run_fuzz.sh).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

build/fuzz/build.ninja: CMakeLists.txt | deps
	CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWIN38_FUZZ=ON \
	  -DWIN38_SANITIZE=ON -DWIN38_WERROR=OFF -DWIN38_BENCH=OFF

fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run_fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
