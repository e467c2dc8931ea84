# shellcheck shell=bash
# Sourced by the checks that drive Windows programs on a virtual X display. They wait for what
# they expect to see, each with a time-out, and never for a fixed time.

# Runs the calling script again inside its own Xvfb server, once, with the screen size $1
# (WIDTHxHEIGHT); the remaining arguments are the script's own.
run_on_own_display() {
  local size=$1
  shift
  if [ -z "${SELVANE_ON_OWN_DISPLAY:-}" ]; then
    exec env SELVANE_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$@"
  fi
}

# Prints the id of a visible window titled exactly $1 once there is one; fails after $2 seconds.
# A search that meets a window as it goes away fails, and the next one tries again.
wait_for_window() {
  local deadline=$((SECONDS + $2)) id
  while :; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Prints the id of a visible dialog window that belongs to the window $1 once there is one; fails
# after $2 seconds.
wait_for_dialog() {
  local owner deadline=$((SECONDS + $2)) id
  owner=$(printf '0x%x' "$1")
  while :; do
    for id in $(xdotool search --onlyvisible --class . 2>/dev/null); do
      if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $owner\$"; then
        echo "$id"
        return 0
      fi
    done
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Succeeds once the window $1 is no longer shown; fails after $2 seconds.
wait_for_window_gone() {
  local deadline=$((SECONDS + $2))
  while xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Writes the clipboard to the file $3 once it contains the text $1; fails after $2 seconds.
wait_for_clipboard() {
  local deadline=$((SECONDS + $2))
  while :; do
    timeout 5 xclip -o -selection clipboard >"$3" 2>/dev/null || true
    grep -qF -- "$1" "$3" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Gives the window $1 the keyboard focus; fails when it has not taken it after 30 seconds.
focus() {
  timeout 30 xdotool windowfocus --sync "$1"
}

# Succeeds once process $1 has ended; fails after $2 seconds.
wait_for_exit() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
