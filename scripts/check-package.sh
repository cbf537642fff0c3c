#!/usr/bin/env bash
# The Debian package on brand-new Debian 12 machines (the chroots of shared/tools/fresh-machine.sh; as root,
# several minutes, the committed HEAD):
#   1. a first machine builds the package (scripts/package.sh) and runs lintian on it, which must report no error;
#   2. a second machine installs it with apt (first an older version of it, then this one over it) without any
#      -dev package, and checks as an ordinary user: sendora-admin init and create, the same home byte for byte
#      after the upgrade, the program started from its desktop entry showing the chooser (pictures at 100 % and
#      200 % under Xvfb, then under the offscreen platform), nothing written under /usr, and the homes left in
#      place when the package is removed and when it is purged.
# Results, the package and the pictures go to build/package-check/.
# Usage: scripts/check-package.sh [SHARED]        (SHARED: the folder holding tools/fresh-machine.sh)
#        scripts/check-package.sh --lintian       (inside the first machine)
#        scripts/check-package.sh --installed     (inside the second machine, beside the packages)
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

step() { echo "== $*"; }
fail() {
  echo "FAILED: $*"
  exit 1
}

# --- inside the first machine: lintian on the package just built
if [ "${1:-}" = --lintian ]; then
  apt-get install -y -qq --no-install-recommends lintian >/dev/null
  deb=$(ls build/sendora_*.deb)
  step "lintian $deb"
  lintian --info --display-level '>=pedantic' "$deb" | tee build/lintian.txt || true
  if grep -q '^E: ' build/lintian.txt; then fail "lintian reports errors"; fi
  echo "lintian: no errors"
  exit 0
fi

# --- inside the second machine: install, use, upgrade, remove
if [ "${1:-}" = --installed ]; then
  mkdir -p out
  apt-get update -qq
  step "apt install the older package"
  apt-get install -y -qq ./sendora-older.deb >/dev/null
  dev=$(dpkg-query -W -f='${Package}\n' | grep -E -- '-dev(:|$)' || true)
  [ -z "$dev" ] || fail "-dev packages installed: $dev"
  echo "no -dev package installed"
  useradd -m clerk
  as_clerk() { runuser -u clerk -- env HOME=/home/clerk LC_ALL=C.UTF-8 "$@"; }
  home=/home/clerk/.local/share/sendora

  step "sendora-admin init and create"
  as_clerk sendora-admin init "$home"
  printf '888\n' | as_clerk sendora-admin create "$home" --name 测试公司 --dir ceshi
  as_clerk sendora-admin list "$home" | tee out/list.txt
  grep -q '测试公司' out/list.txt || fail "the new account set is not listed"
  sums() { (cd "$home" && find . -type f ! -name Log.txt -print0 | sort -z | xargs -0 sha256sum); }
  sums >out/home-before.txt

  step "apt install this package over it"
  apt-get install -y -qq ./sendora.deb >/dev/null
  dpkg-query -W -f='${Version}\n' sendora | tee out/version.txt
  sums >out/home-after.txt
  cmp -s out/home-before.txt out/home-after.txt || fail "the upgrade changed the home"
  echo "home unchanged by the upgrade ($(wc -l <out/home-after.txt) files)"

  # The program as the desktop starts it: the entry's command without its field codes.
  command=$(sed -n 's/^Exec=//p' /usr/share/applications/sendora.desktop | sed 's/ %[a-zA-Z]//g')
  [ -n "$command" ] || fail "the desktop entry has no Exec line"
  drive() { # NAME ENV...: starts the program with the test driver, waits for the chooser's picture, ends it
    local name=$1
    shift
    rm -f "/tmp/$name.report" "/tmp/$name.pid"
    # The program's own process id (runuser does not pass a signal on): it is the one to end.
    as_clerk env QT_PLUGIN_PATH="$PWD/plugins" QT_QPA_GENERIC_PLUGINS=sendoradriver SENDORA_DRIVE=chooser \
      SENDORA_DRIVE_REPORT="/tmp/$name.report" SENDORA_DRIVE_SHOT="/tmp/$name.png" "$@" \
      sh -c 'echo $$ >"$0"; exec "$@"' "/tmp/$name.pid" $command >"out/$name.log" 2>&1 &
    local runner=$! pid="" i
    for i in $(seq 1 180); do
      [ -n "$pid" ] || pid=$(cat "/tmp/$name.pid" 2>/dev/null || true)
      grep -qx shot "/tmp/$name.report" 2>/dev/null && break
      kill -0 $runner 2>/dev/null || break
      sleep 0.5
    done
    if [ -n "$pid" ]; then
      kill -TERM "$pid" 2>/dev/null || true
      for i in $(seq 1 60); do
        [ -e "/proc/$pid" ] || break
        sleep 0.5
      done
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait $runner || true
    cat "/tmp/$name.report" >"out/$name.report" 2>/dev/null || true
    grep -qx chooser "/tmp/$name.report" 2>/dev/null || { cat "out/$name.log" "out/$name.report"; fail "$name: no chooser"; }
    cp "/tmp/$name.png" "out/$name.png" || fail "$name: no picture"
    echo "$name: the chooser shows (out/$name.png)"
  }

  step "pictures at 100 % and 200 % under Xvfb"
  apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
  touch /tmp/marker
  sleep 1
  Xvfb :71 -screen 0 1366x768x24 -nolisten tcp >out/xvfb-100.log 2>&1 &
  x100=$!
  Xvfb :72 -screen 0 2732x1536x24 -nolisten tcp >out/xvfb-200.log 2>&1 &
  x200=$!
  # Nothing of this machine may outlive the check (the chroot's mounts would stay busy).
  trap 'kill $x100 $x200 2>/dev/null || true' EXIT
  for i in $(seq 1 60); do
    [ -S /tmp/.X11-unix/X71 ] && [ -S /tmp/.X11-unix/X72 ] && break
    sleep 0.5
  done
  drive scale-100 QT_QPA_PLATFORM=xcb DISPLAY=:71
  drive scale-200 QT_QPA_PLATFORM=xcb DISPLAY=:72 QT_SCALE_FACTOR=2
  kill $x100 $x200 2>/dev/null || true

  step "the program from its desktop entry under the offscreen platform"
  drive offscreen QT_QPA_PLATFORM=offscreen
  written=$(find /usr -newer /tmp/marker -print 2>/dev/null | head -5)
  [ -z "$written" ] || fail "written under /usr: $written"
  echo "nothing written under /usr"
  test -f "$home/data/main.mdb" || fail "no home"

  step "remove and purge"
  apt-get remove -y -qq sendora >/dev/null
  test -f "$home/data/main.mdb" || fail "removing the package removed the home"
  test ! -e /usr/bin/sendora || fail "/usr/bin/sendora left behind"
  apt-get install -y -qq ./sendora.deb >/dev/null
  apt-get purge -y -qq sendora >/dev/null
  test -f "$home/data/main.mdb" || fail "purging the package removed the home"
  test ! -e /usr/bin/sendora || fail "/usr/bin/sendora left behind"
  sums >out/home-removed.txt
  echo "the home stays after remove and purge"
  echo "installed checks passed"
  exit 0
