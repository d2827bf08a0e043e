#!/bin/sh
# The layout check against small trees: every include along the order passes, every
# include against it (a lower folder naming a higher one, a program naming another
# program, a folder outside the order, SDL in a subsystem) is refused.
# Usage: layout_check_test.sh CHECK WORKDIR
check=$1 work=$2
fails=0

# tree NAME FILE:INCLUDE... : a tree with one source per argument.
tree() {
  root="$work/$1"
  shift
  rm -rf "$root"
  for a in "$@"; do
    mkdir -p "$root/$(dirname "${a%%:*}")"
    printf '#include %s\n' "${a#*:}" >>"$root/${a%%:*}"
  done
}

expect() {
  want=$1 name=$2
  if sh "$check" "$work/$name" >"$work/$name.out" 2>&1; then got=pass; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: $got, expected $want"
    cat "$work/$name.out"
    fails=$((fails + 1))
  fi
}

tree along \
  'screen/a.cpp:"platform/x.h"' 'labels/a.cpp:"addresses/x.h"' 'printing/a.cpp:"labels/x.h"' \
  'forms/a.cpp:"letters/x.h"' 'letters/a.cpp:"printing/x.h"' 'utilities/a.cpp:"screen/x.h"' \
  'qub1/a.cpp:"utilities/x.h"' 'qub2/a.cpp:"forms/x.h"' 'qub2/b.cpp:"qub2/x.h"' 'import/a.cpp:"addresses/x.h"' \
  'start/a.cpp:"start/x.h"' 'forms/b.cpp:"beside.h"' 'platform/a.cpp:<SDL.h>'
expect pass along
tree adr_forms 'addresses/search.cpp:"forms/entwurf.h"'
expect refused adr_forms
tree qub2_qub1 'qub2/qub2_maus.cpp:"qub1/qub1_main.h"'
expect refused qub2_qub1
tree start_import 'start/a.cpp:"import/imp.h"'
expect refused start_import
tree letters_forms 'letters/a.cpp:"forms/x.h"'
expect refused letters_forms
tree screen_addresses 'screen/a.h:"addresses/x.h"'
expect refused screen_addresses
tree labels_printing 'labels/a.cpp:"printing/x.h"'
expect refused labels_printing
tree utilities_letters 'utilities/a.cpp:"letters/x.h"'
expect refused utilities_letters
tree platform_screen 'platform/a.cpp:"screen/x.h"'
expect refused platform_screen
tree climbs 'forms/a.cpp:"../letters/x.h"'
expect refused climbs
tree tests_dir 'labels/a.cpp:"tests/x.h"'
expect refused tests_dir
tree sdl 'forms/a.cpp:<SDL.h>'
expect refused sdl
tree posix 'qub1/a.cpp:<unistd.h>'
expect refused posix

[ "$fails" -eq 0 ] && echo "layout check tests passed"
exit "$fails"
