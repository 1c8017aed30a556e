#!/bin/sh
# Runs the browser build's tests (or, with --bench, its benchmarks) in Debian's headless
# chromium. Usage: web/tests/run.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [--bench]
set -eu
native=$(realpath "${1:-build}")
web=$(realpath "${2:-build-web}")
cd "$(dirname "$0")"
# puppeteer-core only: the browser is Debian's, nothing is downloaded for it.
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --silent
if [ "${3:-}" = "--bench" ]; then
  exec node browser_bench.mjs "$web/site"
fi
exec node browser_test.mjs "$native" "$web/site"
