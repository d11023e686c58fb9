#!/usr/bin/env bash
# A whole three-disc game played with the mouse in the real window: the arrow and the held
# disc follow the pointer from peg to peg, a larger disc is refused, the move counter shows
# the count, and the finished board ignores the mouse.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Clicks over a peg and waits for the board to read so.
click_on_peg() {  # peg expected-board what
    e2e_click_peg "$1"
    e2e_wait_board "$2" "$3"
}

# A put-down: the board reads so, and the move counter shows another number than before.
SHOWN_COUNT=""
put_down_on() {  # peg expected-board what
    click_on_peg "$@"
    local shown
    shown="$(e2e_label_sum "$E2E_LANGKAHLBL_X")"
    [[ "$shown" != "$SHOWN_COUNT" ]] || e2e_fail "$3: the move counter did not change"
    SHOWN_COUNT="$shown"
}
expect_count_unchanged() {  # what
    e2e_expect_eq "$(e2e_label_sum "$E2E_LANGKAHLBL_X")" "$SHOWN_COUNT" "the move counter after $1"
}

e2e_start_game
e2e_open_menu alt+g
e2e_key l
e2e_wait_board "1 2 3 |  |  | held 0 | arrow 1" "a new game of three discs"
SHOWN_COUNT="$(e2e_label_sum "$E2E_LANGKAHLBL_X")"

# The arrow follows the pointer, with an empty hand too.
e2e_move_to_peg 2
e2e_wait_board "1 2 3 |  |  | held 0 | arrow 2" "the arrow over peg 2"
e2e_move_to_peg 3
e2e_wait_board "1 2 3 |  |  | held 0 | arrow 3" "the arrow over peg 3"
click_on_peg 3 "1 2 3 |  |  | held 0 | arrow 3" "a click on an empty peg with an empty hand"

# Move 1: disc 1 to peg 3, the held disc following the pointer on its way.
click_on_peg 1 "2 3 |  |  | held 1 1 | arrow 1" "disc 1 picked up"
e2e_move_to_peg 2
e2e_wait_board "2 3 |  |  | held 1 2 | arrow 2" "the held disc over peg 2"
put_down_on 3 "2 3 |  | 1 | held 0 | arrow 3" "move 1"

# Move 2: disc 2 is refused on disc 1 and stays in hand, then goes to peg 2.
click_on_peg 1 "3 |  | 1 | held 2 1 | arrow 1" "disc 2 picked up"
click_on_peg 3 "3 |  | 1 | held 2 3 | arrow 3" "disc 2 refused on disc 1"
expect_count_unchanged "a refused put-down"
put_down_on 2 "3 | 2 | 1 | held 0 | arrow 2" "move 2"

# Move 3; the count, 3, now shows as the height does.
click_on_peg 3 "3 | 2 |  | held 1 3 | arrow 3" "disc 1 picked up again"
put_down_on 2 "3 | 1 2 |  | held 0 | arrow 2" "move 3"
e2e_expect_eq "$(e2e_label_sum "$E2E_LANGKAHLBL_X")" "$(e2e_label_sum "$E2E_TINGGILBL_X")" \
    "the move counter after 3 moves, against the height label showing 3"

# Moves 4 to 7.
click_on_peg 1 " | 1 2 |  | held 3 1 | arrow 1" "disc 3 picked up"
put_down_on 3 " | 1 2 | 3 | held 0 | arrow 3" "move 4"
click_on_peg 2 " | 2 | 3 | held 1 2 | arrow 2" "disc 1 picked up from peg 2"
put_down_on 1 "1 | 2 | 3 | held 0 | arrow 1" "move 5"
click_on_peg 2 "1 |  | 3 | held 2 2 | arrow 2" "disc 2 picked up from peg 2"
put_down_on 3 "1 |  | 2 3 | held 0 | arrow 3" "move 6"
click_on_peg 1 " |  | 2 3 | held 1 1 | arrow 1" "disc 1 picked up for the last move"
put_down_on 3 " |  | 1 2 3 | held 0 | arrow 3" "move 7, the finish"

# The finished board: the count, 7, shows as the least number of moves does; clicks and
# moves over the board change nothing, the arrow included.
e2e_dismiss_victory
readonly FINISHED=" |  | 1 2 3 | held 0 | arrow 3"
for peg in 1 2; do
    e2e_click_peg "$peg"
done
e2e_board_stays "$FINISHED" "clicks after the finish" 1
expect_count_unchanged "clicks after the finish"
e2e_expect_eq "$(e2e_label_sum "$E2E_LANGKAHLBL_X")" "$(e2e_label_sum "$E2E_APDOLLBL_X")" \
    "the move counter after 7 moves, against the least number of moves, 7"

e2e_close_main_window
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after closing the main window"
e2e_pass
