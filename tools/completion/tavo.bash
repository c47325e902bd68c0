# Bash completion for tavo: the commands, their options, mission files (*.IN,
# any letter case) where a mission goes and CSV tables after a sweep's template.
# Installed as share/bash-completion/completions/tavo; works without the
# bash-completion package too (source it from ~/.bashrc).

# Adds the files of the current word whose extension is $1 (letter case does
# not count), and folders to go into.
_tavo_files() {
  local ext=${1^^} f
  local IFS=$'\n'
  for f in $(compgen -f -- "$cur"); do
    if [[ -d $f ]]; then
      COMPREPLY+=("$f")
    else
      local upper=${f^^}
      [[ $upper == *".$ext" ]] && COMPREPLY+=("$f")
    fi
  done
}

_tavo() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local command="" i positional=0 options_ended=""
  COMPREPLY=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ -z $command ]]; then
      case ${COMP_WORDS[i]} in run | sweep) command=${COMP_WORDS[i]} ;; esac
    elif [[ -z $options_ended && ${COMP_WORDS[i]} == -- ]]; then
      options_ended=yes
    elif [[ -n $options_ended || ${COMP_WORDS[i]} != -* ]]; then
      # The number after -j is no mission.
      [[ ${COMP_WORDS[i-1]} == -j || ${COMP_WORDS[i-1]} == --jobs ]] || ((positional++))
    fi
  done
  compopt -o filenames 2>/dev/null

  case $command in
    "")
      if [[ $cur == --display=* ]]; then
        compopt +o filenames 2>/dev/null
        COMPREPLY=($(compgen -W "--display=window --display=terminal --display=auto" -- "$cur"))
      elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version --display= --adapter=" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      else
        COMPREPLY=($(compgen -W "run sweep" -- "$cur"))
      fi
      ;;
    run)
      if [[ -z $options_ended && ($prev == -j || $prev == --jobs) ]]; then
        COMPREPLY=($(compgen -W "1 2 4 8 $(nproc 2>/dev/null)" -- "$cur"))
      elif [[ -z $options_ended && $cur == --models=* ]]; then
        compopt +o filenames 2>/dev/null
        COMPREPLY=($(compgen -W "--models=classic --models=modern" -- "$cur"))
      elif [[ -z $options_ended && $cur == --eop=* ]]; then
        # Any file: the Earth orientation file has no fixed extension.
        local IFS=$'\n' f
        for f in $(compgen -f -- "${cur#--eop=}"); do COMPREPLY+=("--eop=$f"); done
      elif [[ -z $options_ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-j --jobs --no-plots --adapter= --models= --eop= --oem --oem= --events --events= --record --" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      else
        _tavo_files IN
      fi
      ;;
    sweep)
      if [[ -z $options_ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--force --fields --" -- "$cur"))
      elif ((positional == 0)); then
        _tavo_files IN
      elif ((positional == 1)); then
        _tavo_files CSV
      fi
      ;;
  esac
}

complete -F _tavo tavo
