#!/usr/bin/env bash
# qvpredict_binary_smoke: the real program under Xvfb over an installation
# with one stored theory. Waits for its dialog, checks that a second start
# raises the first and ends, closes the dialog with Alt+F4 and checks the
# exit code and the placement stored.
#   binary_smoke.sh QVPREDICT MAKE_ROOT XWD_TO_PNG WORK SHOT
set -euo pipefail
qvpredict=$1 make_root=$2 xwd_to_png=$3 work=$4 shot=$5
source "$(dirname "$0")/../../platform/tests/xvfb_session.sh"
rm -rf "$work"
mkdir -p -m 700 "$work/run" "$work/setup-run"
mkdir -p "$(dirname "$shot")"
XDG_RUNTIME_DIR=$work/setup-run XDG_CONFIG_HOME=$work/config "$make_root" "$work/root" > /dev/null
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QV_ROOT=$work/root QT_QPA_PLATFORM=xcb
xvfb_start 141 190 1280x1024 "$work/fb"

title="レース一括予想"
app_start "$qvpredict" "$work/qvpredict.log"
window=$(app_window "$title")
[[ -n $window ]] || { echo "the dialog did not come up"; cat "$work/qvpredict.log"; exit 1; }
echo "dialog $window"
sleep 1

app_second_start "$qvpredict" "$work/second.log"

"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"

app_close "$title" "$work/qvpredict.log"
stored_window_pos "$XDG_CONFIG_HOME/Sorahane/Fudo/qvpredict.ini"
