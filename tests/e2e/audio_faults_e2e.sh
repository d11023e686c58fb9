#!/usr/bin/env bash
# Sound never holds the game up. A height-9 replay runs against an audio server of this
# script's own, which is stalled (SIGSTOP) for 40 seconds, resumed, killed and started
# again on the same socket, and stalled once more when the window is closed. The replay
# keeps its half-second pace throughout; the steps are heard again once the server is back;
# the game ends at once with status 0; and it prints nothing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test_services.sh"

readonly TICK_MS=500
readonly LONGEST_STILL_MS=1500  # the longest the board may look unchanged while the replay runs
readonly STALL_SECONDS=40
readonly WATCH_SECONDS=4        # the pace watched, and the steps listened to, before and after a fault
readonly SILENCE_BETWEEN=1100   # samples of silence (50 ms) that part two sounds
readonly FEWEST_SOUNDS=3        # of the eight steps in WATCH_SECONDS, once the server is back
readonly EXIT_SECONDS=3         # closing the window to the program's end

SERVER_FOLDER="$E2E_TMP/server"
SOCKET="$SERVER_FOLDER/native"

stop_server() {
    local pid
    for pid in "${TEST_AUDIO_PIDS[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    TEST_AUDIO_PIDS=()
}
trap 'stop_server; e2e_cleanup' EXIT

# The server as test.sh starts its own, here on this script's socket.
start_server() {
    start_audio_server "$SERVER_FOLDER" "$SOCKET" || e2e_fail "the audio server did not start"
}

# Watches the replay: the board must change at each tick, whatever the server does.
watch_pace() {  # seconds what
    local now end last_change changes=0 board=""
    now=$(e2e_now_ms)
    end=$((now + $1 * 1000))
    last_change=$now
    while (((now = $(e2e_now_ms)) < end)); do
        e2e_read_board
        if [[ "$E2E_BOARD" != "$board" ]]; then
            board="$E2E_BOARD"
            changes=$((changes + 1))
            last_change=$now
        elif ((now - last_change > LONGEST_STILL_MS)); then
            e2e_fail "$2: the replay stood still for $((now - last_change)) ms at '$board'"
        fi
    done
    local due=$(($1 * 1000 / TICK_MS))
    ((changes >= due * 8 / 10)) || e2e_fail "$2: the board changed $changes times in $1 s, expected about $due"
    e2e_log "$2: the board changed $changes times in $1 s"
}

# Prints how many sounds a recording holds: audible stretches parted by silence.
sounds_heard() {  # file
    e2e_magnitudes "$1" | awk -v a="$E2E_AUDIBLE" -v gap="$SILENCE_BETWEEN" '
        { if ($1 > a) { if (quiet >= gap || !heard) sounds++; heard = 1; quiet = 0 } else quiet++ }
        END { print sounds + 0 }'
}

# Watches the pace while recording what the sink plays, and expects the steps to be heard.
watch_and_listen() {  # what
    local recording="$E2E_TMP/steps-$SECONDS.raw" heard
    e2e_record_start "$recording"
    watch_pace "$WATCH_SECONDS" "$1"
    e2e_record_stop
    heard="$(sounds_heard "$recording")"
    ((heard >= FEWEST_SOUNDS)) || e2e_fail "$1: $heard sounds heard in $WATCH_SECONDS s, expected at least $FEWEST_SOUNDS"
    e2e_log "$1: $heard sounds heard"
}

e2e_require_display
e2e_require_audio
start_server
export PULSE_SERVER="unix:$SOCKET" TOVPELKO_PULSE_SINK="$TEST_AUDIO_SINK"
e2e_start_game

e2e_open_menu alt+t
e2e_key Up Return  # up from the first item wraps round to the last, Sembilan Tingkat
e2e_wait_board "1 2 3 4 5 6 7 8 9 |  |  | held 0 | arrow 1" "a new game of nine discs"
e2e_open_menu alt+g
e2e_key s
watch_and_listen "the replay with the server up"

kill -STOP "$TEST_AUDIO_SERVER_PID"
watch_pace "$STALL_SECONDS" "the replay with the server stalled"
kill -CONT "$TEST_AUDIO_SERVER_PID"
watch_and_listen "the replay after the server resumed"

kill -KILL "$TEST_AUDIO_SERVER_PID"
stop_server  # its silent stream ends with it
start_server
watch_and_listen "the replay after the server was started again"

kill -STOP "$TEST_AUDIO_SERVER_PID"
watch_pace 2 "the replay with the server stalled again"
e2e_close_main_window
e2e_wait_exit "$EXIT_SECONDS"
e2e_expect_eq "$E2E_GAME_STATUS" 0 "exit status after closing the window with the server stalled"
[[ ! -s "$E2E_TMP/game.err" && ! -s "$E2E_TMP/game.out" ]] ||
    e2e_fail "the game printed something: $(cat "$E2E_TMP/game.err" "$E2E_TMP/game.out")"
e2e_pass
