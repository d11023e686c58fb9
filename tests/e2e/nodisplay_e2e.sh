#!/usr/bin/env bash
# Started where no display can be reached, the game says so in one line on stderr and ends
# with status 1: no core dump, no toolkit warnings. A display lost while the game runs ends
# it with status 1 as well, within a second, whatever window is open: the About window, the
# victory window or a question. Those cases kill the X server, so they run on one of their
# own, started afresh for each.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test_services.sh"

readonly EXIT_NO_DISPLAY=1
readonly EXIT_DISPLAY_LOST=1
readonly DISPLAY_LOST_EXIT_SECONDS=1
readonly FIRST_OWN_DISPLAY=190 LAST_OWN_DISPLAY=289  # past the ones test.sh takes
readonly ABOUT_CAPTION="About MyApp" VICTORY_CAPTION="Form2" EXIT_TITLE="Terus terang aja deh lo !!"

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

# --- The display lost --------------------------------------------------------------------------

command -v Xvfb >/dev/null || e2e_skip "no Xvfb to start a display of our own"
ulimit -c 0
unset WAYLAND_DISPLAY
OWN_DISPLAY_PID=""
trap 'stop_own_display; e2e_cleanup' EXIT

# An X server on a free display number, past the ones test.sh takes.
start_own_display() {
    start_x_server "$FIRST_OWN_DISPLAY" "$LAST_OWN_DISPLAY" "$E2E_TMP/xvfb.log" ||
        e2e_fail "no free X display between :$FIRST_OWN_DISPLAY and :$LAST_OWN_DISPLAY"
    OWN_DISPLAY_PID=$TEST_X_SERVER_PID
}

stop_own_display() {
    [[ -n "$OWN_DISPLAY_PID" ]] || return 0
    kill "$OWN_DISPLAY_PID" 2>/dev/null || true
    wait "$OWN_DISPLAY_PID" 2>/dev/null || true
    OWN_DISPLAY_PID=""
}

# The pointer over the window: a widget under the pointer is one the toolkit would still
# talk to as it goes.
point_at() { xdotool mousemove --window "$1" 5 5; }  # window-id

open_about() {
    e2e_open_menu alt+h
    e2e_key a
    e2e_wait_window "$ABOUT_CAPTION"
    point_at "$E2E_FOUND_WINDOW"
}

show_victory() {
    e2e_open_menu alt+t
    e2e_key Return  # Satu Tingkat, the first item
    e2e_wait_board "1 |  |  | held 0 | arrow 1" "a new game of one disc"
    e2e_click_peg 1
    e2e_wait_board " |  |  | held 1 1 | arrow 1" "the disc picked up"
    e2e_click_peg 3
    e2e_wait_window "$VICTORY_CAPTION"
    point_at "$E2E_FOUND_WINDOW"
}

ask_exit() {
    e2e_open_menu alt+g
    e2e_key d
    e2e_wait_question "$EXIT_TITLE"
    point_at "$E2E_FOUND_WINDOW"
}

for shown in open_about show_victory ask_exit; do
    start_own_display
    e2e_start_game
    "$shown"
    lost=$(e2e_now_ms)
    stop_own_display
    e2e_wait_exit "$DISPLAY_LOST_EXIT_SECONDS"
    e2e_expect_eq "$E2E_GAME_STATUS" "$EXIT_DISPLAY_LOST" "exit status after losing the display ($shown)"
    e2e_log "display lost ($shown): status $E2E_GAME_STATUS after $(($(e2e_now_ms) - lost)) ms"
done
e2e_pass
