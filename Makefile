# The commands a newcomer needs: `make run`, `make test`, `make package`. Each installs what it
# is missing, and only that (scripts/deps).
BUILD ?= build
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# A build folder made by make starts without the tests and benchmarks, so each target needs
# only its own packages; `make test` and `make bench` switch theirs on, and they stay on.
FRESH_BUILD_FLAGS = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DLUMORA_TESTS=OFF -DLUMORA_BENCH=OFF)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FRESH_BUILD_FLAGS)

.PHONY: all deps build run test bench package screenshots clean web serve-web test-web bench-web

all: build

deps:
	@scripts/deps build

build: deps
	$(CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lumora

test:
	@scripts/deps test
	$(CONFIGURE) -DLUMORA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench:
	@scripts/deps bench
	$(CONFIGURE) -DLUMORA_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/lumora-bench --benchmark_counters_tabular=true
	bench/window_bench.py $(BUILD)

# The Debian package, built apart from the developer's folder: no tests or benchmarks, the
# distribution's hardening flags, installed under /usr.
package:
	@scripts/deps package
	packaging/build-package $(PACKAGE_BUILD) $(JOBS) $(CMAKE_FLAGS)

screenshots: build
	docs/screenshots.sh $(BUILD)/lumora-shot

# The browser version: a static site in build-web/site, served on 127.0.0.1 by serve-web.
WEB_BUILD ?= build-web
WEB_PORT ?= 8640
web: build
	@scripts/deps web
	mkdir -p $(WEB_BUILD)
	$(BUILD)/lumora-glyphs $(WEB_BUILD)/baked_glyphs.cpp.new
	cmp -s $(WEB_BUILD)/baked_glyphs.cpp.new $(WEB_BUILD)/baked_glyphs.cpp \
	  || mv $(WEB_BUILD)/baked_glyphs.cpp.new $(WEB_BUILD)/baked_glyphs.cpp
	rm -f $(WEB_BUILD)/baked_glyphs.cpp.new
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DLUMORA_BAKED_GLYPHS=$(abspath $(WEB_BUILD))/baked_glyphs.cpp $(CMAKE_FLAGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "Lumora in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

test-web: web
	web/tests/run.sh $(BUILD) $(WEB_BUILD)

bench-web: web
	web/tests/run.sh $(BUILD) $(WEB_BUILD) --bench

clean:
	rm -rf $(BUILD) build-asan $(PACKAGE_BUILD) $(WEB_BUILD)
