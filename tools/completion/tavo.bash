# SPDX-FileCopyrightText: The TAVO authors
# SPDX-License-Identifier: Apache-2.0
# Bash completion for tavo: the commands, their options and the values of
# options (after "=" or as the next word), mission files (*.IN, any letter
# case) where a mission goes, and files of the right kind where an option or
# a command takes one. Installed as share/bash-completion/completions/tavo;
# works without the bash-completion package too (source it from ~/.bashrc).
#
# What is completed comes from the tables below: a new command, option or
# value is one line in them.

# The commands after "tavo".
_tavo_commands="run check new sweep oem-state"

# _tavo_options COMMAND: the options of a command ("" for tavo itself, before
# any command). An option that ends in "=" takes a value after the "=", one
# listed in _tavo_separate_values the next word; _tavo_values says what.
_tavo_options() {
  case $1 in
    "") echo "--help --version --display= --adapter=" ;;
    run | check) echo "-j --jobs --jobs= --no-plots --adapter= --models= --eop= --oem --oem= --oem-frame= --oem-step= --object-id=
               --events --events= --record --initial-state= --" ;;
    sweep) echo "--force --fields --" ;;
    new) echo "--force --altitude= --inclination= --sun-synchronous --elements= --osculating --epoch= --days= --step= --event= --threshold= --every= --search-step= --forces= --degree= --site= --tables= --plot= --" ;;
  esac
}

# The options whose value is the next word.
_tavo_separate_values="-j --jobs"

# _tavo_values OPTION: what its value is, "words LIST" or "files EXTENSION"
# (letter case does not count; "any" for every file; folders are offered to
# go into).
_tavo_values() {
  case $1 in
    --display) echo "words window terminal auto" ;;
    --adapter) echo "words vga vga-mono ega ega-mono hercules cga mcga" ;;
    --oem | --initial-state) echo "files oem" ;;
    --oem-frame) echo "words GCRF EME2000 TOD" ;;
    --models) echo "words classic modern" ;;
    --eop) echo "files any" ;;
    --events) echo "files csv" ;;
    -j | --jobs) echo "words 1 2 4 8 $(nproc 2>/dev/null)" ;;
    --event) echo "words 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15" ;;
    --forces) echo "words drag srp sun moon none drag,sun,moon" ;;
    --tables) echo "words 1 2 3 4 5 6 none 1,2" ;;
  esac
}

# _tavo_positional COMMAND N: what the command's N-th word that is no option
# is (from 0), as _tavo_values says it; nothing for a word it does not take.
_tavo_positional() {
  case $1 in
    run | check) echo "files in" ;;
    sweep)
      case $2 in
        0) echo "files in" ;;
        1) echo "files csv" ;;
      esac
      ;;
    oem-state) [[ $2 == 0 ]] && echo "files oem" ;;
  esac
}

# _tavo_offer KIND ARGUMENTS PREFIX BEFORE: adds to COMPREPLY the words (or
# the files of the extension, and folders) that start with PREFIX, each with
# BEFORE in front (the "--option=" of a word that bash did not split at "=").
_tavo_offer() {
  local kind=$1 list=$2 prefix=$3 before=$4 f
  local IFS=$'\n'
  case $kind in
    words)
      for f in $(IFS=' ' compgen -W "$list" -- "$prefix"); do
        [[ " ${COMPREPLY[*]} " == *" $before$f "* ]] || COMPREPLY+=("$before$f")
      done
      ;;
    files)
      compopt -o filenames 2>/dev/null
      local ext=${list^^}
      for f in $(compgen -f -- "$prefix"); do
        if [[ -d $f ]]; then
          COMPREPLY+=("$before$f")
        else
          local upper=${f^^}
          [[ $ext == ANY || $upper == *".$ext" ]] && COMPREPLY+=("$before$f")
        fi
      done
      ;;
  esac
}

_tavo() {
  local cword=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]}
  local command="" i word positional=0 options_ended="" expects_value=""
  COMPREPLY=()

  # The words before the current one, with "--option" "=" "value" (as bash
  # splits them at "=") taken as one.
  local -a before=()
  for ((i = 1; i < cword; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == "=" && ${#before[@]} -gt 0 && ${before[-1]} == -* ]]; then
      before[-1]+="="
      if ((i + 1 < cword)); then
        before[-1]+=${COMP_WORDS[i + 1]}
        ((i++))
      fi
    else
      before+=("$word")
    fi
  done

  # The command, and how many of its words are no options.
  for word in "${before[@]}"; do
    if [[ -n $expects_value ]]; then
      expects_value=""
    elif [[ -z $command ]]; then
      [[ " $_tavo_commands " == *" $word "* ]] && command=$word
    elif [[ -z $options_ended && $word == -- ]]; then
      options_ended=yes
    elif [[ -z $options_ended && " $_tavo_separate_values " == *" $word "* ]]; then
      expects_value=yes
    elif [[ -n $options_ended || $word != -* ]]; then
      ((positional++))
    fi
  done

  # The value of an option: after "=" (split off by bash or not), or the
  # word after an option that takes the next one.
  local option="" value="" prefix=""
  if [[ -z $options_ended ]]; then
    if [[ $cur == "=" && ${COMP_WORDS[cword - 1]} == -* ]]; then
      option=${COMP_WORDS[cword - 1]}
    elif [[ $cword -ge 2 && ${COMP_WORDS[cword - 1]} == "=" && ${COMP_WORDS[cword - 2]} == -* ]]; then
      option=${COMP_WORDS[cword - 2]} value=$cur
    elif [[ $cur == -*=* ]]; then
      option=${cur%%=*} value=${cur#*=} prefix="$option="
    elif [[ -n $expects_value ]]; then
      option=${before[-1]} value=$cur
    fi
  fi
  if [[ -n $option ]]; then
    local what
    what=$(_tavo_values "$option")
    [[ -n $what ]] && _tavo_offer "${what%% *}" "${what#* }" "$value" "$prefix"
    return 0
  fi

  if [[ -z $options_ended && $cur == -* ]]; then
    _tavo_offer words "$(_tavo_options "$command")" "$cur" ""
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
  elif [[ -z $command ]]; then
    _tavo_offer words "$_tavo_commands" "$cur" ""
  else
    local what
    what=$(_tavo_positional "$command" "$positional")
    [[ -n $what ]] && _tavo_offer "${what%% *}" "${what#* }" "$cur" ""
  fi
  return 0
}

complete -F _tavo tavo
