#!/usr/bin/env bash
# qvpredict_binary_smoke: the real program under Xvfb over an installation
# with one stored theory. Waits for its dialog, checks that a second start
# raises the first and ends, closes the dialog with Alt+F4 and checks the
# exit code and the placement stored.
#   binary_smoke.sh QVPREDICT MAKE_ROOT XWD_TO_PNG WORK SHOT
set -euo pipefail
qvpredict=$1 make_root=$2 xwd_to_png=$3 work=$4 shot=$5
rm -rf "$work"
mkdir -p -m 700 "$work/run" "$work/setup-run"
mkdir -p "$work/fb" "$(dirname "$shot")"
XDG_RUNTIME_DIR=$work/setup-run XDG_CONFIG_HOME=$work/config "$make_root" "$work/root" > /dev/null
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/root QT_QPA_PLATFORM=xcb

display=""
for n in $(seq 141 190); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display"; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; [[ -n ${app:-} ]] && kill $app 2> /dev/null || true' EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

"$qvpredict" > "$work/qvpredict.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^レース一括予想$" | tail -1)
[[ -n $window ]] || { echo "the dialog did not come up"; cat "$work/qvpredict.log"; exit 1; }
echo "dialog $window"
sleep 1

timeout 20 "$qvpredict" > "$work/second.log" 2>&1
kill -0 $app || { echo "the first instance ended"; exit 1; }
echo "a second start ended with 0; the first runs on"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^レース一括予想$" | tail -1)
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key alt+F4
rc=0
for _ in $(seq 100); do kill -0 $app 2> /dev/null || break; sleep 0.1; done
if kill -0 $app 2> /dev/null; then echo "Alt+F4 did not close the dialog"; exit 1; fi
wait $app || rc=$?
app=""
[[ $rc -eq 0 ]] || { echo "exit code $rc"; cat "$work/qvpredict.log"; exit 1; }
pos=$(sed -n 's/^WindowPos=//p' "$XDG_CONFIG_HOME/Sorahane/Fudo/qvpredict.ini")
[[ $pos =~ ^-?[0-9]+(:-?[0-9]+){9}$ ]] || { echo "no WindowPos stored: '$pos'"; exit 1; }
echo "exit code 0, WindowPos=$pos"
