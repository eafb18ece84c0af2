#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in build-fuzz/ and runs each for a bounded time from the seed corpus in fuzz/corpus/.
#   tools/fuzz.sh [SECONDS_PER_TARGET]   (default 20)
# New inputs go to a scratch folder, not into the repository; a crash leaves its input there
# and the script fails.
set -euo pipefail
seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELLURIA_FUZZ=ON -DZELLURIA_BENCH=OFF >/dev/null
targets=(fuzz_duel_text fuzz_card_files fuzz_account_files)
cmake --build "$build" --target "${targets[@]}" -j2
scratch="$(mktemp -d)"
status=0
for target in "${targets[@]}"; do
    corpus="$root/fuzz/corpus/${target#fuzz_}"
    mkdir -p "$scratch/$target"
    echo "== $target ($seconds s)"
    if ! (cd "$scratch" && UBSAN_OPTIONS=halt_on_error=1 "$build/fuzz/$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=1024 -artifact_prefix="$scratch/$target-" -print_final_stats=1 \
        "$scratch/$target" "$corpus" 2>&1 | tail -15); then
        status=1
    fi
    if compgen -G "$scratch/$target-crash-*" >/dev/null || compgen -G "$scratch/$target-leak-*" >/dev/null ||
        compgen -G "$scratch/$target-timeout-*" >/dev/null || compgen -G "$scratch/$target-oom-*" >/dev/null; then
        echo "$target found a fault; its input is in $scratch"
        status=1
    fi
done
[ "$status" -ne 0 ] || rm -rf "$scratch"
exit "$status"
