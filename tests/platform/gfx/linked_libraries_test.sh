#!/bin/sh
# The program starts without mapping any window, display or sound library:
# the graph window loads them when it first opens. $1: the program.
set -u
libraries=$(ldd "$1") || { echo "ldd $1 failed"; exit 1; }
unwanted=$(printf '%s\n' "$libraries" |
  grep -Ei 'sdl|x11|xcb|xext|wayland|xkbcommon|drm|gbm|pulse|asound|sndfile|dbus|systemd')
if [ -n "$unwanted" ]; then
  printf '%s links libraries that only the graph window needs:\n%s\n' "$1" "$unwanted"
  exit 1
fi
