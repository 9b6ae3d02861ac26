#!/bin/bash
# Start-up time of the game: from launch to its window showing, side by side
# with an empty GTK 3 window of the same size, both in the default
# environment, under an X server of their own. Prints the median of each and
# their ratio; the game should stay within 1.0 times the empty window.
#
# usage: bench/startup.sh [build folder, default build] [runs per program, default 9]
# Needs Xvfb, xdotool, a C compiler and the GTK 3 development files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-9}
game="$build/bin/vaxobrisko"
[ -x "$game" ] || { echo "no game program at $game: build first" >&2; exit 1; }

work=$(mktemp -d)
xpid=
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/emptywindow" "$here/startup/emptywindow.c" $(pkg-config --cflags --libs gtk+-3.0)

# The game runs in a folder of its own with the shipped run-time files (not
# the copies in the build, which the player may have changed), so that
# nothing it might leave behind lands in the build.
cp "$game" "$work/"
cp -r "$here/../runtime/." "$work/"

exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"

# Milliseconds from launching the program to its window being mapped.
launchtime() {
    local program=$1 title=$2 start end pid
    start=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || [ $(($(date +%s%N) - start)) -gt 20000000000 ]; then
            echo "$program showed no window" >&2
            kill -KILL "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.002
    done
    end=$(date +%s%N)
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/game.ms"
: > "$work/empty.ms"
for _ in $(seq "$runs"); do
    launchtime "$work/vaxobrisko" "Vaxo Brisko 1.0c by Halvek" >> "$work/game.ms"
    launchtime "$work/emptywindow" "startup yardstick" >> "$work/empty.ms"
done
g=$(median < "$work/game.ms")
e=$(median < "$work/empty.ms")
echo "game:         $(tr '\n' ' ' < "$work/game.ms")-> median $g ms"
echo "empty window: $(tr '\n' ' ' < "$work/empty.ms")-> median $e ms"
awk -v g="$g" -v e="$e" 'BEGIN { printf "ratio:        %.2f (target 1.00 or less)\n", g / e }'
