// The page in Debian's chromium, held against the native tool: the items
// and report rows it shows, the records and converted texts it downloads,
// its messages for bad files, its progress on a large file, and no request
// beyond its own files.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {chromium} = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const PAGE_DIR = process.env.PAGE_DIR || path.join(ROOT, 'build-wasm', 'page');
const PIMCONV = process.env.PIMCONV || path.join(ROOT, 'build', 'tools', 'pimconv', 'pimconv');
const CONFIG = path.join(ROOT, 'config', 'example.json');
const FIXTURES = path.join(__dirname, 'fixtures');
const CORPUS = path.join(ROOT, '..', 'shared', 'corpus');
// The page starts in the browser's zone; the tool is given the same one.
const ZONE = 'Europe/Berlin';
// A task without a start starts now: both run on the same fixed clock.
const NOW = '2024-05-01T12:00:00';
const TMP = fs.mkdtempSync(path.join(os.tmpdir(), 'pimconv-web-'));

const BACKUP = ['phonebook-1.vcf', 'phonebook-2.vcf', 'calendar.vcs'].map((f) => path.join(FIXTURES, f));

// The native tool; its standard output as bytes and its error lines.
function pimconv(args, zone = ZONE) {
  const run = spawnSync(PIMCONV, [...args, '--tz', zone, '--now', NOW], {maxBuffer: 1 << 28});
  assert.ok(run.status === 0 || run.status === 1, `pimconv ${args.join(' ')}: ${run.stderr}`);
  return {out: run.stdout, err: run.stderr.toString().split('\n').filter(Boolean)};
}

function kindsOf(file) {
  const text = fs.readFileSync(file, 'latin1');
  const kinds = [];
  if (/^(?:\u00EF\u00BB\u00BF)?BEGIN:VCARD/im.test(text)) kinds.push('contact');
  if (/^(?:\u00EF\u00BB\u00BF)?BEGIN:VCALENDAR/im.test(text)) kinds.push('event', 'task');
  return kinds;
}

// What the tool reads of the files with the old phone: records and the
// rows of its read-loss report, per kind, the files in order.
function nativeImport(files, model, zone = ZONE) {
  const result = {contact: [], event: [], task: []};
  for (const file of files) {
    for (const kind of kindsOf(file)) {
      const report = path.join(TMP, 'report.json');
      const {out} = pimconv(['import', '--type', kind, '--config', CONFIG, '--model', model,
                             '--report-json', report, file], zone);
      const losses = JSON.parse(fs.readFileSync(report, 'utf8')).losses;
      JSON.parse(out.toString()).forEach((record, index) => {
        result[kind].push({file: path.basename(file), index, record,
                           losses: losses.filter((l) => l.item === index)});
      });
    }
  }
  return result;
}

// convert of each file, contacts in one text, events then tasks in another.
function nativeConvert(files, from, to, zone = ZONE) {
  const texts = {contact: [], event: [], task: []};
  for (const kind of ['contact', 'event', 'task'])
    for (const file of files)
      if (kindsOf(file).includes(kind))
        texts[kind].push(pimconv(['convert', '--type', kind, '--config', CONFIG, '--from-model', from,
                                  ...to, file], zone).out);
  return {vcf: Buffer.concat(texts.contact), vcs: Buffer.concat([...texts.event, ...texts.task])};
}

let server;
let origin;
let browser;
const outside = [];  // requests for anything but the page's own files

