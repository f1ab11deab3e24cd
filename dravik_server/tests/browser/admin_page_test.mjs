// The administration page in Debian's headless Chromium against the real
// dravik-server on 127.0.0.1 (port picked by the system), with a seeded data
// folder and a further server of the fleet stood in for by a loopback HTTPS
// stub. Every call the page makes is checked in the server's request log.
//
//   node admin_page_test.mjs --server <dravik-server> --assets <assets folder> --out <folder for screenshots> [--only <step pattern>]
//
// Every wait is bounded and a watchdog ends the run; the exit code is 0 only
// when every check passed.

import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { makeCertificate, startStandIn } from './node_stub.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const SERVER = args.server;
const ASSETS = args.assets;
const OUT = args.out || fs.mkdtempSync(path.join(os.tmpdir(), 'dravik-admin-shots-'));
const CHROMIUM = process.env.DRAVIK_CHROMIUM || '/usr/bin/chromium';
const TOKEN = 'browser-test-admin-token-0123456789';
const RUN_LIMIT_MS = 540000;
const WAIT_MS = 20000;

// Quotes, angle brackets and script: a name that would run if it ever became markup.
const NASTY = '"\'<img src=x onerror="window.__pwned=1"><script>window.__pwned=2</script>';
const SEATED = ['EGY', 'SAU', 'TUR', 'IRN', 'DZA', 'MAR', 'JOR'];

const failures = [];
let server = null;
let standIn = null;
let browser = null;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'dravik-admin-'));

function check(ok, what) {
  if (!ok) throw new Error(what);
}

function same(actual, expected, what) {
  const a = JSON.stringify(sorted(actual));
  const e = JSON.stringify(sorted(expected));
  if (a !== e) throw new Error(what + ': got ' + a + ', expected ' + e);
}

function sorted(v) {
  if (Array.isArray(v)) return v.map(sorted);
  if (v && typeof v === 'object') return Object.fromEntries(Object.keys(v).sort().map(k => [k, sorted(v[k])]));
  return v;
}

async function until(test, what, limit = WAIT_MS) {
  const end = Date.now() + limit;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise(r => setTimeout(r, 50));
  }
}

async function cleanUp() {
  try { if (browser) await Promise.race([browser.close(), new Promise(r => setTimeout(r, 5000))]); } catch (e) { /* gone already */ }
  if (browser && browser.process()) browser.process().kill('SIGKILL');
  if (server && server.exitCode === null) {
    server.kill('SIGTERM');
    await Promise.race([new Promise(r => server.once('exit', r)), new Promise(r => setTimeout(r, 20000))]);
    if (server.exitCode === null) server.kill('SIGKILL');
  }
  if (standIn) await Promise.race([standIn.close(), new Promise(r => setTimeout(r, 3000))]);
  fs.rmSync(folder, { recursive: true, force: true });
}

const watchdog = setTimeout(async () => {
  console.error('FAIL the run took longer than ' + RUN_LIMIT_MS / 1000 + ' s');
  await cleanUp();
  process.exit(1);
}, RUN_LIMIT_MS);

// ---- the server and its request log -----------------------------------------------------------

const requestLog = path.join(folder, 'requests.log');

function requests() {
  if (!fs.existsSync(requestLog)) return [];
  return fs.readFileSync(requestLog, 'utf8').split('\n').filter(Boolean).map(line => {
    const m = /^\[[^\]]+\] (\S+) (\S+) (\d+)$/.exec(line);
    return m ? { method: m[1], target: m[2], status: Number(m[3]), line } : { line };
  });
}

function mark() { return requests().length; }
function since(at) { return requests().slice(at); }
function logged(at, method, target, status) {
  return since(at).some(r => r.method === method && r.target === target && (status === undefined || r.status === status));
}
async function waitLogged(at, method, target, status) {
  await until(() => logged(at, method, target, status), method + ' ' + target + ' ' + (status || '') + ' in the request log');
}

function seedFolder(data, atlasIds) {
  fs.mkdirSync(data, { recursive: true });
  const now = new Date().toISOString();
  const players = SEATED.map((id, i) => ({
    token: 'player-token-' + i + '-abcdefghijklmnop', device: 'device-' + i + '-abcdefgh',
    name: id === 'SAU' ? NASTY : 'لاعب ' + (i + 1), joined: now, seen: now, country: atlasIds.indexOf(id), round: 1,
  }));
  fs.writeFileSync(path.join(data, 'players.json'), JSON.stringify(players));
  const nodes = [
    { id: 's2', name: 'السيرفر الثاني', ip: '10.0.0.2', domain: 's2.fleet.test', at: '2026-01-01T00:00:00Z', token: 'node-token-s2', status: 'ready' },
    { id: 's3', name: 'السيرفر الثالث', ip: '10.0.0.3', domain: 's3.fleet.test', at: '2026-01-01T00:00:00Z', token: 'node-token-s3', status: 'installing' },
  ];
  fs.writeFileSync(path.join(data, 'nodes.json'), JSON.stringify(nodes));
}

async function startServer(certificate) {
  const data = path.join(folder, 'data');
  const atlas = JSON.parse(fs.readFileSync(path.join(ASSETS, 'geo', 'world.json'), 'utf8'));
  seedFolder(data, atlas.countries.map(c => c.id));
  const env = path.join(folder, 'dravik.env');
  fs.writeFileSync(env, 'DRAVIK_ADMIN_TOKEN=' + TOKEN + '\n');
  server = spawn(SERVER, ['--data-dir', data, '--assets-dir', ASSETS, '--host', '127.0.0.1', '--port', '0', '--env-file', env,
    '--ca-file', certificate.cert, '--loopback-host', 's2.fleet.test:' + standIn.port, '--loopback-host', 's3.fleet.test:1',
    '--dns-api', 'https://s2.fleet.test', '--request-log', requestLog], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  server.stdout.on('data', c => { out += c.toString('utf8'); });
  const port = await until(() => {
    if (server.exitCode !== null) throw new Error('dravik-server exited with ' + server.exitCode + ':\n' + out);
    const m = /listening on 127\.0\.0\.1:(\d+)/.exec(out);
    return m ? Number(m[1]) : 0;
  }, 'the server to listen', 180000);
  return { port, base: 'http://127.0.0.1:' + port };
}

// ---- the browser --------------------------------------------------------------------------

const seen = { errors: [], dialogs: [], console: [], posts: [] };

async function newPage(base) {
  const page = await browser.newPage();
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({ width: 1280, height: 800 });
  page.on('pageerror', e => seen.errors.push(String(e && e.message || e)));
  page.on('dialog', d => { seen.dialogs.push(d.message()); d.dismiss().catch(() => {}); });
  page.on('console', m => {
    // The browser reports every refused call (the 403s and the 500s this test asks for) as a console error.
    if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) seen.console.push(m.text());
  });
  page.on('request', r => { if (r.method() === 'POST') seen.posts.push({ url: new URL(r.url()).pathname, body: r.postData() }); });
  await page.evaluateOnNewDocument(() => {
    // The page's calls in flight, for waiting until what a click started is done.
    window.__inflight = 0;
    const fetchOf = window.fetch.bind(window);
    window.fetch = (...a) => {
      window.__inflight++;
      return fetchOf(...a).finally(() => { window.__inflight--; });
    };
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', e => window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  page.base = base;
  return page;
}

// Opens the page with the browser storage given (null removes a key).
async function open(page, storage, hash = '') {
  // The storage is set on a reply of the same origin that runs no script of the page.
  await page.goto(page.base + '/health', { waitUntil: 'domcontentloaded' });
  await page.evaluate((s) => {
    for (const [k, v] of Object.entries(s)) { if (v === null) localStorage.removeItem(k); else localStorage.setItem(k, v); }
  }, storage);
  await page.goto(page.base + '/admin' + hash, { waitUntil: 'domcontentloaded' });
  await page.evaluate(() => new Promise(r => setTimeout(r, 0)));
}

async function signedIn(page) {
  await page.waitForFunction(() => !document.getElementById('console').hidden, { timeout: WAIT_MS });
}

async function onView(page, id) {
  await page.waitForSelector('#view-' + id, { timeout: WAIT_MS });
}

// Waits until the page has had no call in flight for a moment.
async function settled(page) {
  let quietSince = 0;
  await until(async () => {
    const busy = await page.evaluate(() => window.__inflight);
    if (busy) quietSince = 0;
    else if (!quietSince) quietSince = Date.now();
    return quietSince && Date.now() - quietSince >= 300;
  }, 'the page\'s calls to finish');
}

async function text(page, selector) {
  return page.$eval(selector, e => e.textContent);
}

// Waits for a toast reading the text (or any of a list of texts and patterns).
async function waitToast(page, expected) {
  const wanted = [].concat(expected).map(x => x instanceof RegExp ? { re: x.source } : { text: x });
  await page.waitForFunction(w => [...document.querySelectorAll('#toasts .toast')]
    .some(t => w.some(x => x.re ? new RegExp(x.re).test(t.textContent) : t.textContent === x.text)), { timeout: WAIT_MS }, wanted);
}

async function clearToasts(page) {
  await page.evaluate(() => document.getElementById('toasts').replaceChildren());
}

// Answers the open confirmation; gives its title.
async function confirmDialog(page, yes = true) {
  await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: WAIT_MS });
  const title = await text(page, '#dlgTitle');
  await page.click(yes ? '#dlgYes' : '#dlgNo');
  return title;
}

async function setField(page, selector, value) {
  await page.$eval(selector, (e, v) => { e.value = v; e.dispatchEvent(new Event('input', { bubbles: true })); }, value);
}

async function choose(page, selector, value) {
  await page.select(selector, value);
}

// Clicks the first button with this label inside the element.
async function clickLabel(page, within, label) {
  const done = await page.evaluate((w, l) => {
    const b = [...document.querySelectorAll(w + ' button')].find(x => x.textContent === l);
    if (b) b.click();
    return !!b;
  }, within, label);
  check(done, 'no button "' + label + '" in ' + within);
}

// Moves the page's clock on through the DevTools protocol; timers due meanwhile fire.
async function advanceClock(page, ms) {
  const cdp = await page.createCDPSession();
  const expired = new Promise(resolve => cdp.once('Emulation.virtualTimeBudgetExpired', resolve));
  await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pauseIfNetworkFetchesPending', budget: ms });
  await Promise.race([expired, new Promise((_, reject) => setTimeout(() => reject(new Error('the page clock did not move')), WAIT_MS))]);
  await cdp.detach();
}

async function manage(page, node) {
  await clearToasts(page);
  await page.select('#nodePick', node);
}

// ---- the checks ---------------------------------------------------------------------------

const steps = [];
function step(name, fn) { steps.push([name, fn]); }

step('the document is served the same at both paths, fenced in by its headers', async ({ base }) => {
  const a = await fetch(base + '/admin');
  const b = await fetch(base + '/admin/store');
  check(a.status === 200 && b.status === 200, 'the page did not answer 200');
  check(await a.text() === await b.text(), 'the two paths serve different documents');
  const policy = a.headers.get('content-security-policy') || '';
  for (const part of ["default-src 'none'", "script-src 'sha256-", "style-src 'sha256-", "connect-src 'self'", "frame-ancestors 'none'"])
    check(policy.includes(part), 'the policy lacks ' + part + ': ' + policy);
  check(!policy.includes('unsafe-inline'), 'the policy allows any inline code');
  check(a.headers.get('referrer-policy') === 'no-referrer', 'no Referrer-Policy no-referrer');
  check(b.headers.get('content-security-policy') === policy, '/admin/store has another policy');
});

step('a stored token opens the console without typing', async ({ page }) => {
  const at = mark();
  await open(page, { dravikAdmin: TOKEN, dravikNode: null });
  await signedIn(page);
  await onView(page, 'dash');
  await waitLogged(at, 'GET', '/admin/nodes', 200);
  await waitLogged(at, 'GET', '/admin/overview', 200);
  check(await text(page, '#title') === 'لوحة القيادة', 'the title is not the dashboard\'s');
  check((await text(page, '#status')).includes('الخادم يعمل'), 'no running pill');
  await page.screenshot({ path: path.join(OUT, 'dashboard-1280x800.png') });
  await page.setViewport({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(OUT, 'dashboard-390x844.png') });
  check(await page.$eval('.strip', e => getComputedStyle(e).display !== 'none'), 'no strip on a phone');
  check(await page.$eval('.nav', e => getComputedStyle(e).display === 'none'), 'the side column shows on a phone');
  await page.setViewport({ width: 1280, height: 800 });
});

