#!/usr/bin/env bash
# qvtheory_binary_smoke: the real program under Xvfb over a root of its own.
# Waits for the window "ユーザ理論指定", checks that a second start raises the
# first and ends with 0, keeps a picture of the X framebuffer, closes the
# window with Alt+F4 and checks the exit code and the placement stored; then
# checks that without a database the program ends with 1 and no window.
#   binary_smoke.sh QVTHEORY MAKE_ROOT XWD_TO_PNG WORK SHOT
set -euo pipefail
qvtheory=$1 make_root=$2 xwd_to_png=$3 work=$4 shot=$5
source "$(dirname "$0")/../../platform/tests/xvfb_session.sh"
rm -rf "$work"
mkdir -p -m 700 "$work/run"
mkdir -p "$(dirname "$shot")"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/root QT_QPA_PLATFORM=xcb
"$make_root" "$work/root" theory1 theory2
xvfb_start 141 190 1280x1024 "$work/fb"

title="ユーザ理論指定"
app_start "$qvtheory" "$work/qvtheory.log"
window=$(app_window "$title")
[[ -n $window ]] || { echo "the theory list did not come up"; cat "$work/qvtheory.log"; exit 1; }
echo "window $window"
sleep 1

app_second_start "$qvtheory" "$work/second.log"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

app_close "$title" "$work/qvtheory.log"
stored_window_pos "$XDG_CONFIG_HOME/Sorahane/Fudo/qvtheory.ini"

# No database: the stop box, then exit code 1 once it is closed.
rm -rf "$work/root/dbf"
app_start "$qvtheory" "$work/nodb.log"
box=$(app_window "qvtheory")
[[ -n $box ]] || { echo "no stop box"; exit 1; }
if xdotool search --onlyvisible --name "^$title\$" > /dev/null 2>&1; then echo "a window without a database"; exit 1; fi
app_focus "qvtheory"
xdotool key Return
app_wait_exit 1 "$work/nodb.log"
echo "no database: exit code 1"
