#!/usr/bin/env bash
# The shell completions offer exactly the options that vantrel --help lists,
# and the files that fit after an option.
# Usage: completions.sh <vantrel> <packaging dir of the sources>
set -euo pipefail
vantrel=$1
packaging=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

listed=$(QT_QPA_PLATFORM=offscreen "$vantrel" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
  tr -d ' ,' | sort -u)
[ -n "$listed" ] || { echo "vantrel --help lists no option"; exit 1; }

. /usr/share/bash-completion/bash_completion
. "$packaging/completions/vantrel.bash"
# Runs the completion with the words given, the last being completed.
complete_words() {
  COMP_WORDS=(vantrel "$@")
  COMP_CWORD=$#
  COMP_LINE="vantrel $*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _vantrel vantrel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
offered=$(complete_words -)
[ "$offered" = "$listed" ] || fail "bash offers
$offered
--help lists
$listed"
[ "$(complete_words --exp)" = --export-csv ] || fail "--exp does not complete to --export-csv"

cd "$work"
mkdir reports
touch analyses.csv notes.txt client.mdb
[ "$(complete_words --export-csv '' | tr '\n' ' ')" = "analyses.csv reports " ] ||
  fail "after --export-csv bash offers: $(complete_words --export-csv '' | tr '\n' ' ')"
[ "$(complete_words cl)" = client.mdb ] || fail "a database to open: $(complete_words cl)"

for option in $listed; do
  grep -q -- "$option" "$packaging/completions/_vantrel" || fail "zsh does not know $option"
done

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "completions: all checks passed"
