#!/usr/bin/env bash
# The picture windows from outside: the victory window at the end of a played game, closed by
# a click and by a typed character but not by other keys; the About window from the Help
# menu, shown over the main window without an icon, deaf to keys, closed by a click, and
# brought to the front by the About command while it is open behind the main window; and both
# closed with the main window from its title bar.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly PICTURES="$(dirname "${BASH_SOURCE[0]}")/../../assets/pictures"
readonly VICTORY_CAPTION="Form2" ABOUT_CAPTION="About MyApp"
readonly VICTORY_WIDTH=312 VICTORY_HEIGHT=233 ABOUT_WIDTH=302 ABOUT_HEIGHT=336
readonly CENTRE_TOLERANCE=3  # pixels
readonly STAYS_SECONDS=1     # how long a window must stay open after a key that must not close it

# Starts a game of one disc and plays it to its end; E2E_FOUND_WINDOW is the victory window.
play_to_victory() {
    xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
    e2e_open_menu alt+t
    e2e_key Return  # the menu opens on its first item, Satu Tingkat (S would go on to Sembilan)
    e2e_wait_board "1 |  |  | held 0 | arrow 1" "a new game of one disc"
    e2e_move_to_peg 1
    e2e_click_peg 1
    e2e_wait_board " |  |  | held 1 1 | arrow 1" "the disc picked up"
    e2e_move_to_peg 3
    e2e_click_peg 3
    e2e_wait_window "$VICTORY_CAPTION"
}

# Alt+H, A from the main window: the About command; E2E_FOUND_WINDOW is the About window.
open_about() {
    xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
    e2e_open_menu alt+h
    e2e_key a
    e2e_wait_window "$ABOUT_CAPTION"
}

# A picture window: exactly its size with no frame, no task-bar button, centred over the main
# window, showing its picture from the top-left corner and white where the picture ends.
expect_picture_window() {  # window-id width height picture what
    local id=$1 width=$2 height=$3 picture=$4 what=$5
    e2e_window_geometry "$id"
    e2e_expect_eq "${E2E_WIN_WIDTH}x${E2E_WIN_HEIGHT}" "${width}x${height}" "the size of the $what"
    local extents
    extents="$(e2e_frame_extents "$id")"
    [[ -z "$extents" || "$extents" == "0 0 0 0" ]] || e2e_fail "the $what has a frame: $extents"
    # Task bars leave out utility windows as well as those that ask to be skipped.
    xprop -id "$id" _NET_WM_STATE _NET_WM_WINDOW_TYPE | grep -qE '_NET_WM_STATE_SKIP_TASKBAR|= _NET_WM_WINDOW_TYPE_UTILITY' ||
        e2e_fail "the $what has a task-bar button"

    local x=$E2E_WIN_X y=$E2E_WIN_Y main_x main_y main_width main_height frame_left frame_right frame_top frame_bottom
    e2e_window_geometry "$E2E_WID"
    read -r frame_left frame_right frame_top frame_bottom <<<"$(e2e_frame_extents "$E2E_WID")"
    main_x=$((E2E_WIN_X - frame_left)) main_y=$((E2E_WIN_Y - frame_top))
    main_width=$((E2E_WIN_WIDTH + frame_left + frame_right)) main_height=$((E2E_WIN_HEIGHT + frame_top + frame_bottom))
    local off_x=$(((2 * x + width - 2 * main_x - main_width) / 2))
    local off_y=$(((2 * y + height - 2 * main_y - main_height) / 2))
    ((off_x <= CENTRE_TOLERANCE && off_x >= -CENTRE_TOLERANCE && off_y <= CENTRE_TOLERANCE &&
        off_y >= -CENTRE_TOLERANCE)) || e2e_fail "the $what is not centred over the main window: off by $off_x, $off_y"

    local shot="$E2E_TMP/$what.png" picture_width picture_height
    e2e_wait_until "$E2E_TIMEOUT" "the $what does not show its picture" window_shows_picture "$id" "$picture" "$shot"
    read -r picture_width picture_height <<<"$(identify -format '%w %h' "$picture")"
    e2e_expect_eq "$(strip_edge_colours "$shot" "$picture_width" "$picture_height" "$width" "$height")" \
        "255,255,255" "the $what beside and below its picture"
}

# Takes a screenshot of the window; true when its top-left part is the picture, pixel for pixel.
window_shows_picture() {  # window-id picture shot
    local picture_width picture_height
    e2e_window_shot "$1" "$3"
    read -r picture_width picture_height <<<"$(identify -format '%w %h' "$2")"
    convert "$3" -crop "${picture_width}x${picture_height}+0+0" +repage "$E2E_TMP/picture-part.png"
    [[ "$(compare -metric AE "$E2E_TMP/picture-part.png" "$2" null: 2>&1 || true)" == "0" ]]
}

