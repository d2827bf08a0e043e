#!/bin/sh
# SDL and POSIX belong to platform/ and tools/ only: no subsystem folder and no benchmark
# includes them.
cd "$1" || exit 2
found=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|signal\.h|spawn\.h|termios\.h|sys/|poll\.h)' \
  screen qub1 addresses labels printing utilities letters start import bench 2>/dev/null)
if [ -n "$found" ]; then
  echo "SDL or POSIX used outside platform/ and tools/:"
  echo "$found"
  exit 1
fi
echo "layout check passed"
