#!/usr/bin/env bash
# Builds the client and starts it in a working directory prepared from data/ under run/.
# Installs any missing Debian package first. Local account files already in run/ are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-packages.sh
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLURIA_BENCH=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target zelluria
mkdir -p run
# Game data is refreshed from the repository; the player's own files (account copies,
# options.ini once changed, settings) are left as they are.
for f in data/*; do
    name="$(basename "$f")"
    if [ "$name" = "options.ini" ] && [ -e "run/options.ini" ]; then
        continue
    fi
    cp -r "$f" run/
done
[ -e run/options.ini ] || printf 'false\r\n' > run/options.ini
cd run
exec ../build-play/app/zelluria