step('a refused stored token leaves the card with the note and is removed', async ({ page }) => {
  const at = mark();
  await open(page, { dravikAdmin: 'not-the-token-at-all-0000', dravikNode: null });
  await waitLogged(at, 'GET', '/admin/overview', 403);
  await page.waitForFunction(() => !document.getElementById('note').hidden, { timeout: WAIT_MS });
  check(await text(page, '#note') === 'الرمز غير صحيح', 'wrong note');
  check(await page.$eval('#console', e => e.hidden), 'the console opened');
  check(await page.evaluate(() => localStorage.getItem('dravikAdmin')) === null, 'the refused token is still stored');
  await page.screenshot({ path: path.join(OUT, 'signin-1280x800.png') });
  await page.setViewport({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(OUT, 'signin-390x844.png') });
  await page.setViewport({ width: 1280, height: 800 });
});

step('a typed token is trimmed, stored and sent; Enter signs in', async ({ page }) => {
  await open(page, { dravikAdmin: null, dravikNode: null });
  const at = mark();
  await page.type('#token', '   ' + TOKEN + '  ');
  await page.keyboard.press('Enter');
  await signedIn(page);
  await waitLogged(at, 'GET', '/admin/overview', 200);
  check(await page.evaluate(() => localStorage.getItem('dravikAdmin')) === TOKEN, 'the stored token is not trimmed');
});

step('a 403 on any call signs out with the note', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: null });
  await signedIn(page);
  await page.evaluate(() => localStorage.setItem('dravikAdmin', 'a-token-that-stopped-working'));
  const at = mark();
  await page.click('#refresh');
  await waitLogged(at, 'GET', '/admin/overview', 403);
  await page.waitForFunction(() => !document.getElementById('signin').hidden && !document.getElementById('note').hidden, { timeout: WAIT_MS });
  check(await page.evaluate(() => localStorage.getItem('dravikAdmin')) === null, 'the token stayed stored');
});

step('after signing out no request follows and no note shows', async ({ base }) => {
  // A page of its own: its clock is moved on and stays under the protocol's control.
  const page = await newPage(base);
  try {
    await open(page, { dravikAdmin: TOKEN, dravikNode: null });
    await signedIn(page);
    await onView(page, 'dash');
    await new Promise(r => setTimeout(r, 500));
    await page.click('#logout');
    const at = mark();
    await advanceClock(page, 31000);
    await new Promise(r => setTimeout(r, 300));
    check(since(at).length === 0, 'requests after signing out: ' + since(at).map(r => r.line).join(' | '));
    check(await page.$eval('#note', e => e.hidden), 'the note shows after a plain sign-out');
    check(!(await page.$eval('#signin', e => e.hidden)), 'the sign-in card is hidden');
  } finally {
    await page.close();
  }
});

step('the relay rule rewrites node paths and keeps the main server\'s own', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: null });
  await signedIn(page);
  const cases = [
    ['main', '/admin/players', '/admin/players'],
    ['s2', '/admin/players', '/admin/node/s2/players'],
    ['s2', '/admin/finish/country?c=12', '/admin/node/s2/finish/country?c=12'],
    ['s2', '/admin/bans/add', '/admin/bans/add'],
    ['s2', '/admin/badwords/test', '/admin/badwords/test'],
    ['s2', '/admin/nodes/add', '/admin/nodes/add'],
    ['s2', '/api/announce', '/api/announce'],
  ];
  for (const [node, from, to] of cases) {
    const got = await page.evaluate((n, p) => { const was = S.node; S.node = n; const out = nodePath(p); S.node = was; return out; }, node, from);
    check(got === to, node + ' ' + from + ' became ' + got + ', expected ' + to);
  }
});

step('picking a ready node relays the calls, keeps the query and sends empty bodies as POST', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: null });
  await signedIn(page);
  const options = await page.$$eval('#nodePick option', os => os.map(o => [o.value, o.textContent]));
  same(options, [['main', 'السيرفر الرئيسي'], ['s2', 'السيرفر الثاني · s2.fleet.test']], 'the picker offers the ready servers only');
  let at = mark();
  await manage(page, 's2');
  await waitToast(page, 'تدير الآن: السيرفر الثاني');
  await waitLogged(at, 'GET', '/admin/node/s2/overview', 200);
  // The dashboard's own reads of the node follow its overview; they are let finish before counting.
  await waitLogged(at, 'GET', '/admin/node/s2/log');
  await waitLogged(at, 'GET', '/admin/node/s2/complaints');
  check(await page.evaluate(() => localStorage.getItem('dravikNode')) === 's2', 's2 is not stored');
  at = mark();
  const calls = standIn.calls.length;
  await page.evaluate(async () => {
    await api('/admin/players');
    await api('/admin/finish/country?c=12');
    await api('/admin/echo', {});
    await api('/admin/badwords');
  });
  await waitLogged(at, 'GET', '/admin/node/s2/players', 200);
  await waitLogged(at, 'GET', '/admin/node/s2/finish/country?c=12', 200);
  await waitLogged(at, 'POST', '/admin/node/s2/echo', 200);
  await waitLogged(at, 'GET', '/admin/badwords', 200);
  const got = standIn.calls.slice(calls).map(c => [c.method, c.target, c.body]);
  same(got, [['GET', '/admin/players', ''], ['GET', '/admin/finish/country?c=12', ''], ['POST', '/admin/echo', '{}']],
    'what the node received');
});

step('failure replies: an error text is the toast, a reply without JSON is the plain one', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 's2' });
  await signedIn(page);
  const at = mark();
  await page.evaluate(() => { api('/admin/boom').catch(() => {}); api('/admin/gateway').catch(() => {}); });
  await waitToast(page, 'عطل تجريبي في السيرفر الثاني');
  await waitToast(page, 'تعذر تنفيذ الطلب');
  await waitLogged(at, 'GET', '/admin/node/s2/boom', 500);
  await waitLogged(at, 'GET', '/admin/node/s2/gateway', 502);
  check(!(await page.$eval('#console', e => e.hidden)), 'a failure signed out');
});

step('a stored node that is no longer ready becomes main at sign-in', async ({ page }) => {
  const at = mark();
  await open(page, { dravikAdmin: TOKEN, dravikNode: 's3' });
  await signedIn(page);
  await waitLogged(at, 'GET', '/admin/overview', 200);
  check(await page.evaluate(() => localStorage.getItem('dravikNode')) === 'main', 'the stale node stayed stored');
  check(!logged(at, 'GET', '/admin/node/s3/overview'), 'a call went to the stale node');
});

step('an unknown fragment draws the dashboard; times read as spans', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#nowhere');
  await signedIn(page);
  await onView(page, 'dash');
  const spans = await page.evaluate(() => [left(new Date(Date.now() + ((27 * 60 + 20) * 60 + 30) * 1000)),
    left(new Date(Date.now() - (50 * 60 + 30) * 1000)), logLine('no brackets here')]);
  same(spans, ['1 يوم و3 ساعة', 'منذ 50 دقيقة', 'no brackets here'], 'spans');
});

step('names with quotes, brackets and script show literally and never run', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#dash');
  await signedIn(page);
  await page.waitForFunction(n => document.getElementById('leaders').textContent.includes(n), { timeout: WAIT_MS }, NASTY);
  await page.evaluate(() => go('round'));
  await onView(page, 'round');
  const president = await page.$$eval('#president option', os => os.map(o => o.textContent));
  check(president.some(t => t.endsWith(' · ' + NASTY)), 'the president picker does not show the name: ' + president.join(' | '));
  check((await text(page, '#seats')).includes(NASTY), 'the seats do not show the name');
  check(await page.evaluate(() => window.__pwned === undefined), 'the name ran as script');
  const attrs = await page.evaluate(() => [...document.querySelectorAll('*')].flatMap(e => [...e.attributes].map(a => a.value))
    .filter(v => v.includes('pwned') || v.includes('<')));
  check(attrs.length === 0, 'names reached attributes: ' + attrs.join(' | '));
  await page.screenshot({ path: path.join(OUT, 'round-1280x800.png'), fullPage: false });
  await page.setViewport({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(OUT, 'round-390x844.png') });
  await page.setViewport({ width: 1280, height: 800 });
});

step('registration with nobody signed up: both start buttons are disabled, no protection card', async ({ page }) => {
  const o = standIn.state.overview;
  o.round.phase = 'registration';
  o.round.registered = 0;
  o.round.start = new Date(Date.now() + 5 * 3600e3).toISOString();
  try {
    await open(page, { dravikAdmin: TOKEN, dravikNode: 's2' }, '#dash');
    await signedIn(page);
    check(await page.$eval('#dashStart', b => b.disabled), 'the dashboard start button is enabled');
    check((await text(page, '#figures')).includes('مسجّلون بانتظار البدء'), 'no registration figure');
    check(await page.$eval('#progress', e => parseFloat(e.style.width)) === 0, 'the progress bar is not empty');
    await page.evaluate(() => go('round'));
    await onView(page, 'round');
    check(await page.$eval('#roundStart', b => b.disabled), 'the round page start button is enabled');
    check(!(await page.$eval('#curStart', e => e.disabled)), 'the start field is locked in registration');
    check(await page.$('#liftAll') === null, 'the protection card shows in registration');
    for (const id of ['#giveNukes', '#applyBoost', '#stopWar', '#mute', '#sendLetter', '#pardon'])
      check(await page.$(id) !== null, id + ' is missing in registration');
    // With accounts signed up the start goes through.
    o.round.registered = 3;
    await page.evaluate(() => refresh());
    await page.waitForFunction(() => !document.getElementById('roundStart').disabled, { timeout: WAIT_MS });
    const at = mark();
    const calls = standIn.calls.length;
    await page.click('#roundStart');
    check((await text(page, '#dlgText')).includes('(3)'), 'the confirmation does not count the registered');
    await confirmDialog(page);
    await waitToast(page, 'انطلقت الجولة!');
    await waitLogged(at, 'POST', '/admin/node/s2/round/start', 200);
    same(standIn.calls.slice(calls).filter(c => c.method === 'POST').map(c => [c.target, c.body]), [['/admin/round/start', '{}']], 'the start call');
  } finally {
    Object.assign(o.round, { phase: 'running', registered: 3, start: new Date(Date.now() - 3 * 3600e3).toISOString() });
  }
});

step('the 15 s refresh reads and redraws the dashboard only, and stays silent when it fails', async ({ base }) => {
  const page = await newPage(base);
  try {
    await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#round');
    await signedIn(page);
    await onView(page, 'round');
    await new Promise(r => setTimeout(r, 800));
    let at = mark();
    await advanceClock(page, 15500);
    check(!logged(at, 'GET', '/admin/overview'), 'the timer read the overview on the round page');
    await page.evaluate(() => go('dash'));
    await onView(page, 'dash');
    await new Promise(r => setTimeout(r, 800));
    await page.evaluate(() => { document.getElementById('view-dash').dataset.old = '1'; window.__nav = document.querySelector('[data-page=dash]'); });
    at = mark();
    await advanceClock(page, 15000);
    await until(() => logged(at, 'GET', '/admin/complaints') && logged(at, 'GET', '/admin/log'), 'the dashboard reads');
    const reads = since(at).map(r => r.method + ' ' + r.target).sort();
    same(reads, ['GET /admin/complaints', 'GET /admin/log', 'GET /admin/overview'], 'one refresh');
    check(await page.evaluate(() => !document.getElementById('view-dash').dataset.old), 'the dashboard was not redrawn');
    check(await page.evaluate(() => window.__nav === document.querySelector('[data-page=dash]')), 'the frame was rebuilt');
    // A node whose overview fails: the timer shows nothing.
    standIn.state.failOverview = true;
    await page.evaluate(() => { S.node = 's2'; document.getElementById('toasts').replaceChildren(); });
    at = mark();
    await advanceClock(page, 15000);
    await until(() => logged(at, 'GET', '/admin/node/s2/overview', 500), 'the failing read');
    await new Promise(r => setTimeout(r, 300));
    check(await page.$$eval('#toasts .toast', t => t.length) === 0, 'the failed refresh showed a toast');
  } finally {
    standIn.state.failOverview = false;
    await page.close();
  }
});

