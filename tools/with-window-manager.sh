#!/bin/sh
# Runs a command on the current X display with openbox managing its windows,
# and ends openbox afterwards. Used under xvfb-run by the tests that look at
# windows with their frames.
openbox >/dev/null 2>&1 &
wm=$!
# openbox announces itself on the root window once it manages windows.
tries=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "openbox did not start" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