test.before(async () => {
  assert.ok(fs.existsSync(path.join(PAGE_DIR, 'pimconv.js')), `${PAGE_DIR}/pimconv.js: build it with ./run web`);
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};
  server = http.createServer((req, res) => {
    const name = path.join(PAGE_DIR, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
    if (!file.startsWith(PAGE_DIR) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                   args: ['--no-sandbox'], env: {...process.env, TZ: ZONE}});
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(TMP, {recursive: true, force: true});
});

async function openPage(url = `${origin}/?now=${NOW}`, contextOptions = {}) {
  const context = await browser.newContext({acceptDownloads: true, viewport: {width: 1100, height: 900},
                                            ...contextOptions});
  // Every request of the page and its worker passes here: only the page's
  // own files (and the module's data: and blob: URLs) may go.
  await context.route('**/*', (route) => {
    const u = route.request().url();
    if (u.startsWith(`${origin}/`) || u.startsWith('file://') || u.startsWith('data:') || u.startsWith('blob:'))
      return route.continue();
    outside.push(u);
    return route.abort();
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'ready', null, {timeout: 30000});
  page.pageErrors = errors;
  return page;
}

// Runs an action of the page and waits for the conversion it starts.
async function settled(page, action) {
  await page.evaluate(() => { document.body.dataset.state = 'waiting'; });
  await action();
  await page.waitForFunction(() => ['converted', 'read', 'failed'].includes(document.body.dataset.state), null,
                             {timeout: 120000});
}

const upload = (page, files, selector = '#files') => settled(page, () => page.setInputFiles(selector, files));
const pickModel = (page, model) => settled(page, () => page.selectOption('#to-model', model));

async function downloadOf(page, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#downloads a[download="${name}"]`)]);
  return fs.readFileSync(await download.path());
}

const shownRows = (page) => page.$$eval('tr.item, tr.loss', (rows) => rows.map((r) => ({...r.dataset,
  cells: [...r.cells].map((c) => c.textContent)})));
const messages = (page) => page.$$eval('#message-list li', (items) => items.map((li) => li.textContent));

// The rows the page shows for what the tool read: each item, its report
// rows right after it.
function expectedRows(read) {
  const rows = [];
  for (const kind of ['contact', 'event', 'task']) {
    for (const item of read[kind]) {
      rows.push({item: `${item.file} ${kind} ${item.index}`, record: item.record});
      for (const l of item.losses) rows.push({loss: `${l.item} ${l.line} ${l.property} ${l.reason}`});
    }
  }
  return rows;
}

function assertRows(shown, read) {
  // The page lists each file's kinds together, the tool each kind's files:
  // both are compared item by item, each with its report rows.
  const expected = expectedRows(read);
  const byItem = (rows) => {
    const groups = new Map();
    let current = null;
    for (const row of rows) {
      if (row.item) {
        current = {row, losses: []};
        groups.set(row.item, current);
      } else {
        current.losses.push(row.loss);
      }
    }
    return groups;
  };
  const got = byItem(shown.map((r) => (r.property
    ? {loss: `${r.item} ${r.line} ${r.property} ${r.reason}`}
    : {item: `${r.file} ${r.kind} ${r.index}`, cells: r.cells})));
  const want = byItem(expected);
  assert.deepEqual([...got.keys()].sort(), [...want.keys()].sort());
  for (const [key, {row, losses}] of want) {
    const shownItem = got.get(key);
    assert.deepEqual(shownItem.losses, losses, `report rows of ${key}`);
    const r = row.record;
    if (key.includes(' contact ')) {
      const name = r.fullName || [r.firstName, r.lastName].filter(Boolean).join(' ');
      assert.equal(shownItem.row.cells[2], name, `name of ${key}`);
      assert.equal(shownItem.row.cells[5], r.company, `company of ${key}`);
      for (const email of [r.email1, r.email2, r.email3, r.email4].filter(Boolean))
        assert.ok(shownItem.row.cells[4].includes(email), `e-mail ${email} of ${key}`);
      for (const number of [r.mobilePhone, r.homePhone, r.businessPhone].filter(Boolean))
        assert.ok(shownItem.row.cells[3].includes(number), `number ${number} of ${key}`);
    } else {
      assert.equal(shownItem.row.cells[3], r.subject, `subject of ${key}`);
    }
  }
}

// The phone texts of ../shared/corpus, where present (a user's clone has none).
const corpusTexts = () => ['vcard21', 'vcal10', 'other'].flatMap((d) => {
  const dir = path.join(CORPUS, d);
  return fs.existsSync(dir) ? fs.readdirSync(dir).sort().map((f) => path.join(dir, f)) : [];
});

test('a backup of several files and the corpus texts: the items, report rows and records of import', async () => {
  const files = [...BACKUP, ...corpusTexts()];
  const page = await openPage();
  await upload(page, files);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'converted');
  const read = nativeImport(files, 'Generic');
  assertRows(await shownRows(page), read);
  // The records downloaded are import's, file after file.
  for (const kind of ['contact', 'event', 'task']) {
    const records = JSON.parse((await downloadOf(page, `${kind}-records.json`)).toString());
    assert.deepEqual(records, read[kind].map((i) => i.record), `${kind} records`);
  }
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('converted for a model, a DevInf and a profile: the bytes of convert, and the rows of check', async () => {
  const page = await openPage();
  await upload(page, BACKUP);
  await pickModel(page, 'Demo-F4');
  // The README's picture of the page (build-wasm/screenshot.png).
  await page.screenshot({path: path.join(PAGE_DIR, '..', 'screenshot.png'), fullPage: true});
  let want = nativeConvert(BACKUP, 'Generic', ['--to-model', 'Demo-F4']);
  assert.ok(want.vcf.length > 0 && want.vcs.length > 0);
  assert.ok((await downloadOf(page, 'converted.vcf')).equals(want.vcf), 'contacts for Demo-F4');
  assert.ok((await downloadOf(page, 'converted.vcs')).equals(want.vcs), 'calendar for Demo-F4');

  // The check table: the fields check --json reports for the same texts.
  const expected = [];
  for (const file of BACKUP)
    for (const kind of kindsOf(file)) {
      const {out} = pimconv(['check', '--type', kind, '--config', CONFIG, '--from-model', 'Generic',
                             '--to-model', 'Demo-F4', '--json', file]);
      for (const item of JSON.parse(out.toString()).items)
        for (const f of item.fields) expected.push(`${path.basename(file)} ${item.index} ${f.field} ${f.loss}`);
    }
  const shown = await page.$$eval('#check tr.field', (rows) => rows.map((r) =>
    `${r.dataset.file} ${r.dataset.index} ${r.dataset.field} ${r.cells[3].textContent.replace(/ \(.*$/, '')}`));
  assert.deepEqual(shown.sort(), expected.sort());

  const devinf = path.join(ROOT, 'config', 'devinf-phone-1.1.xml');
  await pickModel(page, 'Generic');
  await upload(page, [devinf], '#devinf');
  want = nativeConvert(BACKUP, 'Generic', ['--to-model', 'Generic', '--to-devinf', devinf]);
  assert.ok((await downloadOf(page, 'converted.vcf')).equals(want.vcf), 'contacts for the DevInf');
  assert.ok((await downloadOf(page, 'converted.vcs')).equals(want.vcs), 'calendar for the DevInf');

  // A device profile in place of the DevInf: the profile-driven writers.
  const profile = path.join(ROOT, 'config', 'profiles', 'example-0.json');
  await upload(page, [profile], '#profile');
  want = nativeConvert(BACKUP, 'Generic', ['--to-model', 'Generic', '--to-profile', profile]);
  assert.ok((await downloadOf(page, 'converted.vcf')).equals(want.vcf), 'contacts for the profile');
  assert.ok((await downloadOf(page, 'converted.vcs')).equals(want.vcs), 'calendar for the profile');
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('bad files get a message naming the file and what is wrong', async () => {
  const page = await openPage();
  const junk = path.join(TMP, 'photo.vcf');
  fs.writeFileSync(junk, Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x0a, 0x00]));
  const brokenCard = path.join(TMP, 'broken.vcf');
  fs.writeFileSync(brokenCard, 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:Solo;Han\r\n');
  await upload(page, [junk]);
  assert.deepEqual(await messages(page), ['photo.vcf: no vCard in the input (no BEGIN:VCARD line)']);
  assert.equal(await page.isVisible('#step-to'), false);

  const badDevinf = path.join(TMP, 'phone.xml');
  fs.writeFileSync(badDevinf, '<DevInf><CTCap>');
  await upload(page, [path.join(FIXTURES, 'phonebook-2.vcf')]);
  await upload(page, [badDevinf], '#devinf');
  const native = spawnSync(PIMCONV, ['convert', '--type', 'contact', '--config', CONFIG, '--from-model', 'Generic',
                                     '--to-model', 'Generic', '--to-devinf', 'phone.xml',
                                     path.join(FIXTURES, 'phonebook-2.vcf')], {cwd: TMP});
  assert.equal(native.status, 2);
  const line = native.stderr.toString().trim().replace(/^pimconv: /, '');
  assert.match(line, /^phone\.xml: /);
  assert.deepEqual(await messages(page), [`new phone: ${line}`]);

  // A configuration that is not JSON: the old phone is not set up.
  fs.writeFileSync(path.join(TMP, 'mine.json'), '{"models": [');
  await upload(page, [path.join(TMP, 'mine.json')], '#config');
  const config = spawnSync(PIMCONV, ['import', '--type', 'contact', '--config', 'mine.json', '--model', 'Generic',
                                     path.join(FIXTURES, 'phonebook-2.vcf')], {cwd: TMP});
  assert.equal(config.status, 2);
  const configLine = config.stderr.toString().trim().replace(/^pimconv: /, '');
  assert.match(configLine, /^mine\.json: /);
  assert.deepEqual(await messages(page), [`old phone: ${configLine}`]);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

const pickZone = (page, zone) => page.fill('#zone', zone).then(() => page.dispatchEvent('#zone', 'change'));

test('calendars in the browser\'s zone and in zones picked: the records of import and the bytes of convert', async () => {
  const files = [path.join(FIXTURES, 'calendar.vcs'), path.join(FIXTURES, 'seasons.vcs')];
  // A browser in a zone of neither picked: each conversion is in the zone picked.
  const page = await openPage(undefined, {timezoneId: 'Asia/Tokyo'});
  assert.equal(await page.inputValue('#zone'), 'Asia/Tokyo');
  await upload(page, files);
  await pickModel(page, 'Demo-F4');
  const texts = new Set();
  for (const zone of ['Asia/Tokyo', 'Europe/Berlin', 'America/New_York']) {
    if (zone !== 'Asia/Tokyo') await settled(page, () => pickZone(page, zone));
    const want = nativeConvert(files, 'Generic', ['--to-model', 'Demo-F4'], zone);
    texts.add(want.vcs.toString('latin1'));
    assert.ok((await downloadOf(page, 'converted.vcs')).equals(want.vcs), `calendar in ${zone}`);
    const read = nativeImport(files, 'Generic', zone);
    for (const kind of ['event', 'task'])
      assert.deepEqual(JSON.parse((await downloadOf(page, `${kind}-records.json`)).toString()),
                       read[kind].map((i) => i.record), `${kind} records in ${zone}`);
  }
  // The zones convert differently: each comparison was worth making.
  assert.equal(texts.size, 3);
  assert.deepEqual(await messages(page), []);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('a zone the module does not know: a plain message, and the phone is not set up', async () => {
  const page = await openPage();
  await upload(page, [path.join(FIXTURES, 'calendar.vcs')]);
  await pickZone(page, 'Mars/Base');
  assert.deepEqual(await messages(page), ['Time zone "Mars/Base" is not known: pick one of the list, such as Europe/Berlin.']);
  assert.equal(await page.inputValue('#zone'), ZONE);
  // The module's own answer, as the tool and the Python module word it; a
  // name that is a link of tzdata is a zone too.
  await page.addScriptTag({url: 'pimconv.js'});
  const answers = await page.evaluate(async () => {
    const module = await createPimconv();
    const none = new Uint8Array(0);
    return ['Mars/Base', '../../data/config/example.json', 'US/Eastern', ''].map((tz) => {
      const phone = new module.Phone();
      const result = JSON.parse(phone.setup(JSON.stringify({kind: 'event', model: 'Generic', tz}), none, none, none));
      phone.delete();
      return [tz, result.ok, result.option, result.error];
    });
  });
  assert.deepEqual(answers, [
    ['Mars/Base', false, 'tz', 'tz: unknown time zone "Mars/Base"'],
    ['../../data/config/example.json', false, 'tz', 'tz: unknown time zone "../../data/config/example.json"'],
    ['US/Eastern', true, '', ''],
    ['', true, '', ''],
  ]);
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('a large file shows its progress and finishes', async () => {
  const count = 3000;
  const cards = [];
  for (let i = 0; i < count; i++)
    cards.push(`BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person${i};Test\r\nTEL;CELL:+4917${String(i).padStart(8, '0')}\r\n` +
               `EMAIL;INTERNET:p${i}@example.org\r\nEND:VCARD\r\n`);
  const big = path.join(TMP, 'large.vcf');
  fs.writeFileSync(big, cards.join(''));
  const page = await openPage();
  await page.evaluate(() => {
    window.progressSeen = [];
    new MutationObserver(() => window.progressSeen.push(document.getElementById('progress-label').textContent))
      .observe(document.getElementById('progress-label'), {childList: true, characterData: true, subtree: true});
  });
  await upload(page, [big]);
  const seen = await page.evaluate(() => window.progressSeen);
  assert.ok(seen.some((t) => /^Reading: (\d+) of 3000 items$/.test(t) && !/: (0|3000) of/.test(t)), seen.join('|'));
  assert.ok(seen.includes('Converting: 3000 of 3000 items'), seen.join('|'));
  assert.match(await page.textContent('#items-summary'), /^Read 3000 contacts; 0 lines not taken\. The table shows the first 1000/);
  const want = nativeConvert([big], 'Generic', ['--to-model', 'Generic']);
  assert.ok((await downloadOf(page, 'converted.vcf')).equals(want.vcf));
  await page.context().close();
});

test('from file:// the page converts on its own thread', async () => {
  const page = await openPage(`file://${PAGE_DIR}/index.html?now=${NOW}`);
  await upload(page, [path.join(FIXTURES, 'phonebook-1.vcf')]);
  assertRows(await shownRows(page), nativeImport([path.join(FIXTURES, 'phonebook-1.vcf')], 'Generic'));
  assert.deepEqual(page.pageErrors, []);
  await page.context().close();
});

test('no request left 127.0.0.1', () => {
  assert.deepEqual(outside, []);
});
