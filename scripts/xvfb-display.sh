# Sourced: makes sure an X display is available, starting a shared Xvfb
# (screen 1280x1024x24) when none is set, and exports DISPLAY.
if [ -z "${DISPLAY:-}" ]; then
  NIMBAR_XVFB_DISPLAY="${NIMBAR_XVFB_DISPLAY:-:87}"
  if ! xdpyinfo -display "$NIMBAR_XVFB_DISPLAY" >/dev/null 2>&1; then
    (
      exec 8>"/tmp/nimbar-xvfb${NIMBAR_XVFB_DISPLAY#:}.lock"
      flock 8
      if ! xdpyinfo -display "$NIMBAR_XVFB_DISPLAY" >/dev/null 2>&1; then
        setsid Xvfb "$NIMBAR_XVFB_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp \
          >/dev/null 2>&1 < /dev/null &
        for _ in $(seq 1 100); do
          xdpyinfo -display "$NIMBAR_XVFB_DISPLAY" >/dev/null 2>&1 && break
          sleep 0.05
        done
      fi
    )
  fi
  export DISPLAY="$NIMBAR_XVFB_DISPLAY"
fi
