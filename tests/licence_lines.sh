#!/usr/bin/env bash
# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Every source file of the project says its licence in its first lines
# (after a #! line): the SPDX identifier of the LICENSE file and who holds
# the copyright, as debian/copyright says them.
#   licence_lines.sh SOURCE_DIR
set -euo pipefail
cd "$1"
grep -q '^License: Apache-2.0' debian/copyright || { echo "FAIL: debian/copyright does not name Apache-2.0" >&2; exit 1; }
missing=0
while IFS= read -r -d '' file; do
  head=$(head -n 4 "$file")
  if ! grep -q 'SPDX-License-Identifier: Apache-2.0$' <<<"$head" ||
     ! grep -q 'SPDX-FileCopyrightText: The TAVO authors$' <<<"$head"; then
    echo "no SPDX lines: $file" >&2
    missing=1
  fi
done < <(find src tests tools bench fuzz python cmake docs \
           \( -path tests/data -o -path fuzz/corpus \) -prune -o \
           -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.inc' -o -name '*.py' -o -name '*.sh' \
                      -o -name '*.bash' -o -name '*.sbatch' -o -name '*.cmake' -o -name CMakeLists.txt \) -print0 2>/dev/null)
[ -f CMakeLists.txt ] && ! head -n 2 CMakeLists.txt | grep -q SPDX-License-Identifier && { echo "no SPDX lines: CMakeLists.txt" >&2; missing=1; }
[ "$missing" = 0 ] || { echo "FAIL: files above lack the SPDX lines (see README, Licence)" >&2; exit 1; }
echo "every source file names its licence"
