#!/bin/sh
# The layering of the sources. The order of the library folders, lowest first; each
# may include only its own folder and the folders before it:
#
#   platform < screen < addresses < labels < printing < utilities < letters < forms
#
# The programs (qub1, qub2, start, import) stand above all of them: each may include
# the library folders and its own folder, never another program's.
# - SDL and POSIX belong to platform/ and tools/ only: no library folder above
#   platform/, no program folder and no benchmark includes them.
# - No source includes tools/, tests/ or bench/ (except tools/, tests/ and bench/
#   themselves), and no project include climbs out of its folder with "../".
# Usage: layout_check.sh ROOT
cd "$1" || exit 2
status=0

ordnung="platform screen addresses labels printing utilities letters forms"
programme="qub1 qub2 start import"

found=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|signal\.h|spawn\.h|termios\.h|sys/|poll\.h)' \
  $(echo "$ordnung" | cut -d' ' -f2-) $programme bench 2>/dev/null)
if [ -n "$found" ]; then
  echo "SDL or POSIX used outside platform/ and tools/:"
  echo "$found"
  status=1
fi

# The project includes of folder $1 (those naming a folder; a bare name is a header
# beside the source or a generated one) whose folder is not one of the allowed ones
# ($2...).
upward() {
  dir=$1
  shift
  [ -d "$dir" ] || return 0
  allowed=$(printf '%s|' "$@")
  grep -rnE '#[[:space:]]*include[[:space:]]*"[^"]*/' "$dir" --include='*.h' --include='*.cpp' |
    grep -vE "#[[:space:]]*include[[:space:]]*\"(${allowed%|})/"
}

check() {
  out=$(upward "$@")
  if [ -n "$out" ]; then
    echo "$1/ includes against the order ($ordnung; programs $programme):"
    echo "$out"
    status=1
  fi
}

unten=""
for s in $ordnung; do
  unten="$unten $s"
  # shellcheck disable=SC2086
  check "$s" $unten
done
for p in $programme; do
  # shellcheck disable=SC2086
  check "$p" $ordnung "$p"
done

[ "$status" -eq 0 ] && echo "layout check passed"
exit "$status"
