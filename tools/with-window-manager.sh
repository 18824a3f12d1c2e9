#!/bin/sh
# Runs a command on the current X display with openbox managing its windows,
# and ends openbox afterwards. Used under xvfb-run by the tests that look at
# windows with their frames.
#
# openbox announces itself on the root window once it manages windows. On
# a busy machine that takes a while: the wait ends on what is seen (the
# announcement, or openbox gone), not on a time that depends on the load;
# ten minutes are the bound for a display that never answers. An openbox
# that ends before it manages the display is started again, twice at most,
# and what it said is shown.
said=$(mktemp) || exit 1
trap 'rm -f "$said"' EXIT
starts=0
while :; do
  starts=$((starts + 1))
  openbox >"$said" 2>&1 &
  wm=$!
  tries=0
  while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if ! kill -0 "$wm" 2>/dev/null; then
      break
    fi
    if [ "$tries" -gt 6000 ]; then
      echo "openbox did not start within ten minutes" >&2
      kill "$wm" 2>/dev/null
      exit 1
    fi
    sleep 0.1
  done
  if kill -0 "$wm" 2>/dev/null; then
    break
  fi
  echo "openbox ended before it managed the display (start $starts):" >&2
  cat "$said" >&2
  if [ "$starts" -ge 3 ]; then
    exit 1
  fi
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
