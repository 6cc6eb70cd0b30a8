# bash completion for lumentile-cli
_lumentile_cli() {
  local cur prev words cword
  _init_completion || return
  local commands="convert dump export png render rtf-events thumbnail version help"
  if [[ $cword -eq 1 ]]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  local command=${words[1]}
  case $prev in
    -o|--pack|--outdir)
      _filedir
      return ;;
    --bits) COMPREPLY=($(compgen -W "1 4 8 24" -- "$cur")); return ;;
    --level) COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 max" -- "$cur")); return ;;
    --filters) COMPREPLY=($(compgen -W "none all sub up average paeth" -- "$cur")); return ;;
    --smooth) COMPREPLY=($(compgen -W "on off auto" -- "$cur")); return ;;
    --dither) COMPREPLY=($(compgen -W "pictures none all" -- "$cur")); return ;;
    --cut) COMPREPLY=($(compgen -W "exact lines" -- "$cur")); return ;;
    --notes) COMPREPLY=($(compgen -W "skip end" -- "$cur")); return ;;
    --scale) COMPREPLY=($(compgen -W "1 1.5 2 3" -- "$cur")); return ;;
    --width|--grid|--tile|--threads|--max-tiles|--label|--size|--pack-command|--page) return ;;
  esac
  if [[ $cur == -* ]]; then
    # The options of the command, as its own help lists them.
    COMPREPLY=($(compgen -W "$(lumentile-cli "$command" --help 2>/dev/null | grep -oE -- '--[a-z][a-z-]*' | sort -u)" -- "$cur"))
    return
  fi
  case $command in
    png) _filedir png ;;
    *) _filedir ;;
  esac
}
complete -F _lumentile_cli lumentile-cli
