#!/usr/bin/env bash
# qvdesk_binary_smoke: the real program under Xvfb over the demo's root.
# Waits for its window, presses Ctrl+D (the race pick), keeps a picture of
# the X framebuffer, checks that a second start raises the first and ends,
# closes the window with Alt+F4 and checks the exit code and the placement
# stored.
#   binary_smoke.sh QVDESK QVDEMO XWD_TO_PNG WORK SHOT
set -euo pipefail
qvdesk=$1 qvdemo=$2 xwd_to_png=$3 work=$4 shot=$5
source "$(dirname "$0")/../../platform/tests/xvfb_session.sh"
rm -rf "$work"
mkdir -p -m 700 "$work/run"
mkdir -p "$(dirname "$shot")"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/demo/root QT_QPA_PLATFORM=xcb
"$qvdemo" "$work/demo" > /dev/null
xvfb_start 90 140 1600x1200 "$work/fb"

title="蹄音スコープ"
app_start "$qvdesk" "$work/qvdesk.log"
window=$(app_window "$title")
[[ -n $window ]] || { echo "the main window did not come up"; exit 1; }
echo "main window $window"
sleep 1
app_focus "$title"
xdotool key ctrl+d
sleep 0.5

app_second_start "$qvdesk" "$work/second.log"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

app_close "$title" "$work/qvdesk.log"
stored_window_pos "$XDG_CONFIG_HOME/Sorahane/Fudo/qvdesk.ini"
