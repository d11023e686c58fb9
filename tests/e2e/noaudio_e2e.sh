#!/usr/bin/env bash
# Without an audio server the game is the same game, in silence: no message, no delay. A
# one-disc game is played by hand and then solved, and each reaches its victory window at
# once; the program says nothing on its outputs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly VICTORY_CAPTION="Form2"
readonly PROMPT_SECONDS=2  # a put-down to its victory window, with nothing to wait for

e2e_start_game PULSE_SERVER=unix:/nonexistent

e2e_open_menu alt+t
e2e_key Return  # Satu Tingkat, the first item
e2e_wait_board "1 |  |  | held 0 | arrow 1" "a new game of one disc"
e2e_move_to_peg 1
e2e_click_peg 1
e2e_wait_board " |  |  | held 1 1 | arrow 1" "the disc picked up in silence"
e2e_move_to_peg 3
e2e_click_peg 3
e2e_wait_window "$VICTORY_CAPTION" "$PROMPT_SECONDS"
e2e_dismiss_victory

# The solver's two ticks, silent too.
e2e_open_menu alt+g
e2e_key s
e2e_wait_window "$VICTORY_CAPTION" "$((PROMPT_SECONDS + 1))"
e2e_dismiss_victory

e2e_close_main_window
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status"
[[ ! -s "$E2E_TMP/game.err" && ! -s "$E2E_TMP/game.out" ]] ||
    e2e_fail "the game printed something without an audio server: $(cat "$E2E_TMP/game.err" "$E2E_TMP/game.out")"
e2e_pass
