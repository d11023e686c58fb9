#!/usr/bin/env bash
# The sound effects as heard on the audio server: a pick-up is a short blip, a finished
# tower's put-down starts and is cut off a few milliseconds later by the five-second tune
# from its beginning, and with the sound switched off a whole game is silent.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly PLAY_OUT=3           # seconds to record after a sound starts, besides its own length
readonly TUNE_SECONDS=5
# Spans of sound that pass, in samples at E2E_RECORD_RATE: the pick-up lasts 2,344, the
# finished tower's tune 109,312 (the put-down before it is cut off at its start).
readonly PICK_UP_MIN=1900 PICK_UP_MAX=2700
readonly TUNE_MIN=104000 TUNE_MAX=112000
# At a finish: the samples of the put-down's opening and of the tune's compared with the
# recording, the closeness that counts as a match, and how far after the put-down's start
# the tune may begin (a put-down heard at all, and cut off well before its 3,796 samples).
readonly OPENING_SAMPLES=100 TUNE_OPENING_SAMPLES=2000 MATCHES=0.9
readonly CUT_OFF_MIN=20 CUT_OFF_MAX=1100
readonly RESAMPLER_DELAY=20  # samples the sink's resampling may shift a sound by

# Prints the span from the first to the last audible sample of a recording, in samples.
audible_span() {  # file
    e2e_magnitudes "$1" | awk -v a="$E2E_AUDIBLE" '
        $1 > a { if (first == "") first = NR; last = NR }
        END { print first == "" ? 0 : last - first + 1 }'
}

expect_span() {  # file min max what
    local span
    span="$(audible_span "$1")"
    ((span >= $2 && span <= $3)) ||
        e2e_fail "$4: heard for $span samples, expected $2 to $3 (at $E2E_RECORD_RATE per second)"
    e2e_log "$4: heard for $span samples"
}

# Finds the opening of a wave file in the recording, between two offsets, and sets
# OPENING_AT to where it starts; fails when nothing there is close enough.
find_opening() {  # file wave samples from to what
    local closeness
    read -r OPENING_AT closeness < <(e2e_best_match "$1" "$E2E_ROOT/assets/sounds/$2" "$3" "$4" "$5")
    awk -v c="$closeness" -v m="$MATCHES" 'BEGIN { exit !(c >= m) }' ||
        e2e_fail "$6 (closeness $closeness at sample $OPENING_AT)"
}

# The put-down starts, so its opening is heard, and the tune follows from its beginning.
expect_put_down_then_tune() {  # file
    local start put_down tune
    start="$(e2e_first_audible "$1")"
    [[ -n "$start" ]] || e2e_fail "the finish was not heard"
    find_opening "$1" put_down.wav "$OPENING_SAMPLES" $((start > RESAMPLER_DELAY ? start - RESAMPLER_DELAY : 0)) \
        $((start + RESAMPLER_DELAY)) "the finish does not open with the put-down"
    put_down=$OPENING_AT
    find_opening "$1" tower_finished.wav "$TUNE_OPENING_SAMPLES" "$put_down" $((put_down + CUT_OFF_MAX)) \
        "the tune does not follow the put-down from its beginning"
    tune=$OPENING_AT
    ((tune - put_down >= CUT_OFF_MIN)) ||
        e2e_fail "the put-down was heard for $((tune - put_down)) samples only, expected at least $CUT_OFF_MIN"
    e2e_log "the put-down heard for $((tune - put_down)) samples, then the tune from its beginning"
}

new_game_of_one_disc() {
    xdotool windowactivate --sync "$E2E_WID" >/dev/null 2>&1 || true
    e2e_open_menu alt+t
    e2e_key Return  # the menu opens on its first item, Satu Tingkat
    e2e_wait_board "1 |  |  | held 0 | arrow 1" "a new game of one disc"
    e2e_move_to_peg 1
}

e2e_require_display
e2e_require_audio
e2e_start_game

new_game_of_one_disc
e2e_record_start "$E2E_TMP/pick_up.raw"
e2e_click_peg 1
e2e_wait_board " |  |  | held 1 1 | arrow 1" "the disc picked up"
sleep "$PLAY_OUT"
e2e_record_stop
expect_span "$E2E_TMP/pick_up.raw" "$PICK_UP_MIN" "$PICK_UP_MAX" "the pick-up"

e2e_move_to_peg 3
e2e_record_start "$E2E_TMP/finished.raw"
e2e_click_peg 3
e2e_wait_finished_board " |  | 1 | held 0 | arrow 3" "the tower finished"
sleep $((TUNE_SECONDS + PLAY_OUT))
e2e_record_stop
expect_span "$E2E_TMP/finished.raw" "$TUNE_MIN" "$TUNE_MAX" "the put-down and the finished tower"
expect_put_down_then_tune "$E2E_TMP/finished.raw"

# Settings, Sound, "I can hear anything..": the sound off.
e2e_open_menu alt+s s
e2e_key i
new_game_of_one_disc
e2e_record_start "$E2E_TMP/off.raw"
e2e_click_peg 1
e2e_wait_board " |  |  | held 1 1 | arrow 1" "the disc picked up with the sound off"
e2e_move_to_peg 3
e2e_click_peg 3
e2e_wait_finished_board " |  | 1 | held 0 | arrow 3" "the tower finished with the sound off"
sleep "$PLAY_OUT"
e2e_record_stop
e2e_expect_eq "$(e2e_audio_peak "$E2E_TMP/off.raw")" 0 "the loudest sample of a game with the sound off"

e2e_pass
