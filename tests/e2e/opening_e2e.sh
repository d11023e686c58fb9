#!/usr/bin/env bash
# The opening screen from outside: the window's name, size, place and settings, the pegs and
# the nine-disc tower in a screenshot, a board that ignores the mouse before the first game,
# a window that minimizes and restores but does not maximize, and a close from the title bar
# that ends the program with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly CENTRE_TOLERANCE=3  # pixels
readonly PEG_TOP_ROW=124 BAR_TOP_ROW=354 BAR_BOTTOM_ROW=368 PEG_WIDTH=15
readonly -a PEG_LEFT=(0 94 298 502)
readonly OPENING_BOARD="1 2 3 4 5 6 7 8 9 |  |  | held 0 | arrow 1"

e2e_start_game

# --- The window --------------------------------------------------------------------------
e2e_expect_window_name "$E2E_WID" "$E2E_MAIN_CAPTION"
((E2E_MENU_HEIGHT < 60)) || e2e_fail "a menu bar of $E2E_MENU_HEIGHT pixels"

hints="$(xprop -id "$E2E_WID" WM_NORMAL_HINTS)"
for bound in minimum maximum; do
    grep -q "program specified $bound size: $E2E_WIN_WIDTH by $E2E_WIN_HEIGHT" <<<"$hints" ||
        e2e_fail "the window's $bound size is not its own size, so its frame could resize it: $hints"
done
if xprop -id "$E2E_WID" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    e2e_fail "the main window has no task-bar button"
fi

read -r screen_width screen_height <<<"$(e2e_screen_size)"
read -r frame_left frame_right frame_top frame_bottom <<<"$(e2e_frame_extents "$E2E_WID")"
frame_centre_x2=$((2 * (E2E_WIN_X - frame_left) + E2E_WIN_WIDTH + frame_left + frame_right))
frame_centre_y2=$((2 * (E2E_WIN_Y - frame_top) + E2E_WIN_HEIGHT + frame_top + frame_bottom))
for axis in "x $frame_centre_x2 $screen_width" "y $frame_centre_y2 $screen_height"; do
    read -r name centre2 extent <<<"$axis"
    off=$(((centre2 - extent) / 2))
    ((off <= CENTRE_TOLERANCE && off >= -CENTRE_TOLERANCE)) ||
        e2e_fail "the window is not centred on the screen: its frame's centre is $off pixels off in $name"
done

# --- The opening screen --------------------------------------------------------------------
e2e_wait_board "$OPENING_BOARD" "the opening tower"

# Pegs 2 and 3 are bare from their tops to the base bar; every disc is centred on peg 1
# and exactly as wide as its number says.
for peg in 2 3; do
    e2e_expect_region $((PEG_LEFT[peg] + PEG_WIDTH / 2)) $PEG_TOP_ROW 1 $((BAR_TOP_ROW - PEG_TOP_ROW)) \
        "$E2E_TEAL" "centre column of peg $peg"
    e2e_expect_region "${PEG_LEFT[peg]}" $((PEG_TOP_ROW + PEG_WIDTH)) $PEG_WIDTH \
        $((BAR_TOP_ROW - PEG_TOP_ROW - PEG_WIDTH)) "$E2E_TEAL" "peg $peg"
done
for ((s = 1; s <= 9; s++)); do
    top=$((E2E_SLOT_TOP + (s - 1) * E2E_SLOT_PITCH))
    half=$((10 * s + 9))
    e2e_expect_eq "$(e2e_row_span $((top + E2E_SLOT_HEIGHT / 2)) "$E2E_BLUE" 0 $((E2E_CLIENT_WIDTH - 1)))" \
        "$((E2E_PEG_CENTRE[1] - half)) $((E2E_PEG_CENTRE[1] + half))" "the blue of disc $s in its middle row"
    # Peg 1 shows between two discs, and above the top one.
    gap_top=$((s == 1 ? PEG_TOP_ROW + PEG_WIDTH : top - (E2E_SLOT_PITCH - E2E_SLOT_HEIGHT)))
    e2e_expect_region "${PEG_LEFT[1]}" $gap_top $PEG_WIDTH $((top - gap_top)) "$E2E_TEAL" "peg 1 above disc $s"
done
# The base bar: the bottom discs of peg 1 cover its top row, which shows beside them.
e2e_expect_region 0 $((BAR_TOP_ROW + 1)) "$E2E_CLIENT_WIDTH" $((BAR_BOTTOM_ROW - BAR_TOP_ROW)) "$E2E_TEAL" "base bar"
e2e_expect_region $((E2E_COLUMN_LEFT[2] - 1)) $BAR_TOP_ROW $((E2E_CLIENT_WIDTH - E2E_COLUMN_LEFT[2] + 1)) 1 \
    "$E2E_TEAL" "top row of the base bar"

# The labels show text (dark pixels on the light band): x, y, width, height of each.
for label in "Label1 32 376 117 20" "tinggilbl 152 376 21 20" "Label2 216 376 155 20" \
             "apdollbl 376 376 21 20" "Label3 448 376 99 20" "langkahlbl 552 376 21 20" \
             "Label4 480 8 128 13"; do
    read -r name x y w h <<<"$label"
    e2e_region_has_dark "$x" "$y" "$w" "$h" || e2e_fail "$name shows no text"
done
opening_counter="$(e2e_label_sum "$E2E_LANGKAHLBL_X")"

# --- The board ignores the mouse before the first game --------------------------------------
for peg in 3 2 1; do
    e2e_move_to_peg "$peg"
    e2e_click_peg "$peg"
done
e2e_move_to_peg 3
e2e_board_stays "$OPENING_BOARD" "mouse moves and clicks before the first game" 1
e2e_expect_eq "$(e2e_label_sum "$E2E_LANGKAHLBL_X")" "$opening_counter" "the move counter after clicks before the first game"

# --- Minimized and restored, never maximized ------------------------------------------------
main_window_visible() { e2e_find_windows "$E2E_MAIN_CAPTION" | grep -qx "$E2E_WID"; }
main_window_hidden() { ! main_window_visible; }
# The window manager animates a restore, so the window is back once it stands where it stood.
main_window_placed() {
    e2e_window_geometry "$E2E_WID"
    [[ "$E2E_WIN_X $E2E_WIN_Y $E2E_WIN_WIDTH $E2E_WIN_HEIGHT" == "$placed" ]]
}
placed="$E2E_WIN_X $E2E_WIN_Y $E2E_WIN_WIDTH $E2E_WIN_HEIGHT"
wmctrl -i -r "$E2E_WID" -b add,maximized_vert,maximized_horz
# The window manager takes requests in order, so the minimize comes after the maximize.
xdotool windowminimize --sync "$E2E_WID"
e2e_wait_until "$E2E_TIMEOUT" "the window did not minimize" main_window_hidden
wmctrl -i -a "$E2E_WID"
e2e_wait_until "$E2E_TIMEOUT" "the window did not come back to its place and size ($placed) after a maximize request, minimize and restore" main_window_placed
if xprop -id "$E2E_WID" _NET_WM_STATE | grep -q MAXIMIZED; then
    e2e_fail "the window was maximized"
fi
e2e_wait_board "$OPENING_BOARD" "the opening screen after minimize and restore"

# --- Closing from the title bar ------------------------------------------------------------
e2e_close_main_window
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after closing the main window"
e2e_pass
