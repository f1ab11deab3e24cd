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
    players: standInPlayers(),
    builds: {},
    dupes: {
      started: true, lateOpen: true, lateUntil: '2026-03-02T10:00:00Z', seats: 3,
      groups: [6, 5, 4, 3].map((score, g) => ({
        score,
        members: [0, 1].map(k => ({ token: 'dupe-' + g + '-' + k, name: 'مكرر ' + g + k, realName: 'اسم كامل', phone: '+9665000000' + g + k, age: 20,
          gender: 'male', residence: 'الرياض', countryAr: 'مصر', points: 10, since: '2026-03-01T09:00:00Z', online: k === 0, seen: '2026-03-01T09:30:00Z' })),
        pairs: [{ a: 'مكرر ' + g + '0', b: 'مكرر ' + g + '1', why: ['نفس الجهاز', 'نفس الإنترنت'] }],
      })),
    },
    transfers: {
      flags: [],
      list: [
        { i: 0, day: 30, date: '2026-03-01', from: { ar: 'مصر', name: 'لاعب أ', token: 'money-a', banned: false }, to: { ar: 'العراق' },
          amount: 2500, kind: 'loan', reason: 'قرض', reversed: false },
        { i: 1, day: 31, date: '2026-03-01', from: { ar: 'فرنسا' }, to: { ar: 'مصر', name: 'لاعب أ', token: 'money-a' },
          amount: 900, kind: 'tribute-x', reason: '', reversed: true },
      ],
    },
    notices: Array.from({ length: 90 }, (_, k) => ({ at: new Date(Date.UTC(2026, 1, 1, 0, k)).toISOString(), round: 7, to: 'round', sent: k, text: 'إشعار قديم ' + k })),
    noticesStatus: 200,
    broadcastFails: false,
    inbox: {
      threads: [
        { id: 'EGY', ar: 'مصر', player: 'لاعب السيرفر الثاني', unread: 0, at: '2026-03-01T10:00:00Z',
          letters: [{ player: 'لاعب السيرفر الثاني', at: '2026-03-01T09:00:00Z', text: 'سؤال قديم' }, { at: '2026-03-01T10:00:00Z', text: 'الرد' }] },
        { id: 'IRQ', ar: 'العراق', player: 'آخر', unread: 2, at: '2026-03-01T11:00:00Z',
          letters: [{ player: 'آخر', at: '2026-03-01T11:00:00Z', text: 'رسالة جديدة\nبسطرين' }] },
      ],
    },
    blocChats: {
      blocs: [
        { id: 4, name: 'تكتل هادئ', leader: 'العراق', members: [{ ar: 'العراق', player: 'آخر' }], messages: [] },
        { id: 9, name: 'تكتل الشمال', leader: 'مصر', members: [{ ar: 'مصر', player: 'لاعب السيرفر الثاني' }, { ar: 'فرنسا' }],
          messages: [{ country: 'مصر', player: 'لاعب السيرفر الثاني', at: '2026-03-01T09:00:00Z', text: 'أول رسالة' },
            { country: 'فرنسا', at: '2026-03-01T10:00:00Z', reply: 'أول رسالة', text: 'رد عليها\nبسطرين' }] },
      ],
    },
    market: {
      bans: ['oil'], adds: ['tankGen4'],
      goods: [{ id: 'oil', name: 'نفط' }, { id: 'gas', name: 'غاز' }],
      units: [{ id: 'infantry', name: 'مشاة', std: true }, { id: 'tankGen4', name: 'دبابة', std: false }, { id: 'bomber', name: 'قاذفة', std: false }],
    },
    finish: {
      day: 40, medieval: true,
      countries: [{ id: 'EGY', n: 'مصر', pl: 'لاعب', pw: 900 }, { id: 'IRQ', n: 'العراق', pw: 300 }],
      catalog: [{ g: 'القوات البرية', u: [{ t: 'infantry', n: 'مشاة' }, { t: 'knight', n: 'فرسان' }] }, { g: 'البحرية', u: [{ t: 'destroyer', n: 'مدمرة' }] }],
      campaigns: [{ id: 1, byAr: 'مصر', atAr: 'العراق', status: 'running', phase: 1, targets: 4, taken: 1, start: '2026-03-01T10:00:00Z', supply: true, log: ['بدأ القصف'] }],
    },
  };
}

