#!/usr/bin/env bash
# packaging_deb: makes the Debian package with cpack into a scratch folder
# and inspects it without installing it: the control fields (the Depends
# line from dpkg-shlibdeps with the fonts), every program in lib/fudo with
# its link in bin/, every library a program needs found in the package
# through the run path $ORIGIN, no path of the build tree left in a file,
# each menu entry valid (desktop-file-validate) with its icons present, and
# lintian without errors where lintian is installed. Exits 77 (skipped)
# where cpack or dpkg-deb is missing.
#   test_package.sh BUILD_DIR WORK WINDOWED_PROGRAM...
set -euo pipefail
build=$1 work=$2
shift 2
windowed="$*"
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" > /dev/null || { echo "no $tool: skipped"; exit 77; }
done
programs="$windowed qvsplash qvcompact qvexport"

rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# cpack installs the build tree into its own staging folder below -B.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/fudo_*.deb)
echo "package $deb ($(du -k "$deb" | cut -f1) KiB)"

info=$(dpkg-deb --info "$deb")
echo "$info"
field() { echo "$info" | sed -n "s/^ $1: //p"; }
[[ $(field Package) == fudo ]] || fail "Package: $(field Package)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for dep in libc6 libstdc++6 libqt6widgets6 libqt6printsupport6 libsqlite3-0 liblhasa0 libcurl4 \
  fonts-ipafont-gothic fonts-ipafont-mincho; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
[[ $depends != *libqv* ]] || fail "a private library became a dependency: $depends"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
has() { grep -qxF "$1" <<< "$contents" || fail "the package has no $1"; }
for p in $programs; do
  has "./usr/lib/fudo/$p"
  has "./usr/bin/$p -> ../lib/fudo/$p"
done
for lib in qvutil qvstore qvbase qvbase_qt qvmodel qvdesk_app platform_canvas; do
  has "./usr/lib/fudo/lib$lib.so"
done
for f in qvhelp.html qvscope.bmp; do
  has "./usr/share/fudo/$f"
  has "./usr/lib/fudo/$f -> ../../share/fudo/$f"
done
has ./usr/share/doc/fudo/copyright
for p in $programs; do
  has "./usr/share/man/man1/$p.1.gz"
done
has ./usr/share/doc/fudo/changelog.Debian.gz
if grep -E '/(tests?|bench)/|_test_|qvloader_register|qvdemo' <<< "$contents"; then
  fail "test or demo files in the package"
fi

# The files as they will lie on the machine.
root=$work/root
dpkg-deb -x "$deb" "$root"
for f in "$root"/usr/lib/fudo/*; do
  [[ -L $f ]] && continue
  readelf -h "$f" > /dev/null 2>&1 || continue
  runpath=$(readelf -d "$f" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [[ $runpath == '$ORIGIN' ]] || fail "$(basename "$f"): run path '$runpath'"
  missing=$(env -u LD_LIBRARY_PATH ldd "$f" | grep 'not found' || true)
  [[ -z $missing ]] || fail "$(basename "$f") needs what is not there: $missing"
done
if grep -rlF "$build" "$root" > /dev/null; then
  fail "a path of the build tree in $(grep -rlF "$build" "$root" | head -3)"
fi
echo "every program finds its libraries; no build path left"

for p in $windowed; do
  entry=$root/usr/share/applications/fudo-$p.desktop
  [[ -f $entry ]] || fail "no menu entry for $p"
  if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry" || fail "fudo-$p.desktop is not valid"
  fi
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no SVG icon $icon"
  if command -v rsvg-convert > /dev/null; then
    [[ -f $root/usr/share/icons/hicolor/48x48/apps/$icon.png ]] || fail "no PNG icon $icon"
  fi
  exec=$(sed -n 's/^Exec=//p' "$entry")
  for word in $exec; do
    [[ $word == -* || $word == %* ]] && continue
    [[ -e $root/usr/bin/$word ]] || fail "fudo-$p.desktop starts $word, which is not in /usr/bin"
  done
done
echo "menu entries: $windowed"

if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E:' "$work/lintian.log"; then
    fail "lintian found errors"
  fi
  echo "lintian: no errors"
else
  echo "no lintian: not run"
fi
echo "the package is sound"
