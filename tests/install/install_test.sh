#!/usr/bin/env bash
# The installed program, run from its installation prefix.
#
#   install_test.sh CHECK BUILD_DIR PREFIX [CMAKE]
#
# CHECK is one of: install (cmake --install BUILD_DIR into a fresh PREFIX),
# version, run-example, help, askyn, man-page, remove. Every check but
# install and remove uses what install left in PREFIX. Exit 0 when the check
# holds, 77 when it cannot be made here (a tool is missing), 1 otherwise.
set -uo pipefail

check=$1 build=$2 prefix=$3 cmake=${4:-cmake}
bin=$prefix/bin
examples=$prefix/share/doc/sumvelta/examples
man_page=$prefix/share/man/man1/sumvelta.1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}

# A fresh directory for this check, removed on every way out. It is never
# the build directory or the prefix, so nothing is found there by accident.
work=$(mktemp -d "${TMPDIR:-/tmp}/sumvelta-install-$check.XXXXXX") || fail "no temporary directory"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

installed() {
  [ -x "$bin/sumvelta" ] || fail "$bin/sumvelta is not installed (did the install check run?)"
}

case $check in
install)
  rm -rf "$prefix"
  "$cmake" --install "$build" --prefix "$prefix" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "cmake --install failed"; }
  for f in bin/sumvelta bin/askyn bin/VELTHELP.HLP share/man/man1/sumvelta.1 \
    share/doc/sumvelta/examples/bisection.in; do
    [ -s "$prefix/$f" ] || fail "$f is missing under the prefix"
  done
  # One example per method the program knows.
  for m in $("$bin/sumvelta" --help | awk '/^Methods:/ {on = 1; next} on && NF == 0 {exit} on {print $1}'); do
    [ -s "$examples/$m.in" ] || fail "no example for $m in $examples"
  done
  ;;

version)
  installed
  out=$("$bin/sumvelta" --version) || fail "--version exited with $?"
  [[ $out =~ ^Sumvelta\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
  ;;

run-example)
  installed
  # The example is read where it was installed; the report lands in the
  # current directory.
  cd "$work" || fail "cd $work"
  "$bin/sumvelta" --run bisection "$examples/bisection.in" >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 0 ] || { cat "$work/err" >&2; fail "--run bisection exited with $status"; }
  [ -s "$work/err" ] && { cat "$work/err" >&2; fail "--run bisection wrote to standard error"; }
  [ -f default.out ] || fail "no default.out was written"
  grep -qF "Input File: $examples/bisection.in" default.out ||
    fail "the report does not name its input: $(head -5 default.out)"
  [ "$(tail -n 1 default.out)" = "The method completed successfully." ] ||
    fail "the report ends with '$(tail -n 1 default.out)'"
  ;;

help)
  installed
  [ -s "$bin/VELTHELP.HLP" ] || fail "no help file beside the program"
  command -v tmux >/dev/null || skip "tmux is not installed: the help window cannot be opened"
  # The desktop in a pane whose current directory holds no help file: F1
  # can only find the one beside the installed program.
  socket=sumvelta-install-$$
  tmux_() { env -u TMUX tmux -L "$socket" "$@"; }
  cleanup() {
    tmux_ kill-server 2>/dev/null
    rm -rf "$work"
  }
  printf '#!/bin/sh\ncd "$1" && "$2"\necho "exit $?" >status\nexec sleep 600\n' >"$work/run.sh"
  chmod +x "$work/run.sh"
  tmux_ -f /dev/null new-session -d -x 80 -y 25 -s main \
    "env SHELL=/bin/sh '$work/run.sh' '$work' '$bin/sumvelta'" ||
    fail "tmux did not start"
  # Waits up to 30 s (sanitizer builds start slowly) for a text on the screen.
  wait_for() {
    for _ in $(seq 300); do
      tmux_ capture-pane -p -t main | grep -qF -- "$1" && return 0
      sleep 0.1
    done
    return 1
  }
  wait_for "Sumvelta for DOS" || fail "the desktop did not start: $(tmux_ capture-pane -p -t main)"
  tmux_ send-keys -t main Enter
  for _ in $(seq 100); do
    tmux_ capture-pane -p -t main | grep -qF "Sumvelta for DOS" || break
    sleep 0.1
  done
  tmux_ send-keys -t main F1
  wait_for "Sumvelta Help Contents" ||
    fail "F1 shows no help contents: $(tmux_ capture-pane -p -t main)"
  tmux_ send-keys -t main Escape
  sleep 0.3
  tmux_ send-keys -t main M-x
  for _ in $(seq 100); do
    [ -f "$work/status" ] && break
    sleep 0.1
  done
  [ "$(cat "$work/status" 2>/dev/null)" = "exit 0" ] ||
    fail "the desktop did not quit with status 0: $(cat "$work/status" 2>/dev/null)"
  ;;

askyn)
  [ -x "$bin/askyn" ] || fail "askyn is not installed"
  printf y | "$bin/askyn" >"$work/out"
  status=$?
  [ $status -eq 255 ] || fail "askyn answered y with status $status"
  grep -qF "Please enter Y, N or Abort. (default = N)" "$work/out" ||
    fail "askyn asked '$(cat "$work/out")'"
  printf x | "$bin/askyn" >/dev/null
  status=$?
  [ $status -eq 0 ] || fail "askyn answered x with status $status"
  ;;

man-page)
  installed
  [ -s "$man_page" ] || fail "the manual page is not installed"
  command -v groff >/dev/null || skip "groff is not installed: the manual page cannot be formatted"
  groff -man -Tutf8 -ww -z "$man_page" 2>"$work/warnings"
  [ -s "$work/warnings" ] && { cat "$work/warnings" >&2; fail "groff warns about the manual page"; }
  groff -man -Tutf8 -P-cbu "$man_page" 2>/dev/null >"$work/page"
  # The page names every method and batch option the program has.
  words=$("$bin/sumvelta" --help | awk '/^Methods:/ {on = 1; next} on && NF == 0 {exit} on {print $1}')
  words+=" $("$bin/sumvelta" --help | grep -o -- '--[a-z]*' | sort -u)"
  for w in $words; do
    grep -qF -- "$w" "$work/page" || fail "the manual page does not mention $w"
  done
  ;;

remove)
  rm -rf "$prefix"
  ;;

*)
  fail "unknown check '$check'"
  ;;
esac
exit 0
