#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its contents and dependencies,
# unpacks it into a temporary folder (no dpkg -i: this machine keeps its
# packages) and runs a bundled mission from there, from an empty folder.
#   deb_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || fail "cpack failed: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/package/tavo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/tavo ./usr/lib/tavo/tavo-window.so ./usr/share/tavo/EGM96.GRV ./usr/share/tavo/ATMOS76.DAT ./usr/share/tavo/PRINTER.DAT \
         ./usr/share/doc/tavo/examples/LEO40.IN ./usr/share/man/man1/tavo.1 ./usr/share/bash-completion/completions/tavo; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -q "/tests\|/build" <<<"$contents" && fail "the package holds build or test files"
depends=$(dpkg-deb -f "$deb" Depends)
# Every shared library the program and its window plug-in load, found by
# dpkg-shlibdeps (SDL2 for the plug-in).
for lib in libc6 libstdc++6 libncursesw6 libsdl2; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = tavo ] || fail "the package is not named tavo"

dpkg-deb -x "$deb" "$scratch/root"
reference_run "$build/tavo"
installed_run "$scratch/root/usr/bin/tavo" "$scratch/root/usr/share/doc/tavo/examples"
installed_window "$scratch/root/usr/bin/tavo"
echo "$(basename "$deb"): contents, dependencies and an unpacked run as expected"
