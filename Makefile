# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
HOST := build/host
ASAN := build/host-asan
TSAN := build/host-tsan
WIN32 := build/win32
WIN64 := build/win64
FUZZ := build/fuzz

.PHONY: run test deps deps-linux deps-deb install deb host asan tsan win32 win64 msi test-msi test-host test-asan test-tsan test-win32 test-win64 fuzz faults bench format format-check lint analyze clean

# The built component is registered into the user's store when the store
# does not name it yet; then the programs are listed through it.
CLASS_KEY := HKCR\CLSID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}\InprocServer32
run: deps-linux host
	@$(HOST)/bin/kelvaron registry export '$(CLASS_KEY)' 2>/dev/null | \
	  grep -qF '"$(abspath $(HOST))/bin/Kelvaron.so"' || $(HOST)/bin/kelvaron register
	$(HOST)/bin/kelvaron list

# The Linux build installed under PREFIX (/usr/local unless given), into
# DESTDIR where one is given (a staging tree), stripped.
PREFIX ?= /usr/local
install: deps-linux host
	DESTDIR="$(DESTDIR)" $(CMAKE) --install $(HOST) --prefix "$(PREFIX)" --strip

# The Debian package of the Linux build, kelvaron_VERSION_ARCH.deb in
# DEB_OUT (build/ unless given), then checked by lintian: an error or a
# warning fails the target.
DEB_OUT ?= build
deb: deps-deb host
	@package=$$(packaging/linux/build_deb.sh $(HOST) $(DEB_OUT)) && echo "$$package" && \
	  lintian --fail-on error,warning "$$package"

test: deps host asan tsan win32 win64
	$(MAKE) format-check lint test-host test-asan test-tsan test-win32 test-win64 fuzz

# Each set-up installs what its work needs and no more: deps-linux the Linux
# build, deps-deb that and the package's tools, deps everything that
# `make test` runs (Wine, mingw-w64, clang, Xvfb, ...).
deps:
	@scripts/install-deps.sh all

deps-linux:
	@scripts/install-deps.sh linux

deps-deb:
	@scripts/install-deps.sh deb

host:
	@$(CMAKE) -S . -B $(HOST) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build $(HOST) -j $(JOBS)

asan:
	@$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKELVARON_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
	  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@$(CMAKE) --build $(ASAN) -j $(JOBS)

# Under ThreadSanitizer (clang's): the frame's tests, whose threads race the
# first class object and type information, and those of the registry store
# and of the handle tables, whose threads share one store and one table.
TSAN_TESTS := server_tests registry_posix_tests platform_posix_tests
space := $(subst ,, )
tsan:
	@CC=clang CXX=clang++ $(CMAKE) -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=Debug -DKELVARON_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
	  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
	@$(CMAKE) --build $(TSAN) -j $(JOBS) --target $(TSAN_TESTS)

