#!/usr/bin/env bash
# qvdesk_binary_smoke: the real program under Xvfb over the demo's root.
# Waits for its window, presses Ctrl+D (the race pick) and opens the first
# race of the newest day from it, keeps a picture of
# the X framebuffer, checks that a second start raises the first and ends,
# closes the window with Alt+F4 and checks the exit code and the placement
# stored.
#   binary_smoke.sh QVDESK QVDEMO XWD_TO_PNG WORK SHOT
set -euo pipefail
qvdesk=$1 qvdemo=$2 xwd_to_png=$3 work=$4 shot=$5
rm -rf "$work"
mkdir -p -m 700 "$work/run"
mkdir -p "$work/fb" "$(dirname "$shot")"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/demo/root QT_QPA_PLATFORM=xcb
"$qvdemo" "$work/demo" > /dev/null

# A display of our own.
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display"; exit 1; }
Xvfb ":$display" -screen 0 1600x1200x24 -fbdir "$work/fb" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; [[ -n ${desk:-} ]] && kill $desk 2> /dev/null || true' EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

"$qvdesk" > "$work/qvdesk.log" 2>&1 &
desk=$!
# The visible top-level window of that title (Qt makes others beside it).
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^蹄音スコープ$" | tail -1)
[[ -n $window ]] || { echo "the main window did not come up"; exit 1; }
echo "main window $window"
sleep 1
# Keys go through XTEST to the window holding the focus.
focus() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^蹄音スコープ$" | tail -1)
  xdotool windowfocus --sync "$window" 2> /dev/null || true
}
focus
xdotool key ctrl+d
# The race pick: to the first race list (its first race), show it, close.
pick=$(timeout 20 xdotool search --sync --onlyvisible --name "^出馬表検索$" | tail -1)
[[ -n $pick ]] || { echo "the race pick did not come up"; exit 1; }
echo "race pick $pick"
xdotool windowfocus --sync "$pick" 2> /dev/null || true
sleep 0.5
xdotool key Tab Tab Return
sleep 1
xdotool key Escape
sleep 0.5

# A second start raises the first and ends at once with 0.
timeout 20 "$qvdesk" > "$work/second.log" 2>&1
kill -0 $desk || { echo "the first instance ended"; exit 1; }
echo "a second start ended with 0; the first runs on"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

focus
xdotool key alt+F4
rc=0
for _ in $(seq 100); do kill -0 $desk 2> /dev/null || break; sleep 0.1; done
if kill -0 $desk 2> /dev/null; then echo "Alt+F4 did not close the main window"; exit 1; fi
wait $desk || rc=$?
desk=""
[[ $rc -eq 0 ]] || { echo "exit code $rc"; cat "$work/qvdesk.log"; exit 1; }
pos=$(sed -n 's/^WindowPos=//p' "$XDG_CONFIG_HOME/Sorahane/Fudo/qvdesk.ini")
[[ $pos =~ ^-?[0-9]+(:-?[0-9]+){9}$ ]] || { echo "no WindowPos stored: '$pos'"; exit 1; }
echo "exit code 0, WindowPos=$pos"
