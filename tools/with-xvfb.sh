#!/usr/bin/env bash
# Runs a command under its own Xvfb with Mesa's software OpenGL; used by tests that open windows.
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec xvfb-run -a -s "-screen 0 1024x768x24 +extension GLX +render -noreset" "$@"