win32:
	@$(CMAKE) -S . -B $(WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARON_HOST_BUILD=$(abspath $(HOST)) >/dev/null
	@$(CMAKE) --build $(WIN32) -j $(JOBS)

# The same sources for 64-bit Windows (x64), tested in a 64-bit prefix.
win64:
	@$(CMAKE) -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARON_HOST_BUILD=$(abspath $(HOST)) >/dev/null
	@$(CMAKE) --build $(WIN64) -j $(JOBS)

# The Windows Installer packages, in build/msi: Kelvaron-VERSION-x64.msi (both
# builds, each in its own Program Files folder and registry view) and
# Kelvaron-VERSION-x86.msi (the 32-bit build alone, for 32-bit Windows).
MSI := build/msi
msi: win32 win64
	@for arch in x64 x86; do \
	  $(CMAKE) -DARCH=$$arch -DWIN32_BIN=$(WIN32)/bin -DWIN64_BIN=$(WIN64)/bin \
	    -DOUTPUT_DIR=$(MSI) -P packaging/msi/build-msi.cmake || exit 1; \
	done

# The packages' tests under Wine (labelled msi, in build/win64): install,
# both scripting hosts, the registry against regsvr32's, repair, upgrade,
# removal; and the 32-bit package in a 32-bit prefix.
test-msi: win32 win64
	cd $(WIN64) && ctest --output-on-failure -L msi
	cd $(WIN32) && ctest --output-on-failure -L msi

# The host's tests include the fault sweep's sample (the test fault_sample,
# labelled faults: 1,000 runs drawn by a seed that the commit fixes);
# FAULT_SAMPLE=off leaves it out.
FAULT_SAMPLE ?= on
test-host:
	@[ "$(FAULT_SAMPLE)" = on ] || echo "the fault sample is left out (FAULT_SAMPLE=off)"
	cd $(HOST) && ctest --output-on-failure -j $(JOBS) $(if $(filter on,$(FAULT_SAMPLE)),,-LE faults)

test-asan:
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -LE faults

test-tsan:
	cd $(TSAN) && ctest --output-on-failure -j $(JOBS) -R '^($(subst $(space),|,$(TSAN_TESTS)))$$'

test-win32:
	cd $(WIN32) && ctest --output-on-failure -j $(JOBS)

test-win64:
	cd $(WIN64) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of tests/fuzz, built by clang with libFuzzer in a tree of
# their own and run as its tests labelled fuzz, side by side: each for
# FUZZ_SECONDS (30 by default; the registry script's twice as long), seeded
# with files of the build and the Linux tree's module.
fuzz: host
	@CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 \
	  -DCMAKE_CXX_FLAGS=-O1 -DKELVARON_FUZZ=ON -DKELVARON_HOST_BUILD=$(abspath $(HOST)) >/dev/null
	@$(CMAKE) --build $(FUZZ) -j $(JOBS) --target kelvaron_fuzzers
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS) -L fuzz

# The fault sweep of tests/faults over the host build: every command of
# kelvaron under an error injected by strace at each occurrence of its file
# and memory calls, FAULT_JOBS runs at a time, each checked; it reports the
# count of each class and every failure with the line that repeats it.
FAULT_JOBS ?= $(JOBS)
faults: deps host
	tests/faults/fault_sweep.sh --bin $(HOST)/bin --work $(HOST)/faults --jobs $(FAULT_JOBS)

# Every benchmark, each measured beside its peer in the same run; the script
# benchmark runs under Wine once build/win32 has been built.
# Every benchmark runs, whatever an earlier one gave; a missed target or a
# failure is named at the end, and fails the target.
bench: deps host
	@missed=""; \
	for b in survey_bench close_bench import_bench registry_bench script_bench dispatch_bench; do \
	  if [ -x $(HOST)/bin/$$b ]; then echo "== $$b"; $(HOST)/bin/$$b || missed="$$missed $$b"; fi; \
	done; \
	if [ -f $(WIN32)/bin/Kelvaron.DLL ]; then \
	  echo "== script_calls (VBScript under Wine's cscript)"; \
	  bench/run_script_calls.sh $(WIN32) || missed="$$missed script_calls"; \
	fi; \
	if [ -f $(WIN64)/bin/Kelvaron.DLL ] && [ -f $(WIN32)/bin/Kelvaron.DLL ]; then \
	  echo "== script_calls (64-bit cscript, in process and through the surrogate)"; \
	  bench/run_script_calls.sh $(WIN64) $(WIN32) || missed="$$missed script_calls_64"; \
	fi; \
	if [ -n "$$missed" ]; then echo "make bench: a target missed or a benchmark failed in:$$missed"; exit 1; fi

# The sources that the repository's .clang-format governs.
FORMATTED = $$(git ls-files '*.c' '*.cc' '*.h')
format:
	clang-format -i $(FORMATTED)

# Fails, naming each place, where a tracked source is not as clang-format
# would write it.
format-check:
	clang-format --dry-run -Werror $(FORMATTED)

# clang-tidy (.clang-tidy: the naming rule, bugprone-*, performance-*,
# misc-*) over every tracked source of build/host, then those of build/win32
# and build/win64 that the host does not compile or that have _WIN32 or _WIN64
# branches; any warning fails.
lint:
	@scripts/lint.sh $(JOBS)

# The static analyzer (clang-analyzer-* of .clang-tidy) over the same
# sources and views. Not part of make test: it takes twice as long again as
# the lint.
analyze:
	@KELVARON_LINT_ANALYZER=only scripts/lint.sh $(JOBS)

clean:
	rm -rf build
