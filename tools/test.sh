#!/usr/bin/env bash
# Sets up and runs the whole test suite from a fresh checkout: the layer and format checks, each
# fuzz target for a bounded time, every test in a build with the address and undefined-behaviour
# sanitizers, and every test in the ordinary build (last, so its summary closes the output).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-packages.sh
python3 tools/check-layers.py
bash tools/format-check.sh

export QT_QPA_PLATFORM=offscreen
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
jobs="$(nproc)"

bash tools/fuzz.sh 20

rm -rf build-asan
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLURIA_WERROR=ON -DZELLURIA_SANITIZE=ON \
    -DZELLURIA_BENCH=OFF
cmake --build build-asan -j"$jobs"
# The web engine is a Chromium of its own, built without the sanitizers; its panel is tested in
# the ordinary build only. Mesa's software renderer runs code it compiles at run time, whose
# allocations the leak check cannot tell from ours: the GL scene runs with every other check on.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -E '^(browser_tests|pages_module_tests|scene_tests_gl)$'
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 900 -R '^scene_tests_gl$'

rm -rf build-test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLURIA_WERROR=ON
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600