step('council seats: six are refused in the page, automatic sends none', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#round');
  await signedIn(page);
  await onView(page, 'round');
  check((await text(page, '#councilNow')).includes('من 3'), 'the server\'s war stop limit is not shown');
  let at = mark();
  await page.$$eval('#seats input', bs => bs.slice(0, 6).forEach(b => { b.checked = true; }));
  await page.click('#saveSeats');
  await waitToast(page, 'خمسة أعضاء على الأكثر');
  await new Promise(r => setTimeout(r, 300));
  check(!logged(at, 'POST', '/admin/council'), 'six seats were sent');
  const president = Number(await page.$eval('#president', s => s.value));
  const two = await page.$$eval('#seats input', bs => bs.slice(0, 6).map((b, i) => { b.checked = i < 2; return Number(b.value); }).slice(0, 2));
  seen.posts.length = 0;
  at = mark();
  await page.click('#saveSeats');
  await waitToast(page, 'حُفظ رئيس المجلس والأعضاء الدائمون');
  await waitLogged(at, 'POST', '/admin/council', 200);
  same(JSON.parse(seen.posts.find(p => p.url === '/admin/council').body), { countries: two, president }, 'the seats sent');
  check((await text(page, '#councilNow')).includes('محددون من لوحة التحكم'), 'the chosen seats are not marked');
  seen.posts.length = 0;
  at = mark();
  await page.$$eval('#seats input', bs => bs.slice(0, 3).forEach(b => { b.checked = true; }));
  await page.click('#autoSeats');
  await waitToast(page, 'المجلس الآن تلقائي حسب السلوك');
  await waitLogged(at, 'POST', '/admin/council', 200);
  same(JSON.parse(seen.posts.find(p => p.url === '/admin/council').body), { countries: [], president }, 'automatic seats');
  check((await text(page, '#councilNow')).includes('تلقائياً حسب السلوك'), 'not automatic after the reply');
});

step('the new round\'s length line and saving defaults only', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#round');
  await signedIn(page);
  await onView(page, 'round');
  await setField(page, '#set-roundDays', '30');
  await setField(page, '#set-minutesPerDay', '');
  const expected = await page.evaluate(() => 'الجولة = ' + (2880).toLocaleString('ar') + ' يوماً في اللعبة (≈ 7.9 سنة) · ');
  check((await text(page, '#lengthLine')).startsWith(expected), 'length line: ' + await text(page, '#lengthLine'));
  const roundMax = await page.$eval('#curMax', e => e.value);
  await page.evaluate(() => { document.getElementById('view-round').dataset.old = '1'; });
  await setField(page, '#set-minutesPerDay', '20');
  await setField(page, '#set-maxPlayers', '12');
  seen.posts.length = 0;
  const at = mark();
  await page.click('#saveDefaults');
  await waitToast(page, 'حُفظت الإعدادات الافتراضية للجولات القادمة');
  await waitLogged(at, 'POST', '/admin/settings', 200);
  const sent = JSON.parse(seen.posts.find(p => p.url === '/admin/settings').body);
  check(sent.maxPlayers === 12 && sent.minutesPerDay === 20 && sent.roundDays === 30 && sent.autoRounds === false && !('confirm' in sent),
    'the settings sent: ' + JSON.stringify(sent));
  check(Object.keys(sent).length === 14, 'not fourteen settings: ' + Object.keys(sent).join(','));
  check(await page.evaluate(() => document.getElementById('view-round').dataset.old === '1'), 'the page was redrawn');
  check(await page.$eval('#curMax', e => e.value) === roundMax, 'the round\'s own limit changed');
  check(await page.evaluate(() => S.ov.settings.maxPlayers === 12 && S.ov.round.max !== 12), 'the overview took the wrong figures');
  // The length new rounds get is the server's, said beside the days.
  const days = await page.$eval('#set-roundDays', i => i.closest('.field').textContent);
  check(days.includes('تدوم كل جولة جديدة على هذا الخادم 30 يوماً'), 'the real length is not said: ' + days);
  // A value outside its range is kept at its edge, and the field shows what was kept.
  for (const [typed, kept] of [['0.5', '1'], ['20', '20']]) {
    await clearToasts(page);
    await setField(page, '#set-minutesPerDay', typed);
    await page.click('#saveDefaults');
    await waitToast(page, 'حُفظت الإعدادات الافتراضية للجولات القادمة');
    await page.waitForFunction(k => document.getElementById('set-minutesPerDay').value === k, { timeout: WAIT_MS }, kept);
  }
  check(await page.evaluate(() => S.ov.settings.minutesPerDay === 20), 'the kept minutes per day');
});

step('a node\'s figures: raw unknown status, war stop limit 5 by default, protection and held times', async ({ page }) => {
  delete standIn.state.overview.round.council.maxTruces;
  await open(page, { dravikAdmin: TOKEN, dravikNode: 's2' }, '#round');
  await signedIn(page);
  await onView(page, 'round');
  const res = await text(page, '#resolutions');
  check(res.includes('قرار تجريبي · mystery-state · قدّمته مصر') && res.includes('قرار ثانٍ · نُقض · قدّمته العراق'), 'resolutions: ' + res);
  check((await text(page, '#councilNow')).includes('استُخدم 1 من 5'), 'the war stop limit does not fall back to 5');
  const shielded = await text(page, '#shielded');
  check(shielded.includes('متبقٍ 30 ساعة') && shielded.includes('متبقٍ 3 يوم'), 'protection times: ' + shielded);
  await page.waitForFunction(() => document.getElementById('heldList').textContent.includes('يصل بعد'), { timeout: WAIT_MS });
  const held = await text(page, '#heldList');
  check(held.includes('مصر · لاعب ← العراق · آخر: 1.50 تريليون (transfer) · يصل بعد 0 دقيقة'), 'held: ' + held);
  check(held.includes('• مصر ← العراق: 2.5 مليار هدية'), 'linked transfers: ' + held);
  await page.waitForFunction(() => document.getElementById('muteList').textContent.includes('متبقٍ'), { timeout: WAIT_MS });
  check((await text(page, '#muteList')).includes('بقرارك، متبقٍ 1 دقيقة'), 'mute: ' + await text(page, '#muteList'));
  check((await text(page, '#boosts')).includes('+25%') && (await text(page, '#boosts')).includes('1 ساعة'), 'boost row');
  const nukes = await page.$$eval('#nukeCountry option', os => os.map(o => o.textContent));
  same(nukes, ['★ العراق · 4 رأس', '★ مصر', 'دولة ثلاثين', 'دولة خمسين', 'فرنسا'], 'nuclear picker order and text');
  const shields = await page.$$eval('#shieldCountry option', os => os.map(o => o.textContent));
  same(shields, ['العراق · لاعب', 'مصر · لاعب', 'دولة ثلاثين', 'دولة خمسين', 'فرنسا'], 'protection picker');
});

step('a boost of 0 % or -95 % is refused in the page', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#round');
  await signedIn(page);
  await onView(page, 'round');
  for (const pct of ['0', '-95', '1001', '']) {
    await clearToasts(page);
    const at = mark();
    await setField(page, '#boostPct', pct);
    await page.click('#applyBoost');
    await waitToast(page, 'اختر دولة ومادة ونسبة بين -90 و1000 ليست صفراً');
    check(await page.$eval('#dialog', d => d.hidden), 'a refused boost asked for confirmation');
    check(!logged(at, 'POST', '/admin/boost'), 'a refused boost was sent');
  }
  await setField(page, '#boostPct', '50');
  await setField(page, '#boostHours', '-1');
  await page.click('#applyBoost');
  await waitToast(page, 'المدة صفر أو أكثر');
});

// Each control of the round page: what it sends and what it says. Run against the
// node (its stand-in keeps the bodies) and, where the main server has what the
// control needs, against the main server (its log holds the status).
const CONTROLS = [
  { name: 'lift protection', click: '#liftAll', path: '/admin/protection', body: { on: false, hours: 10 }, toast: 'رُفعت الحماية عن كل اللاعبين' },
  { name: 'restore protection', click: '#restoreAll', path: '/admin/protection', body: { on: true, hours: 10 }, toast: 'أُعيدت الحماية لكل اللاعبين' },
  { name: 'protect a country', select: [['#shieldCountry', 'FRA']], click: '#shield', path: '/admin/protect-country', body: { country: 'FRA', days: 2 }, toast: n => n.FRA + ' محمية الآن' },
  { name: 'lift a country\'s protection', label: ['#shielded', 'ارفع الحماية'], path: '/admin/protect-country', body: { country: 'AAA', days: 0 }, toast: 'رُفعت الحماية عن دولة ثلاثين', mainBody: { country: 'FRA', days: 0 }, mainToast: n => 'رُفعت الحماية عن ' + n.FRA },
  { name: 'release a held payment', label: ['#heldList', 'مرّره الآن'], path: '/admin/held', body: { id: 7, action: 'release' }, toast: 'مُرّر التحويل', nodeOnly: true },
  { name: 'cancel a held payment', label: ['#heldList', 'ألغِه'], path: '/admin/held', body: { id: 7, action: 'cancel' }, toast: 'أُلغي التحويل', nodeOnly: true },
  { name: 'cancel a court case', label: ['#affairsList', 'ألغِ القضية'], path: '/admin/affairs', body: { what: 'court', id: 3 }, toast: 'تم', nodeOnly: true },
  { name: 'delete a statement', label: ['#affairsList', 'احذف'], path: '/admin/affairs', body: { what: 'press', id: 9 }, toast: 'تم', nodeOnly: true },
  { name: 'give a welcome gift', select: [['#welcomeCountry', 'FRA']], click: '#giveWelcome', path: '/admin/welcome', body: { countries: ['FRA'], on: true }, toast: n => n.FRA + ' تنتظر أول من يسجّل فيها' },
  { name: 'cancel a waiting gift', label: ['#welcomeList', 'ألغِ'], path: '/admin/welcome', body: { countries: ['FRA'], on: false }, toast: 'أُلغيت الهدية' },
  { name: 'start the defender', select: [['#guardCountry', 'EGY']], click: '#guardOn', path: '/admin/guardian', body: { country: 'EGY', on: true }, toast: n => 'المدافع الآلي يحمي ' + n.EGY },
  { name: 'stop the defender', label: ['#guardians', 'أوقف'], path: '/admin/guardian', body: { country: 'IRQ', on: false }, toast: 'توقف المدافع عن العراق', mainBody: { country: 'EGY', on: false }, mainToast: n => 'توقف المدافع عن ' + n.EGY },
  { name: 'give warheads', select: [['#nukeCountry', 'EGY']], click: '#giveNukes', path: '/admin/nukes', body: { country: 'EGY', warheads: 3 }, toast: 'أُعطي السلاح النووي' },
  { name: 'lift nuclear sanctions', click: '#liftNuclear', path: '/admin/nukes/lift', body: { country: 'IRQ' }, toast: 'رُفعت العقوبات وأُلغي البرنامج النووي', nodeOnly: true },
  { name: 'apply a boost', select: [['#boostCountry', 'EGY'], ['#boostKey', 'powerOutput']], click: '#applyBoost', path: '/admin/boost', body: { country: 'EGY', key: 'powerOutput', pct: 50, hours: 0 }, toast: 'طُبّق دعم الإنتاج' },
  { name: 'stop a boost', label: ['#boosts', 'أوقفه'], path: '/admin/boost/remove', body: { country: 'EGY', key: 'oilOutput' }, toast: 'أُوقف دعم الإنتاج', mainBody: { country: 'EGY', key: 'powerOutput' } },
  { name: 'force a truce', click: '#stopWar', path: '/admin/owner-truce', body: { hours: 24, at: '' }, toast: 'ضُبط الإيقاف الإجباري', title: 'إيقاف إجباري للحرب' },
  { name: 'an emptied truce length cancels', fill: [['#truceHours', '']], click: '#stopWar', path: '/admin/owner-truce', body: { hours: 0, at: '' }, toast: 'أُلغي الإيقاف', title: 'إلغاء الإيقاف' },
  { name: 'ban from the forum', select: [['#muteCountry', 'EGY']], fill: [['#muteReason', '  شتائم متكررة  ']], click: '#mute', path: '/admin/forum-mute', body: { country: 'EGY', hours: 24, reason: 'شتائم متكررة' }, toast: 'مُنعت من المنبر' },
  { name: 'lift a forum ban', label: ['#muteList', 'ارفع المنع'], path: '/admin/forum-mute', body: { country: 'IRQ', hours: 0 }, toast: 'رُفع المنع', mainBody: { country: 'EGY', hours: 0 } },
  { name: 'write to a country', select: [['#letterCountry', 'EGY']], fill: [['#letterText', ' أهلاً بك ']], click: '#sendLetter', path: '/admin/country-message', body: { country: 'EGY', text: 'أهلاً بك' }, toast: 'وصلت الرسالة إلى لاعب السيرفر الثاني', mainToast: n => 'وصلت الرسالة إلى ' + n.leaderEGY, noDialog: true },
  { name: 'pardon', click: '#pardon', path: '/admin/sanctions/pardon', body: {}, toast: 'رُفعت العقوبات عن 2 دولة', mainToast: ['لا يوجد لاعب معاقب خارج عقوبات النووي', /^رُفعت العقوبات عن \d+ دولة$/] },
];

