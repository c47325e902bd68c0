#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a temporary prefix, moves the prefix elsewhere (the
# program must find its data beside itself, wherever it lies), runs a bundled
# mission from an empty folder with only the installed files (with the
# program and, when it is built, with the Python package), reads the man
# page with man -l, validates the desktop entry and tries the bash
# completion.
#   install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mkdir -p "$scratch/elsewhere"
mv "$scratch/first" "$scratch/elsewhere/prefix"
prefix=$scratch/elsewhere/prefix

for f in bin/tavo lib/tavo/plugins/tavo-window.so share/tavo/ATMOS76.DAT share/tavo/EGM96.GRV share/tavo/JGM3.GRV share/tavo/PRINTER.DAT \
         share/doc/tavo/examples/LEO40.IN share/doc/tavo/examples/PASSES.IN share/doc/tavo/README.md \
         share/doc/tavo/slurm/tavo-array.sbatch share/doc/tavo/copyright share/doc/tavo/changelog.gz \
         share/doc/tavo/LICENSE share/doc/tavo/NOTICE share/man/man1/tavo.1.gz share/bash-completion/completions/tavo \
         share/applications/tavo.desktop share/icons/hicolor/scalable/apps/tavo.svg; do
  [ -f "$prefix/$f" ] || fail "the install lacks $f"
done
[ -x "$prefix/bin/tavo" ] || fail "bin/tavo is not executable"

reference_run "$build/tavo"
installed_run "$prefix/bin/tavo" "$prefix/share/doc/tavo/examples"
installed_window "$prefix/bin/tavo"
# The Python package in the prefix's site-packages folder, the data beside the program's.
if [ -n "$(python_interpreter)" ]; then
  site=$(compgen -G "$prefix/lib/python3*/site-packages" | head -1)
  [ -f "$site/tavo/__init__.py" ] || fail "the install lacks the Python package in lib/python3.X/site-packages"
  installed_python_run "$site" "$prefix/share/doc/tavo/examples"
fi

# Without its data folder the installed program falls back on nothing from
# the build: no gravity field, no atmosphere, other numbers.
mv "$prefix/share/tavo" "$prefix/share/tavo.away"
mkdir "$scratch/bare"
cp "$prefix/share/doc/tavo/examples/LEO40.IN" "$scratch/bare/"
(cd "$scratch/bare" && env -i PATH=/usr/bin:/bin HOME="$scratch" "$prefix/bin/tavo" run LEO40.IN >/dev/null)
cmp -s "$scratch/bare/LEO3.OUT" "$scratch/reference/LEO3.OUT" && fail "the run without share/tavo found the data files anyway"
mv "$prefix/share/tavo.away" "$prefix/share/tavo"

# The man page: formatted without warnings, with the commands, options and statuses.
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/tavo.1.gz" 2>"$scratch/man.err")
[ -s "$scratch/man.err" ] && fail "man -l warns: $(cat "$scratch/man.err")"
for text in "tavo run [-j N]" "tavo sweep [--force] TEMPLATE.IN PARAMS.csv" "--display=window|terminal|auto" \
            "TAVO_DISPLAY" "TAVO_ADAPTER" "TAVO_LPT1" "--no-plots" "--adapter=NAME" "EXIT STATUS" \
            "outputFile1Name" "share/tavo" "tavo oem-state FILE.oem TIME" "--oem-frame=GCRF|EME2000|TOD" \
            "--oem-step=SECONDS" "--initial-state=FILE.oem" "--models=classic|modern" "--eop=FILE" "TAVO_MODELS" \
            "TAVO_EOP"; do
  grep -qF -- "$text" <<<"$page" || fail "the man page does not say \"$text\""
done

