#!/usr/bin/env bash
# A checkout inside /tmp, with its program, stays reachable in the monkey's
# sandbox, whose fresh /tmp would otherwise hide it, and stays read-only.
#
#   monkey_sandbox_test.sh SOURCE_DIR
#
# Exit 0 when it holds, 77 when no sandbox can be made here, 1 otherwise.
set -uo pipefail

source_dir=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The sandbox replaces /tmp itself, whatever TMPDIR says.
checkout=$(mktemp -d /tmp/sumvelta-sandbox-test.XXXXXX) || fail "no directory in /tmp"
trap 'rm -rf "$checkout"' EXIT
mkdir -p "$checkout/tools/monkey" "$checkout/examples" "$checkout/build" || fail "no checkout"
cp "$source_dir/tools/monkey/sandbox" "$checkout/tools/monkey/" || fail "no sandbox to copy"
echo "1" >"$checkout/examples/x.in"
# The program: ends with 0 only when it runs in the scratch directory with
# the examples copied there, reads its checkout and cannot write into it.
cat >"$checkout/build/program" <<'PROGRAM'
#!/bin/sh
home=$(dirname "$0")/..
[ "$(pwd)" = /tmp/scratch ] && [ -f x.in ] || exit 3
[ "$(cat "$home/examples/x.in")" = 1 ] || exit 4
if (: >"$home/probe") 2>/dev/null; then exit 5; fi
exit 0
PROGRAM
chmod +x "$checkout/build/program"

sandbox=$checkout/tools/monkey/sandbox
unshare_words=
for words in "unshare --mount --propagation private" \
  "unshare --user --map-root-user --mount --propagation private"; do
  # shellcheck disable=SC2086  # the words are plain
  if $words -- bash "$sandbox" check >/dev/null 2>&1; then
    unshare_words=$words
    break
  fi
done
if [ -z "$unshare_words" ]; then
  echo "SKIP: no mount namespace can be made here"
  exit 77
fi

# shellcheck disable=SC2086
out=$(echo monkey-quit | $unshare_words -- bash "$sandbox" run "$checkout/build/program" \
  "$checkout/build/program" 2>&1)
case $out in
*"Finished run 1 with status 0."*) ;;
*) fail "the program did not run as it should in the sandbox: $out" ;;
esac
[ -e "$checkout/probe" ] && fail "the program wrote into its checkout"
exit 0
