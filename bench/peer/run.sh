#!/usr/bin/env bash
# The round server's broadcast beside a bare Node `ws` fan-out of the same
# frames, on loopback, under the same 1,000 links. Each dravik-server given
# runs a fresh round (194 leaders, a game day every 450 ms); the first one's
# frames, as each account got them, are then replayed by replay.js every
# 500 ms. Prints per broadcast CPU (and its user and kernel parts: the
# kernel's is mostly the sends, which both pay for the same bytes), the
# spread first→last link (p99 of the median broadcast), the bytes sent to all
# the links per broadcast (the frames' payloads, as the links read them) and RSS
# for each, and each server's ratio to the replay.
#
#   bench/peer/run.sh [--window S] [--warm S] DRAVIK_SERVER [ANOTHER_DRAVIK_SERVER ...]
#
# Needs Debian's nodejs and npm; installs `ws` here from its lock file.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
window=60
warm=10
servers=()
while (($#)); do
  case "$1" in
    --window) window="$2"; shift 2 ;;
    --warm) warm="$2"; shift 2 ;;
    *) servers+=("$(realpath "$1")"); shift ;;
  esac
done
((${#servers[@]})) || { echo "usage: $0 [--window S] [--warm S] DRAVIK_SERVER..." >&2; exit 2; }

[[ -d "$here/node_modules/ws" ]] || (cd "$here" && npm ci --no-audit --no-fund --silent)

work="$(mktemp -d /tmp/dravik-peer-XXXXXX)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits (bounded) for a line matching the pattern in the file; prints the match.
await_line() {
  local file="$1" pattern="$2"
  for _ in $(seq 600); do
    if grep -qoE "$pattern" "$file" 2>/dev/null; then grep -oE "$pattern" "$file" | head -1; return 0; fi
    sleep 0.1
  done
  echo "no '$pattern' in $file:" >&2; tail -5 "$file" >&2; return 1
}

links=1000
accounts=194
i=0
for server in "${servers[@]}"; do
  i=$((i + 1))
  data="$work/data-$i"
  mkdir -p "$data"
  echo '{"maxPlayers": 194}' > "$data/settings.json"
  "$server" --data-dir "$data" --assets-dir "$repo/assets" --host 127.0.0.1 --port 0 \
    --minutes-per-day 0.0075 --env-file /dev/null > "$work/server-$i.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  port="$(await_line "$work/server-$i.log" 'listening on 127\.0\.0\.1:[0-9]+' | sed 's/.*://')"
  record=()
  ((i == 1)) && record=(--record "$work/frames.json")
  echo "dravik $i: $server on port $port" >&2
  node "$here/load.js" --port "$port" --pid "$pid" --join "$accounts" --links "$links" --warm "$warm" \
    --window "$window" --out "$work/dravik-$i.json" "${record[@]}"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

node --max-old-space-size=4096 "$here/replay.js" "$work/frames.json" 500 > "$work/replay.log" 2>&1 &
pid=$!
pids+=("$pid")
port="$(await_line "$work/replay.log" 'port [0-9]+' | sed 's/port //')"
echo "node ws replay on port $port" >&2
node "$here/load.js" --port "$port" --pid "$pid" --tokens "$work/frames.json" --links "$links" --warm "$warm" \
  --window "$window" --out "$work/replay.json"

node - "$work" "${#servers[@]}" "${servers[@]}" <<'EOF'
const fs = require('fs');
const [work, count, ...servers] = process.argv.slice(2);
const peer = JSON.parse(fs.readFileSync(`${work}/replay.json`, 'utf8'));
const rows = [['', 'broadcasts', 'links', 'CPU ms/broadcast', 'of it user', 'of it kernel', 'spread p99 ms (median bc)',
  'spread p99 ms (worst bc)', 'KB/broadcast', 'RSS MB']];
const row = (name, r) => [name, r.broadcasts, r.linksPerBroadcast, r.cpuMsPerBroadcast.toFixed(1), r.userMsPerBroadcast.toFixed(1),
  r.kernelMsPerBroadcast.toFixed(1), r.spreadP99Median.toFixed(1), r.spreadP99Worst.toFixed(1),
  r.kbPerBroadcast.toFixed(0), r.rssMb.toFixed(0)];
const ratios = [];
for (let i = 1; i <= Number(count); ++i) {
  const r = JSON.parse(fs.readFileSync(`${work}/dravik-${i}.json`, 'utf8'));
  rows.push(row(`dravik ${i}`, r));
  ratios.push(`dravik ${i} / node: CPU ${(r.cpuMsPerBroadcast / peer.cpuMsPerBroadcast).toFixed(2)}x, ` +
    `spread ${(r.spreadP99Median / peer.spreadP99Median).toFixed(2)}, bytes ${(r.kbPerBroadcast / peer.kbPerBroadcast).toFixed(2)}x, RSS ${(r.rssMb / peer.rssMb).toFixed(2)}x  (${servers[i - 1]})`);
}
rows.push(row('node ws replay', peer));
const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => String(r[c]).length)));
for (const r of rows) console.log(r.map((v, c) => String(v).padStart(widths[c])).join('  '));
for (const line of ratios) console.log(line);
EOF
