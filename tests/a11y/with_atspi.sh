#!/usr/bin/env bash
# Runs a command where a screen reader would meet the program: on an X
# server of its own (Xvfb picks a free display and reports it through
# -displayfd, so runs side by side never race for one), in a private D-Bus
# session with the AT-SPI bus launcher, and with Qt's xcb platform and its
# accessibility bridge switched on. Exits 77 (skipped) when a tool is
# missing; otherwise with the command's exit code.
set -u
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "skipped: $launcher is not installed"; exit 77; }

if [ -z "${WITH_ATSPI_SESSION:-}" ]; then
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "the X server did not start:"; cat "$work/xvfb.log"
    kill "$xvfb" 2>/dev/null; rm -rf "$work"; exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  WITH_ATSPI_SESSION=1 dbus-run-session -- "$0" "$@"
  rc=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
  exit "$rc"
fi

# Inside the D-Bus session: the accessibility bus, then the command.
"$launcher" --launch-immediately </dev/null >/dev/null 2>&1 &
bus=$!
ready=0
for _ in $(seq 200); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
       string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; then
    ready=1; break
  fi
  sleep 0.05
done
if [ "$ready" != 1 ]; then
  echo "the AT-SPI bus did not start"; kill "$bus" 2>/dev/null; exit 1
fi
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
rc=$?
kill "$bus" 2>/dev/null
wait "$bus" 2>/dev/null
exit "$rc"
