#!/usr/bin/env bash
# The solver in the real window: "&Solving (Recursive Mod)" at height 2 builds the tower on
# peg 3 by itself in six half-second ticks; "&Let me play, boy !!" during a replay stops it
# for good, leaving a fresh game to play by hand; closing the window during a replay ends
# the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly NEW_GAME_TITLE="Ngulang..Siape takutt !!"
readonly TICKS_AT_HEIGHT_2=6 TICK_MS=500
readonly SLOWEST_REPLAY_MS=6000  # six ticks with their sounds and this script's looking
readonly STOPPED_WATCH_SECONDS=3 # long enough for several ticks of a replay left running

readonly FRESH_3="1 2 3 |  |  | held 0 | arrow 1"
replay_has_moved() { e2e_read_board; [[ "$E2E_BOARD" != "$FRESH_3" ]]; }
# From its first put-down on, a replay always has a disc on peg 2 or peg 3.
replay_off_peg_1() {
    e2e_read_board
    local peg2 peg3
    IFS='|' read -r _ peg2 peg3 _ <<<"$E2E_BOARD"
    [[ "$peg2$peg3" =~ [1-9] ]]
}

e2e_start_game

# Height 2 from the opening screen: a game of two discs at once, without a question.
e2e_open_menu alt+t
e2e_key d Return
e2e_wait_board "1 2 |  |  | held 0 | arrow 1" "a new game of two discs"

e2e_open_menu alt+g
started=$(e2e_now_ms)
e2e_key s
e2e_wait_finished_board " |  | 1 2 | held 0 | arrow 3" "the replay's finished tower" $((SLOWEST_REPLAY_MS / 1000))
took=$(($(e2e_now_ms) - started))
e2e_log "the height-2 replay took $took ms"
# The last put-down cannot come before the sixth tick; seen before then, the timer runs fast.
((took >= (TICKS_AT_HEIGHT_2 - 1) * TICK_MS)) || e2e_fail "the replay finished after $took ms, before its sixth tick"
e2e_dismiss_victory
e2e_board_stays " |  | 1 2 | held 0 | arrow 3" "the finished replay" 1

# Height 3, then a replay stopped by a new game after its first move.
e2e_open_menu alt+t
e2e_key t Return
e2e_wait_board "$FRESH_3" "a new game of three discs after the finished replay"
e2e_open_menu alt+g
e2e_key s
e2e_wait_until 5 "the replay did not start" replay_has_moved
e2e_open_menu alt+g
e2e_key l
e2e_wait_board "$FRESH_3" "a fresh game after stopping the replay"
e2e_window_gone "$NEW_GAME_TITLE" || e2e_fail "stopping a replay asked the new-game question"
e2e_board_stays "$FRESH_3" "the stopped replay" "$STOPPED_WATCH_SECONDS"

# The fresh game is the player's: a click lifts disc 1.
e2e_click_peg 1
e2e_wait_board "2 3 |  |  | held 1 1 | arrow 1" "the player's first pick-up after the stopped replay"

# A replay under way ends with the program when the main window is closed.
e2e_open_menu alt+g
e2e_key s
e2e_wait_until 5 "the second replay did not get under way" replay_off_peg_1
e2e_close_main_window
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after closing the main window during a replay"
e2e_pass
