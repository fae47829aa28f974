# Sourced by the scripts: the C++ sources must follow the committed .clang-format.
vandrel_check_format() {
  local files=() bad=() f
  if git -C "$VANDREL_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git -C "$VANDREL_ROOT" ls-files --cached --others --exclude-standard \
      '*.cpp' '*.h')
  else
    mapfile -t files < <(cd "$VANDREL_ROOT" && find . -path ./build\* -prune -o \
      \( -name '*.cpp' -o -name '*.h' \) -print)
  fi
  for f in "${files[@]}"; do
    [ -f "$VANDREL_ROOT/$f" ] || continue
    clang-format --dry-run --Werror "$VANDREL_ROOT/$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    echo "These files do not follow .clang-format (clang-format -i FILE puts them right):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    return 1
  fi
}
