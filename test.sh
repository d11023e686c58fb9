#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit suites, and the end-to-end
# suite in an X server, a window manager and an audio server of its own, which it stops again
# however it ends; then the sanitizer, valgrind and fuzz checks (scripts/quality.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
source "$TOVPELKO_ROOT/scripts/test_services.sh"

setup_install_packages "${TOVPELKO_BUILD_PACKAGES[@]}" "${TOVPELKO_TEST_PACKAGES[@]}"
setup_build

readonly FIRST_DISPLAY=90 LAST_DISPLAY=189

SERVICES_DIR="$(mktemp -d "${TMPDIR:-/tmp}/tovpelko-test.XXXXXX")"
SERVICE_PIDS=()

stop_services() {
    local i
    SERVICE_PIDS+=("${TEST_AUDIO_PIDS[@]}")
    for ((i = ${#SERVICE_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${SERVICE_PIDS[i]}" 2>/dev/null || true
        wait "${SERVICE_PIDS[i]}" 2>/dev/null || true
    done
    rm -rf "$SERVICES_DIR"
}
trap stop_services EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_display() {
    start_x_server "$FIRST_DISPLAY" "$LAST_DISPLAY" "$SERVICES_DIR/xvfb.log"
    SERVICE_PIDS+=("$TEST_X_SERVER_PID")
}

start_window_manager() {
    openbox --sm-disable >"$SERVICES_DIR/openbox.log" 2>&1 &
    SERVICE_PIDS+=($!)
    await_service $! openbox "$SERVICES_DIR/openbox.log" wmctrl -m
}

# The audio server, on a socket of our own; its null sink is the sound tests' default output.
start_test_audio() {
    local socket="$SERVICES_DIR/pulse-native"
    start_audio_server "$SERVICES_DIR" "$socket"
    export PULSE_SERVER="unix:$socket"
    export TOVPELKO_PULSE_SINK="$TEST_AUDIO_SINK"
}

export XDG_RUNTIME_DIR="$SERVICES_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
start_display
start_window_manager
start_test_audio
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
