# The services that the tests run against: waiting for one to come up, an X server, and the
# audio server, which test.sh starts for the whole run and the end-to-end script that stalls,
# kills and restarts a server starts again on its own socket. Sourced; the caller has set
# -euo pipefail.

readonly TEST_SERVICE_TIMEOUT_SECONDS=15
readonly TEST_SERVICE_POLL_SECONDS=0.1
readonly TEST_AUDIO_SINK=tovpelko_sink
readonly TEST_SCREEN=1280x1024x24  # 24 bits so that screenshots show the pictures' exact colours

# Polls the command until it succeeds, while the service with the given pid lives, for
# TEST_SERVICE_TIMEOUT_SECONDS at most.
wait_for_service() {  # pid command...
    local pid=$1 deadline=$((SECONDS + TEST_SERVICE_TIMEOUT_SECONDS))
    shift
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            return 1
        fi
        sleep "$TEST_SERVICE_POLL_SECONDS"
    done
}

# Waits as wait_for_service does; when the service does not come up, shows its log and fails.
await_service() {  # pid name log command...
    local pid=$1 name=$2 log=$3
    shift 3
    wait_for_service "$pid" "$@" && return 0
    echo "error: $name did not start:" >&2
    cat "$log" >&2
    return 1
}

# An X server (Xvfb) on the first free display number between the two given, its log in the
# file given: exports DISPLAY and sets TEST_X_SERVER_PID, or fails when none is free.
start_x_server() {  # first last log
    local n
    for ((n = $1; n <= $2; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "$TEST_SCREEN" -nolisten tcp >"$3" 2>&1 &
        TEST_X_SERVER_PID=$!
        if wait_for_service "$TEST_X_SERVER_PID" xdpyinfo -display ":$n"; then
            export DISPLAY=":$n"
            return 0
        fi
        kill "$TEST_X_SERVER_PID" 2>/dev/null || true  # taken meanwhile, or slow: try the next number
        wait "$TEST_X_SERVER_PID" 2>/dev/null || true
    done
    echo "error: no free X display between :$1 and :$2 (see $3)" >&2
    return 1
}

# A PulseAudio server with one null sink, on the socket given, with its home and runtime
# folder in the folder given and the sink's further options after them; it runs in the
# foreground, in place of the shell that calls it, and logs on stderr. It works as root and
# as a user. The suites start it this way too.
run_audio_server() {  # folder socket [sink option...]
    local folder=$1 socket=$2
    shift 2
    mkdir -p "$folder/pulse-home"
    mkdir -p -m 700 "$folder/pulse-runtime"
    exec env -u DISPLAY HOME="$folder/pulse-home" XDG_RUNTIME_DIR="$folder/pulse-runtime" \
        DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        -L "module-null-sink sink_name=$TEST_AUDIO_SINK $*"
}

# That server, in the background with its log in the folder, its null sink the default
# output and kept awake; its monitor source lets the sound tests record what the game
# plays. Each process started is added to TEST_AUDIO_PIDS as soon as it runs, for the caller
# to stop however this ends; TEST_AUDIO_SERVER_PID is the server's.
TEST_AUDIO_PIDS=()
start_audio_server() {  # folder socket
    local folder=$1 socket=$2
    mkdir -p "$folder"
    (run_audio_server "$folder" "$socket" norewinds=1) >>"$folder/pulseaudio.log" 2>&1 &
    TEST_AUDIO_SERVER_PID=$!
    TEST_AUDIO_PIDS+=("$TEST_AUDIO_SERVER_PID")
    await_service "$TEST_AUDIO_SERVER_PID" pulseaudio "$folder/pulseaudio.log" pactl --server="unix:$socket" info
    pactl --server="unix:$socket" set-default-sink "$TEST_AUDIO_SINK"
    keep_sink_awake "$folder" "$socket"
}

# A null sink that plays no stream works in blocks of two seconds, and a sound that starts
# meanwhile waits for the block to end: it is heard up to two seconds late, or not at all
# when the next sound replaces it first. A silent stream of our own, playing throughout,
# holds the sink at a sound card's short latency, and silence adds nothing to a recording.
# Without rewinds (asked for above) the sink never takes back what its monitor has
# recorded, so a recording holds every sample a sound plays. The stream ends with its server.
keep_sink_awake() {  # folder socket
    pacat --server="unix:$2" --playback --device="$TEST_AUDIO_SINK" --raw --format=s16le --rate=22050 \
        --channels=1 --latency-msec=20 /dev/zero >>"$1/pacat.log" 2>&1 &
    TEST_AUDIO_PIDS+=($!)
    await_service $! "the silent stream" "$1/pacat.log" sink_is_playing "$2"
}
sink_is_playing() { [[ -n "$(pactl --server="unix:$1" list short sink-inputs)" ]]; }
