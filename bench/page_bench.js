// The page against the native tool (./run bench --page): reading the
// generated contacts through the page's worker, against pimconv import of
// the same file (without and with the read-loss report, which the page
// always makes), and the time from opening the page to its first
// conversion of a small file. Prints one line per figure; the median of
// ROUNDS runs (default 3).
//   node bench/page_bench.js CONTACTS.vcf
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');

const ROOT = path.resolve(__dirname, '..');
const {chromium} = require(path.join(ROOT, 'web', 'node_modules', 'playwright-core'));
const PAGE_DIR = process.env.PAGE_DIR || path.join(ROOT, 'build-wasm', 'page');
const PIMCONV = process.env.PIMCONV || path.join(ROOT, 'build', 'tools', 'pimconv', 'pimconv');
const ROUNDS = Number(process.env.ROUNDS || 3);
const CONTACTS = process.argv[2];
const CONFIG = path.join(ROOT, 'config', 'example.json');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeSeconds(extra) {
  const times = [];
  for (let i = 0; i < ROUNDS; i++) {
    const start = process.hrtime.bigint();
    const run = spawnSync(PIMCONV, ['import', '--type', 'contact', '--config', CONFIG, '--model', 'Generic', '-q',
                                    ...extra, CONTACTS], {maxBuffer: 1 << 30});
    if (run.status !== 0) throw new Error(`pimconv import: ${run.stderr}`);
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return median(times);
}

async function main() {
  if (!CONTACTS) throw new Error('usage: node bench/page_bench.js CONTACTS.vcf');
  const items = (fs.readFileSync(CONTACTS, 'latin1').match(/^BEGIN:VCARD/gim) || []).length;
  const server = http.createServer((req, res) => {
    const file = path.join(PAGE_DIR, new URL(req.url, 'http://x').pathname.replace(/\/$/, '/index.html'));
    if (!file.startsWith(PAGE_DIR) || !fs.existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, {'Content-Type': file.endsWith('.html') ? 'text/html' : 'text/javascript'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         args: ['--no-sandbox']});
  const marks = (page) => page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])));

  const read = [];
  const first = [];
  const small = path.join(ROOT, 'examples', 'contact.vcf');
  for (let i = 0; i < ROUNDS; i++) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state === 'ready', null, {timeout: 60000});
    await page.setInputFiles('#files', small);
    await page.waitForFunction(() => document.body.dataset.state === 'converted', null, {timeout: 60000});
    first.push((await marks(page))['pimconv-converted'] / 1000);
    await page.evaluate(() => performance.clearMarks());
    await page.setInputFiles('#files', CONTACTS);
    await page.waitForFunction(() => performance.getEntriesByName('pimconv-read-done').length > 0, null,
                               {timeout: 600000});
    const m = await marks(page);
    read.push((m['pimconv-read-done'] - m['pimconv-read']) / 1000);
    await page.close();
  }
  await browser.close();
  server.close();

  const plain = nativeSeconds([]);
  const report = path.join(os.tmpdir(), `pimconv-bench-report-${process.pid}.json`);
  const withReport = nativeSeconds(['--report-json', report]);
  fs.rmSync(report, {force: true});
  const pageRead = median(read);
  const rate = (s) => `${(s).toFixed(3)} s, ${Math.round(items / s)} items/s`;
  console.log(`page: first conversion ready ${median(first).toFixed(3)} s after opening it (goal: 2 s)`);
  console.log(`page: reading ${items} contacts in the worker: ${rate(pageRead)}`);
  console.log(`tool: pimconv import: ${rate(plain)}; page at ${(plain / pageRead).toFixed(2)} of its speed`);
  console.log(`tool: pimconv import --report-json: ${rate(withReport)}; page at ` +
              `${(withReport / pageRead).toFixed(2)} of its speed (goal: 0.33)`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
