#!/usr/bin/env bash
# Start-up to the first painted frame and peak memory of build/tov-pelko against an empty
# Qt 6 window, side by side in one run, and the game's CPU use while idle. The game loads its
# audio player and reaches the audio server (PULSE_SERVER, or the desktop's) after its first
# frame: that work is not in the start-up figure, and while idle the player waits on nothing.
# Usage: bench/startup.sh [build-dir] [rounds]   (build with -DTOVPELKO_BENCH=ON first)
set -euo pipefail
build=${1:-build}
rounds=${2:-15}
game=$build/tov-pelko
empty=$build/bench/empty_window
[ -x "$game" ] && [ -x "$empty" ] || { echo "build $game and $empty first (cmake -DTOVPELKO_BENCH=ON)"; exit 1; }

cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 70 89); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
export QT_QPA_PLATFORM=xcb

# One start: prints "<seconds to first frame> <peak kB>".
measure() {
  local start line
  start=$(date +%s.%N)
  line=$(TOVPELKO_FIRST_FRAME=exit "$1" 2>&1 >/dev/null | grep '^first-frame' | head -n 1)
  awk -v s="$start" '{ printf "%.4f %d\n", $2 - s, $3 }' <<<"$line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >/tmp/startup.game; : >/tmp/startup.empty
measure "$game" >/dev/null; measure "$empty" >/dev/null  # warm the caches for both
for _ in $(seq "$rounds"); do
  measure "$game" >>/tmp/startup.game
  measure "$empty" >>/tmp/startup.empty
done
gt=$(cut -d' ' -f1 /tmp/startup.game | median); et=$(cut -d' ' -f1 /tmp/startup.empty | median)
gm=$(cut -d' ' -f2 /tmp/startup.game | median); em=$(cut -d' ' -f2 /tmp/startup.empty | median)
awk -v gt="$gt" -v et="$et" -v gm="$gm" -v em="$em" -v n="$rounds" 'BEGIN {
  printf "start-up to first frame (median of %d): game %.1f ms, empty window %.1f ms, ratio %.3f (target <= 1.15)\n", n, gt * 1000, et * 1000, gt / et
  printf "peak memory at first frame: game %d kB, empty window %d kB, ratio %.3f (target <= 1.2)\n", gm, em, gm / em
}'
echo "audio server: ${PULSE_SERVER:-the default one}"

# Idle: ten seconds with nothing happening should cost no CPU at all, the audio player's
# thread included.
"$game" >/dev/null 2>&1 &
pid=$!
sleep 2
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks); sleep 10; after=$(ticks)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "idle CPU over 10 s: $((after - before)) clock ticks of $(getconf CLK_TCK) per second (target: 0)"
