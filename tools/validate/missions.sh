# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Mission files for the validation cases, written from the bundled LEO40.IN
# template by replacing value lines. Sourced by run_validation.sh.

# Value lines of the 218-line template, by name.
declare -A missionLine=(
  [date]=10 [time]=14 [days]=17 [mode]=20 [print]=23 [tolerance]=50
  [initialKind]=68 [outputKind]=71
  [a]=74 [e]=77 [i]=80 [w]=83 [raan]=86 [nu]=89
  [gravityFile]=94 [degree]=97 [order]=100
  [drag]=112 [cd]=115 [dragArea]=118 [mass]=121 [atmosphere]=124
  [flux]=127 [fluxAverage]=130 [ap]=133
  [srp]=136 [cr]=139 [srpArea]=142 [sun]=145 [moon]=148
  [file1]=185 [name1]=188 [file2]=191 [file3]=197 [name3]=200
  [file4]=203 [file5]=209 [file6]=215
)

# writeMission TEMPLATE OUT NAME=VALUE ...: tables 1 and 3 only, named after
# OUT (X.IN writes X1.OUT and X3.OUT).
writeMission() {
  local template=$1 out=$2
  shift 2
  local stem
  stem=$(basename "$out" .IN)
  local edits=("file2=NO" "file4=NO" "file5=NO" "file6=NO" "file1=YES" "file3=YES"
               "name1=${stem}1.OUT" "name3=${stem}3.OUT" "$@")
  # A later edit of the same field wins.
  local -A byLine=()
  for edit in "${edits[@]}"; do
    local key=${edit%%=*} value=${edit#*=}
    local line=${missionLine[$key]:?unknown mission field $key}
    byLine[$line]=$value
  done
  local program=""
  for line in "${!byLine[@]}"; do
    program+="NR==$line {print \"${byLine[$line]}\\r\"; next} "
  done
  awk "$program {print}" "$template" > "$out"
}
