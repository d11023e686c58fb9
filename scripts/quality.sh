# The checks beyond the suites, for test.sh: the unit suites again under AddressSanitizer
# and UndefinedBehaviorSanitizer, a thousand games and replays under valgrind, and a
# bounded run of each fuzz target. Sourced after setup.sh; the caller has set -euo pipefail.

readonly QUALITY_SANITIZE_BUILD="$TOVPELKO_ROOT/build-sanitize"
readonly QUALITY_FUZZ_BUILD="$TOVPELKO_ROOT/build-fuzz"
readonly QUALITY_FUZZ_RUNS=${TOVPELKO_FUZZ_RUNS:-200000}
readonly QUALITY_SUPPRESSIONS="$TOVPELKO_ROOT/tests/sanitizers"

quality_sanitizers() {
    setup_say "unit suites under AddressSanitizer and UndefinedBehaviorSanitizer"
    [[ -f "$QUALITY_SANITIZE_BUILD/build.ninja" ]] ||
        cmake -S "$TOVPELKO_ROOT" -B "$QUALITY_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVPELKO_SANITIZE=ON
    cmake --build "$QUALITY_SANITIZE_BUILD"
    (cd "$QUALITY_SANITIZE_BUILD" &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
        LSAN_OPTIONS="suppressions=$QUALITY_SUPPRESSIONS/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure -L unit -j"$(nproc)")
}

quality_valgrind() {
    setup_say "a thousand games and replays under valgrind"
    QT_QPA_PLATFORM=offscreen valgrind --quiet --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --error-exitcode=1 --num-callers=30 \
        --suppressions="$QUALITY_SUPPRESSIONS/valgrind.supp" \
        "$TOVPELKO_BUILD/tests/soak_test"
}

quality_fuzz() {
    setup_say "fuzz targets, $QUALITY_FUZZ_RUNS runs each"
    [[ -f "$QUALITY_FUZZ_BUILD/build.ninja" ]] ||
        CXX=clang++ cmake -S "$TOVPELKO_ROOT" -B "$QUALITY_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTOVPELKO_FUZZ=ON -DTOVPELKO_TESTS=OFF
    cmake --build "$QUALITY_FUZZ_BUILD"
    local target corpus
    for target in "$QUALITY_FUZZ_BUILD"/fuzz/*_fuzz; do
        corpus="$(mktemp -d "${TMPDIR:-/tmp}/tovpelko-corpus.XXXXXX")"
        QT_QPA_PLATFORM=offscreen "$target" -runs="$QUALITY_FUZZ_RUNS" -seed=1 "$corpus" 2>&1 | tail -n 3
        rm -rf "$corpus"
    done
}
