#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (the
# program must find its data beside itself, wherever it lies), runs a bundled
# mission from an empty folder with only the installed files, reads the man
# page with man -l and tries the bash completion.
#   install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
. "$(dirname "$0")/install_common.sh"

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mkdir -p "$scratch/elsewhere"
mv "$scratch/first" "$scratch/elsewhere/prefix"
prefix=$scratch/elsewhere/prefix

for f in bin/tavo share/tavo/ATMOS76.DAT share/tavo/EGM96.GRV share/tavo/JGM3.GRV share/tavo/PRINTER.DAT \
         share/doc/tavo/examples/LEO40.IN share/doc/tavo/examples/PASSES.IN share/doc/tavo/README.md \
         share/doc/tavo/slurm/tavo-array.sbatch share/man/man1/tavo.1 share/bash-completion/completions/tavo; do
  [ -f "$prefix/$f" ] || fail "the install lacks $f"
done
[ -x "$prefix/bin/tavo" ] || fail "bin/tavo is not executable"

reference_run "$build/tavo"
installed_run "$prefix/bin/tavo" "$prefix/share/doc/tavo/examples"

# Without its data folder the installed program falls back on nothing from
# the build: no gravity field, no atmosphere, other numbers.
mv "$prefix/share/tavo" "$prefix/share/tavo.away"
mkdir "$scratch/bare"
cp "$prefix/share/doc/tavo/examples/LEO40.IN" "$scratch/bare/"
(cd "$scratch/bare" && env -i PATH=/usr/bin:/bin HOME="$scratch" "$prefix/bin/tavo" run LEO40.IN >/dev/null)
cmp -s "$scratch/bare/LEO3.OUT" "$scratch/reference/LEO3.OUT" && fail "the run without share/tavo found the data files anyway"
mv "$prefix/share/tavo.away" "$prefix/share/tavo"

# The man page: formatted without warnings, with the commands, options and statuses.
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/tavo.1" 2>"$scratch/man.err")
[ -s "$scratch/man.err" ] && fail "man -l warns: $(cat "$scratch/man.err")"
for text in "tavo run [-j N]" "tavo sweep [--force] TEMPLATE.IN PARAMS.csv" "--display=window|terminal|auto" \
            "TAVO_DISPLAY" "TAVO_ADAPTER" "TAVO_LPT1" "--no-plots" "--adapter=NAME" "EXIT STATUS" \
            "outputFile1Name" "share/tavo" "--models=classic|modern" "--eop=FILE" "TAVO_MODELS" "TAVO_EOP"; do
  grep -qF -- "$text" <<<"$page" || fail "the man page does not say \"$text\""
done

# Completion, with bash alone (no bash-completion package).
mkdir "$scratch/complete"
cd "$scratch/complete"
touch A.IN b.in C.OUT P.csv
mkdir sub
complete_words() {
  bash --norc --noprofile -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tavo; for w in "${COMPREPLY[@]}"; do echo "$w"; done | LC_ALL=C sort' \
    _ "$prefix/share/bash-completion/completions/tavo" "$@" | tr '\n' ' '
}
expect_completion() {
  local want=$1; shift
  local got; got=$(complete_words "$@")
  [ "$got" = "$want" ] || fail "completing '$*': expected '$want', got '$got'"
}
expect_completion "run sweep " tavo ""
expect_completion "--display= " tavo --d
expect_completion "--adapter= " tavo --a
expect_completion "A.IN b.in sub " tavo run ""
expect_completion "A.IN b.in sub " tavo run -j 4 ""
expect_completion "-- --adapter= --eop= --events --events= --jobs --models= --no-plots --oem --oem= --record -j " tavo run -
expect_completion "--models=classic --models=modern " tavo run --models=
expect_completion "--eop=C.OUT " tavo run --eop=C
expect_completion "A.IN b.in sub " tavo sweep --force ""
expect_completion "P.csv sub " tavo sweep A.IN ""
expect_completion "" tavo sweep A.IN P.csv ""
echo "install under a moved prefix: run, man page and completion as expected"
