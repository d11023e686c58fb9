# Shared set-up for play.sh and test.sh: the Debian packages, then a Release build in build/.
# Sourced, not run: the caller has set -euo pipefail.

TOVPELKO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOVPELKO_BUILD="$TOVPELKO_ROOT/build"

# What building and playing needs (GoogleTest and Google Benchmark because the build files
# look for them; Liberation Sans because the labels fall back to it, Arial's metrics; the
# PulseAudio client library for the audio player).
TOVPELKO_BUILD_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev libpulse-dev
                         libgtest-dev libbenchmark-dev fonts-liberation2)
# What the end-to-end suite and the sanitizer and fuzz builds need on top.
TOVPELKO_TEST_PACKAGES=(xvfb openbox xdotool wmctrl imagemagick pulseaudio pulseaudio-utils
                        x11-utils clang libclang-rt-14-dev valgrind)

setup_say() { printf '==> %s\n' "$*"; }

# Installs those of the named Debian packages that are not installed yet.
setup_install_packages() {
    local missing=() package
    for package in "$@"; do
        if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    setup_say "installing ${missing[*]}"
    local run_as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "error: these Debian packages are missing and neither root nor sudo can install them: ${missing[*]}" >&2
            return 1
        fi
        run_as_root=(sudo)
    fi
    "${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# Configures build/ (Ninja, Release) unless it is configured already, then builds the
# named targets (everything when none is named).
setup_build() {
    if [[ ! -f "$TOVPELKO_BUILD/build.ninja" ]]; then
        setup_say "configuring $TOVPELKO_BUILD"
        cmake -S "$TOVPELKO_ROOT" -B "$TOVPELKO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    setup_say "building"
    local targets=()
    if (($# > 0)); then
        targets=(--target "$@")
    fi
    cmake --build "$TOVPELKO_BUILD" "${targets[@]}"
}
