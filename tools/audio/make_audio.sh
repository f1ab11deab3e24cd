#!/usr/bin/env bash
# Makes the client's seven sound effects and its music loop into assets/audio/
# as 22.05 kHz mono 16-bit WAV files. Every sound is synthesised by sox with a
# fixed random seed (-R), so a rerun writes the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=assets/audio
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fmt=(-r 22050 -c 1 -b 16)
tone() { sox -R -n "${fmt[@]}" "$1" synth "${@:2}"; }
join() { local target=$1; shift; sox -R "$@" "${fmt[@]}" "$target"; }
# chord OUT SECONDS F1 F2 F3 EFFECTS...: three voices of one wave form mixed to mono.
chord() {
  local target=$1 len=$2 wave=$3 f1=$4 f2=$5 f3=$6
  sox -R -r 22050 -c 3 -n "${fmt[@]}" "$target" synth "$len" "$wave" "$f1" "$wave" "$f2" "$wave" "$f3" remix 1-3 "${@:7}"
}

# tap: a soft click.
tone "$out/tap.wav" 0.045 sine 1400 fade q 0.002 0.045 0.035 vol 0.6

# success: two rising notes.
tone "$work/s1.wav" 0.11 sine 784 fade q 0.005 0.11 0.04
tone "$work/s2.wav" 0.22 sine 1175 fade q 0.005 0.22 0.15
join "$out/success.wav" "$work/s1.wav" "$work/s2.wav"

# alert: a falling two-tone signal, twice.
tone "$work/a1.wav" 0.14 square 880 fade q 0.005 0.14 0.03 vol 0.35
tone "$work/a2.wav" 0.14 square 660 fade q 0.005 0.14 0.03 vol 0.35
join "$out/alert.wav" "$work/a1.wav" "$work/a2.wav" "$work/a1.wav" "$work/a2.wav"

# coin: a bright double ping.
tone "$work/c1.wav" 0.07 sine 1976 fade q 0.002 0.07 0.03
tone "$work/c2.wav" 0.25 sine 2637 fade q 0.002 0.25 0.22
join "$out/coin.wav" "$work/c1.wav" "$work/c2.wav"

# explosion: low rumbling noise that dies away.
tone "$out/explosion.wav" 1.2 brownnoise fade q 0.01 1.2 1.0 lowpass 400 gain -n -2

# launch: a rising whistle over a rush of noise.
tone "$work/l1.wav" 0.9 sine 220-1320 fade q 0.05 0.9 0.3 vol 0.5
tone "$work/l2.wav" 0.9 pinknoise fade q 0.2 0.9 0.5 highpass 800 vol 0.4
sox -R -m "$work/l1.wav" "$work/l2.wav" "${fmt[@]}" "$out/launch.wav" gain -n -2

# fanfare: a rising major arpeggio ending on a held chord.
n=0
for f in 523.25 659.25 783.99; do
  n=$((n + 1))
  tone "$work/f$n.wav" 0.14 sawtooth "$f" fade q 0.005 0.14 0.03 lowpass 3000 vol 0.4
done
chord "$work/f4.wav" 0.7 sawtooth 1046.5 783.99 659.25 fade q 0.01 0.7 0.4 lowpass 3000 vol 0.3
join "$out/fanfare.wav" "$work/f1.wav" "$work/f2.wav" "$work/f3.wav" "$work/f4.wav"

# music: a slow pad over four chords, faded at both ends so the loop joins quietly.
chords=("220 277.18 329.63" "174.61 220 261.63" "261.63 329.63 392" "196 246.94 293.66")
parts=()
i=0
for chord in "${chords[@]}"; do
  i=$((i + 1))
  read -r a b c <<<"$chord"
  chord "$work/m$i.wav" 4 sine "$a" "$b" "$c" tremolo 0.5 20 fade q 0.6 4 0.6 lowpass 1800 vol 0.7
  parts+=("$work/m$i.wav")
done
join "$out/music.wav" "${parts[@]}"

echo "make_audio: sounds written to $out"