async function runControl(page, c, node) {
  const onNode = node !== 'main';
  await onView(page, 'round');
  await page.waitForFunction(() => !['heldList', 'affairsList', 'welcomeList', 'muteList']
    .some(id => document.getElementById(id) && document.getElementById(id).textContent === '…'), { timeout: WAIT_MS });
  await clearToasts(page);
  for (const [selector, value] of c.select || []) await choose(page, selector, value);
  for (const [selector, value] of c.fill || []) await setField(page, selector, value);
  const at = mark();
  const calls = standIn.calls.length;
  seen.posts.length = 0;
  if (c.click) await page.click(c.click);
  else await clickLabel(page, c.label[0], c.label[1]);
  if (!c.noDialog) {
    const title = await confirmDialog(page);
    if (c.title) check(title === c.title, c.name + ': the confirmation is "' + title + '"');
  }
  const names = await page.evaluate(() => {
    const r = S.ov.round;
    const of = id => (r.countries.find(x => x.id === id) || {}).ar;
    return { FRA: of('FRA'), EGY: of('EGY') };
  });
  names.leaderEGY = 'لاعب 1';
  const pick = (v) => typeof v === 'function' ? v(names) : v;
  const toastText = pick(onNode ? c.toast : (c.mainToast || c.toast));
  await waitToast(page, toastText);
  const relayedPath = onNode ? '/admin/node/' + node + c.path.slice('/admin'.length) : c.path;
  await waitLogged(at, 'POST', relayedPath, 200);
  const body = onNode ? c.body : (c.mainBody || c.body);
  if (onNode) {
    const got = standIn.calls.slice(calls).filter(x => x.method === 'POST').map(x => [x.target, JSON.parse(x.body)]);
    same(got, [[c.path, body]], c.name + ': what the node received');
  } else {
    const sent = seen.posts.filter(p => p.url === c.path).map(p => JSON.parse(p.body));
    same(sent, [body], c.name + ': what the page sent');
  }
  // Some controls read the overview again after their toast: the next one starts on the page they drew.
  await settled(page);
}

step('every control of the round page on a node: route, body and toast', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 's2' }, '#round');
  await signedIn(page);
  for (const c of CONTROLS) {
    try {
      await runControl(page, c, 's2');
    } catch (e) {
      throw new Error(c.name + ': ' + e.message);
    }
  }
  // The round's own cards.
  const at = mark();
  const calls = standIn.calls.length;
  await page.click('#saveRound');
  await waitToast(page, 'حُفظت تعديلات الجولة');
  await waitLogged(at, 'POST', '/admin/node/s2/round/update', 200);
  const update = JSON.parse(standIn.calls.slice(calls).find(x => x.target === '/admin/round/update').body);
  same(Object.keys(update).sort(), ['buildSpeed', 'end', 'maxPlayers', 'productionSpeed', 'researchSpeed'], 'a running round\'s update');
  check(Math.abs(new Date(update.end) - new Date(standIn.state.overview.round.end)) < 60000, 'the end moved');
  await page.click('#createRound');
  check(await confirmDialog(page) === 'إنشاء جولة جديدة', 'no confirmation for a new round');
  await waitToast(page, 'أُنشئت الجولة 7');
  await onView(page, 'dash');
  const create = JSON.parse(standIn.calls.slice(calls).find(x => x.target === '/admin/round/create').body);
  check(create.confirm === true && Object.keys(create).length === 15 && create.noTopups === false, 'create: ' + JSON.stringify(create));
  // The maintenance banner ends maintenance as the operations page does.
  standIn.state.overview.maintenance = { on: true, message: 'تحديث الخادم' };
  await page.evaluate(() => refresh());
  await page.waitForSelector('#maintenanceBanner', { timeout: WAIT_MS });
  check((await text(page, '#status')).includes('صيانة'), 'no maintenance pill');
  const before = standIn.calls.length;
  await clickLabel(page, '#maintenanceBanner', 'أنهِ الصيانة');
  await confirmDialog(page);
  await waitToast(page, 'انتهت الصيانة، الخادم يعمل');
  same(JSON.parse(standIn.calls.slice(before).find(x => x.target === '/admin/maintenance').body),
    { on: false, minutes: 10, message: '', closed: false }, 'ending maintenance');
  standIn.state.overview.maintenance = { on: false };
});

step('the controls against the main server\'s real routes', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#round');
  await signedIn(page);
  for (const c of CONTROLS.filter(x => !x.nodeOnly)) {
    try {
      await runControl(page, c, 'main');
    } catch (e) {
      throw new Error(c.name + ': ' + e.message);
    }
  }
});

// ---- the policing, writing, operations and fleet pages --------------------------------------

// Saves the page as it shows now at the desktop and the phone size.
async function shots(page, name) {
  await settled(page);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(OUT, name + '-1280x800.png') });
  await page.setViewport({ width: 390, height: 844 });
  await new Promise(r => setTimeout(r, 150));
  const wide = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth + 1);
  await page.screenshot({ path: path.join(OUT, name + '-390x844.png') });
  await page.setViewport({ width: 1280, height: 800 });
  check(!wide, name + ': the page is wider than a phone');
}

// Clicks an element brought to the middle of the view, clear of the sticky header and the toasts.
async function press(page, selector) {
  await page.$eval(selector, e => e.scrollIntoView({ block: 'center' }));
  await page.click(selector);
}

async function openOn(page, node, id) {
  await open(page, { dravikAdmin: TOKEN, dravikNode: node }, '#' + id);
  await signedIn(page);
  await onView(page, id);
  await settled(page);
  await clearToasts(page);
}

// Where the stand-in's and the request log's counts stand now.
function nodeMark() { return { calls: standIn.calls.length, log: mark() }; }

// Calls the main server makes to s2 on its own, not relayed for the page.
const MAIN_MADE = ['/admin/players/identity', '/admin/bans/set', '/admin/adminchat/set', '/admin/badwords/set'];

// What the stand-in got since a mark, POSTs only, bodies parsed; each relayed one is in the request log.
async function nodePosts(from, target) {
  const got = standIn.calls.slice(from.calls).filter(c => c.method === 'POST' && (!target || c.target === target));
  for (const c of got) {
    if (MAIN_MADE.includes(c.target)) continue;
    // The line is written as the main server answers, which may be a moment after the node did.
    await waitLogged(from.log, 'POST', '/admin/node/s2' + c.target.slice('/admin'.length));
  }
  return got.map(c => [c.target, JSON.parse(c.body || '{}')]);
}

async function dialogLabels(page) {
  return page.$$eval('#playerMenu button', bs => bs.map(b => b.textContent));
}

async function openMenu(page, token) {
  await press(page, 'tr[data-token="' + token + '"] button');
  await page.waitForSelector('#playerMenu', { visible: true });
  return dialogLabels(page);
}

// Picks an entry of the open action menu; its own dialog opens a moment later.
async function menuEntry(page, label) {
  await clickLabel(page, '#playerMenu', label);
  await page.waitForFunction(l => !document.getElementById('dialog').hidden && document.getElementById('dlgTitle').textContent !== l,
    { timeout: WAIT_MS }, label);
}

step('players: the menu offers what applies to each account', async ({ page }) => {
  await openOn(page, 's2', 'players');
  await shots(page, 'players');
  const cases = [
    ['p-banned', ['رسالة خاصة', 'تغيير الاسم', 'ذهب', 'فك الحظر', 'حظر الجهاز من كل الجولات']],
    ['p-suspended', ['رسالة خاصة', 'تغيير الاسم', 'ذهب', 'أموال لخزينة دولته', 'تسريع المباني والمشاريع العظمى والأبحاث والتوسعات',
      'نقل إلى دولة أخرى', 'إخراج من الجولة', 'إعفاء من قانون الغياب (26 ساعة)', 'إلغاء الإيقاف المؤقت', 'حظر اللاعب', 'حظر الجهاز من كل الجولات']],
    ['p-away', ['رسالة خاصة', 'تغيير الاسم', 'ذهب', 'أموال لخزينة دولته', 'تسريع المباني والمشاريع العظمى والأبحاث والتوسعات',
      'تسريع البرنامج النووي (30%)', 'سلّم الدولة لقائد جديد', 'نقل إلى دولة أخرى', 'إخراج من الجولة', 'إعفاء من قانون الغياب (26 ساعة)',
      'إيقاف مؤقت: يُمنع من الدخول وتبقى دولته موقوفة له', 'حظر اللاعب', 'حظر الجهاز من كل الجولات']],
    ['p-waiting', ['رسالة خاصة', 'تغيير الاسم', 'ذهب', 'إخراج من الجولة', 'إعفاء من قانون الغياب (26 ساعة)', 'حظر اللاعب', 'حظر الجهاز من كل الجولات']],
  ];
  for (const [token, wanted] of cases) {
    const got = await openMenu(page, token);
    check(JSON.stringify(got) === JSON.stringify(wanted), token + ': the menu offers ' + got.join(' | '));
    await press(page, '#dlgYes');
  }
  await openMenu(page, 'p-away');
  await page.setViewport({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(OUT, 'players-menu-390x844.png') });
  await page.setViewport({ width: 1280, height: 800 });
  await press(page, '#dlgYes');
  const chips = await page.$$eval('#playerFilters .chip', cs => cs.map(c => c.textContent));
  same(chips, ['الكل (4)', 'يلعبون (3)', 'مسجلون (1)', 'متصلون (1)', 'محظورون (1)'], 'the filter counts');
});

step('players: treasury money checks the amount and multiplies by the unit', async ({ page }) => {
  await openOn(page, 's2', 'players');
  const cases = [
    { amount: '0', unit: '1', sent: null },
    { amount: '', unit: '1000', sent: null },
    { amount: '-2', unit: '1000', sent: -2000 },
    { amount: '1.1', unit: '1000', sent: 1100 },
  ];
  for (const c of cases) {
    const at = mark();
    const calls = nodeMark();
    await openMenu(page, 'p-away');
    await menuEntry(page, 'أموال لخزينة دولته');
    await setField(page, '#actionMoney', c.amount);
    await choose(page, '#actionUnit', c.unit);
    await confirmDialog(page);
    if (c.sent === null) {
      await waitToast(page, 'اكتب المبلغ');
      await settled(page);
      check(!logged(at, 'POST', '/admin/node/s2/players/action'), c.amount + ': a call went out');
    } else {
      await waitToast(page, 'أُرسلت الأموال إلى الخزينة');
      await waitLogged(at, 'POST', '/admin/node/s2/players/action', 200);
      same(await nodePosts(calls), [['/admin/players/action', { token: 'p-away', action: 'money', amount: c.sent }]], c.amount + ' × ' + c.unit);
    }
    await clearToasts(page);
  }
});

