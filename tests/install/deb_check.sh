#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its contents and its
# dependencies: every Depends satisfied on this machine as dpkg -i would
# require, and every shared library the program and its window plug-in name
# (their NEEDED entries) coming from a package that Depends lists. Then unpacks it into a temporary
# folder (no dpkg -i: this machine keeps its packages) and runs a bundled
# mission from there, from an empty folder. With the Python package, the
# same for python3-tavo: its files and Depends, and the mission run through
# it from the two packages unpacked.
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
    # "name => path", or the dynamic loader by its path alone.
    path=$(awk -v so="$soname" '!found && $1 == so {print $3; found = 1}
      !found && $2 != "=>" && substr($1, length($1) - length(so)) == "/" so {print $1; found = 1}' <<<"$libraries")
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

# The Python package's own package: the package in Debian's folder for
# packaged modules, its documents, the program's package and the Python it
# was built for among its Depends, and a run of the two unpacked.
[ -n "$(python_interpreter)" ] || exit 0
[ -n "$python_deb" ] || fail "the build has a Python package but cpack made no python3-tavo package"
contents=$(dpkg-deb -c "$python_deb")
for f in ./usr/lib/python3/dist-packages/tavo/__init__.py ./usr/share/doc/python3-tavo/copyright \
         ./usr/share/doc/python3-tavo/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || fail "python3-tavo lacks $f"
done
grep -q " ./usr/lib/python3/dist-packages/tavo/_tavo\.cpython-.*\.so\$" <<<"$contents" || fail "python3-tavo lacks the module"
depends=$(dpkg-deb -f "$python_deb" Depends)
version=$(dpkg-deb -f "$deb" Version)
for clause in "tavo (= $version)" "python3-numpy" "python3 (>= "; do
  grep -qF -- "$clause" <<<"$depends" || fail "python3-tavo does not depend on $clause: $depends"
done
dpkg-deb -x "$python_deb" "$scratch/root"
installed_python_run "$scratch/root/usr/lib/python3/dist-packages" "$scratch/root/usr/share/doc/tavo/examples"
echo "$(basename "$python_deb"): contents, dependencies and an unpacked run as expected"
