#!/usr/bin/env bash
# Started where no display can be reached, the game says so in one line on stderr and ends
# with status 1: no core dump, no toolkit warnings.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly EXIT_NO_DISPLAY=1

[[ -x "$E2E_EXE" ]] || e2e_fail "no executable at '$E2E_EXE'"

# No display at all, and a display that names no server: both leave nothing to open.
for case in "unset" "unreachable"; do
    display_env=(-u DISPLAY)
    [[ "$case" == "unreachable" ]] && display_env=(DISPLAY=:1023)
    status=0
    (ulimit -c 0; env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${display_env[@]}" "$E2E_EXE") \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || status=$?
    e2e_expect_eq "$status" "$EXIT_NO_DISPLAY" "exit status with DISPLAY $case"
    lines=$(wc -l <"$E2E_TMP/err")
    ((lines == 1)) || e2e_fail "with DISPLAY $case stderr should hold one line, holds $lines: $(cat "$E2E_TMP/err")"
    grep -qi "display" "$E2E_TMP/err" || e2e_fail "with DISPLAY $case the line does not say what is missing: $(cat "$E2E_TMP/err")"
    [[ ! -s "$E2E_TMP/out" ]] || e2e_fail "with DISPLAY $case stdout is not empty: $(cat "$E2E_TMP/out")"
    e2e_log "DISPLAY $case: $(cat "$E2E_TMP/err")"
done
e2e_pass