/// The stand-in's accounts: one of each kind the action menu tells apart.
export function standInPlayers() {
  const base = { realName: 'اسم كامل', phone: '+966500000001', age: 30, gender: 'male', residence: 'جدة', inRound: true, points: 100, gold: 5,
    banned: false, suspended: false, online: false, seen: '2026-03-01T08:00:00Z', canHandover: false, nuke: null, idleExempt: false, rank: 3 };
  return {
    list: [
      Object.assign({}, base, { token: 'p-banned', name: 'محظور قديم', countryAr: 'مصر', banned: true, nuke: 40 }),
      Object.assign({}, base, { token: 'p-suspended', name: 'موقوف', countryAr: 'العراق', suspended: true }),
      Object.assign({}, base, { token: 'p-away', name: 'غائب طويلاً', countryAr: 'فرنسا', canHandover: true, nuke: 30, nukeLeft: 12 }),
      Object.assign({}, base, { token: 'p-waiting', name: 'ينتظر', countryAr: undefined, rank: undefined, points: null, online: true }),
    ],
    spare: [], awayLimit: 48, free: [{ id: 'AAA', ar: 'دولة ثلاثين' }],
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
  if (p === '/admin/players') {
    if (state.failPlayers) return [500, 'application/json', JSON.stringify({ error: 'قائمة اللاعبين غير متاحة' })];
    return ok(state.players);
  }
  if (p === '/admin/players/action') {
    const b = JSON.parse(body || '{}');
    if (b.action === 'takeover') {
      const next = JSON.parse(JSON.stringify(state.players));
      next.list.find(x => x.token === b.token).takeoverCode = 'QX7M2P';
      return ok(next);
    }
    return ok(state.players);
  }
  if (p === '/admin/players/identity') return ok({ device: 'stand-in-device', phone: '+966500000099', name: 'على الثاني', realName: 'اسم' });
  if (p === '/admin/recoveries') return ok({ list: [] });
  if (p === '/admin/builds' || p === '/admin/builds/rush') return ok(state.builds);
  if (p === '/admin/dupes') return ok(state.dupes);
  if (p === '/admin/transfers' || p === '/admin/transfers/reverse') return ok(state.transfers);
  if (p === '/admin/notices') {
    if (state.noticesStatus !== 200) return [state.noticesStatus, 'application/json', JSON.stringify({ error: 'ممنوع' })];
    return ok({ notices: state.notices });
  }
  if (p === '/admin/broadcast') {
    if (state.broadcastFails) return [500, 'application/json', JSON.stringify({ error: 'انقطع البث' })];
    return ok({ ok: true, sent: 4 });
  }
  if (p === '/admin/owner-inbox') return ok(state.inbox);
  if (p === '/admin/bloc-chats') return ok(state.blocChats);
  if (p === '/admin/market' && method === 'GET') return ok(state.market);
  if (p === '/admin/finish') return ok(state.finish);
  if (p === '/admin/finish/country') {
    const c = url.searchParams.get('c');
    return ok({ id: c, n: c === 'EGY' ? 'مصر' : 'العراق', power: 500, armies: 2, soldiers: 40000, fleets: 1, wings: 0,
      provinces: [{ i: 0, n: 'القاهرة', cap: true, home: true, grey: false, sol: 30000 }, { i: 1, n: 'سيناء', cap: false, home: false, grey: false, sol: 0 },
        { i: 2, n: 'رمادي', cap: false, home: true, grey: true, sol: 0 }] });
  }
  // The DNS service's API, for linking the domain.
  if (p.startsWith('/client/v4/')) return ok({ success: true, result: p === '/client/v4/zones' ? [{ id: 'zone-1', name: 'fleet.test' }] : [] });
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
