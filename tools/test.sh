#!/usr/bin/env bash
# Sets up and runs the whole test suite from a fresh checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-packages.sh
rm -rf build-test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLURIA_WERROR=ON
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 600