step('players: the hand-over without a spare account makes a leadership code and shows it', async ({ page }) => {
  await openOn(page, 's2', 'players');
  await openMenu(page, 'p-away');
  await menuEntry(page, 'سلّم الدولة لقائد جديد');
  check(await text(page, '#dlgTitle') === 'تسليم فرنسا لقائد جديد', 'the hand-over title');
  check((await text(page, '#dlgText')).includes('(الحد 48 ساعة)'), 'the away limit of the reply is not shown');
  check(await page.$eval('#handoverCode', b => b.checked), 'the code box is not ticked without a spare account');
  const at = mark();
  const calls = nodeMark();
  await confirmDialog(page);
  await page.waitForFunction(() => document.getElementById('dlgTitle').textContent === 'رمز القيادة' && !document.getElementById('dialog').hidden,
    { timeout: WAIT_MS });
  check(await text(page, '#takeoverCode') === 'QX7M2P', 'the code shown is not the reply\'s');
  await waitLogged(at, 'POST', '/admin/node/s2/players/action', 200);
  same(await nodePosts(calls), [['/admin/players/action', { token: 'p-away', action: 'takeover' }]], 'the takeover call');
  check((await text(page, 'tr[data-token="p-away"] .state')).includes('رمز القيادة QX7M2P'), 'the table does not show the open code');
  await press(page, '#dlgYes');
  // With a spare account nothing is ticked, and nobody picked is refused.
  standIn.state.players.spare = [{ token: 'p-spare', name: 'احتياط', realName: 'اسم', phone: '+966500000077' }];
  try {
    await openOn(page, 's2', 'players');
    await openMenu(page, 'p-away');
    await menuEntry(page, 'سلّم الدولة لقائد جديد');
    check(!(await page.$eval('#handoverCode', b => b.checked)), 'the code box is ticked with a spare account');
    await confirmDialog(page);
    await waitToast(page, 'اختر القائد الجديد');
    const calls2 = nodeMark();
    await openMenu(page, 'p-away');
    await menuEntry(page, 'سلّم الدولة لقائد جديد');
    await choose(page, '#handoverTo', 'p-spare');
    await confirmDialog(page);
    await waitToast(page, 'سُلّمت الدولة لقائدها الجديد');
    same(await nodePosts(calls2), [['/admin/players/action', { token: 'p-away', action: 'handover', to: 'p-spare' }]], 'the hand-over call');
  } finally {
    standIn.state.players.spare = [];
  }
});

step('players: the builds dialog offers finishing all only for more than one, and refuses a zero percentage', async ({ page }) => {
  const building = i => ({ name: 'مصنع ' + i, level: 2, place: 'القاهرة', left: '3 أيام', progress: 40, i });
  const cases = [
    { buildings: [building(0)], all: [] },
    { buildings: [building(0), building(1)], all: ['أنهِ كل المباني (2)'] },
  ];
  await openOn(page, 's2', 'players');
  for (const c of cases) {
    standIn.state.builds = { country: 'فرنسا', buildings: c.buildings, research: [{ name: 'صواريخ', branch: 'عسكري', level: 1, progress: 5, b: 'rk' }], expansions: [] };
    const at = mark();
    await openMenu(page, 'p-away');
    await menuEntry(page, 'تسريع المباني والمشاريع العظمى والأبحاث والتوسعات');
    await waitLogged(at, 'POST', '/admin/node/s2/builds', 200);
    const alls = await page.$$eval('#builds button', bs => bs.map(b => b.textContent).filter(t => t.startsWith('أنهِ كل')));
    same(alls, c.all, c.buildings.length + ' buildings: the finish-all buttons');
    await press(page, '#dlgYes');
  }
  // The second case is still held: finish all, then a refused zero.
  let calls = nodeMark();
  await openMenu(page, 'p-away');
  await menuEntry(page, 'تسريع المباني والمشاريع العظمى والأبحاث والتوسعات');
  await clickLabel(page, '#builds', 'أنهِ كل المباني (2)');
  await waitToast(page, 'اكتمل');
  await page.waitForFunction(() => !document.getElementById('dialog').hidden && document.getElementById('builds'), { timeout: WAIT_MS });
  same((await nodePosts(calls)).filter(x => x[0] === '/admin/builds/rush'), [['/admin/builds/rush', { token: 'p-away', percent: 100, kind: 'building', all: true }]], 'finish all');
  await clearToasts(page);
  calls = nodeMark();
  await page.$eval('#builds .buildrow input', i => { i.value = '0'; });
  await clickLabel(page, '#builds .buildrow', '+ النسبة %');
  await waitToast(page, 'اكتب نسبة أكبر من صفر');
  await page.$eval('#builds .buildrow input', i => { i.value = '7.5'; });
  await clickLabel(page, '#builds .buildrow', '+ النسبة %');
  await waitToast(page, 'تقدّم البناء');
  same(await nodePosts(calls), [['/admin/builds/rush', { token: 'p-away', percent: 7.5, kind: 'research', b: 'rk' }]], 'one row\'s rush');
  await page.waitForFunction(() => !document.getElementById('dialog').hidden && document.getElementById('builds'), { timeout: WAIT_MS });
  await page.setViewport({ width: 390, height: 844 });
  await page.screenshot({ path: path.join(OUT, 'players-builds-390x844.png') });
  await page.setViewport({ width: 1280, height: 800 });
  await press(page, '#dlgYes');
});

step('players: the search keeps its text, focus and caret across its quiet redraws', async ({ page }) => {
  await openOn(page, 's2', 'players');
  const at = mark();
  await press(page, '#playerSearch');
  await page.keyboard.type('موقو');
  const state = await page.evaluate(() => {
    const s = document.getElementById('playerSearch');
    return { value: s.value, focused: document.activeElement === s, caret: s.selectionStart,
      rows: [...document.querySelectorAll('#players tbody tr')].map(r => r.dataset.token) };
  });
  same(state, { value: 'موقو', focused: true, caret: 4, rows: ['p-suspended'] }, 'after typing');
  // A caret moved into the middle stays after what is typed there.
  await page.$eval('#playerSearch', s => s.setSelectionRange(2, 2));
  await page.keyboard.type(' ');
  const middle = await page.$eval('#playerSearch', s => [s.value, s.selectionStart, document.activeElement === s]);
  same(middle, ['مو قو', 3, true], 'typing in the middle');
  check(since(at).length === 0, 'the search sent calls: ' + since(at).map(r => r.line).join(' | '));
  await page.keyboard.press('Backspace');
  await page.evaluate(() => { const s = document.getElementById('playerSearch'); s.value = 'لا أحد'; s.dispatchEvent(new Event('input')); });
  check(await text(page, '#players') === 'لا يوجد لاعبون هنا', 'no empty text');
});

step('players: a failed read keeps the list the page showed', async ({ page }) => {
  await openOn(page, 's2', 'players');
  standIn.state.failPlayers = true;
  try {
    const at = mark();
    await press(page, '#refresh');
    await waitToast(page, 'قائمة اللاعبين غير متاحة');
    await waitLogged(at, 'GET', '/admin/node/s2/players', 500);
    await settled(page);
    check(await page.$$eval('#players tbody tr', rs => rs.length) === 4, 'the list is gone');
    await clickLabel(page, '#playerFilters', 'محظورون (1)');
    check(await page.$$eval('#players tbody tr', rs => rs.length) === 1, 'the kept list no longer answers');
  } finally {
    standIn.state.failPlayers = false;
  }
});

step('players on the main server: the real routes answer the page', async ({ page }) => {
  const at = mark();
  await openOn(page, 'main', 'players');
  await waitLogged(at, 'GET', '/admin/players', 200);
  await waitLogged(at, 'GET', '/admin/recoveries', 200);
  await waitLogged(at, 'GET', '/admin/bans', 200);
  check(await page.$$eval('#players tbody tr', rs => rs.length) === SEATED.length, 'not every seated account is listed');
  check((await text(page, '#players')).includes(NASTY), 'the name with markup is not shown as text');
  check(await page.evaluate(() => window.__pwned === undefined), 'a name ran as script');
  // Gold on a real account: the reply replaces the list.
  const seat = await page.$eval('#players tbody tr', r => r.dataset.token);
  await press(page, 'tr[data-token="' + seat + '"] button');
  await page.waitForSelector('#playerMenu', { visible: true });
  await menuEntry(page, 'ذهب');
  await setField(page, '#actionGold', '25');
  const at2 = mark();
  await confirmDialog(page);
  await waitToast(page, 'تم تعديل الذهب');
  await waitLogged(at2, 'POST', '/admin/players/action', 200);
  await page.waitForFunction(t => { const c = document.querySelector('tr[data-token="' + t + '"] td:nth-child(6)'); return c && c.textContent === (25).toLocaleString('ar'); },
    { timeout: WAIT_MS }, seat);
});

step('duplicates: the level follows the score, and a device ban names the managed server', async ({ page }) => {
  await openOn(page, 's2', 'dupes');
  await shots(page, 'dupes');
  const levels = await page.$$eval('#dupeGroups .cardhead .pill', ps => ps.map(p => p.textContent));
  same(levels, ['مؤكد تقريباً', 'مرجّح', 'مرجّح', 'ضعيف'], 'the levels of scores 6, 5, 4 and 3');
  check((await text(page, '#seatLine')).endsWith('المقاعد الفارغة الآن: 3.'), 'the seat line');
  const at = mark();
  const calls = nodeMark();
  await page.evaluate(() => [...document.querySelectorAll('tr[data-token="dupe-1-1"] button')].find(b => b.textContent === 'احظر').click());
  await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: WAIT_MS });
  check(await page.$eval('#actionReason', i => i.value) === 'حساب مكرر', 'the reason is not filled in');
  await confirmDialog(page);
  await waitToast(page, 'حُظر وأُفرغت دولته');
  // The main server holds the bans: it is asked, and it looks the account up on s2.
  await waitLogged(at, 'POST', '/admin/bans/add', 200);
  const sent = seen.posts.filter(p => p.url === '/admin/bans/add').map(p => JSON.parse(p.body)).pop();
  same(sent, { node: 's2', token: 'dupe-1-1', reason: 'حساب مكرر' }, 'the device ban');
  same(await nodePosts(calls, '/admin/players/identity'), [['/admin/players/identity', { token: 'dupe-1-1' }]], 'the account lookup on s2');
  await waitLogged(at, 'GET', '/admin/node/s2/dupes', 200);
  // Lift the ban again so the list of the main server stays as it was.
  const bans = await (await fetch(page.base + '/admin/bans', { headers: { Authorization: 'Bearer ' + TOKEN } })).json();
  for (const b of bans.list) {
    await fetch(page.base + '/admin/bans/remove', { method: 'POST', headers: { Authorization: 'Bearer ' + TOKEN }, body: JSON.stringify({ at: b.at }) });
  }
});

step('money: kinds read as words or as they come, a reversed row is faded and struck through', async ({ page }) => {
  await openOn(page, 's2', 'money');
  await shots(page, 'money');
  const kinds = await page.$$eval('#transfers td.kind', ts => ts.map(t => t.textContent));
  same(kinds, ['قرض', 'tribute-x'], 'the kinds');
  const look = await page.$$eval('#transfers tbody tr', rs => rs.map(r => {
    const s = getComputedStyle(r);
    return [Number(s.opacity) < 1, s.textDecorationLine.includes('line-through'), !!r.querySelector('[data-act=reverse]')];
  }));
  same(look, [[false, false, true], [true, true, false]], 'a live and a reversed row');
  check((await text(page, '#transfers tbody tr:nth-child(2)')).includes('ذكاء اصطناعي'), 'a computer-run party is not named so');
  const calls = nodeMark();
  await press(page, '#transfers [data-act=reverse]');
  check(await confirmDialog(page) === 'إلغاء التحويل', 'no confirmation to reverse');
  await waitToast(page, 'أُلغي التحويل');
  same(await nodePosts(calls), [['/admin/transfers/reverse', { i: 0, d: 30 }]], 'the reverse call');
  // The search filters on the parties and the reason, quietly.
  const at = mark();
  await press(page, '#moneySearch');
  await page.keyboard.type('فرنسا');
  check(await page.$$eval('#transfers tbody tr', rs => rs.length) === 1, 'the search does not filter');
  check(since(at).length === 0, 'the search sent calls');
});

