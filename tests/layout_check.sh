#!/bin/sh
# The layering of the sources: dependencies run one way, platform <- screen <- the
# subsystems <- the programs.
# - SDL and POSIX belong to platform/ and tools/ only: no subsystem folder, no program
#   folder and no benchmark includes them.
# - No #include points upward: platform/ includes only platform/; screen/ only platform/
#   and screen/; a subsystem only platform/, screen/ and the subsystems; no source
#   includes tools/, tests/ or bench/ (except tools/, tests/ and bench/ themselves),
#   and no project include climbs out of its folder with "../".
cd "$1" || exit 2
status=0

found=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|signal\.h|spawn\.h|termios\.h|sys/|poll\.h)' \
  screen qub1 qub2 addresses labels printing utilities letters forms start import bench 2>/dev/null)
if [ -n "$found" ]; then
  echo "SDL or POSIX used outside platform/ and tools/:"
  echo "$found"
  status=1
fi

subsystems="addresses labels printing utilities letters forms"
programs="qub1 qub2 start import"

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
    echo "$1/ includes above its layer:"
    echo "$out"
    status=1
  fi
}

check platform platform
check screen platform screen
for s in $subsystems; do
  # shellcheck disable=SC2086
  check "$s" platform screen $subsystems
done
for p in $programs; do
  # shellcheck disable=SC2086
  check "$p" platform screen $subsystems $programs
done

[ "$status" -eq 0 ] && echo "layout check passed"
exit "$status"
