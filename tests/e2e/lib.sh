# Helpers for the end-to-end scripts: the real game in a real X server, driven from outside
# with xdotool and checked by window names and screenshots. Sourced by each *_e2e.sh, which
# ctest runs with the executable's path as $1. test.sh provides DISPLAY (Xvfb under openbox)
# and PULSE_SERVER (a null sink, TOVPELKO_PULSE_SINK); without them a script skips.
#
# Coordinates called "client" are pixels from the top-left corner of the main window's
# client area, the part below the menu bar where the background picture starts.
set -euo pipefail

E2E_EXE="${1:-}"
E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
E2E_NAME="$(basename "${BASH_SOURCE[1]:-$0}" .sh)"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/$E2E_NAME.XXXXXX")"
E2E_GAME_PID=""
E2E_GAME_STATUS=""
E2E_WID=""
E2E_SHOT=""
E2E_SHOT_COUNT=0
E2E_BOARD=""
E2E_RECORD_PID=""

readonly E2E_MAIN_CAPTION="Pelko 1.0 <Dornesk 2003>"
readonly E2E_CLIENT_WIDTH=615 E2E_CLIENT_HEIGHT=398
readonly E2E_TIMEOUT=10     # seconds: the longest any single wait may take by default
readonly E2E_POLL=0.1       # seconds between two looks at the screen or the window list
readonly E2E_KEY_DELAY=120  # milliseconds between keys, so that a submenu opens before the next key
readonly E2E_SHOTS_KEPT=4   # the last screenshots are kept for a look after a failure

readonly E2E_TEAL="0,128,128" E2E_BLUE="0,0,255" E2E_PINK="255,159,159"

# The board, in client pixels.
readonly E2E_SLOT_TOP=144 E2E_SLOT_PITCH=24 E2E_SLOT_HEIGHT=19 E2E_SLOT_WIDTH=199
readonly E2E_HELD_TOP=88
readonly E2E_ARROW_TOP=16
readonly E2E_ARROW_EDGE_ROW=15 E2E_ARROW_EDGE_PINK=6  # in this row of the arrow picture its pink starts in this column
readonly E2E_DISC_WIDTH_STEP=20 E2E_DISC_WIDTH_BASE=19  # disc k is 20k + 19 pixels wide
readonly -a E2E_COLUMN_LEFT=(0 2 206 410)    # by peg: left edge of its slot images and of the held disc
readonly -a E2E_ARROW_LEFT=(0 80 284 488)    # by peg: left edge of the arrow over it
readonly -a E2E_PEG_CENTRE=(0 101 305 509)
readonly -a E2E_PEG_ZONE_X=(0 100 300 500)   # by peg: a client x inside its pointer zone
readonly E2E_BOARD_Y=250                      # a client y over the board, between menu and labels
# Counter labels: a box over the right part of a one-digit number, where the text of the
# label to its left does not reach even in a wide substitute font.
readonly E2E_LABEL_TOP=376 E2E_LABEL_DIGITS_OFFSET=10 E2E_LABEL_BOX_WIDTH=12 E2E_LABEL_BOX_HEIGHT=22
readonly E2E_TINGGILBL_X=152 E2E_APDOLLBL_X=376 E2E_LANGKAHLBL_X=552

e2e_log() { printf '%s: %s\n' "$E2E_NAME" "$*"; }

# Ends the script as failed; keeps the screenshots and the game's output for a look.
e2e_fail() {
    printf 'FAIL: %s: %s\n' "$E2E_NAME" "$*" >&2
    local keep="$PWD/e2e-artifacts/$E2E_NAME"
    rm -rf "$keep" && mkdir -p "$keep" && cp -r "$E2E_TMP"/. "$keep"/ 2>/dev/null &&
        printf '%s: screenshots and the game output are in %s\n' "$E2E_NAME" "$keep" >&2
    if [[ -s "$E2E_TMP/game.err" ]]; then
        printf '%s: the game wrote on stderr:\n' "$E2E_NAME" >&2
        tail -n 20 "$E2E_TMP/game.err" >&2
    fi
    exit 1
}

e2e_skip() {
    printf 'SKIP: %s: %s\n' "$E2E_NAME" "$*"
    exit 0
}