step('letters: opening a thread marks it read only when it has unread letters', async ({ page }) => {
  await openOn(page, 's2', 'inbox');
  await shots(page, 'inbox');
  const cases = [['EGY', false], ['IRQ', true]];
  for (const [id, sends] of cases) {
    const calls = nodeMark();
    await press(page, '#threads details[data-id="' + id + '"] summary');
    await settled(page);
    same(await nodePosts(calls), sends ? [['/admin/owner-read', { country: id }]] : [], id + ': what opening sent');
  }
  const writers = await page.$$eval('#threads details[data-id="EGY"] .msg', ms => ms.map(m => [m.querySelector('.meta').textContent.split(' · ')[0], m.classList.contains('mine')]));
  same(writers, [['لاعب السيرفر الثاني', false], ['أنت', true]], 'the writers of a thread');
  const calls = nodeMark();
  await clickLabel(page, '#threads details[data-id="IRQ"]', 'أرسل الرد');
  await waitToast(page, 'اكتب الرد');
  await page.type('#threads details[data-id="IRQ"] textarea', '  شكراً  ');
  await clickLabel(page, '#threads details[data-id="IRQ"]', 'أرسل الرد');
  await waitToast(page, 'أُرسل الرد');
  await page.waitForFunction(() => { const d = document.querySelector('#threads details[data-id="IRQ"]'); return d && d.open; }, { timeout: WAIT_MS });
  same((await nodePosts(calls)).filter(x => x[0] === '/admin/country-message'), [['/admin/country-message', { country: 'IRQ', text: 'شكراً' }]], 'the reply');
});

step('bloc chats: busier blocs first, newest message first, the opened one stays open', async ({ page }) => {
  await openOn(page, 's2', 'blocchat');
  same(await page.$$eval('#blocs details', ds => ds.map(d => d.dataset.id)), ['9', '4'], 'the order of the blocs');
  await press(page, '#blocs details[data-id="9"] summary');
  const messages = await page.$$eval('#blocs details[data-id="9"] .msg', ms => ms.map(m => [m.querySelector('.pre').textContent,
    (m.querySelector('.quote') || {}).textContent || null]));
  same(messages, [['رد عليها\nبسطرين', 'أول رسالة'], ['أول رسالة', null]], 'the messages');
  check((await text(page, '#blocs details[data-id="9"] p')) === 'مصر (لاعب السيرفر الثاني)، فرنسا', 'the members');
  const at = mark();
  await clickLabel(page, '#view-blocchat .cardhead', 'تحديث');
  await waitLogged(at, 'GET', '/admin/node/s2/bloc-chats', 200);
  await settled(page);
  same(await page.$$eval('#blocs details', ds => ds.map(d => d.open)), [true, false], 'what is open after the redraw');
  await shots(page, 'blocchat');
});

step('bloc chats and the administration log read the managed server', async ({ page }) => {
  const at = mark();
  await openOn(page, 'main', 'blocchat');
  await waitLogged(at, 'GET', '/admin/bloc-chats', 200);
  await page.waitForSelector('#blocs');
  await page.evaluate(() => go('ownerlog'));
  await onView(page, 'ownerlog');
  await waitLogged(at, 'GET', '/admin/owner-log', 200);
  await page.waitForSelector('#ownerLog');
  await shots(page, 'ownerlog');
});

step('notices: 400 characters, the first answering server, per-server results', async ({ page }) => {
  await openOn(page, 'main', 'notify');
  await page.waitForSelector('#noticeText');
  const ticked = await page.$$eval('#noticeServers input', bs => bs.map(b => [b.value, b.checked, b.disabled]));
  same(ticked, [['main', true, false], ['s2', false, false]], 'the first visit ticks the first answering server only');
  const shown = await page.$$eval('#noticeHistory .msg', ms => ms.length);
  check(shown === 80, 'the history shows ' + shown + ' notices');
  check((await text(page, '#noticeHistory .msg .pill')).startsWith('السيرفر الثاني · الجولة 7'), 'the newest notice is not first');
  await press(page, '#noticeText');
  await page.keyboard.type('ب'.repeat(401));
  check(await page.$eval('#noticeText', t => t.value.length) === 400, 'the field took more than 400 characters');
  check(await text(page, '#noticeCount') === '(400/400)', 'the counter');
  await setField(page, '#noticeText', '  مقاعد متاحة\nسجّل الآن  ');
  check(await text(page, '#noticePreview') === 'مقاعد متاحة\nسجّل الآن', 'the preview is not the trimmed text');
  await shots(page, 'notify');
  // Both servers, s2 failing: one error toast naming it, then both results.
  // Each choice reads every server again and redraws: the next click waits for it.
  await press(page, '#noticeServers input[value=s2]');
  await settled(page);
  await press(page, '#noticeWays input[value=round]');
  await settled(page);
  check(await page.$eval('#noticeText', t => t.value) === '  مقاعد متاحة\nسجّل الآن  ', 'the typed text was lost in a redraw');
  standIn.state.broadcastFails = true;
  try {
    const at = mark();
    const calls = nodeMark();
    await clearToasts(page);
    await press(page, '#publishNotice');
    check((await text(page, '#dlgBody')).includes('إلى: السيرفر الرئيسي، السيرفر الثاني'), 'the confirmation does not name both');
    await confirmDialog(page);
    await waitToast(page, /^نُشر الإشعار · /);
    await settled(page);
    const toasts = await page.$$eval('#toasts .toast', ts => ts.map(t => [t.className.includes('err'), t.textContent]));
    same(toasts.filter(t => t[0]), [[true, 'السيرفر الثاني: تعذر النشر']], 'the error toasts');
    const final = toasts.find(t => t[1].startsWith('نُشر الإشعار'))[1];
    check(/^نُشر الإشعار · السيرفر الرئيسي: \d+ لاعب · السيرفر الثاني: تعذر \(انقطع البث\)$/.test(final), 'the final toast: ' + final);
    await waitLogged(at, 'POST', '/admin/broadcast', 200);
    await waitLogged(at, 'POST', '/admin/node/s2/broadcast', 500);
    same(await nodePosts(calls, '/admin/broadcast'), [['/admin/broadcast', { text: 'مقاعد متاحة\nسجّل الآن', phone: false }]], 'what s2 was sent');
    check(await page.$eval('#noticeText', t => t.value) === '', 'the text is not cleared');
  } finally {
    standIn.state.broadcastFails = false;
  }
  // The third way sends to every phone.
  await press(page, '#noticeWays input[value=everyone]');
  await settled(page);
  await setField(page, '#noticeText', 'جولة جديدة');
  const calls = nodeMark();
  await clearToasts(page);
  await press(page, '#publishNotice');
  await confirmDialog(page);
  await waitToast(page, /^نُشر الإشعار · /);
  same(await nodePosts(calls, '/admin/broadcast'), [['/admin/broadcast', { text: 'جولة جديدة', everyone: true, inGame: true }]], 'the everyone body');
});

step('notices: a node\'s 403 does not sign out; with no server answering nothing can be published', async ({ base }) => {
  const page = await newPage(base);
  try {
    standIn.state.noticesStatus = 403;
    await openOn(page, 'main', 'notify');
    await page.waitForSelector('#noticeText');
    check(!(await page.$eval('#console', e => e.hidden)), 'a node\'s 403 signed out');
    check((await text(page, '#view-notify')).includes('السيرفر الثاني: يبدأ السجل بعد تحديث هذا السيرفر.'), 's2 is not named as without a log');
    standIn.state.noticesStatus = 200;
    // A fresh page with a token nobody accepts: no server answers.
    const other = await newPage(base);
    try {
      await open(other, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#dash');
      await signedIn(other);
      await settled(other);
      await other.evaluate(() => { localStorage.setItem('dravikAdmin', 'a-token-nobody-takes'); go('notify'); });
      await other.waitForSelector('#noticeText');
      same(await other.$$eval('#noticeServers input', bs => bs.map(b => [b.checked, b.disabled])), [[false, true], [false, true]], 'nothing answering, nothing ticked');
      check((await text(other, '#noticeServers')).includes('لا يستجيب الآن'), 'no "not answering" line');
      const at = mark();
      await setField(other, '#noticeText', 'نص');
      await press(other, '#publishNotice');
      await waitToast(other, 'اختر جولة واحدة على الأقل');
      check(!logged(at, 'POST', '/admin/broadcast') && !logged(at, 'POST', '/admin/node/s2/broadcast'), 'a notice went out');
      check(!(await other.$eval('#console', e => e.hidden)), 'the refused reads signed out');
    } finally {
      await other.close();
    }
  } finally {
    standIn.state.noticesStatus = 200;
    await page.close();
  }
});

step('announcement: read from the serving server, blank prize lines sent but not previewed', async ({ page }) => {
  const at = mark();
  await openOn(page, 's2', 'news');
  await waitLogged(at, 'GET', '/api/announce', 200);
  check(!logged(at, 'GET', '/admin/node/s2/announce'), 'the form was read through the relay');
  await setField(page, '#newsTitle', 'جوائز الجولة');
  await setField(page, '#newsPrizes', 'المركز الأول: 100 ذهب\n\n   \nالمركز الثاني: 50 ذهب');
  await setField(page, '#newsBloc', '20 ذهب');
  const prizes = await page.$$eval('#newsPreview .prize', ps => ps.map(p => p.textContent));
  same(prizes, ['🏆 المركز الأول: 100 ذهب', '🏆 المركز الثاني: 50 ذهب', '🤝 جائزة أقوى تكتل: 20 ذهب'], 'the preview');
  await shots(page, 'news');
  const calls = nodeMark();
  await press(page, '#publishNews');
  await waitToast(page, 'نُشر الإعلان');
  const sent = await nodePosts(calls, '/admin/announce');
  check(sent.length === 1, 'the announcement did not go to the managed server');
  same(sent[0][1].prizes, ['المركز الأول: 100 ذهب', '', '   ', 'المركز الثاني: 50 ذهب'], 'the prize lines sent');
  await clickLabel(page, '#view-news', 'افتح صفحة الإشعارات');
  await onView(page, 'notify');
});

step('market: a standard unit is ticked for sale, locked, and never sent in the additions', async ({ page }) => {
  await openOn(page, 's2', 'market');
  const boxes = await page.$$eval('#marketUnits tbody tr', rs => rs.map(r => {
    const sale = r.querySelector('input.sale');
    return [r.dataset.id, sale.checked, sale.disabled];
  }));
  same(boxes, [['infantry', true, true], ['tankGen4', true, false], ['bomber', false, false]], 'the sale boxes');
  await shots(page, 'market');
  await press(page, '#marketUnits tr[data-id=bomber] input.sale');
  await press(page, '#marketGoods tr[data-id=gas] input.ban');
  const calls = nodeMark();
  await press(page, '#saveMarket');
  await waitToast(page, 'حُفظ سوق الجولة');
  same(await nodePosts(calls, '/admin/market'), [['/admin/market', { bans: ['oil', 'gas'], adds: ['tankGen4', 'bomber'] }]], 'the saved market');
});

step('operations: chat codes, word lists, the key file and maintenance', async ({ page }) => {
  let at = mark();
  await openOn(page, 'main', 'ops');
  await waitLogged(at, 'GET', '/admin/adminchat', 200);
  await waitLogged(at, 'GET', '/admin/badwords', 200);
  await page.waitForFunction(() => !document.getElementById('wordsHint').textContent.includes('…'), { timeout: WAIT_MS });
  await shots(page, 'ops');
  // No code yet: a new one is made without asking; with one shown it asks.
  check(await page.$eval('#chatKey', i => i.value) === '', 'the main server already has a chat code');
  at = mark();
  await press(page, '#newChatKey');
  await waitToast(page, 'أُنشئ الرمز ونُسخ لكل الجولات');
  check(await page.$eval('#dialog', d => d.hidden), 'the first code asked');
  await waitLogged(at, 'POST', '/admin/adminchat/new', 200);
  const key = await page.$eval('#chatKey', i => i.value);
  check(key.length > 0, 'the new code is not shown');
  await press(page, '#newChatKey');
  check(await confirmDialog(page, false) === 'رمز جديد', 'a second code does not ask');
  // Word lists split at lines, Arabic commas and commas.
  await setField(page, '#wordsAdded', 'a، b, c');
  await setField(page, '#wordsAllowed', '');
  seen.posts.length = 0;
  at = mark();
  await press(page, '#saveWords');
  await waitToast(page, /^حُفظت القائمة: 3 كلمة مضافة، 0 مسموحة/);
  await waitLogged(at, 'POST', '/admin/badwords', 200);
  same(seen.posts.filter(p => p.url === '/admin/badwords').map(p => JSON.parse(p.body)), [{ added: ['a', 'b', 'c'], allowed: [] }], 'the word lists');
  await setField(page, '#wordsAdded', '');
  await press(page, '#saveWords');
  await waitToast(page, /^حُفظت القائمة: 0 كلمة مضافة/);
  // Key files: none chosen, and one that is not JSON, send nothing.
  const keyFile = path.join(folder, 'not-a-key.json');
  fs.writeFileSync(keyFile, '{ "type": "service_account", ');
  at = mark();
  await press(page, '#uploadPushKey');
  await waitToast(page, 'اختر ملف المفتاح أولاً');
  await (await page.$('#pushKey')).uploadFile(keyFile);
  await press(page, '#uploadPushKey');
  await waitToast(page, 'الملف ليس JSON صالحاً');
  await settled(page);
  check(!logged(at, 'POST', '/admin/push-config'), 'a broken key file was sent');
  await press(page, '#pushTest');
  await waitToast(page, 'اكتب اسم اللاعب');
});

step('operations: a fresh server says beside the forum what posting needs, and its button sets both builds', async ({ page }) => {
  await openOn(page, 'main', 'ops');
  const gate = await text(page, '#chatGate');
  check(gate.includes('جوال 0') && gate.includes('كمبيوتر 0'), 'the gate does not name both builds: ' + gate);
  // A new owner's code first, as an owner setting the forum up does.
  await press(page, '#newChatKey');
  check(await confirmDialog(page, true) === 'رمز جديد', 'a second code does not ask');
  await waitToast(page, 'أُنشئ الرمز ونُسخ لكل الجولات');
  const madeChatKey = await page.$eval('#chatKey', i => i.value);
  check(madeChatKey.length > 4 && !madeChatKey.startsWith('\u2026'), 'the new code is not shown whole: ' + madeChatKey);
  await clearToasts(page);
  seen.posts.length = 0;
  const at = mark();
  await press(page, '#chatGateSet');
  check(await confirmDialog(page, true) === 'السماح بالكتابة باسم الإدارة', 'the raise does not ask');
  await waitToast(page, 'فُرض التحديث');
  await waitLogged(at, 'GET', '/admin/overview', 200);
  same(seen.posts.filter(p => p.url === '/admin/min-build').map(p => JSON.parse(p.body)),
    [{ minBuild: 22, pc: false }, { minBuild: 22, pc: true }], 'the builds set');
  await page.waitForFunction(() => !document.getElementById('chatGate'), { timeout: WAIT_MS });
  // Redrawn from the server's masked view, the field still holds the code the page made, and «نسخ» copies it.
  await page.waitForFunction(() => document.getElementById('chatKey').value !== '', { timeout: WAIT_MS });
  const shown = await page.$eval('#chatKey', i => i.value);
  check(shown === madeChatKey, 'after the redraw the field shows ' + shown + ', not the code made');
  await page.evaluate(() => {
    window.__copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: t => { window.__copied.push(t); return Promise.resolve(); } },
    });
  });
  await press(page, '#copyChatKey');
  await waitToast(page, 'نُسخ الرمز');
  same(await page.evaluate(() => window.__copied), [madeChatKey], 'the copied code');
  // A page that never saw the code (a reload) shows the mask and copies nothing.
  await openOn(page, 'main', 'ops');
  await page.waitForFunction(() => document.getElementById('chatKey').value !== '', { timeout: WAIT_MS });
  check((await page.$eval('#chatKey', i => i.value)).startsWith('\u2026'), 'a reloaded page shows the code whole');
  await page.evaluate(() => {
    window.__copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: t => { window.__copied.push(t); return Promise.resolve(); } },
    });
  });
  await press(page, '#copyChatKey');
  await waitToast(page, 'الرمز كاملاً يظهر مرة واحدة حين يُنشأ: أنشئ رمزاً جديداً لتنسخه');
  same(await page.evaluate(() => window.__copied), [], 'a masked code was copied');
});

