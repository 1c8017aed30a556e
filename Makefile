# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench screenshots clean web serve-web test-web bench-web

all: build

deps:
	@scripts/deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lumora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/lumora-bench --benchmark_counters_tabular=true

screenshots: build
	docs/screenshots.sh $(BUILD)/lumora-shot

# The browser version: a static site in build-web/site, served on 127.0.0.1 by serve-web.
WEB_BUILD ?= build-web
WEB_PORT ?= 8640
web: build
	mkdir -p $(WEB_BUILD)
	$(BUILD)/lumora-glyphs $(WEB_BUILD)/baked_glyphs.cpp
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
	rm -rf $(BUILD) build-asan $(WEB_BUILD)
