#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its contents and its
# dependencies: every Depends satisfied on this machine as dpkg -i would
# require, and every shared library the program and its window plug-in name
# (their NEEDED entries) coming from a package that Depends lists. Then unpacks it into a temporary
# folder (no dpkg -i: this machine keeps its packages) and runs a bundled
# mission from there, from an empty folder.
#   deb_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

build_deb
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/tavo ./usr/lib/tavo/plugins/tavo-window.so ./usr/share/tavo/EGM96.GRV ./usr/share/tavo/ATMOS76.DAT ./usr/share/tavo/PRINTER.DAT \
         ./usr/share/doc/tavo/examples/LEO40.IN ./usr/share/doc/tavo/copyright ./usr/share/doc/tavo/changelog.gz \
         ./usr/share/man/man1/tavo.1.gz ./usr/share/bash-completion/completions/tavo \
         ./usr/share/applications/tavo.desktop ./usr/share/icons/hicolor/scalable/apps/tavo.svg; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -q "/tests\|/build" <<<"$contents" && fail "the package holds build or test files"
[ "$(dpkg-deb -f "$deb" Package)" = tavo ] || fail "the package is not named tavo"
# The description: a synopsis, then continuation lines of plain text.
dpkg-deb -f "$deb" Description | tail -n +2 | grep -q '^ ;' && fail "the description's lines start with ';'"

# Depends: each clause ("a (>= 1) | b") has an alternative installed at a
# version that meets it.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package depends on nothing"
declare -A depended=()
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  met=""
  IFS='|' read -ra alternatives <<<"$clause"
  for alternative in "${alternatives[@]}"; do
    read -r name relation version <<<"$(sed 's/[()]/ /g' <<<"$alternative")"
    name=${name%%:*}
    depended[$name]=1
    installed=$({ dpkg-query -W -f='${Status}\t${Version}\n' "$name" 2>/dev/null || true; } |
                awk -F'\t' '$1 == "install ok installed" {print $2; exit}')
    [ -n "$installed" ] || continue
    if [ -z "${relation:-}" ] || dpkg --compare-versions "$installed" "$relation" "$version"; then met=yes; break; fi
  done
  [ -n "$met" ] || fail "Depends \"${clause# }\" is not met on this machine"
done

dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/tavo
# The libraries the program and its window plug-in name (SDL2 the
# plug-in's), each from a package of Depends.
for file in "$program" "$scratch/root/usr/lib/tavo/plugins/tavo-window.so"; do
  libraries=$(ldd "$file")
  while read -r soname; do
    path=$(awk -v so="$soname" '$1 == so && !found {print $3; found = 1}' <<<"$libraries")
    [ -n "$path" ] || fail "ldd does not find $soname"
    owner=""
    for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package holds $path ($soname)"
    [ -n "${depended[$owner]:-}" ] || fail "$soname comes from $owner, which Depends does not list: $depends"
  done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

reference_run "$build/tavo"
installed_run "$program" "$scratch/root/usr/share/doc/tavo/examples"
installed_window "$program"
echo "$(basename "$deb"): contents, dependencies and an unpacked run as expected"