# Prints the distinct colours of the window's pixels right of and below the picture.
strip_edge_colours() {  # shot picture-width picture-height width height
    {
        (($4 > $2)) && e2e_region_colours "$2" 0 $(($4 - $2)) "$5" "$1"
        (($5 > $3)) && e2e_region_colours 0 "$3" "$4" $(($5 - $3)) "$1"
    } | sort -u
}

# True when the window's icon shows nothing: it has none, or one of clear pixels only. Every
# value of the icon below 2^24 is a width, a height or a pixel of alpha 0.
window_icon_clear() {  # window-id
    xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON *= *//p' | tr ',' '\n' |
        awk '$1 >= 16777216 { exit 1 }'
}

window_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }  # window-id

# True when the screen does not show the window's picture: another window stands over it.
window_hidden() { ! window_shows_picture "$1" "$2" "$E2E_TMP/hidden.png"; }  # window-id picture

# Clicks a point of a window, in its own pixels.
click_window() {  # window-id x y
    e2e_window_geometry "$1"
    xdotool mousemove --sync $((E2E_WIN_X + $2)) $((E2E_WIN_Y + $3)) click 1
}

# Types keys into a window after giving it the focus.
type_into() {  # window-id key...
    local id=$1
    shift
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id"
    e2e_key "$@"
}

window_stays() {  # caption what
    local until_time=$((SECONDS + STAYS_SECONDS))
    while ((SECONDS <= until_time)); do
        e2e_window_shown "$1" || e2e_fail "$2"
        sleep "$E2E_POLL"
    done
}

e2e_start_game

# --- The victory window ----------------------------------------------------------------------
play_to_victory
victory=$E2E_FOUND_WINDOW
expect_picture_window "$victory" $VICTORY_WIDTH $VICTORY_HEIGHT "$PICTURES/victory.bmp" "victory window"
click_window "$victory" $((VICTORY_WIDTH - 1)) $((VICTORY_HEIGHT / 2))  # its white column
e2e_wait_window_gone "$VICTORY_CAPTION"

play_to_victory
victory=$E2E_FOUND_WINDOW
type_into "$victory" Left F5 shift
window_stays "$VICTORY_CAPTION" "the victory window closed on a key that types no character"
type_into "$victory" a
e2e_wait_window_gone "$VICTORY_CAPTION"

play_to_victory
type_into "$E2E_FOUND_WINDOW" Return
e2e_wait_window_gone "$VICTORY_CAPTION"

# --- The About window ------------------------------------------------------------------------
open_about
about=$E2E_FOUND_WINDOW
expect_picture_window "$about" $ABOUT_WIDTH $ABOUT_HEIGHT "$PICTURES/about.bmp" "About window"
window_icon_clear "$about" || e2e_fail "the About window carries an icon"
type_into "$about" a Escape
window_stays "$ABOUT_CAPTION" "the About window closed on a key"
click_window "$about" $((ABOUT_WIDTH / 2)) $((ABOUT_HEIGHT - 1))  # its white bottom row
e2e_wait_window_gone "$ABOUT_CAPTION"

# The About command while the About window is open behind the main window brings that one
# window to the front and activates it.
open_about
about=$E2E_FOUND_WINDOW
xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
e2e_wait_until "$E2E_TIMEOUT" "the About window stayed in front of the activated main window" \
    window_hidden "$about" "$PICTURES/about.bmp"
open_about
e2e_expect_eq "$(e2e_find_windows "$ABOUT_CAPTION" | wc -l)" 1 "About windows after the About command again"
e2e_wait_until "$E2E_TIMEOUT" "the About command left the About window behind the main window" \
    window_shows_picture "$about" "$PICTURES/about.bmp" "$E2E_TMP/about-in-front.png"
e2e_wait_until "$E2E_TIMEOUT" "the About command did not activate the About window" window_active "$about"
click_window "$about" $((ABOUT_WIDTH / 2)) $((ABOUT_HEIGHT / 2))
e2e_wait_window_gone "$ABOUT_CAPTION"

# --- Both close with the main window ---------------------------------------------------------
play_to_victory
open_about
e2e_window_shown "$VICTORY_CAPTION" || e2e_fail "the About window closed the victory window"
e2e_close_main_window
e2e_wait_exit
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after closing the main window"
e2e_window_gone "$VICTORY_CAPTION" && e2e_window_gone "$ABOUT_CAPTION" || e2e_fail "a picture window outlived the game"
e2e_pass
