#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages with CPack and checks their contents and their
# dependencies: every Depends satisfied on this machine as dpkg -i would
# require, and every shared library the program and its window plug-in name
# (their NEEDED entries) coming from a package that their own package's
# Depends lists; SDL2 is the window package's alone, which the program's
# recommends. Then unpacks the program's package into a temporary folder (no
# dpkg -i: this machine keeps its packages) and runs a bundled mission from
# there, from an empty folder; a window is refused in one line until the
# window package is unpacked beside it. With the Python package, the
# same for python3-tavo: its files and Depends, and the mission run through
# it from the two packages unpacked.
#   deb_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

build_deb
# has_files DEB FILE...: the package holds each file.
has_files() {
  local package=$1 contents f
  shift
  contents=$(dpkg-deb -c "$package")
  for f in "$@"; do
    grep -q " $f\$" <<<"$contents" || fail "$(basename "$package") lacks $f"
  done
  grep -q "/tests\|/build" <<<"$contents" && fail "$(basename "$package") holds build or test files"
  return 0
}
has_files "$deb" ./usr/bin/tavo ./usr/share/tavo/EGM96.GRV ./usr/share/tavo/ATMOS76.DAT ./usr/share/tavo/PRINTER.DAT \
  ./usr/share/doc/tavo/examples/LEO40.IN ./usr/share/doc/tavo/copyright ./usr/share/doc/tavo/changelog.gz \
  ./usr/share/man/man1/tavo.1.gz ./usr/share/bash-completion/completions/tavo
has_files "$window_deb" ./usr/lib/tavo/plugins/tavo-window.so ./usr/share/applications/tavo.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tavo.svg ./usr/share/doc/tavo-window/copyright ./usr/share/doc/tavo-window/changelog.gz
grep -q "tavo-window\.so\|\.desktop" <<<"$(dpkg-deb -c "$deb")" && fail "the program's package holds the window's files"
[ "$(dpkg-deb -f "$deb" Package)" = tavo ] || fail "the package is not named tavo"
[ "$(dpkg-deb -f "$window_deb" Package)" = tavo-window ] || fail "the window package is not named tavo-window"
version=$(dpkg-deb -f "$deb" Version)
# The descriptions: a synopsis, then continuation lines of plain text.
for package in "$deb" "$window_deb"; do
  dpkg-deb -f "$package" Description | tail -n +2 | grep -q '^ ;' && fail "$(basename "$package"): the description's lines start with ';'"
done
grep -qi sdl <<<"$(dpkg-deb -f "$deb" Depends)" && fail "the program's package depends on SDL2: $(dpkg-deb -f "$deb" Depends)"
grep -qx 'tavo-window' <<<"$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed 's/^ *//')" ||
  fail "the program's package does not recommend tavo-window: $(dpkg-deb -f "$deb" Recommends)"
grep -qF "tavo (= $version)" <<<"$(dpkg-deb -f "$window_deb" Depends)" ||
  fail "tavo-window does not depend on tavo (= $version): $(dpkg-deb -f "$window_deb" Depends)"

# check_depends DEB FILE...: each clause of the package's Depends ("a (>= 1)
# | b") has an alternative installed at a version that meets it, or is one
# of the packages built here; each library FILE names (its NEEDED entries)
# comes from a package that the Depends list.
check_depends() {
  local package=$1 depends clause alternative name relation version installed met file libraries soname path owner candidate
  shift
  depends=$(dpkg-deb -f "$package" Depends)
  [ -n "$depends" ] || fail "$(basename "$package") depends on nothing"
  declare -A depended=()
  IFS=',' read -ra clauses <<<"$depends"
  for clause in "${clauses[@]}"; do
    met=""
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
      read -r name relation version <<<"$(sed 's/[()]/ /g' <<<"$alternative")"
      name=${name%%:*}
      depended[$name]=1
      [ "$name" = tavo ] && { met=yes; break; }
      installed=$({ dpkg-query -W -f='${Status}\t${Version}\n' "$name" 2>/dev/null || true; } |
                  awk -F'\t' '$1 == "install ok installed" {print $2; exit}')
      [ -n "$installed" ] || continue
      if [ -z "${relation:-}" ] || dpkg --compare-versions "$installed" "$relation" "$version"; then met=yes; break; fi
    done
    [ -n "$met" ] || fail "$(basename "$package"): Depends \"${clause# }\" is not met on this machine"
  done
  for file in "$@"; do
    libraries=$(ldd "$file")
    while read -r soname; do
      # "name => path", or the dynamic loader by its path alone.
      path=$(awk -v so="$soname" '!found && $1 == so {print $3; found = 1}
        !found && $2 != "=>" && substr($1, length($1) - length(so)) == "/" so {print $1; found = 1}' <<<"$libraries")
      [ -n "$path" ] || fail "ldd does not find $soname"
      owner=""
      for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$owner" ] && break
      done
      [ -n "$owner" ] || fail "no package holds $path ($soname)"
      [ -n "${depended[$owner]:-}" ] || fail "$soname of $(basename "$file") comes from $owner, which the Depends of $(basename "$package") do not list: $depends"
    done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  done
}

dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/tavo
check_depends "$deb" "$program"
reference_run "$build/tavo"
installed_run "$program" "$scratch/root/usr/share/doc/tavo/examples"
# The program's package alone: a window asked for is refused in one line
# that says where the plug-in was looked for.
status=0
env -i PATH=/usr/bin:/bin HOME="$scratch" "$program" --display=window </dev/null >/dev/null 2>"$scratch/window.err" || status=$?
[ "$status" = 1 ] && grep -q "^tavo: no window: the window presenter tavo-window.so is not installed (looked for " "$scratch/window.err" &&
  [ "$(wc -l <"$scratch/window.err")" = 1 ] ||
  fail "without tavo-window a window ended with status $status: $(cat "$scratch/window.err")"
dpkg-deb -x "$window_deb" "$scratch/root"
check_depends "$window_deb" "$scratch/root/usr/lib/tavo/plugins/tavo-window.so"
installed_window "$program"
echo "$(basename "$deb") and $(basename "$window_deb"): contents, dependencies and an unpacked run as expected"

# The Python package's own package: the package in Debian's folder for
# packaged modules, its documents, the program's package and the Python it
# was built for among its Depends, and a run of the two unpacked.
[ -n "$(python_interpreter)" ] || exit 0
[ -n "$python_deb" ] || fail "the build has a Python package but cpack made no python3-tavo package"
has_files "$python_deb" ./usr/lib/python3/dist-packages/tavo/__init__.py ./usr/share/doc/python3-tavo/copyright \
  ./usr/share/doc/python3-tavo/changelog.gz
grep -q " ./usr/lib/python3/dist-packages/tavo/_tavo\.cpython-.*\.so\$" <<<"$(dpkg-deb -c "$python_deb")" || fail "python3-tavo lacks the module"
depends=$(dpkg-deb -f "$python_deb" Depends)
for clause in "tavo (= $version)" "python3-numpy" "python3 (>= "; do
  grep -qF -- "$clause" <<<"$depends" || fail "python3-tavo does not depend on $clause: $depends"
done
dpkg-deb -x "$python_deb" "$scratch/root"
installed_python_run "$scratch/root/usr/lib/python3/dist-packages" "$scratch/root/usr/share/doc/tavo/examples"
echo "$(basename "$python_deb"): contents, dependencies and an unpacked run as expected"
