#!/bin/sh
# The program starts without mapping any window, display, sound, image or
# terminfo library: each is loaded when it is first needed (a graph window,
# a PNG, a terminal). $1: the program.
set -u
libraries=$(ldd "$1") || { echo "ldd $1 failed"; exit 1; }
unwanted=$(printf '%s\n' "$libraries" |
  grep -Ei 'sdl|x11|xcb|xext|wayland|xkbcommon|drm|gbm|pulse|asound|sndfile|dbus|systemd|png|libz\.|tinfo|ncurses')
if [ -n "$unwanted" ]; then
  printf '%s links libraries that only some runs need:\n%s\n' "$1" "$unwanted"
  exit 1
fi
