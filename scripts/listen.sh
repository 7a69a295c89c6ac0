#!/usr/bin/env bash
# Plays what Tolvane sounds like through the sound server and draws it: the
# open E chord, pedals A and B pressed and released under ringing strings
# (each changed string gliding to its new note), the grips of D m7 on
# Standard's E9th, and the twelve-string universal strummed with RKR's half
# stop, its full stop and P8 under it. The scenes are rendered headless by tolvane-listen-scenes
# through the window's own synthesiser into WAV files; the open chord also
# by the driver's render verb. Each file is played (paplay) through the
# running server, or through a private one started as the tests start it,
# and drawn as a spectrogram (sox) into build/screenshots/.
#
#   scripts/listen.sh          # render, play, draw
#   scripts/listen.sh --quiet  # render and draw only
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_BUILD_DIR:-build}"
out="$build/screenshots"
mkdir -p "$out"
cmake --build "$build" -j2 --target tolvane-listen-scenes tolvane-driver >/dev/null

"$build/tools/listen/tolvane-listen-scenes" "$out"
printf 'copedent Standard\nrender %s 0 3,4,5,6,8,10\n' "$out/open_e_render.wav" |
    env -u DISPLAY "$build/tools/driver/tolvane-driver" --model

for wav in "$out"/open_e.wav "$out"/open_e_render.wav "$out"/pedals_ab.wav "$out"/dm7_grips.wav \
    "$out"/universal12_half.wav; do
    name=$(basename "$wav" .wav)
    sox "$wav" -n spectrogram -z 90 -Z -10 -y 513 -x 1200 -t "Tolvane: $name" -o "$out/$name.png"
    # The strings' fundamentals and first partials, where the glides show.
    sox "$wav" -n rate 2400 spectrogram -z 80 -y 513 -x 1200 \
        -t "Tolvane: $name, below 1.2 kHz" -o "$out/${name}_low.png"
    # A note's start: a pluck is a burst of filtered noise, not a click.
    sox "$wav" -n trim 0 0.25 spectrogram -z 90 -y 513 -x 800 \
        -t "Tolvane: $name, the first quarter second" -o "$out/${name}_start.png"
    echo "drew $out/$name.png"
done

[ "${1:-}" = "--quiet" ] && exit 0
play_all() {
    for wav in "$out"/open_e.wav "$out"/pedals_ab.wav "$out"/dm7_grips.wav \
        "$out"/universal12_half.wav; do
        echo "playing $wav"
        paplay "$wav"
    done
}
if pactl info >/dev/null 2>&1; then
    play_all
else
    echo "no sound server answers: starting a private one (a null sink: nothing is heard)"
    export -f play_all
    export out
    scripts/with-pulseaudio.sh bash -c play_all
fi
