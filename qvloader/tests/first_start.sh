#!/usr/bin/env bash
# qvloader_first_start: the real program under Xvfb on a fresh user's empty
# home (HOME and the XDG folders new), as a person meets it on a new
# machine. The root holds only lzh/ with the real race days packed one
# archive a day by the headless tool. The program asks whether to make the
# database; No ends it with nothing made; Yes makes the root's folders and
# the database, the window lists the archives of lzh/, Ctrl+R registers
# them, and the database then holds the 738 races. Pictures of the screen
# are kept (SHOT with the archives listed, SHOT's name with "_done" after
# the run); the menu's 終了 ends the program with 0. Exits 77 (skipped)
# without the real race days.
#   first_start.sh QVLOADER REGISTER_TOOL XWD_TO_PNG REALDATA WORK SHOT
set -euo pipefail
qvloader=$1 register=$2 xwd_to_png=$3 realdata=$4 work=$5 shot=$6
[[ -d $realdata/jra-2026 ]] || { echo "no real race days: skipped"; exit 77; }
caption="蹄音スコープデータ登録"

rm -rf "$work"
mkdir -p "$work/fb" "$(dirname "$shot")"
home=$work/home
mkdir -p "$home"
mkdir -m 700 "$work/run"
export HOME=$home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
unset QV_ROOT XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
root=$home/.local/share/Sorahane
"$register" --root "$root" --pack "$realdata/jra-2026" --pack-only
archives=$(ls "$root/lzh" | wc -l)

display=""
for n in $(seq 191 240); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display"; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
pid=""
trap 'kill $xvfb 2> /dev/null || true; [[ -n $pid ]] && kill $pid 2> /dev/null || true' EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

# The first window of a start with this caption; its id.
window_of() { timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | tail -1; }
press() {
  xdotool windowfocus --sync "$1" 2> /dev/null || true
  xdotool key --clearmodifiers "$2"
}
gone() {
  for _ in $(seq 100); do xdotool getwindowname "$1" > /dev/null 2>&1 || return 0; sleep 0.1; done
  return 1
}
ended() {
  for _ in $(seq 100); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
  kill -0 $pid 2> /dev/null && return 1
  rc=0
  wait $pid || rc=$?
  pid=""
  echo "exit code $rc"
  [[ $rc -eq $1 ]]
}

# No: the stop box, exit code 1, nothing made.
"$qvloader" > "$work/no.log" 2>&1 &
pid=$!
box=$(window_of)
[[ -n $box ]] || { echo "no question"; cat "$work/no.log"; exit 1; }
press "$box" Escape
gone "$box" || { echo "the question stayed"; exit 1; }
stop=$(window_of)
[[ -n $stop ]] || { echo "no stop box after No"; exit 1; }
press "$stop" Return
ended 1 || { echo "No did not end the program with 1"; exit 1; }
[[ $(ls "$root") == lzh ]] || { echo "No made something: $(ls "$root")"; exit 1; }
echo "No: nothing made"

# Yes: the root and its database, then the registration of the archives.
"$qvloader" > "$work/yes.log" 2>&1 &
pid=$!
box=$(window_of)
[[ -n $box ]] || { echo "no question"; cat "$work/yes.log"; exit 1; }
press "$box" Return
gone "$box" || { echo "the question stayed"; exit 1; }
main=$(window_of)
[[ -n $main ]] || { echo "no main window after Yes"; cat "$work/yes.log"; exit 1; }
[[ -f $root/dbf/zxdba.mdb ]] || { echo "no database made"; exit 1; }
echo "Yes: $(cd "$root" && ls -d -- * | tr '\n' ' ')"
sleep 2
"$xwd_to_png" "$work/fb/Xvfb_screen0" "$shot"
echo "screenshot $shot"
press "$main" ctrl+r

races=0
for _ in $(seq 600); do
  if [[ -z $(ls "$root/lzh") ]]; then
    races=$(sqlite3 "file:$root/dbf/zxdba.mdb?mode=ro" "SELECT COUNT(*) FROM QVSEI1" 2> /dev/null || echo 0)
    [[ $races -eq 738 ]] && break
  fi
  sleep 0.5
done
echo "archives $archives, backed up $(ls "$root/lzhback" | wc -l), races $races"
[[ $races -eq 738 ]] || { echo "the registration did not give 738 races"; cat "$work/yes.log"; exit 1; }
sleep 1
"$xwd_to_png" "$work/fb/Xvfb_screen0" "${shot%.png}_done.png"
echo "screenshot ${shot%.png}_done.png"

# 登録(R), then ｱﾌﾟﾘｹｰｼｮﾝの終了(X).
press "$main" alt+r
sleep 0.5
xdotool key x
ended 0 || { echo "the menu's 終了 did not end the program with 0"; exit 1; }
