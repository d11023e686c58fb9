#!/usr/bin/env bash
# The game menu's commands in the real window, chosen with Alt and the access keys: a new
# game, the new-game question declined with Escape, a new height accepted during a game with
# its check mark moving, the exit question declined and then accepted.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly NEW_GAME_TITLE="Ngulang..Siape takutt !!"
readonly HEIGHT_TITLE="Upps belon selesai euy..."
readonly EXIT_TITLE="Terus terang aja deh lo !!"
readonly HEIGHT_ITEMS=9
readonly OUT_OF_MENUS_X=10 OUT_OF_MENUS_Y=300  # client pixels over peg 1, below where menus pop up

# Prints the height items whose pictures differ between two shots of the height menu.
changed_height_items() {  # shot-a shot-b
    local height item_height i changed=()
    height=$(identify -format '%h' "$1")
    item_height=$((height / HEIGHT_ITEMS))
    for ((i = 0; i < HEIGHT_ITEMS; i++)); do
        local band="x${item_height}+0+$((i * item_height))"
        local a="$E2E_TMP/item-a.png" b="$E2E_TMP/item-b.png"
        convert "$1" -crop "$(identify -format '%w' "$1")$band" +repage "$a"
        convert "$2" -crop "$(identify -format '%w' "$2")$band" +repage "$b"
        [[ "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" == 0 ]] || changed+=($((i + 1)))
    done
    echo "${changed[*]}"
}

# Opens the height menu, keeps a picture of it, and closes it again.
height_menu_shot() {  # file
    e2e_move "$OUT_OF_MENUS_X" "$OUT_OF_MENUS_Y"
    e2e_open_menu alt+t
    e2e_window_shot "$E2E_POPUP" "$1"
    e2e_key Escape
    e2e_wait_until "$E2E_TIMEOUT" "the height menu did not close" e2e_no_other_windows
}

# Chooses the exit item and waits for its question.
ask_exit() {
    e2e_open_menu alt+g
    e2e_key d
    e2e_wait_question "$EXIT_TITLE"
}

e2e_start_game
height_menu_shot "$E2E_TMP/height-menu-at-start.png"

# Alt+G, L: a three-disc game, without a question before the first game.
e2e_open_menu alt+g
e2e_key l
e2e_wait_board "1 2 3 |  |  | held 0 | arrow 1" "a new game from the opening screen"
e2e_window_gone "$NEW_GAME_TITLE" || e2e_fail "the new-game question came before the first game"

# During a game with a disc in hand the new-game question comes; Escape declines it.
e2e_click_peg 1
e2e_wait_board "2 3 |  |  | held 1 1 | arrow 1" "disc 1 picked up"
e2e_open_menu alt+g
e2e_key l
e2e_wait_question "$NEW_GAME_TITLE"
e2e_key Escape
e2e_wait_window_gone "$NEW_GAME_TITLE"
e2e_board_stays "2 3 |  |  | held 1 1 | arrow 1" "the new-game question declined" 1

# Another height during a game asks; Return takes the default Yes: a five-disc game.
e2e_open_menu alt+t
e2e_key l
e2e_wait_question "$HEIGHT_TITLE"
e2e_key Return
e2e_wait_window_gone "$HEIGHT_TITLE"
e2e_wait_board "1 2 3 4 5 |  |  | held 0 | arrow 1" "a new game of five discs"
height_menu_shot "$E2E_TMP/height-menu-at-5.png"
e2e_expect_eq "$(changed_height_items "$E2E_TMP/height-menu-at-start.png" "$E2E_TMP/height-menu-at-5.png")" \
    "3 5" "the height items that changed when the check mark moved from 3 to 5"

# The exit question: Escape answers No and changes nothing; Return answers Yes and ends it.
ask_exit
e2e_key Escape
e2e_wait_window_gone "$EXIT_TITLE"
e2e_game_running || e2e_fail "the game ended on No to the exit question"
e2e_board_stays "1 2 3 4 5 |  |  | held 0 | arrow 1" "the exit question declined" 1
ask_exit
e2e_key Return
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after Yes to the exit question"
e2e_pass
