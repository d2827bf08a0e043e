#!/bin/sh
# The man pages of every program: each renders without a warning of man and groff,
# names every option its program's --help lists, and the program's --version prints
# the project's version.
#   man_seiten.sh BIN_DIR MAN_DIR VERSION
BIN="$1"
MAN="$2"
VERSION="$3"
status=0
HYPHEN="$(printf '\342\200\220')"  # U+2010, the hyphen groff puts where it breaks a word
fail() {
  echo "FAIL: $*"
  status=1
}
for p in korvant korvant-run korvant-etiketten korvant-briefe korvant-druck korvant-adressen qub1 qub2 qubstart qub_imp; do
  page="$MAN/$p.1.gz"
  [ -f "$page" ] || { fail "$p: keine Handbuchseite $page"; continue; }
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$p: man meldet: $warnings"
  # German words are not broken with English hyphenation patterns at the line ends.
  broken="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -E "[[:alpha:]]$HYPHEN\$" | head -1)"
  [ -z "$broken" ] || fail "$p: ein Wort ist am Zeilenende getrennt: $broken"
  # The page as a reader sees it, wide, without hyphenation; groff's hyphen and minus
  # signs read as the ASCII hyphen an option is typed with.
  text="$(LC_ALL=C.UTF-8 MANWIDTH=1000 man --nh --nj -E UTF-8 -l "$page" 2>/dev/null | col -b |
          sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g')"
  echo "$text" | grep -q "^NAME" || fail "$p: die Seite hat keinen Abschnitt NAME"
  echo "$text" | grep -q "^ *$p - " || fail "$p: NAME nennt $p nicht"
  help="$("$BIN/$p" --help)" || fail "$p --help: Status $?"
  options="$(echo "$help" | grep -o -E '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' |
             sed -E 's/^[^-]*//' | sort -u)"
  [ -n "$options" ] || fail "$p --help nennt keine Option"
  for o in $options; do
    echo "$text" | grep -q -E -e "(^|[^[:alnum:]-])$o([^[:alnum:]-]|\$)" || fail "$p: die Seite nennt $o nicht"
  done
  v="$("$BIN/$p" --version)"
  [ "$v" = "$p (KORVANT) $VERSION" ] || fail "$p --version: '$v' statt '$p (KORVANT) $VERSION'"
done
exit $status
