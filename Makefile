# Two commands set Quelbrin up on a fresh Debian 12 machine: `make run` and `make test`.

PACKAGES := cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libicu-dev xvfb xauth x11-utils openbox fonts-ipafont-gothic qt6-translations-l10n \
            dpkg-dev desktop-file-utils appstream lintian \
            libpng-dev poppler-utils
JOBS := $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS := 180
# make install PREFIX=... DESTDIR=...
PREFIX := /usr/local
DESTDIR :=
# What the program's install needs built; the tests and benchmarks are not installed.
INSTALL_TARGETS := quelbrin quelbrin-render quelbrin-check quelbrin_data_files quelbrin_install_files

export ASAN_OPTIONS := detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps build build-asan run test bench fuzz install uninstall package clean

all: build

# Installs the Debian packages the build and the tests need, when run as root; otherwise says
# which apt-get line is needed.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y --no-install-recommends$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELBRIN_SANITIZE=ON -DQUELBRIN_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Starts Quelbrin from the build folder with the bundled data files; under a virtual display
# when there is no display. Builds only the program and its data, not the tests and benchmarks.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target quelbrin quelbrin_data_files
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY unset): starting Quelbrin under xvfb-run."; \
	  xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD)/bin/quelbrin; \
	else \
	  $(BUILD)/bin/quelbrin; \
	fi

# The whole suite, in the normal build and again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the programs, the data, the help, the icons, the desktop entry, the AppStream file and
# the manual pages under PREFIX (inside DESTDIR when given). The list of installed files is kept
# in $(BUILD)/installed-files.txt for make uninstall.
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

# Removes what the last make install put in place, and the program's own folders it made.
uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "Nothing to remove: $(BUILD)/installed-files.txt is written by make install."; exit 1; }
	tr '\n' '\0' < $(BUILD)/installed-files.txt | xargs -0 rm -f --
	sed -n 's|/[^/]*$$||p' $(BUILD)/installed-files.txt | sort -u | grep '/quelbrin$$' | \
	  tr '\n' '\0' | xargs -0 -r rmdir --ignore-fail-on-non-empty --
	rm -f $(BUILD)/installed-files.txt

# Builds the Debian package $(BUILD)/quelbrin_<version>_<architecture>.deb.
package: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	cd $(BUILD) && cpack

# The drawing benchmarks run pinned to one processor, so that their medians compare frames and
# floor copies made under the same caches; BENCH_PIN= runs them unpinned.
BENCH_PIN ?= taskset -c 0
bench: build
	$(BENCH_PIN) $(BUILD)/bin/quelbrin-bench
	$(BUILD)/bin/quelbrin-bench-lists
	$(BUILD)/bin/quelbrin-bench-search
	$(BUILD)/bin/quelbrin-bench-export

# Builds the fuzz targets with clang, libFuzzer and the sanitizers in their own folder and runs
# each for FUZZ_SECONDS seconds, starting from its corpus in fuzz/corpus/<name>/ (new inputs
# found go to $(FUZZ_BUILD)/corpus/<name>/; copy the interesting ones into the tree).
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) clang libclang-rt-14-dev"
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELBRIN_FUZZ=ON -DQUELBRIN_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target quelbrin_fuzzers
	@set -e; for source in fuzz/fuzz_*.cpp; do \
	  target=$$(basename $$source .cpp); name=$${target#fuzz_}; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
