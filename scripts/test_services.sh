# The services that the tests run against: waiting for one to come up, and the audio server,
# which test.sh starts for the whole run and the end-to-end script that stalls, kills and
# restarts a server starts again on its own socket. Sourced; the caller has set -euo pipefail.

readonly TEST_SERVICE_TIMEOUT_SECONDS=15
readonly TEST_SERVICE_POLL_SECONDS=0.1
readonly TEST_AUDIO_SINK=tovpelko_sink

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

# A PulseAudio server with one null sink as its default output, on the socket given, with
# its home, runtime folder and logs in the folder given; its monitor source lets the sound
# tests record what the game plays. It works as root and as a user. Each process started is
# added to TEST_AUDIO_PIDS as soon as it runs, for the caller to stop however this ends;
# TEST_AUDIO_SERVER_PID is the server's.
TEST_AUDIO_PIDS=()
start_audio_server() {  # folder socket
    local folder=$1 socket=$2
    mkdir -p "$folder/pulse-home"
    mkdir -p -m 700 "$folder/pulse-runtime"
    env -u DISPLAY HOME="$folder/pulse-home" XDG_RUNTIME_DIR="$folder/pulse-runtime" \
        DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
        -L "module-null-sink sink_name=$TEST_AUDIO_SINK norewinds=1" \
        >>"$folder/pulseaudio.log" 2>&1 &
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
# Without rewinds (above) the sink never takes back what its monitor has recorded, so a
# recording holds every sample a sound plays. The stream ends with its server.
keep_sink_awake() {  # folder socket
    pacat --server="unix:$2" --playback --device="$TEST_AUDIO_SINK" --raw --format=s16le --rate=22050 \
        --channels=1 --latency-msec=20 /dev/zero >>"$1/pacat.log" 2>&1 &
    TEST_AUDIO_PIDS+=($!)
    await_service $! "the silent stream" "$1/pacat.log" sink_is_playing "$2"
}
sink_is_playing() { [[ -n "$(pactl --server="unix:$1" list short sink-inputs)" ]]; }