fi

# --- on the host: the two machines
here=$(cd "$(dirname "$0")/.." && pwd)
shared=$(readlink -f "${1:-"$here/../shared"}")
fresh="$shared/tools/fresh-machine.sh"
out="$here/build/package-check"
rm -rf "$out"
mkdir -p "$out"

step "first machine: build the package, lintian"
FRESH_KEEP=1 bash "$fresh" "$here" "$shared" \
  'bash scripts/package.sh >build-package.log 2>&1 || { tail -50 build-package.log; exit 1; }; bash scripts/check-package.sh --lintian' \
  2>&1 | tee "$out/build.log" || true
root=$(sed -n 's/^fresh-machine exit .* (kept at \(.*\))$/\1/p' "$out/build.log" | tail -1)
[ -n "$root" ] && [ -d "$root" ] || fail "the first machine was not kept"
grep -q '^fresh-machine exit 0' "$out/build.log" || {
  rm -rf --one-file-system "$root"
  fail "the first machine failed"
}
cp "$root"/srv/sendora/main/build/sendora_*.deb "$out/"
cp "$root"/srv/sendora/main/build/lintian.txt "$out/"
mkdir -p "$out/plugins"
cp -r "$root"/srv/sendora/main/build/tests/app/plugins/generic "$out/plugins/"
rm -rf --one-file-system "$root"
deb=$(ls "$out"/sendora_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"

# The second machine gets the packages through a checkout of their own: this package, an older version of
# the same (its control file's version lowered), the test driver and this script.
transfer=$(mktemp -d /tmp/sendora-package-transfer.XXXX)
trap 'rm -rf "$transfer"' EXIT
cp "$deb" "$transfer/sendora.deb"
cp -r "$out/plugins" "$transfer/"
cp "$0" "$transfer/check-package.sh"
dpkg-deb -R "$deb" "$transfer/older"
sed -i 's/^Version: \(.*\)$/Version: \1~older/' "$transfer/older/DEBIAN/control"
dpkg-deb -b --root-owner-group "$transfer/older" "$transfer/sendora-older.deb" >/dev/null
rm -rf "$transfer/older"
git -C "$transfer" init -q
git -C "$transfer" add -A
git -C "$transfer" -c user.name=check -c user.email=check@localhost commit -qm packages

step "second machine: install, use, upgrade, remove"
FRESH_KEEP=1 bash "$fresh" "$transfer" "$shared" 'bash check-package.sh --installed' 2>&1 | tee "$out/install.log" || true
root=$(sed -n 's/^fresh-machine exit .* (kept at \(.*\))$/\1/p' "$out/install.log" | tail -1)
if [ -n "$root" ] && [ -d "$root" ]; then
  cp -r "$root"/srv/sendora/main/out/. "$out/" 2>/dev/null || true
  rm -rf --one-file-system "$root"
fi
grep -q '^fresh-machine exit 0' "$out/install.log" || fail "the second machine failed"
echo "package checks passed; pictures in $out"
