#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each, starting from its
# seeds. Usage: fuzz/run-all.sh SECONDS
# Target fuzz_<kind>_<what>_fuzz takes fuzz/seeds/<kind>/ and, if present, fuzz/<kind>.dict
# and the flags of fuzz/<kind>.options.
# New inputs go to build/fuzz/corpus/<target>/, crashes to build/fuzz/artifacts/.
# Exits non-zero when a target finds a crash, leak or failed check.
set -euo pipefail

seconds="${1:?usage: fuzz/run-all.sh SECONDS}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j6

status=0
for src in fuzz/*.cpp; do
    name="$(basename "$src" .cpp)"
    target="build/fuzz/fuzz/fuzz_${name}"
    kind="${name%%_*}"
    corpus="build/fuzz/corpus/${name}"
    artifacts="build/fuzz/artifacts/${name}/"
    mkdir -p "$corpus" "$artifacts"
    args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
          -artifact_prefix="$artifacts")
    [[ -f "fuzz/${kind}.dict" ]] && args+=(-dict="fuzz/${kind}.dict")
    # fuzz/<kind>.options: more libFuzzer flags, one a line (-max_len for larger files).
    if [[ -f "fuzz/${kind}.options" ]]; then
        while read -r flag; do [[ -n "$flag" ]] && args+=("$flag"); done < "fuzz/${kind}.options"
    fi
    seeds=()
    [[ -d "fuzz/seeds/${kind}" ]] && seeds+=("fuzz/seeds/${kind}")
    echo "== ${name}: ${seconds} s"
    if ! "$target" "${args[@]}" "$corpus" "${seeds[@]}"; then
        echo "== ${name}: FAILED (see ${artifacts})"
        status=1
    fi
done
exit "$status"
