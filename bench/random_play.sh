#!/usr/bin/env bash
# A million random events against the real main window (see tests/random_play_test.cpp).
# Usage: bench/random_play.sh [build-dir] [events] [seed]
set -euo pipefail
build=${1:-build}
TOVPELKO_EVENTS=${2:-1000000} TOVPELKO_SEED=${3:-20031227} QT_QPA_PLATFORM=offscreen \
  "$build/tests/random_play_test"
