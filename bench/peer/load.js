// The load both servers are measured under: accounts seated (on dravik, through
// /api/join), their links greeted with deltas, read on a few worker threads.
// Over the window it times each link's "mine" per broadcast, counts the bytes
// the links were sent (the frames' payloads) and reads the server's CPU and RSS
// from /proc; on dravik it also keeps every frame each
// account's first link got, for the replay. Loopback only, every wait bounded.
//
//   node load.js --port P --pid PID --out result.json
//                [--join N | --tokens frames.json] [--record frames.json]
//                [--links 1000] [--warm 10] [--window 60]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');

const kThreads = 4;
const kLinksPerAddress = 16;  // the server takes 64 connections per address
const kJoinsPerAddress = 8;   // and ten joins
const kLastBroadcastsMs = 2000;
const nowMs = () => Number(process.hrtime.bigint()) / 1e6;

function mineSeq(text) {
  if (!text.startsWith('{"op":"mine"')) return null;
  const at = text.indexOf('"seq":');
  return at < 0 ? null : parseInt(text.slice(at + 6), 10);
}

// ---- a reading thread ----------------------------------------------------------------------------

function linkThread() {
  const WebSocket = require(path.join(__dirname, 'node_modules', 'ws'));
  const { port, links, tokens } = workerData;
  const arrivals = links.map(() => []);  // [seq, ms, bytes] of each mine
  const kept = new Map();                // account → [[stateFrame, mine]]
  let recording = false;
  let greeted = 0;
  const sockets = [];
  links.forEach((link, i) => {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/ws`, {
      localAddress: `127.1.0.${Math.floor(link.index / kLinksPerAddress) + 1}`,
      perMessageDeflate: false,
      maxPayload: 64 << 20,
    });
    sockets.push(ws);
    let lastState = null;
    let isGreeted = false;
    let unmatched = 0;  // bytes of the frames since the last mine, which end its broadcast
    ws.on('open', () => ws.send(JSON.stringify({ op: 'hello', token: tokens[link.account], p: 'android', v: 3, b: 0, dz: 1 })));
    ws.on('message', (data, binary) => {
      unmatched += data.length;
      if (binary) {
        lastState = data;
        return;
      }
      const text = data.toString();
      const seq = mineSeq(text);
      if (seq === null) return;
      arrivals[i].push([seq, nowMs(), unmatched]);
      unmatched = 0;
      if (!isGreeted) {
        isGreeted = true;
        if (++greeted === links.length) parentPort.postMessage({ kind: 'greeted' });
      }
      if (recording && link.first && lastState) {
        if (!kept.has(link.account)) kept.set(link.account, []);
        kept.get(link.account).push([lastState.toString('base64'), text]);
      }
    });
    ws.on('error', () => {});
  });
  parentPort.on('message', (m) => {
    if (m.kind === 'record') recording = true;
    if (m.kind === 'stop') {
      for (const ws of sockets) ws.terminate();
      parentPort.postMessage({ kind: 'done', arrivals, kept: [...kept.entries()] });
    }
  });
}

// ---- the main thread ---------------------------------------------------------------------------

function args() {
  const out = { links: 1000, warm: 10, window: 60 };
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['port', 'pid', 'links', 'warm', 'window', 'join']) if (out[k] !== undefined) out[k] = Number(out[k]);
  return out;
}

function post(port, index, body) {
  return new Promise((resolve, reject) => {
    const text = JSON.stringify(body);
    const req = http.request({
      host: '127.0.0.1', port, path: '/api/join', method: 'POST', timeout: 10000,
      localAddress: `127.1.1.${Math.floor(index / kJoinsPerAddress) + 1}`,
      headers: { 'content-type': 'application/json', 'content-length': Buffer.byteLength(text) },
    }, (res) => {
      let answer = '';
      res.on('data', (c) => { answer += c; });
      res.on('end', () => (res.statusCode === 200 ? resolve(JSON.parse(answer)) : reject(new Error(`join ${index}: ${res.statusCode} ${answer}`))));
    });
    req.on('timeout', () => req.destroy(new Error('join timed out')));
    req.on('error', reject);
    req.end(text);
  });
}

// The process's time in its own code and in the kernel's (the sends), at 100 ticks a second.
function cpuMs(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return { user: Number(fields[11]) * 10, kernel: Number(fields[12]) * 10 };
}

function rssMb(pid) {
  const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
  return Number(line.split(/\s+/)[1]) / 1024;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const quantile = (sorted, q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0);

function within(promise, ms, what) {
  return Promise.race([promise, sleep(ms).then(() => { throw new Error(`${what}: no answer in ${ms} ms`); })]);
}

async function main() {
  const a = args();
  let tokens;
  if (a.join) {
    tokens = [];
    for (let i = 0; i < a.join; ++i) tokens.push((await post(a.port, i, { device: `bench-peer-device-${i}`, name: `لاعب ${i}` })).token);
  } else {
    tokens = JSON.parse(fs.readFileSync(a.tokens, 'utf8')).accounts.map((acc) => acc.token);
  }
  const links = [];
  for (let i = 0; i < a.links; ++i) links.push({ index: i, account: i % tokens.length, first: i < tokens.length });
  const threads = [];
  for (let t = 0; t < kThreads; ++t)
    threads.push(new Worker(__filename, { workerData: { port: a.port, tokens, links: links.filter((l) => l.index % kThreads === t) } }));
  await within(Promise.all(threads.map((w) => new Promise((r) => w.on('message', (m) => m.kind === 'greeted' && r())))), 120000, 'greetings');
  if (a.record) for (const w of threads) w.postMessage({ kind: 'record' });
  await sleep(a.warm * 1000);
  const from = nowMs();
  const cpuFrom = cpuMs(a.pid);
  await sleep(a.window * 1000);
  const to = nowMs();
  const cpuTo = cpuMs(a.pid);
  const rss = rssMb(a.pid);
  const done = threads.map((w) => new Promise((r) => w.on('message', (m) => m.kind === 'done' && r(m))));
  for (const w of threads) w.postMessage({ kind: 'stop' });
  const results = await within(Promise.all(done), 60000, 'the reading threads');
  for (const w of threads) w.terminate();

  // Each broadcast by the first link that had it; only those begun inside the window count.
  const bySeq = new Map();
  let bytes = 0;  // of the mines that arrived inside the window, and the frames before each
  for (const r of results) for (const list of r.arrivals) for (const [seq, ms, size] of list) {
    if (ms >= from && ms < to) bytes += size;
    if (!bySeq.has(seq)) bySeq.set(seq, []);
    bySeq.get(seq).push(ms);
  }
  const spreads = [];
  let broadcasts = 0;
  for (const times of bySeq.values()) {
    times.sort((x, y) => x - y);
    if (times[0] < from || times[0] >= to) continue;
    ++broadcasts;
    // The last ones may still have been on their way when the links closed.
    if (times[0] >= to - kLastBroadcastsMs) continue;
    // A replay that went round its recording again names the broadcast anew.
    times.splice(times.findIndex((t) => t > times[0] + 10000) >>> 0);
    const offsets = times.map((t) => t - times[0]);
    spreads.push({ p99: quantile(offsets, 0.99), max: offsets[offsets.length - 1], links: times.length });
  }
  spreads.sort((x, y) => x.p99 - y.p99);
  const perBroadcast = {
    user: broadcasts ? (cpuTo.user - cpuFrom.user) / broadcasts : 0,
    kernel: broadcasts ? (cpuTo.kernel - cpuFrom.kernel) / broadcasts : 0,
  };
  const result = {
    broadcasts,
    cpuMsPerBroadcast: perBroadcast.user + perBroadcast.kernel,
    userMsPerBroadcast: perBroadcast.user,
    kernelMsPerBroadcast: perBroadcast.kernel,
    kbPerBroadcast: broadcasts ? bytes / broadcasts / 1024 : 0,
    spreadP99Median: spreads.length ? spreads[Math.floor(spreads.length / 2)].p99 : 0,
    spreadP99Worst: spreads.length ? spreads[spreads.length - 1].p99 : 0,
    linksPerBroadcast: spreads.length ? Math.min(...spreads.map((s) => s.links)) : 0,
    rssMb: rss,
  };
  fs.writeFileSync(a.out, JSON.stringify(result));
  if (a.record) {
    const kept = new Map(results.flatMap((r) => r.kept));
    // Only the broadcasts every account got, in order, so a replay's period is one
    // broadcast for all; a state frame the accounts share is kept once.
    const seqsOf = (i) => new Set((kept.get(i) || []).map(([, mine]) => mineSeq(mine)));
    let common = [...seqsOf(0)];
    for (let i = 1; i < tokens.length; ++i) { const s = seqsOf(i); common = common.filter((q) => s.has(q)); }
    common.sort((x, y) => x - y);
    const states = [];
    const stateIndex = new Map();
    const accounts = tokens.map((token, i) => {
      const bySeq = new Map((kept.get(i) || []).map((f) => [mineSeq(f[1]), f]));
      return {
        token,
        frames: common.map((q) => {
          const [state, mine] = bySeq.get(q);
          if (!stateIndex.has(state)) { stateIndex.set(state, states.length); states.push(state); }
          return [stateIndex.get(state), mine];
        }),
      };
    });
    fs.writeFileSync(a.record, JSON.stringify({ states, accounts }));
  }
}

if (isMainThread) {
  main().then(() => process.exit(0), (e) => { console.error(`load: ${e.message}`); process.exit(1); });
} else {
  linkThread();
}
