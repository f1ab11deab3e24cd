// A stand-in for a further server of the fleet: HTTPS on 127.0.0.1 with a
// throwaway certificate, answering the administration calls the main server
// relays to it from a state the test sets, and keeping every call it got.

import https from 'node:https';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

/// A self-signed certificate for the host names (PEM files in the folder); the
/// main server trusts it as its CA bundle.
export function makeCertificate(folder, hosts) {
  const cert = path.join(folder, 'stub-cert.pem');
  const key = path.join(folder, 'stub-key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', key, '-out', cert, '-days', '2', '-subj', '/CN=' + hosts[0],
    '-addext', 'subjectAltName=' + hosts.map(h => 'DNS:' + h).join(','),
    '-addext', 'basicConstraints=critical,CA:TRUE'], { stdio: 'ignore', timeout: 20000 });
  return { cert, key };
}

/// The overview of the stand-in's round; the test changes its parts per case.
export function standInOverview() {
  const countries = [
    { id: 'EGY', ar: 'مصر', player: true, warheads: 0 },
    { id: 'IRQ', ar: 'العراق', player: true, warheads: 4, nban: true },
    { id: 'FRA', ar: 'فرنسا', player: false, warheads: 0 },
    { id: 'AAA', ar: 'دولة ثلاثين', player: false, warheads: 0 },
    { id: 'BBB', ar: 'دولة خمسين', player: false, warheads: 0 },
  ];
  return {
    round: {
      id: 7, phase: 'running', start: new Date(Date.now() - 3 * 3600e3).toISOString(),
      end: new Date(Date.now() + 9 * 86400e3).toISOString(), registered: 3, playing: 2, capacity: 8, online: 1, day: 12,
      minutesPerDay: 15, humanWars: 0, date: '2026-03-01T00:00:00.000Z', regEnd: null, max: 8,
      buildSpeed: 2, researchSpeed: 1.5, productionSpeed: 1.5,
      leaders: [{ name: 'لاعب السيرفر الثاني', countryAr: 'مصر', online: true, points: 1200 }],
      protection: {
        off: false, allHours: 0, protected: 1, players: 2,
        guardians: [{ id: 'IRQ', ar: 'العراق' }],
        countries: [{ id: 'AAA', ar: 'دولة ثلاثين', hours: 30 }, { id: 'BBB', ar: 'دولة خمسين', hours: 50 }],
      },
      council: {
        chosen: [], president: -1, presidentAr: null, truces: 1, truceHours: 0, ownerTruce: null,
        resolutions: [
          { what: 'قرار تجريبي', status: 'mystery-state', by: 'مصر' },
          { what: 'قرار ثانٍ', status: 'vetoed', by: 'العراق' },
        ],
        violations: [{ who: 'العراق', what: 'باع سلاحاً لدولة معاقبة' }],
        permanent: [{ c: 51, ar: 'مصر' }],
        candidates: [{ c: 51, ar: 'مصر', name: 'لاعب السيرفر الثاني', conduct: 40 }],
      },
      countries,
      boostKeys: [{ key: 'powerOutput', ar: 'الكهرباء' }, { key: 'oilOutput', ar: 'نفط' }],
      boosts: [{ id: 'EGY', ar: 'مصر', player: true, key: 'oilOutput', goodAr: 'نفط', pct: 25, hours: 0.2 }],
    },
    settings: {
      roundDays: 30, maxPlayers: 8, minutesPerDay: 15, registrationHours: 48, lateRegistrationHours: 24, joinWindowHours: 72,
      protectHours: 10, autopilotHours: 1, buildSpeed: 2, researchSpeed: 1.5, productionSpeed: 1.5, supplyHours: 6,
      mode: 'sim', autoRounds: false,
    },
    maintenance: { on: false },
    heldTx: 1,
  };
}

/// The stand-in's lists and the answers of its routes.
export function standInState() {
  return {
    overview: standInOverview(),
    failOverview: false,
    held: {
      held: [{ id: 7, linked: true, from: 'مصر · لاعب', to: 'العراق · آخر', amount: 1500000, reason: '', kind: 'transfer', minutes: -12 }],
      linked: [{ from: 'مصر', to: 'العراق', amount: 2500, reason: 'هدية' }],
    },
    affairs: { cases: [{ id: 3, p: 'مصر', d: 'العراق', e: 'غزو حدودي', g: 2, i: 1 }], press: [{ id: 9, c: 'مصر', x: 'بيان رسمي' }] },
    welcome: { active: [], waiting: [{ id: 'FRA', ar: 'فرنسا' }] },
    mutes: { mutes: [{ id: 'IRQ', ar: 'العراق', player: 'آخر', owner: true, hours: 0.001 }] },
  };
}

function answerFor(state, method, target, body) {
  const url = new URL(target, 'https://stand-in');
  const p = url.pathname;
  const ok = (b) => [200, 'application/json', JSON.stringify(b)];
  if (p === '/health') return ok({ ok: true, round: 7, day: 12 });
  if (p === '/admin/boom') return [500, 'application/json', JSON.stringify({ error: 'عطل تجريبي في السيرفر الثاني' })];
  if (p === '/admin/gateway') return [502, 'text/html', '<html><body>Bad gateway</body></html>'];
  if (p === '/admin/overview') {
    if (state.failOverview) return [500, 'application/json', JSON.stringify({ error: 'لا نظرة عامة الآن' })];
    return ok(state.overview);
  }
  if (p === '/admin/log') return ok({ lines: ['[2026-03-01T10:00:00.000Z] the stand-in started'] });
  if (p === '/admin/complaints') return ok({ list: [] });
  if (p === '/admin/held') return ok(state.held);
  if (p === '/admin/affairs') return ok(state.affairs);
  if (p === '/admin/welcome') return ok(Object.assign({ ok: true, given: [], queued: [] }, state.welcome));
  if (p === '/admin/forum-mute') return ok(Object.assign({ ok: true }, state.mutes));
  if (p === '/admin/country-message') return ok({ ok: true, to: 'لاعب السيرفر الثاني' });
  if (p === '/admin/sanctions/pardon') return ok({ ok: true, freed: ['مصر', 'العراق'] });
  if (p === '/admin/settings' && method === 'POST') return ok(state.overview.settings);
  if (['/admin/round/update', '/admin/round/create', '/admin/round/end', '/admin/council', '/admin/nukes', '/admin/nukes/lift',
    '/admin/boost', '/admin/boost/remove'].includes(p)) return ok(state.overview);
  return ok({ ok: true });
}

/// Starts the stand-in; resolves to { port, calls, state, close }.
export function startStandIn(certificate) {
  const state = standInState();
  const calls = [];
  const server = https.createServer({ cert: fs.readFileSync(certificate.cert), key: fs.readFileSync(certificate.key) }, (req, res) => {
    const chunks = [];
    req.on('data', c => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      calls.push({ method: req.method, target: req.url, body, authorization: req.headers.authorization || '' });
      const [status, type, text] = answerFor(state, req.method, req.url, body);
      res.writeHead(status, { 'Content-Type': type, 'Connection': 'close' });
      res.end(text);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      port: server.address().port,
      calls,
      state,
      close: () => new Promise(done => { server.closeAllConnections(); server.close(() => done()); }),
    }));
  });
}
