# The X session of the binary smokes, sourced by them: a display of their
# own, the real program started on it, its visible window found by title,
# a second start checked, the close by Alt+F4 and the placement it stored.
# The program's process is app_pid; both it and Xvfb are killed on exit.

app_pid=""
xvfb_pid=""
trap 'kill $xvfb_pid 2> /dev/null || true; [[ -n $app_pid ]] && kill $app_pid 2> /dev/null || true' EXIT

# xvfb_start FIRST LAST SIZE FBDIR: Xvfb on the first free display between
# FIRST and LAST, its framebuffer in FBDIR/Xvfb_screen0; exports DISPLAY.
xvfb_start() {
  local first=$1 last=$2 size=$3 fbdir=$4 display="" n
  for n in $(seq "$first" "$last"); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
  done
  [[ -n $display ]] || { echo "no free display"; exit 1; }
  mkdir -p "$fbdir"
  Xvfb ":$display" -screen 0 "${size}x24" -fbdir "$fbdir" -nolisten tcp > "$fbdir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$display
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
}

# app_start PROGRAM LOG: the program in the background as app_pid.
app_start() {
  "$1" > "$2" 2>&1 &
  app_pid=$!
}

# app_window TITLE: the visible top-level window of exactly that title (Qt
# makes others beside it), waited for up to 20 s; empty when none came.
app_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | tail -1 || true
}

# app_focus TITLE: the window of that title takes the keys (XTEST sends
# them to the window holding the focus).
app_focus() {
  local window
  window=$(app_window "$1")
  xdotool windowfocus --sync "$window" 2> /dev/null || true
}

# app_second_start PROGRAM LOG: a second start ends at once with 0 and the
# first runs on.
app_second_start() {
  timeout 20 "$1" > "$2" 2>&1
  kill -0 "$app_pid" || { echo "the first instance ended"; exit 1; }
  echo "a second start ended with 0; the first runs on"
}

# app_wait_exit EXPECTED LOG: waits up to 10 s for the program to end with
# EXPECTED (its log shown otherwise).
app_wait_exit() {
  local rc=0
  for _ in $(seq 100); do kill -0 "$app_pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2> /dev/null; then echo "the program did not end"; exit 1; fi
  wait "$app_pid" || rc=$?
  app_pid=""
  [[ $rc -eq $1 ]] || { echo "exit code $rc, not $1"; cat "$2"; exit 1; }
}

# app_close TITLE LOG: Alt+F4 to the window of that title; the program must
# end with 0.
app_close() {
  app_focus "$1"
  xdotool key alt+F4
  app_wait_exit 0 "$2"
}

# stored_window_pos INI: the "WindowPos" text the program stored, ten
# numbers, printed; a failure when it is missing or malformed.
stored_window_pos() {
  local pos
  pos=$(sed -n 's/^WindowPos=//p' "$1")
  [[ $pos =~ ^-?[0-9]+(:-?[0-9]+){9}$ ]] || { echo "no WindowPos stored: '$pos'"; exit 1; }
  echo "exit code 0, WindowPos=$pos"
}