step('frame: the download link shows only while the data folder holds the package', async ({ page }) => {
  await openOn(page, 'main', 'dash');
  check(await page.$eval('#download', a => a.hidden), 'the link shows without a package');
  const file = path.join(folder, 'data', 'download', 'dravik.apk');
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, 'PK');
  try {
    await press(page, '#refresh');
    await page.waitForFunction(() => !document.getElementById('download').hidden, { timeout: WAIT_MS });
    const answer = await page.evaluate(async () => { const r = await fetch('/download/dravik.apk'); return [r.status, await r.text()]; });
    same(answer, [200, 'PK'], 'the package served');
  } finally {
    fs.rmSync(file);
  }
});

step('operations: updating a running maintenance asks the start question and sends on', async ({ page }) => {
  standIn.state.overview.maintenance = { on: true, closed: false, until: new Date(Date.now() + 600000).toISOString(), message: 'قديم' };
  try {
    await openOn(page, 's2', 'ops');
    check((await text(page, '#mntState h3')) === 'الصيانة مفعّلة', 'the banner');
    await clickLabel(page, '#mntQuick', '30 دقيقة');
    await setField(page, '#mntMessage', 'نعود بعد نصف ساعة');
    const calls = nodeMark();
    await press(page, '#mntUpdate');
    check(await confirmDialog(page) === 'بدء الصيانة', 'the update does not ask the start question');
    await waitToast(page, 'بدأت الصيانة');
    same(await nodePosts(calls, '/admin/maintenance'), [['/admin/maintenance', { on: true, minutes: 30, message: 'نعود بعد نصف ساعة', closed: false }]], 'the update');
  } finally {
    standIn.state.overview.maintenance = { on: false };
  }
});

step('winners and log: both read at once, the log scrolled to its end', async ({ page }) => {
  const at = mark();
  await openOn(page, 'main', 'history');
  await waitLogged(at, 'GET', '/admin/history', 200);
  await waitLogged(at, 'GET', '/admin/log', 200);
  check(await page.$eval('#fullLog', b => b.scrollHeight <= b.clientHeight + 1 || b.scrollTop + b.clientHeight >= b.scrollHeight - 2), 'the log is not at its end');
  await shots(page, 'history');
});

step('finishing: the stored round, the preset, the refusals and the 1200 world', async ({ page }) => {
  // A stored round that is no longer ready: the main server's, and the pick is left as it was.
  let at = mark();
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main', finNode: 's3' }, '#finish');
  await signedIn(page);
  await page.waitForSelector('#finPills');
  await waitLogged(at, 'GET', '/admin/finish', 200);
  check(!logged(at, 'GET', '/admin/node/s3/finish'), 'the stale round was read');
  check(await page.$eval('#finNode', s => s.value) === 'main', 'the picker does not show the main round');
  check(!(await text(page, '#finPills')).includes('عالم 1200'), 'the modern world shows the 1200 pill');
  await shots(page, 'finish-main');
  at = mark();
  await choose(page, '#finNode', 's2');
  await page.waitForFunction(() => { const p = document.getElementById('finPills'); return p && p.textContent.includes('عالم 1200'); }, { timeout: WAIT_MS });
  await waitLogged(at, 'GET', '/admin/node/s2/finish', 200);
  check(await page.evaluate(() => localStorage.getItem('finNode')) === 's2', 'the pick is not stored');
  check((await text(page, '#finPills')).includes('عالم 1200: لا طيران ولا صواريخ'), 'no 1200 pill');
  await choose(page, '#armCountry', 'EGY');
  await waitLogged(at, 'GET', '/admin/node/s2/finish/country?c=EGY', 200);
  await settled(page);
  const places = await page.$$eval('#armPlace option', os => os.map(o => [o.value, o.textContent, o.selected]));
  same(places, [['0', 'القاهرة (العاصمة)', true], ['1', 'سيناء · أرض محتلة', false]], 'the places offered');
  const units = () => page.$$eval('input.unit', is => is.map(i => [i.dataset.type, i.value]));
  await press(page, '#armPreset');
  await press(page, '#armTimes');
  same(await units(), [['infantry', '500000000'], ['knight', ''], ['destroyer', '3000']], 'the preset times ten');
  await press(page, '#armZero');
  same(await units(), [['infantry', ''], ['knight', ''], ['destroyer', '']], 'emptied');
  await press(page, '#armGive');
  await waitToast(page, 'اكتب عدداً لنوع واحد على الأقل');
  await page.$eval('input.unit[data-type=knight]', i => { i.value = '12.7'; });
  const calls = nodeMark();
  await press(page, '#armGive');
  check((await text(page, '#dlgText')).includes('فرسان: '), 'the confirmation does not list the unit');
  await confirmDialog(page);
  await waitToast(page, /^تم: /);
  await settled(page);
  same(await nodePosts(calls, '/admin/finish/give'), [['/admin/finish/give', { country: 'EGY', units: { knight: 12 }, province: 0, spread: false }]], 'the giving');
  // The attack: the armed country attacks by default; itself, and no province ticked, are refused.
  await page.waitForSelector('#atkTarget');
  check(await page.$eval('#atkBy', s => s.value) === 'EGY', 'the attacker is not the armed country');
  await choose(page, '#atkTarget', 'EGY');
  await settled(page);
  await press(page, '#atkStart');
  await waitToast(page, 'اختر دولة أخرى للهجوم عليها');
  await choose(page, '#atkTarget', 'IRQ');
  await settled(page);
  check(await text(page, '#atkAll') === 'كل الأقاليم (3)', 'the all-provinces chip');
  // Toasts sit over the cards' lower edge.
  await clearToasts(page);
  await press(page, '#atkChosen');
  await page.waitForSelector('#atkProvinces');
  check(await page.$$eval('#atkProvinces input', is => is.length) === 2, 'a grey province is offered');
  await clearToasts(page);
  await press(page, '#atkStart');
  await waitToast(page, 'حدد إقليماً واحداً على الأقل');
  await clearToasts(page);
  await press(page, '#atkProvinces input[value="1"]');
  const calls2 = nodeMark();
  await press(page, '#atkStart');
  check(await confirmDialog(page) === 'هجوم مصر على العراق', 'the attack confirmation');
  await waitToast(page, 'بدأ الهجوم');
  same(await nodePosts(calls2, '/admin/finish/attack'), [['/admin/finish/attack', { by: 'EGY', at: 'IRQ', provinces: [1], supply: true }]], 'the attack');
  await settled(page);
  check((await text(page, '#campaigns')).includes('القصف الصاروخي'), 'the running phase is not shown');
  await shots(page, 'finish');
});

step('servers: linking the domain and a stored copy enable adding; a port left empty sends 22', async ({ page }) => {
  let at = mark();
  await openOn(page, 'main', 'servers');
  await waitLogged(at, 'GET', '/admin/nodes', 200);
  await page.waitForSelector('#addNode');
  check(await page.$eval('#cfDomain', i => i.value) === '', 'the domain field is not empty before linking');
  check(await page.$eval('#addNode', b => b.disabled), 'adding is possible before linking');
  check(await page.$('#noBundle') !== null, 'no note about the missing copy');
  await setField(page, '#cfDomain', ' fleet.test ');
  await setField(page, '#cfToken', ' dns-token ');
  at = mark();
  await press(page, '#saveDomain');
  await waitToast(page, 'رُبط Cloudflare');
  await waitLogged(at, 'POST', '/admin/cloudflare', 200);
  await page.waitForFunction(() => { const p = document.querySelector('#view-servers .cardhead .pill'); return p && p.textContent === 'fleet.test'; },
    { timeout: WAIT_MS });
  check(await page.$eval('#addNode', b => b.disabled), 'adding is possible without a stored copy');
  fs.mkdirSync(path.join(folder, 'data', 'releases'), { recursive: true });
  fs.writeFileSync(path.join(folder, 'data', 'releases', 'dravik-server.tar.gz'), 'stand-in copy');
  await page.evaluate(() => render());
  await page.waitForFunction(() => document.getElementById('addNode') && !document.getElementById('addNode').disabled, { timeout: WAIT_MS });
  check(await page.$('#noBundle') === null, 'the missing-copy note stays');
  await press(page, '#addNode');
  await waitToast(page, 'اكتب عنوان السيرفر');
  // s2's address: the server refuses it as added already, after the page has sent its body.
  await setField(page, '#newIp', '10.0.0.2');
  await setField(page, '#newPort', '');
  await setField(page, '#newPassword', 'root-password');
  seen.posts.length = 0;
  at = mark();
  await press(page, '#addNode');
  await waitLogged(at, 'POST', '/admin/nodes/add', 400);
  same(seen.posts.filter(p => p.url === '/admin/nodes/add').map(p => JSON.parse(p.body)),
    [{ name: '', ip: '10.0.0.2', ssh: 22, password: 'root-password' }], 'the add body');
  await shots(page, 'servers');
  // Off the page: its own reads every 5 s would mix with the next step's count.
  await page.evaluate(() => go('dash'));
});

