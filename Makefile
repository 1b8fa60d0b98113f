# The two everyday commands: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
MONKEY_SECONDS ?= 180

.PHONY: all setup configure build run test test-asan format-check bench fuzz install monkey clean

all: build

setup:
	@tools/setup

# The tests build with warnings as errors (SUMVELTA_WERROR); a plain build
# keeps whatever its build directory was configured with.
WERROR_FLAG =
test test-asan: WERROR_FLAG = -DSUMVELTA_WERROR=ON

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The desktop in this terminal; ARGS are passed on (file names). Builds only
# what the desktop needs (the program, askyn, the help file); `make test`
# builds the rest.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sumvelta askyn help_file
	@$(BUILD)/sumvelta $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DSUMVELTA_SANITIZE=ON -DSUMVELTA_BENCH=OFF $(WERROR_FLAG) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Every C++ source as the repository's .clang-format lays it out (clang-format
# from Debian); `git ls-files '*.cpp' '*.h' | xargs clang-format -i` formats.
format-check: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# sumvelta, askyn and the help file into PREFIX/bin, the examples into
# PREFIX/share/doc/sumvelta/examples, the manual page into PREFIX/share/man/man1.
# DESTDIR, when set, is put before PREFIX (for packaging).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The seeded random tester of the desktop, on the sanitizer build, in a
# read-only sandbox (tools/monkey/README.md). Not part of `make test`.
# MONKEY_SECONDS=600 runs longer; MONKEY_SEED=n repeats a run's inputs.
monkey: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DSUMVELTA_SANITIZE=ON -DSUMVELTA_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target sumvelta help_file
	python3 tools/monkey/monkey.py --program $(ASAN_BUILD)/sumvelta --out $(ASAN_BUILD)/monkey \
	    --seconds $(MONKEY_SECONDS) $(if $(MONKEY_SEED),--seed $(MONKEY_SEED))

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# Short fuzzing runs (clang's libFuzzer) of the evaluator, the compiler, the
# input readers with the methods, the help-file reader, the object streams and
# the desktop file; the help reader starts from the compiled help, the streams
# from stored dialogs, windows and calculators, the desktop file from saved
# desktops.
fuzz:
	@tools/setup fuzz
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DSUMVELTA_FUZZ=ON -DSUMVELTA_TESTS=OFF -DSUMVELTA_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target evaluator_fuzz compile_fuzz readers_fuzz \
	    help_file_fuzz help_file stream_fuzz stream_seeds desktop_file_fuzz desktop_seeds
	build-fuzz/evaluator_fuzz -max_total_time=60 -max_len=300
	build-fuzz/compile_fuzz -max_total_time=60 -max_len=4096
	build-fuzz/readers_fuzz -max_total_time=60 -max_len=4096
	@mkdir -p build-fuzz/help-corpus && cp build-fuzz/VELTHELP.HLP build-fuzz/help-corpus/
	build-fuzz/help_file_fuzz -max_total_time=60 -max_len=262144 build-fuzz/help-corpus
	@mkdir -p build-fuzz/stream_corpus && build-fuzz/stream_seeds build-fuzz/stream_corpus
	build-fuzz/stream_fuzz build-fuzz/stream_corpus -max_total_time=60 -max_len=4096
	@mkdir -p build-fuzz/desktop_corpus && build-fuzz/desktop_seeds build-fuzz/desktop_corpus
	build-fuzz/desktop_file_fuzz build-fuzz/desktop_corpus -max_total_time=60 -max_len=8192

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