# The changelog's newest entry is this version, by the maintainer configured.
version=$("$prefix/bin/tavo" --version | sed -n 's/^tavo \([0-9][0-9.]*\).*/\1/p')
changelog=$(gzip -dc "$prefix/share/doc/tavo/changelog.gz")
[[ $(head -1 <<<"$changelog") == "tavo ($version) "* ]] || fail "the changelog does not start with version $version"
maintainer=$(sed -n 's/^TAVO_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
grep -qF -- " -- $maintainer  " <<<"$changelog" || fail "the changelog entry is not by $maintainer"
# The desktop entry starts the program's window and names its icon.
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed (tools/setup.sh installs it)"
desktop-file-validate "$prefix/share/applications/tavo.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=tavo --display=window' "$prefix/share/applications/tavo.desktop" || fail "the desktop entry does not open the window"
grep -qx 'Icon=tavo' "$prefix/share/applications/tavo.desktop" || fail "the desktop entry does not name the icon"

# Completion, with bash alone (no bash-completion package): what completing
# at the end of a command line offers. Bash splits the words at blanks and
# makes "=" a word of its own (COMP_WORDBREAKS); a line in braces gives the
# words as they are, as when "=" is not in COMP_WORDBREAKS.
mkdir "$scratch/complete"
cd "$scratch/complete"
touch A.IN b.in C.OUT P.csv track.oem T.OEM ev.events.csv
mkdir sub
complete_words() {
  bash --norc --noprofile -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tavo; for w in "${COMPREPLY[@]}"; do echo "$w"; done | LC_ALL=C sort' \
    _ "$prefix/share/bash-completion/completions/tavo" "$@" | tr '\n' ' '
}
jobs=$(printf '%s\n' 1 2 4 8 "$(nproc)" | LC_ALL=C sort -u | tr '\n' ' ')
run_options="-- --adapter= --eop= --events --events= --initial-state= --jobs --jobs= --models= --no-plots --object-id= --oem --oem-frame= --oem-step= --oem= --record -j "
while IFS='|' read -r line want; do
  [ -n "$line" ] || continue
  if [[ $line == "{"*"}" ]]; then
    read -ra words <<<"${line:1:-1}"
  else
    read -ra words <<<"${line//=/ = }"
    [[ $line == *" " ]] && words+=("")
  fi
  got=$(complete_words "${words[@]}")
  want=$(eval "echo \"$want\"")
  [ "$got" = "$want" ] || fail "completing '$line': expected '$want', got '$got'"
done <<'CASES'
tavo |check new oem-state run sweep 
tavo --d|--display= 
tavo --a|--adapter= 
tavo --display=|auto terminal window 
tavo --display=w|window 
tavo --adapter=e|ega ega-mono 
tavo --adapter=ega |check new oem-state run sweep 
tavo run |A.IN b.in sub 
tavo run -j 4 |A.IN b.in sub 
tavo run --jobs 4 |A.IN b.in sub 
tavo run --jobs=4 |A.IN b.in sub 
tavo run -j |$jobs
tavo run --jobs=|$jobs
tavo run -|$run_options
tavo run --oem=|T.OEM sub track.oem 
tavo run --oem=t|track.oem 
tavo run --events=|P.csv ev.events.csv sub 
tavo run --adapter=h|hercules 
tavo run --oem-frame=E|EME2000 
tavo run --initial-state=|T.OEM sub track.oem 
tavo run --models=|classic modern 
tavo run --eop=C|C.OUT 
tavo oem-state |T.OEM sub track.oem 
tavo oem-state track.oem |
tavo run --oem LEO.IN --events=e|ev.events.csv 
tavo run -- -|
tavo run -- |A.IN b.in sub 
tavo sweep -|-- --fields --force 
tavo sweep --force |A.IN b.in sub 
tavo sweep A.IN |P.csv ev.events.csv sub 
tavo sweep A.IN P.csv |
tavo check |A.IN b.in sub 
tavo check -|$run_options
tavo check --models=m|modern 
tavo new --s|--search-step= --site= --step= --sun-synchronous 
tavo new --event=1|1 10 11 12 13 14 15 
tavo new --forces=|drag drag,sun,moon moon none srp sun 
tavo new FIRST.IN |
{tavo --display=}|--display=auto --display=terminal --display=window 
{tavo run --oem=t}|--oem=track.oem 
CASES
echo "install under a moved prefix: run, man page, desktop entry and completion as expected"
