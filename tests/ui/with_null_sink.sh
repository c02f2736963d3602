#!/usr/bin/env bash
# Runs a command with a PulseAudio server of its own whose only output is a null sink, so
# that sound tests play through a real sound server without reaching the user's: the
# server's socket, runtime folders and home are in a fresh temporary folder, and the
# command sees only that server. The server is stopped and the folder removed afterwards.
# Usage: with_null_sink.sh COMMAND [ARGS...]
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/pirukado-pulse-XXXXXX")
mkdir -p "$dir/run" "$dir/pulse" "$dir/home" "$dir/config"
chmod 700 "$dir/run" "$dir/pulse"
export XDG_RUNTIME_DIR=$dir/run PULSE_RUNTIME_PATH=$dir/pulse HOME=$dir/home
export XDG_CONFIG_HOME=$dir/config PULSE_STATE_PATH=$dir/pulse
unset DBUS_SESSION_BUS_ADDRESS PULSE_SINK PULSE_SOURCE PULSE_COOKIE
socket=$dir/pulse/native
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2> /dev/null || true
    wait "$server_pid" 2> /dev/null || true
  fi
  rm -rf "$dir"
}
trap stop_server EXIT
# norewinds: the null sink then renders ahead by at most 50 ms rather than 2 s while no
# stream asks for less, so a recording of its monitor starts at once instead of up to 2 s
# later (and the sink cannot take back sound it has already given to the monitor).
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$dir/pulse.log" \
  -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
  -L "module-null-sink sink_name=pirukado_test rate=48000 channels=2 norewinds=1" &
server_pid=$!
export PULSE_SERVER=unix:$socket
for _ in $(seq 100); do
  pactl info > /dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info > /dev/null 2>&1; then
  echo "the test's own PulseAudio server did not start:" >&2
  cat "$dir/pulse.log" >&2 || true
  exit 1
fi
"$@"
