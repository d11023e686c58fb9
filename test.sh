#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit suites, and the end-to-end
# suite in an X server, a window manager and an audio server of its own, which it stops again
# however it ends; then the sanitizer, valgrind and fuzz checks (scripts/quality.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

setup_install_packages "${TOVPELKO_BUILD_PACKAGES[@]}" "${TOVPELKO_TEST_PACKAGES[@]}"
setup_build

readonly FIRST_DISPLAY=90 LAST_DISPLAY=189
readonly SCREEN_GEOMETRY=1280x1024x24  # 24 bits so that screenshots show the pictures' exact colours
readonly START_TIMEOUT_SECONDS=15
readonly POLL_SECONDS=0.1
readonly SINK_NAME=tovpelko_sink

SERVICES_DIR="$(mktemp -d "${TMPDIR:-/tmp}/tovpelko-test.XXXXXX")"
SERVICE_PIDS=()

stop_services() {
    local i
    for ((i = ${#SERVICE_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${SERVICE_PIDS[i]}" 2>/dev/null || true
        wait "${SERVICE_PIDS[i]}" 2>/dev/null || true
    done
    rm -rf "$SERVICES_DIR"
}
trap stop_services EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls the command until it succeeds, while the service with the given pid lives, for
# START_TIMEOUT_SECONDS at most.
wait_for_service() {
    local pid=$1 deadline=$((SECONDS + START_TIMEOUT_SECONDS))
    shift
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            return 1
        fi
        sleep "$POLL_SECONDS"
    done
}

# Keeps the service with the given pid for stopping at the end, and waits until the command
# succeeds; when the service does not come up, shows its log and fails.
await_service() {  # pid name log command...
    local pid=$1 name=$2 log=$3
    shift 3
    SERVICE_PIDS+=("$pid")
    wait_for_service "$pid" "$@" && return 0
    echo "error: $name did not start:" >&2
    cat "$log" >&2
    return 1
}

start_display() {
    local n pid
    for ((n = FIRST_DISPLAY; n <= LAST_DISPLAY; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "$SCREEN_GEOMETRY" -nolisten tcp >"$SERVICES_DIR/xvfb.log" 2>&1 &
        pid=$!
        if wait_for_service "$pid" xdpyinfo -display ":$n"; then
            SERVICE_PIDS+=("$pid")
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true  # taken meanwhile, or slow: try the next number
        wait "$pid" 2>/dev/null || true
    done
    echo "error: no free X display between :$FIRST_DISPLAY and :$LAST_DISPLAY (see $SERVICES_DIR/xvfb.log)" >&2
    return 1
}

start_window_manager() {
    openbox --sm-disable >"$SERVICES_DIR/openbox.log" 2>&1 &
    await_service $! openbox "$SERVICES_DIR/openbox.log" wmctrl -m
}

# A PulseAudio server of our own with one null sink as its default output; its monitor
# source lets the sound tests record what the game plays. It works as root and as a user.
start_audio_server() {
    local home="$SERVICES_DIR/pulse-home" socket="$SERVICES_DIR/pulse-native"
    mkdir -p "$home"
    env -u DISPLAY HOME="$home" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        -L "module-null-sink sink_name=$SINK_NAME norewinds=1" \
        >"$SERVICES_DIR/pulseaudio.log" 2>&1 &
    local pid=$!
    export PULSE_SERVER="unix:$socket"
    await_service "$pid" pulseaudio "$SERVICES_DIR/pulseaudio.log" pactl info
    pactl set-default-sink "$SINK_NAME"
    export TOVPELKO_PULSE_SINK="$SINK_NAME"
    keep_sink_awake
}

# A null sink that plays no stream works in blocks of two seconds, and a sound that starts
# meanwhile waits for the block to end: it is heard up to two seconds late, or not at all
# when the next sound replaces it first. A silent stream of our own, playing throughout,
# holds the sink at a sound card's short latency, and silence adds nothing to a recording.
# Without rewinds (above) the sink never takes back what its monitor has recorded, so a
# recording holds every sample a sound plays.
keep_sink_awake() {
    pacat --playback --device="$SINK_NAME" --raw --format=s16le --rate=22050 --channels=1 \
        --latency-msec=20 /dev/zero >"$SERVICES_DIR/pacat.log" 2>&1 &
    await_service $! "the silent stream" "$SERVICES_DIR/pacat.log" sink_is_playing
}
sink_is_playing() { [[ -n "$(pactl list short sink-inputs)" ]]; }

export XDG_RUNTIME_DIR="$SERVICES_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
start_display
start_window_manager
start_audio_server
setup_say "testing on display $DISPLAY with audio server $PULSE_SERVER"

status=0
(cd "$TOVPELKO_BUILD" && ctest --output-on-failure -j"$(nproc)") || status=$?

# Each check in a shell of its own, where a failing step stops it (errexit does not hold
# inside a function whose status is tested).
quality() {
    bash -euo pipefail -c 'source "$1/scripts/setup.sh"; source "$1/scripts/quality.sh"; "$2"' _ "$TOVPELKO_ROOT" "$1"
}
quality quality_valgrind || status=1
quality quality_fuzz || status=1
quality quality_sanitizers || status=1
exit "$status"