step('servers: the page reads itself every 5 s while a node installs, and stops once left', async ({ base }) => {
  const page = await newPage(base);
  try {
    await openOn(page, 'main', 'servers');
    await page.waitForSelector('#addNode');
    await setField(page, '#newName', 'يُكتب الآن');
    let at = mark();
    await advanceClock(page, 5200);
    await waitLogged(at, 'GET', '/admin/nodes', 200);
    await settled(page);
    check(await page.$eval('#newName', i => i.value) === 'يُكتب الآن', 'the poll lost what was typed');
    await page.evaluate(() => go('dash'));
    await onView(page, 'dash');
    await settled(page);
    at = mark();
    await advanceClock(page, 11000);
    await new Promise(r => setTimeout(r, 300));
    check(!logged(at, 'GET', '/admin/nodes'), 'the servers page still reads after it was left: ' + since(at).map(r => r.line).join(' | '));
  } finally {
    await page.close();
  }
});

step('servers: a fleet reply that cannot be read leaves the page as it was', async ({ page }) => {
  await openOn(page, 'main', 'servers');
  await page.waitForSelector('tr[data-node=s2]');
  const at = mark();
  await page.evaluate(() => { localStorage.setItem('dravikAdmin', 'a-token-nobody-takes'); render(); });
  await waitLogged(at, 'GET', '/admin/nodes', 403);
  await settled(page);
  check(await page.$$eval('#servers tbody tr', rs => rs.length) === 3, 'the servers table is gone');
  check(!(await page.$eval('#console', e => e.hidden)), 'the plain fleet read signed out');
});

step('servers: removing the managed node manages the main server before the redraw', async ({ page }) => {
  await openOn(page, 's2', 'servers');
  await page.waitForSelector('tr[data-node=s2]');
  const at = mark();
  await press(page, 'tr[data-node=s2] [data-act=remove]');
  check(await confirmDialog(page) === 'إزالة السيرفر الثاني', 'the removal confirmation');
  await waitToast(page, 'أزيل السيرفر');
  await waitLogged(at, 'POST', '/admin/nodes/remove', 200);
  check(await page.evaluate(() => S.node) === 'main' && await page.evaluate(() => localStorage.getItem('dravikNode')) === 'main', 'main is not managed');
  const order = since(at).map(r => r.method + ' ' + r.target);
  const removed = order.indexOf('POST /admin/nodes/remove');
  const overview = order.indexOf('GET /admin/overview', removed);
  const redraw = order.indexOf('GET /admin/nodes', removed);
  check(overview > removed && (redraw === -1 || redraw > overview), 'the order of calls: ' + order.join(' | '));
  await page.waitForFunction(() => !document.querySelector('tr[data-node=s2]'), { timeout: WAIT_MS });
});

step('round 1 ends at its end time on its own, as the clock ends it', async ({ page }) => {
  const admin = { Authorization: 'Bearer ' + TOKEN };
  const end = new Date(Date.now() + 2000).toISOString();
  const changed = await fetch(page.base + '/admin/round/update', { method: 'POST', headers: admin, body: JSON.stringify({ end }) });
  check(changed.status === 200, 'the end was not moved: ' + changed.status);
  await until(async () => {
    const ov = await (await fetch(page.base + '/admin/overview', { headers: admin })).json();
    return ov.round.phase === 'finished';
  }, 'the clock to finish round 1');
});

step('an ended round shows as ended with its places, and the round page starts the next with its sign-up', async ({ page }) => {
  await openOn(page, 'main', 'dash');
  const ov = await page.evaluate(() => S.ov.round);
  check(ov.phase === 'finished' && ov.id === 1, 'the overview does not say round 1 ended: ' + ov.phase);
  const figures = await text(page, '#figures');
  check(figures.includes('انتهت') && !figures.includes('جارية') && !figures.includes('تنتهي بعد'), 'the figures: ' + figures);
  check(!(await page.$('#dashEnd')), 'the ended round still offers to end it');
  // Its final places, from the first, stand where the leaders stood.
  const places = await page.$$eval('#leaders li .who b', bs => bs.map(b => b.textContent));
  same(places, ov.results.slice(0, 10).map(x => x.name), 'the places shown');
  check(places.length === 7, 'not every seated player has a place: ' + places.length);
  await shots(page, 'round1-ended');

  await press(page, '#dashSettings');
  await onView(page, 'round');
  await settled(page);
  check(!(await page.$('#roundEnd')), 'the round page still offers to end the ended round');
  const at = mark();
  await clickLabel(page, '#view-round', 'إنشاء الجولة');
  await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: WAIT_MS });
  const said = await text(page, '#dialog');
  check(!said.includes('ستنتهي الجولة 1 الآن'), 'the confirmation promises to end the ended round: ' + said);
  check(await confirmDialog(page) === 'إنشاء جولة جديدة', 'no confirmation to create');
  await waitToast(page, 'أُنشئت الجولة 2');
  await waitLogged(at, 'POST', '/admin/round/create', 200);
  await onView(page, 'dash');
  await settled(page);
  const next = await page.evaluate(() => S.ov.round);
  check(next.id === 2 && next.phase === 'registration', 'round 2 is not waiting for sign-ups: ' + next.id + ' ' + next.phase);
  check((await text(page, '#figures')).includes('التسجيل مفتوح'), 'the figures do not show the sign-up');
  check(await page.$('#dashStart'), 'no start button in the sign-up');
  await shots(page, 'round2-registration');

  // The winners of round 1 for the prizes, from the first place down.
  await openOn(page, 'main', 'history');
  const rows = await page.$$eval('#winners tbody tr', trs => trs.map(tr => [...tr.children].slice(0, 2).map(td => td.textContent)));
  check(rows.length === 7, 'winners listed: ' + rows.length);
  same(rows.map(r => r[1]), ['1', '2', '3', '4', '5', '6', '7'], 'the prize places in order');
  // They joined from the round's page, without the sign-up form: each row says it has no contact.
  const phones = await page.$$eval('#winners tbody tr', trs => trs.map(tr => tr.children[3].textContent));
  same(phones, Array(7).fill('لم يترك بيانات تواصل'), 'the winners without contact details');
  const past = await text(page, '#pastRounds');
  check(past.includes('انتهت'), 'round 1 is not among the past rounds');
  await shots(page, 'round2-history');
});

step('the players sign up for round 2 and the dashboard starts it', async ({ page }) => {
  // Each seated player of round 1 comes back from his own device.
  for (let i = 0; i < SEATED.length; i++) {
    const joined = await fetch(page.base + '/api/join', { method: 'POST', body: JSON.stringify({ device: 'device-' + i + '-abcdefgh' }) });
    check(joined.status === 200, 'player ' + i + ' could not sign up: ' + joined.status + ' ' + await joined.text());
  }
  await openOn(page, 'main', 'dash');
  check(await page.evaluate(() => S.ov.round.registered) === SEATED.length, 'the sign-ups are not counted');
  const at = mark();
  await press(page, '#dashStart');
  check(await confirmDialog(page) === 'بدء الجولة الآن', 'no confirmation to start');
  await waitToast(page, 'انطلقت الجولة!');
  await waitLogged(at, 'POST', '/admin/round/start', 200);
  await settled(page);
  const r = await page.evaluate(() => S.ov.round);
  check(r.id === 2 && r.phase === 'running' && r.playing === SEATED.length, 'round 2 is not running with its players: ' + JSON.stringify([r.id, r.phase, r.playing]));
});

step('ending the round from the dashboard replaces the overview at once and opens the next round\'s sign-up', async ({ page }) => {
  await open(page, { dravikAdmin: TOKEN, dravikNode: 'main' }, '#dash');
  await signedIn(page);
  await onView(page, 'dash');
  await page.waitForFunction(() => document.getElementById('leaders').tagName === 'OL', { timeout: WAIT_MS });
  await new Promise(r => setTimeout(r, 500));
  const before = await page.evaluate(() => S.ov.round.id);
  await shots(page, 'round2-running');
  const at = mark();
  await page.click('#dashEnd');
  check(await confirmDialog(page) === 'إنهاء الجولة', 'no confirmation to end');
  await waitToast(page, 'انتهت الجولة وأُعلن الفائزون');
  await waitLogged(at, 'POST', '/admin/round/end', 200);
  // The dialog promises the next round's sign-up: the end is followed by its opening.
  await waitLogged(at, 'POST', '/admin/round/create', 200);
  const order = since(at).filter(r => r.method === 'POST').map(r => r.target);
  same(order, ['/admin/round/end', '/admin/round/create'], 'the calls of the end');
  const create = JSON.parse(seen.posts.filter(p => p.url === '/admin/round/create').pop().body);
  same(create, { confirm: true }, 'the creation changes no setting');
  await settled(page);
  check(!logged(at, 'GET', '/admin/overview'), 'the page read the overview again');
  const next = await page.evaluate(() => S.ov.round);
  check(next.id === before + 1 && next.phase === 'registration', 'the next round is not waiting for sign-ups: ' + next.id + ' ' + next.phase);
  check((await text(page, '#figures')).includes('التسجيل مفتوح'), 'the figures do not show the sign-up');
  check(!(await page.$('#dashEnd')) && await page.$('#dashStart'), 'the dashboard offers no start for the next round');
  await shots(page, 'round3-registration');
  check((await text(page, '#figures')).includes(await page.evaluate(() => num(0) + ' / ')), 'the player count is not the new overview\'s');
});

// ---- the run ------------------------------------------------------------------------------

async function main() {
  check(SERVER && ASSETS, 'usage: node admin_page_test.mjs --server <dravik-server> --assets <assets folder> --out <folder>');
  fs.mkdirSync(OUT, { recursive: true });
  const certificate = makeCertificate(folder, ['s2.fleet.test', 's3.fleet.test']);
  standIn = await startStandIn(certificate);
  const { base } = await startServer(certificate);
  browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, protocolTimeout: 60000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--lang=ar'],
  });
  const page = await newPage(base);
  // --only <pattern> runs the steps whose names match, for working on one page.
  const only = args.only ? new RegExp(args.only) : null;
  for (const [name, fn] of steps) {
    if (only && !only.test(name)) continue;
    const started = Date.now();
    try {
      await fn({ base, page });
      console.log('ok   ' + name + ' (' + (Date.now() - started) + ' ms)');
    } catch (e) {
      failures.push(name + ': ' + e.message);
      console.log('FAIL ' + name + ': ' + e.message + (process.env.DRAVIK_TRACE ? '\n' + e.stack : ''));
    }
  }
  const violations = await page.evaluate(() => window.__violations || []);
  if (violations.length) failures.push('content security policy violations: ' + violations.join(' | '));
  if (seen.errors.length) failures.push('page errors: ' + seen.errors.join(' | '));
  if (seen.dialogs.length) failures.push('browser dialogs opened: ' + seen.dialogs.join(' | '));
  if (seen.console.length) failures.push('console errors: ' + seen.console.join(' | '));
  console.log('screenshots in ' + OUT);
}

main().catch(e => failures.push('the run: ' + (e && e.stack || e))).finally(async () => {
  clearTimeout(watchdog);
  await cleanUp();
  for (const f of failures) console.error('FAIL ' + f);
  console.log(failures.length ? failures.length + ' failed' : 'all passed');
  process.exit(failures.length ? 1 : 0);
});
