# The README's commands. Each first installs what is missing.
BUILD_DIR ?= build/asan
RELEASE_DIR ?= build/release
FUZZ_DIR ?= build/fuzz
JOBS ?= $(shell nproc)
CTEST_ARGS ?=
# The tests and the fuzzers are built by one compiler, so code that one of them cannot
# compile does not go unseen.
TEST_CC ?= clang
TEST_CXX ?= clang++

.PHONY: deps configure build test run bench fuzz format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DYUMBORA_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=$(TEST_CC) -DCMAKE_CXX_COMPILER=$(TEST_CXX) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 300 $(CTEST_ARGS)

run: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUMBORA_TESTS=OFF >/dev/null
	@[ -x $(RELEASE_DIR)/program/yumbora ] || echo "make run: the first build takes several minutes (about 15 at six jobs); the window opens when it ends."
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@scripts/run-app $(RELEASE_DIR)

bench: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUMBORA_TESTS=OFF -DYUMBORA_BENCH=ON >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@# The window benches need a display: without one they run on a virtual one of a desktop's depth.
	@for b in $(RELEASE_DIR)/bench/*/bench_*; do [ -x "$$b" ] || continue; \
	  if [ -n "$$DISPLAY" ] || ! command -v xvfb-run >/dev/null; then "$$b"; \
	  else xvfb-run -a -s "-screen 0 1280x1024x24" "$$b"; fi; done

fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=$(TEST_CC) -DCMAKE_CXX_COMPILER=$(TEST_CXX) -DYUMBORA_SANITIZE=ON -DYUMBORA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
