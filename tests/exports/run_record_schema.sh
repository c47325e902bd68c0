#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# The run record against its schema, docs/run-record.schema.json, checked
# with Debian's python3-jsonschema: every bundled mission run with its plots
# and every export (fixed-step and event runs, drag on and off), a mission
# whose file name is not UTF-8, one whose gravity file is not found, one
# whose atmosphere model is neither 1 nor 2, and a run under the modern
# models with an Earth orientation file.
# Every record must be valid UTF-8 JSON, hold every key of the schema (the
# same keys in every record) and say what its run applied.
#   run_record_schema.sh TAVO SOURCE_DIR
set -euo pipefail
tavo=$1
source=$2
python=/usr/bin/python3
fail() { echo "run_record_schema: $*" >&2; exit 1; }
"$python" -c 'import jsonschema' 2>/dev/null || fail "python3-jsonschema is missing (tools/setup.sh installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source"/examples/* "$work"
cd "$work"
# A copy of a mission with its tables renamed (lines 188, 194, ... 218) and
# other lines replaced: copy FROM TO PREFIX [LINE VALUE ...].
copy() {
  local from=$1 to=$2 prefix=$3
  shift 3
  awk -v prefix="$prefix" -v replaced="$*" 'BEGIN { n = split(replaced, r, " "); for (k = 1; k < n; k += 2) v[r[k]] = r[k + 1] }
    NR in v { print v[NR] "\r"; next }
    NR >= 188 && (NR - 188) % 6 == 0 { print prefix (NR - 188) / 6 + 1 ".OUT\r"; next }
    { print }' "$from" >"$to"
}
copy SSONODE.IN $'NODE\xff\xfe.IN' NODE
copy LEO40.IN NOFIELD.IN NOFIELD 94 NOSUCH.GRV  # a gravity file that is not there
copy LEO40.IN MODEL3.IN MODEL3 124 3  # drag on with an atmosphere model that is neither 1 nor 2
missions=(*.IN)
# The ephemeris header takes ASCII names only: the mission whose name is not
# UTF-8 runs in a batch of its own, without one.
node=$'NODE\xff\xfe.IN'
others=()
for m in "${missions[@]}"; do [ "$m" = "$node" ] || others+=("$m"); done
"$tavo" run -j 4 --oem --oem-step=60 --events --record -- "${others[@]}" >out.txt 2>err.txt ||
  fail "the batch failed: $(cat err.txt)"
"$tavo" run --events --record -- "$node" >>out.txt 2>>err.txt || fail "the batch of $node failed: $(cat err.txt)"
grep -qx 'NOFIELD.IN: warning: gravity file NOSUCH.GRV not found: no field beyond the central attraction' err.txt ||
  fail "no warning for the missing gravity file: $(cat err.txt)"
# The modern models with an Earth orientation file, in a folder of their own.
mkdir modern
copy LEO40.IN modern/MODERN.IN MODERN 10 12,30,2016
cp EGM96.GRV ATMOS76.DAT modern/
(cd modern && "$tavo" run --models=modern --eop="$source/tests/data/eop/finals2000A.sample" --record MODERN.IN \
  >out.txt 2>err.txt) || fail "the modern run failed: $(cat modern/err.txt)"

"$python" - "$source/docs/run-record.schema.json" "${#missions[@]}" <<'PY'
import glob, json, os, sys
import jsonschema


def leo_models():
    return json.load(open("LEO40.run.json", encoding="utf-8"))["models"]

schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
records = sorted(glob.glob("*.run.json"))
if len(records) != int(sys.argv[2]):
    sys.exit(f"{len(records)} records for {sys.argv[2]} missions")
keys = None
for name in records:
    with open(name, encoding="utf-8") as f:  # strict UTF-8: a raw byte of a file name fails here
        record = json.load(f)
    errors = sorted(validator.iter_errors(record), key=lambda e: list(e.path))
    if errors:
        sys.exit(f"{name}: {errors[0].message} at {list(errors[0].path)}")
    if keys is None:
        keys = set(record)
    elif set(record) != keys:
        sys.exit(f"{name}: keys {sorted(set(record) ^ keys)} differ from the other records")
    if os.fsencode(record["mission"]["name"]) != os.fsencode(name[: -len(".run.json")] + ".IN"):
        sys.exit(f"{name}: the mission is named {record['mission']['name']!r}")
    for written in record["written"]:
        if written["bytes"] != os.path.getsize(os.fsencode(written["name"])):
            sys.exit(f"{name}: {written['name']!r} has another size")

nofield = json.load(open("NOFIELD.run.json", encoding="utf-8"))
if nofield["forces"]["geopotential"] or nofield["gravity_degree"] != 0 or nofield["warnings"] == []:
    sys.exit("NOFIELD.run.json does not say that no field was applied")
if any(i["role"] == "gravity" for i in nofield["inputs"]):
    sys.exit("NOFIELD.run.json names a gravity file that was not read")
model3 = json.load(open("MODEL3.run.json", encoding="utf-8"))
if model3["forces"]["drag"] or model3["forces"]["atmosphere"] is not None or model3["warnings"] == []:
    sys.exit("MODEL3.run.json does not say that no drag was applied")
modern = json.load(open("modern/MODERN.run.json", encoding="utf-8"))
errors = list(validator.iter_errors(modern))
if errors:
    sys.exit(f"modern/MODERN.run.json: {errors[0].message} at {list(errors[0].path)}")
if set(modern) != keys or modern["models"] != "modern" or leo_models() != "classic":
    sys.exit("the records do not say which models ran")
if [i["role"] for i in modern["inputs"]] != ["gravity", "atmosphere", "earth orientation"]:
    sys.exit(f"modern/MODERN.run.json inputs: {modern['inputs']}")
leo = json.load(open("LEO40.run.json", encoding="utf-8"))
if not leo["forces"]["geopotential"] or leo["gravity_degree"] != 40 or leo["warnings"] != []:
    sys.exit("LEO40.run.json does not give its field")
PY
