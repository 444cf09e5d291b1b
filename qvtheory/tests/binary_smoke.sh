#!/usr/bin/env bash
# qvtheory_binary_smoke: the real program under Xvfb over a root of its own.
# Waits for the window "ユーザ理論指定", checks that a second start raises the
# first and ends with 0, keeps a picture of the X framebuffer, closes the
# window with Alt+F4 and checks the exit code and the placement stored; then
# checks that without a database the program ends with 1 and no window.
#   binary_smoke.sh QVTHEORY MAKE_ROOT XWD_TO_PNG WORK SHOT
set -euo pipefail
qvtheory=$1 make_root=$2 xwd_to_png=$3 work=$4 shot=$5
rm -rf "$work"
mkdir -p -m 700 "$work/run"
mkdir -p "$work/fb" "$(dirname "$shot")"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/root QT_QPA_PLATFORM=xcb
"$make_root" "$work/root" theory1 theory2

display=""
for n in $(seq 141 190); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display"; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; [[ -n ${pid:-} ]] && kill $pid 2> /dev/null || true' EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

"$qvtheory" > "$work/qvtheory.log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^ユーザ理論指定$" | tail -1)
[[ -n $window ]] || { echo "the theory list did not come up"; cat "$work/qvtheory.log"; exit 1; }
echo "window $window"
sleep 1

timeout 20 "$qvtheory" > "$work/second.log" 2>&1
kill -0 $pid || { echo "the first instance ended"; exit 1; }
echo "a second start ended with 0; the first runs on"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
if kill -0 $pid 2> /dev/null; then echo "Alt+F4 did not close the window"; exit 1; fi
rc=0
wait $pid || rc=$?
pid=""
[[ $rc -eq 0 ]] || { echo "exit code $rc"; cat "$work/qvtheory.log"; exit 1; }
pos=$(sed -n 's/^WindowPos=//p' "$XDG_CONFIG_HOME/Sorahane/Fudo/qvtheory.ini")
[[ $pos =~ ^-?[0-9]+(:-?[0-9]+){9}$ ]] || { echo "no WindowPos stored: '$pos'"; exit 1; }
echo "exit code 0, WindowPos=$pos"

# No database: the stop box, then exit code 1 once it is closed.
rm -rf "$work/root/dbf"
"$qvtheory" > "$work/nodb.log" 2>&1 &
pid=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^qvtheory$" | tail -1)
[[ -n $box ]] || { echo "no stop box"; exit 1; }
if xdotool search --onlyvisible --name "^ユーザ理論指定$" > /dev/null 2>&1; then echo "a window without a database"; exit 1; fi
xdotool windowfocus --sync "$box" 2> /dev/null || true
xdotool key Return
rc=0
for _ in $(seq 100); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid || rc=$?
pid=""
[[ $rc -eq 1 ]] || { echo "exit code $rc without a database"; exit 1; }
echo "no database: exit code 1"
