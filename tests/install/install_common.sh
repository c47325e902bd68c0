# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Shared by the install checks: a scratch folder removed at the end, the
# Debian package built from the build, and the bundled LEO mission run by the
# build (the reference, with the example's own data files beside it) and by
# an installed program (only its files).
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavo-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# reference_run TAVO: the six tables of LEO40.IN in $scratch/reference.
reference_run() {
  mkdir "$scratch/reference"
  cp "$source_dir/examples/LEO40.IN" "$source_dir/examples/EGM96.GRV" "$source_dir/examples/ATMOS76.DAT" "$scratch/reference/"
  (cd "$scratch/reference" && "$1" run LEO40.IN >/dev/null) || fail "the reference run failed"
}

# installed_run TAVO EXAMPLES: LEO40.IN from EXAMPLES run in an empty folder
# with a bare environment; its tables must be the reference's byte for byte.
installed_run() {
  mkdir "$scratch/empty"
  cp "$2/LEO40.IN" "$scratch/empty/"
  (cd "$scratch/empty" && env -i PATH=/usr/bin:/bin HOME="$scratch" "$1" run LEO40.IN >"$scratch/run.out") ||
    fail "the installed program's run failed"
  [ "$(grep -c ': wrote ' "$scratch/run.out")" = 6 ] || fail "the installed run did not write six tables: $(cat "$scratch/run.out")"
  for k in 1 2 3 4 5 6; do
    cmp -s "$scratch/empty/LEO$k.OUT" "$scratch/reference/LEO$k.OUT" ||
      fail "LEO$k.OUT of the installed program differs from the build's"
  done
  [ "$(ls "$scratch/empty" | wc -l)" = 7 ] || fail "the run wrote other files: $(ls "$scratch/empty")"
}

# build_deb: the Debian packages of $build in $scratch/package; sets deb
# (the program's), window_deb (the window plug-in's) and python_deb (the Python package's, empty without one).
build_deb() {
  (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || fail "cpack failed: $(cat "$scratch/cpack.log")"
  deb=$(ls "$scratch"/package/tavo_*.deb)
  window_deb=$(ls "$scratch"/package/tavo-window_*.deb)
  python_deb=$(compgen -G "$scratch/package/python3-tavo_*.deb" || true)
}

# The interpreter the build's Python package is for; empty when the build has
# no Python package.
python_interpreter() {
  compgen -G "$build/python/tavo/_tavo.*.so" >/dev/null || return 0
  sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt"
}

# installed_python_run PACKAGE_FOLDER EXAMPLES: from an empty folder with a
# bare environment and PYTHONPATH=PACKAGE_FOLDER, `import tavo` runs
# LEO40.IN of EXAMPLES and writes its tables: the reference's byte for byte.
installed_python_run() {
  local python compiler preload=()
  python=$(python_interpreter)
  # A sanitizer build's module needs the sanitizer's runtime, and the C++
  # runtime, first in the interpreter (as its ctests have them).
  if grep -q '^TAVO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    preload=("LD_PRELOAD=$("$compiler" -print-file-name=libasan.so) $("$compiler" -print-file-name=libstdc++.so)"
             "ASAN_OPTIONS=detect_leaks=0")
  fi
  mkdir "$scratch/python-empty"
  cp "$2/LEO40.IN" "$scratch/python-empty/"
  (cd "$scratch/python-empty" && env -i PATH=/usr/bin:/bin HOME="$scratch" PYTHONPATH="$1" PYTHONDONTWRITEBYTECODE=1 "${preload[@]}" "$python" -c '
import tavo
run = tavo.run(tavo.Mission.read("LEO40.IN"))
print(len(run.times), *run.write_tables())') >"$scratch/python.out" 2>&1 ||
    fail "the installed Python package could not run LEO40.IN: $(cat "$scratch/python.out")"
  [ "$(cat "$scratch/python.out")" = "145 LEO1.OUT LEO2.OUT LEO3.OUT LEO4.OUT LEO5.OUT LEO6.OUT" ] ||
    fail "the installed Python package's run: $(cat "$scratch/python.out")"
  for k in 1 2 3 4 5 6; do
    cmp -s "$scratch/python-empty/LEO$k.OUT" "$scratch/reference/LEO$k.OUT" ||
      fail "LEO$k.OUT of the installed Python package differs from the build's program's"
  done
}

# installed_window TAVO: the program links no SDL2 and finds its window
# plug-in in its own install tree; without a display the plug-in's own
# reason comes back, one line.
installed_window() {
  local dynamic
  dynamic=$(readelf -d "$1")
  grep -qi sdl <<<"$dynamic" && fail "the installed program links SDL2"
  local status=0
  env -i PATH=/usr/bin:/bin HOME="$scratch" "$1" --display=window </dev/null >/dev/null 2>"$scratch/window.err" || status=$?
  [ "$status" = 1 ] || fail "--display=window without a display ended with status $status"
  [ "$(cat "$scratch/window.err")" = "tavo: no window: no display for the window (DISPLAY and WAYLAND_DISPLAY are not set)" ] ||
    fail "the installed program did not reach its window plug-in: $(cat "$scratch/window.err")"
}
