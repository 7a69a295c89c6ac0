#!/usr/bin/env bash
# Runs a command with a private PulseAudio server of its own: a null sink
# (ci_out) as the default output and a mono remap of its monitor (ci_in) as
# the default input, so that what the program plays it can hear again. The
# server lives in a private runtime folder, never idles out, and is stopped
# when the command ends, however it ends.
#
#   scripts/with-pulseaudio.sh COMMAND [ARGS...]
#
# Exits 77 (skipped) when pulseaudio is not installed, 1 with a message when
# it does not start; otherwise with the command's status.
set -euo pipefail

if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "with-pulseaudio: pulseaudio and pactl are not installed (scripts/deps.sh installs them)"
    exit 77
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime HOME=$runtime
unset PULSE_SERVER PULSE_RUNTIME_PATH
stop() {
    pulseaudio --kill 2>/dev/null || true
    # The server removes its socket on the way out: wait for it, briefly.
    for _ in $(seq 50); do
        [ -e "$runtime/pulse/native" ] || break
        sleep 0.1
    done
    rm -rf "$runtime"
}
trap stop EXIT

if ! log=$(pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target=stderr \
    -L module-native-protocol-unix \
    -L "module-null-sink sink_name=ci_out rate=48000" \
    -L "module-remap-source source_name=ci_in master=ci_out.monitor rate=48000 channels=1 resample_method=copy" \
    2>&1); then
    echo "with-pulseaudio: PulseAudio did not start:"
    echo "$log" | grep -v "^W: \[" | tail -5
    exit 1
fi
ready=
for _ in $(seq 50); do
    if pactl info >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "with-pulseaudio: PulseAudio started but does not answer on $runtime/pulse/native"
    exit 1
fi
pactl set-default-sink ci_out
pactl set-default-source ci_in

"$@"
