#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits for one of its windows and
# closes it the way a window manager's close button does; the program must then
# end by itself with exit status 0.
#   start-and-close.sh SELVANE XWINDOW TITLE
# TITLE "Corvessa" is the main window, which opens when the start-up window hands
# over; "Selvane" is the untitled start-up window itself, closed before it does.
set -uo pipefail
selvane=$1
xwindow=$2
title=$3

if [ -z "${SELVANE_IN_XVFB:-}" ]; then
  exec env SELVANE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

"$selvane" &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

"$xwindow" wait "$title" 30 || exit 1
"$xwindow" close "$title" || exit 1

# Up to 20 seconds for the program to end.
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "Selvane still runs after its window \"$title\" was closed"
  exit 1
fi
wait "$pid"
status=$?
trap - EXIT
if [ "$status" -ne 0 ]; then
  echo "Selvane ended with status $status"
  exit 1
fi
echo "Selvane ended with status 0 after its window \"$title\" was closed"