e2e_pass() {
    printf 'PASS: %s\n' "$E2E_NAME"
    exit 0
}

e2e_cleanup() {
    [[ -z "$E2E_RECORD_PID" ]] || e2e_record_stop
    if [[ -n "$E2E_GAME_PID" ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
        kill "$E2E_GAME_PID" 2>/dev/null || true
        wait "$E2E_GAME_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Milliseconds on a clock that only moves forward within the run.
e2e_now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

e2e_expect_eq() {  # actual expected what
    [[ "$1" == "$2" ]] || e2e_fail "$3: expected '$2', got '$1'"
}

# Polls the command until it succeeds; fails with the message after the timeout.
e2e_wait_until() {  # timeout-seconds message command...
    local timeout=$1 message=$2
    shift 2
    local deadline=$(($(e2e_now_ms) + timeout * 1000))
    until "$@"; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "$message (waited ${timeout} s)"
        sleep "$E2E_POLL"
    done
}

e2e_require_display() {
    [[ -n "${DISPLAY:-}" ]] || e2e_skip "no DISPLAY: run it through ./test.sh, which starts an X server"
}

e2e_require_audio() {
    [[ -n "${PULSE_SERVER:-}" && -n "${TOVPELKO_PULSE_SINK:-}" ]] ||
        e2e_skip "no PULSE_SERVER: run it through ./test.sh, which starts an audio server"
}

# --- Windows -----------------------------------------------------------------------------

e2e_regex_quote() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

# Prints the ids of the visible windows named exactly so (none: prints nothing).
e2e_find_windows() {  # name
    xdotool search --onlyvisible --name "^$(e2e_regex_quote "$1")\$" 2>/dev/null || true
}

e2e_window_shown() { [[ -n "$(e2e_find_windows "$1")" ]]; }
e2e_window_gone() { [[ -z "$(e2e_find_windows "$1")" ]]; }

# Waits for a visible window of that name and sets E2E_FOUND_WINDOW to its id.
e2e_wait_window() {  # name [timeout]
    e2e_wait_until "${2:-$E2E_TIMEOUT}" "no window named '$1' appeared" e2e_window_shown "$1"
    E2E_FOUND_WINDOW="$(e2e_find_windows "$1" | head -n 1)"
}

# Waits for a question (a message box) of that title and checks the name it shows.
e2e_wait_question() {  # title
    e2e_wait_window "$1"
    e2e_expect_window_name "$E2E_FOUND_WINDOW" "$1"
}

e2e_wait_window_gone() {  # name [timeout]
    e2e_wait_until "${2:-$E2E_TIMEOUT}" "the window named '$1' stayed" e2e_window_gone "$1"
}

# Checks the name a window shows: both its name and its UTF-8 name, which the title bar shows.
e2e_expect_window_name() {  # window-id name
    local wm_name net_name
    wm_name="$(xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')"
    net_name="$(xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p')"
    e2e_expect_eq "$wm_name" "$2" "the name of window $1"
    e2e_expect_eq "$net_name" "$2" "the name the title bar of window $1 shows"
}

# Prints the visible windows of the game other than its main window.
e2e_other_windows() {
    xdotool search --onlyvisible --pid "$E2E_GAME_PID" 2>/dev/null | grep -vx "$E2E_WID" || true
}

# Sets E2E_WIN_X, E2E_WIN_Y (screen), E2E_WIN_WIDTH and E2E_WIN_HEIGHT of the window's
# inside (the frame of the window manager not counted).
e2e_window_geometry() {  # window-id
    local info
    info="$(xwininfo -id "$1")" || e2e_fail "xwininfo could not read window $1"
    E2E_WIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    E2E_WIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    E2E_WIN_WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    E2E_WIN_HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Takes a screenshot of the whole screen and cuts out one window's inside into a file.
e2e_window_shot() {  # window-id file
    local E2E_WIN_X E2E_WIN_Y E2E_WIN_WIDTH E2E_WIN_HEIGHT
    e2e_window_geometry "$1"
    import -window root "$E2E_TMP/screen.ppm" || e2e_fail "no screenshot could be taken"
    convert "$E2E_TMP/screen.ppm" -crop "${E2E_WIN_WIDTH}x${E2E_WIN_HEIGHT}+${E2E_WIN_X}+${E2E_WIN_Y}" +repage "$2"
}

# Prints the window manager's frame around the window: left right top bottom.
e2e_frame_extents() {  # window-id
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

e2e_screen_size() {  # prints width height
    xwininfo -root | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | tr '\n' ' '
}

# Measures the main window: the client area is its lowest E2E_CLIENT_HEIGHT rows, below the
# menu bar. Sets E2E_CLIENT_X and E2E_CLIENT_Y (screen) and E2E_MENU_HEIGHT.
e2e_measure_main_window() {
    e2e_window_geometry "$E2E_WID"
    E2E_MENU_HEIGHT=$((E2E_WIN_HEIGHT - E2E_CLIENT_HEIGHT))
    ((E2E_MENU_HEIGHT > 0 && E2E_WIN_WIDTH == E2E_CLIENT_WIDTH)) ||
        e2e_fail "main window is ${E2E_WIN_WIDTH}x${E2E_WIN_HEIGHT}: not a ${E2E_CLIENT_WIDTH}x${E2E_CLIENT_HEIGHT} client area below a menu bar"
    E2E_CLIENT_X=$E2E_WIN_X
    E2E_CLIENT_Y=$((E2E_WIN_Y + E2E_MENU_HEIGHT))
}

# Starts the game in the background (extra environment as NAME=value arguments), waits for
# its main window, activates it and waits until the board is painted.
e2e_start_game() {  # [NAME=value...]
    e2e_require_display
    [[ -x "$E2E_EXE" ]] || e2e_fail "no executable at '$E2E_EXE'"
    env QT_QPA_PLATFORM=xcb "$@" "$E2E_EXE" >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    E2E_GAME_PID=$!
    E2E_GAME_STATUS=""
    e2e_wait_window "$E2E_MAIN_CAPTION"
    E2E_WID="$E2E_FOUND_WINDOW"
    xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
    e2e_measure_main_window
    # The base bar under peg 3 is teal once the background is painted.
    e2e_wait_for_pixel "${E2E_PEG_CENTRE[3]}" 360 "$E2E_TEAL" "the board was not painted"
}

e2e_game_running() { kill -0 "$E2E_GAME_PID" 2>/dev/null; }

# Waits for the game to end and sets E2E_GAME_STATUS to its exit status.
e2e_wait_exit() {  # [timeout]
    e2e_wait_until "${1:-$E2E_TIMEOUT}" "the game did not end" e2e_game_ended
    local status=0
    wait "$E2E_GAME_PID" || status=$?
    E2E_GAME_STATUS=$status
    E2E_GAME_PID=""
}
e2e_game_ended() { ! e2e_game_running; }

# Closes the main window the way its title bar's close button does, through the window manager.
e2e_close_main_window() { wmctrl -i -c "$E2E_WID"; }

# --- Input ---------------------------------------------------------------------------------

# Types keys into the focused window, e.g. e2e_key alt+g l  or  e2e_key Escape.
e2e_key() { xdotool key --delay "$E2E_KEY_DELAY" "$@"; }

# Opens a menu and its submenus: the first key is Alt and the menu's letter, each further key
# the letter of a submenu; each key waits for its popup. E2E_POPUP is the last popup's id.
# Then type the item's letter (or arrows and Return) with e2e_key.
e2e_open_menu() {  # alt+letter [letter...]
    local key before
    for key in "$@"; do
        before="$(e2e_other_windows)"
        e2e_key "$key"
        e2e_wait_until "$E2E_TIMEOUT" "no menu opened on '$key'" e2e_new_window_since "$before"
    done
}
e2e_new_window_since() {  # earlier list of windows; sets E2E_POPUP
    E2E_POPUP="$(e2e_other_windows | grep -vxF -f <(printf '%s\n' "$1") | tail -n 1)"
    [[ -n "$E2E_POPUP" ]]
}

e2e_move() {  # client-x client-y
    local x=$((E2E_CLIENT_X + $1)) y=$((E2E_CLIENT_Y + $2)) X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    # --sync waits for the pointer to move; a pointer there already steps aside first, so
    # that the game sees a move in any case.
    ((X != x || Y != y)) || xdotool mousemove --sync $((x + 1)) "$y"
    xdotool mousemove --sync "$x" "$y"
}

e2e_click() {  # client-x client-y
    e2e_move "$1" "$2"
    xdotool click 1
}

# Moves the pointer into a peg's zone over the board, then clicks there.
e2e_move_to_peg() { e2e_move "${E2E_PEG_ZONE_X[$1]}" "$E2E_BOARD_Y"; }
e2e_click_peg() { e2e_click "${E2E_PEG_ZONE_X[$1]}" "$E2E_BOARD_Y"; }

# Clicks every other visible window of the game away (the picture windows close on a click).
e2e_dismiss_other_windows() {
    local w
    for w in $(e2e_other_windows); do
        xdotool mousemove --window "$w" 5 5 click 1
    done
    e2e_wait_until "$E2E_TIMEOUT" "a window of the game did not close on a click" e2e_no_other_windows
}
e2e_no_other_windows() { [[ -z "$(e2e_other_windows)" ]]; }

# After a finished tower: waits a little for the victory window and clicks it away, so that
# the board can be seen whole again. Not an error when none comes.
readonly E2E_VICTORY_WAIT=3  # seconds
e2e_dismiss_victory() {
    local deadline=$(($(e2e_now_ms) + E2E_VICTORY_WAIT * 1000))
    until ! e2e_no_other_windows || (($(e2e_now_ms) >= deadline)); do sleep "$E2E_POLL"; done
    e2e_dismiss_other_windows
}

# --- Screenshots -----------------------------------------------------------------------------

# Takes a screenshot of the whole screen and cuts out the client area as E2E_SHOT. Call it
# outside $(...), so that E2E_SHOT is set for the checks that follow.
e2e_shot() {
    E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
    local root="$E2E_TMP/screen.ppm"
    E2E_SHOT="$E2E_TMP/client-$((E2E_SHOT_COUNT % E2E_SHOTS_KEPT)).png"
    import -window root "$root" || e2e_fail "no screenshot could be taken"
    convert "$root" -crop "${E2E_CLIENT_WIDTH}x${E2E_CLIENT_HEIGHT}+${E2E_CLIENT_X}+${E2E_CLIENT_Y}" +repage "$E2E_SHOT"
}

# Prints "x r,g,b" for each pixel of a region of the last screenshot (default: E2E_SHOT).
e2e_region_pixels() {  # x y width height [image]
    convert "${5:-$E2E_SHOT}" -crop "${3}x${4}+${1}+${2}" +repage -alpha off -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p'
}

# Prints the distinct colours of a region as r,g,b lines.
e2e_region_colours() {  # x y width height [image]
    e2e_region_pixels "$@" | cut -d' ' -f2 | sort -u
}

e2e_pixel() {  # x y [image]: prints r,g,b
    e2e_region_colours "$1" "$2" 1 1 "${3:-$E2E_SHOT}"
}

e2e_expect_region() {  # x y width height colour what
    local colours
    colours="$(e2e_region_colours "$1" "$2" "$3" "$4")"
    [[ "$colours" == "$5" ]] ||
        e2e_fail "$6: region ${3}x${4} at ($1, $2) should be all ($5), has: $(tr '\n' ' ' <<<"$colours")(see $(basename "$E2E_SHOT"))"
}

# Takes screenshots until the pixel has the colour.
e2e_wait_for_pixel() {  # x y colour message [timeout]
    e2e_wait_until "${5:-$E2E_TIMEOUT}" "$4: pixel ($1, $2) did not become ($3)" e2e_shot_pixel_is "$1" "$2" "$3"
}
e2e_shot_pixel_is() { e2e_shot && [[ "$(e2e_pixel "$1" "$2")" == "$3" ]]; }

# Prints the first and the last x of a colour within columns x0..x1 of a client row, or
# nothing when the colour is not there.
e2e_row_span() {  # y colour x0 x1
    e2e_region_pixels "$3" "$1" $(($4 - $3 + 1)) 1 |
        awk -v c="$2" -v x0="$3" '$2 == c { if (first == "") first = $1; last = $1 }
                                  END { if (first != "") print first + x0, last + x0 }'
}

# Takes a screenshot and sets E2E_BOARD to the whole board in one line, for example
# "1 2 3 |  |  | held 0 | arrow 1": the discs of pegs 1, 2 and 3 from top to bottom, the
# held disc with the peg it stands over ("held 0" for none), and the peg the arrow points at
# ("arrow 0" for none). A disc is told by the width of blue in its image's middle row; the
# arrow by where its pink hand starts in one row, which gives its left edge. A held disc or
# an arrow that stands over no peg exactly reads as its middle or left edge, "x" and pixels.
e2e_read_board() {
    e2e_shot
    convert "$E2E_SHOT" -alpha off -depth 8 "rgb:$E2E_TMP/client.rgb"
    E2E_BOARD="$(od -An -v -tu1 -w$((3 * E2E_CLIENT_WIDTH)) "$E2E_TMP/client.rgb" | awk \
        -v slot_top="$E2E_SLOT_TOP" -v pitch="$E2E_SLOT_PITCH" -v half_height=$((E2E_SLOT_HEIGHT / 2)) \
        -v slot_width="$E2E_SLOT_WIDTH" -v held_top="$E2E_HELD_TOP" -v width="$E2E_CLIENT_WIDTH" \
        -v arrow_row=$((E2E_ARROW_TOP + E2E_ARROW_EDGE_ROW)) -v arrow_pink="$E2E_ARROW_EDGE_PINK" \
        -v step="$E2E_DISC_WIDTH_STEP" -v base="$E2E_DISC_WIDTH_BASE" \
        -v columns="${E2E_COLUMN_LEFT[*]:1}" -v arrows="${E2E_ARROW_LEFT[*]:1}" -v centres="${E2E_PEG_CENTRE[*]:1}" \
        -v blue="$E2E_BLUE" -v pink="$E2E_PINK" '
        function colour(x) { return $(3 * x + 1) "," $(3 * x + 2) "," $(3 * x + 3) }
        # Sets first and last to the span of blue within x0..x1 of the current row; false when none.
        function blue_span(x0, x1,   x) {
            first = -1; last = -1
            for (x = x0; x <= x1; x++) if (colour(x) == blue) { if (first < 0) first = x; last = x }
            return first >= 0
        }
        function disc() { return (last - first + 1 - base) / step }
        BEGIN { split(columns, column); split(arrows, arrow); split(centres, centre) }
        {
            row = NR - 1
            if (row == arrow_row)
                for (x = 0; x < width; x++) if (colour(x) == pink) { arrow_left = x - arrow_pink; break }
            for (p = 1; p <= 3; p++) {
                for (k = 0; k < 9; k++)
                    if (row == slot_top + k * pitch + half_height && blue_span(column[p], column[p] + slot_width - 1))
                        discs[p] = discs[p] (discs[p] == "" ? "" : " ") disc()
            }
            if (row == held_top + half_height) {
                held = "0"
                if (blue_span(0, width - 1)) {
                    held = disc() " x" (first + last) / 2
                    for (p = 1; p <= 3; p++) if ((first + last) / 2 == centre[p]) held = disc() " " p
                }
            }
        }
        END {
            pointed = 0
            if (arrow_left != "") {
                pointed = "x" arrow_left
                for (p = 1; p <= 3; p++) if (arrow_left == arrow[p]) pointed = p
            }
            print discs[1] " | " discs[2] " | " discs[3] " | held " held " | arrow " pointed
        }')"
}
e2e_board_is() { e2e_read_board && [[ "$E2E_BOARD" == "$1" ]]; }

# Waits until the board reads so (see e2e_read_board).
e2e_wait_board() {  # expected what [timeout]
    local deadline=$(($(e2e_now_ms) + ${3:-$E2E_TIMEOUT} * 1000))
    until e2e_board_is "$1"; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "$2: the board should read '$1', reads '$E2E_BOARD'"
        sleep "$E2E_POLL"
    done
}

# Waits for a finished tower: like e2e_wait_board, but clicks away the victory window (or
# any other window of the game) that may come up over the board meanwhile.
e2e_wait_finished_board() {  # expected what [timeout]
    local deadline=$(($(e2e_now_ms) + ${3:-$E2E_TIMEOUT} * 1000))
    until e2e_no_other_windows && e2e_board_is "$1"; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "$2: the board should read '$1', reads '$E2E_BOARD'"
        e2e_no_other_windows || e2e_dismiss_other_windows
        sleep "$E2E_POLL"
    done
}

# Checks that the board reads so now and goes on reading so for the given seconds.
e2e_board_stays() {  # expected what seconds
    local until_time=$(($(e2e_now_ms) + $3 * 1000))
    while :; do
        e2e_board_is "$1" || e2e_fail "$2: the board should read '$1', reads '$E2E_BOARD'"
        (($(e2e_now_ms) < until_time)) || return 0
        sleep "$E2E_POLL"
    done
}

# Prints a checksum of the pixels of a counter label's box in the last screenshot; two labels
# that show the same text on the same band give the same sum.
e2e_label_sum() {  # label-x
    e2e_region_pixels $(($1 + E2E_LABEL_DIGITS_OFFSET)) "$E2E_LABEL_TOP" "$E2E_LABEL_BOX_WIDTH" "$E2E_LABEL_BOX_HEIGHT" |
        awk '{ sub(/^[0-9]+ /, ""); print }' | md5sum | cut -d' ' -f1
}

# True when a region holds dark pixels (text) on the light background.
e2e_region_has_dark() {  # x y width height
    e2e_region_colours "$@" | awk -F, '$1 + $2 + $3 < 200 { found = 1 } END { exit !found }'
}

# --- Sound -----------------------------------------------------------------------------------

readonly E2E_RECORD_RATE=22050
readonly E2E_RECORD_SETTLE=1  # seconds for the recorder to be under way before a sound starts
readonly E2E_AUDIBLE=100      # a sample above this is sound; the null sink gives 0 for silence

# Records what the null sink plays, as raw 16-bit mono samples, until e2e_record_stop;
# returns once the recorder is under way, ready for the next sound.
e2e_record_start() {  # file
    parec --device="$TOVPELKO_PULSE_SINK.monitor" --raw --format=s16le --rate="$E2E_RECORD_RATE" \
        --channels=1 >"$1" 2>"$E2E_TMP/parec.err" &
    E2E_RECORD_PID=$!
    e2e_wait_until "$E2E_TIMEOUT" "the recorder did not start" e2e_recording
    sleep "$E2E_RECORD_SETTLE"
}
e2e_recording() { [[ -n "$(pactl list short source-outputs 2>/dev/null)" ]]; }

e2e_record_stop() {
    kill "$E2E_RECORD_PID" 2>/dev/null || true
    wait "$E2E_RECORD_PID" 2>/dev/null || true
    E2E_RECORD_PID=""
}

# Prints the magnitude of each sample of a raw recording, one a line.
e2e_magnitudes() {  # file
    od -An -v -td2 -w2 "$1" | awk '{ print $1 < 0 ? -$1 : $1 }'
}

# Finds where a recording best matches the opening of a wave file's samples: tries each
# offset in the range, in samples, and prints the best one and its normalised correlation
# (1 is the same shape, 0 nothing alike).
e2e_best_match() {  # recording wave samples from to
    awk -v n="$3" -v from="$4" -v to="$5" '
        FNR == 1 { file++ }
        file == 1 { r[FNR - 1] = $1; next }
        FNR <= n { x[FNR - 1] = $1; xx += $1 * $1 }
        END {
            best = -2
            for (o = from; o <= to; o++) {
                rx = 0; rr = 0
                for (i = 0; i < n; i++) { v = r[o + i]; rx += v * x[i]; rr += v * v }
                c = rr > 0 && xx > 0 ? rx / sqrt(rr * xx) : 0
                if (c > best) { best = c; at = o }
            }
            printf "%d %.3f\n", at, best
        }' <(od -An -v -td2 -w2 "$1") <(od -An -v -td2 -w2 -j"$E2E_WAVE_DATA_AT" "$2")
}
readonly E2E_WAVE_DATA_AT=44  # the game's wave files: the samples follow a 44-byte header

# Prints the offset of a recording's first audible sample, or nothing when all is silent.
e2e_first_audible() {  # file
    e2e_magnitudes "$1" | awk -v a="$E2E_AUDIBLE" '$1 > a && first == "" { first = NR - 1 } END { print first }'
}

# Prints the largest sample magnitude of a raw recording (0 for silence).
e2e_audio_peak() {  # file
    e2e_magnitudes "$1" | awk '$1 > peak { peak = $1 } END { print peak + 0 }'
}
