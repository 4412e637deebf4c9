// The page: files in, the old phone, the items read, the new phone, what it
// would not receive, the downloads. The conversions run in engine.js, in a
// worker where the page can start one.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const kShownItems = 1000;  // rows a table shows; the downloads hold every item

  const state = {
    files: [],         // {name, bytes}
    config: null,      // {name, bytes, stamp}
    devinf: null,      // {name, bytes, stamp}: the new phone's capabilities
    profile: null,     // {name, bytes, stamp}: or its device profile
    example: '',       // the shipped configuration's text
    zones: new Set(),  // the tzdata names the module knows
    zone: '',          // the phones' zone; '' the browser's as the module's C library sees it
    read: null,        // the last read-done message
    ready: false,      // the module is loaded
    busy: false,
    queued: null,      // the request that waits for the current one
    stamp: 0,
  };

  // ---- the engine ----------------------------------------------------
  let send;
  // ?now=2024-05-01T12:00:00 fixes the converter's clock, as the tool's --now.
  const now = new URLSearchParams(location.search).get('now') || '';
  function startEngine() {
    const receive = (message) => onEngine(message);
    if (location.protocol !== 'file:' && typeof Worker !== 'undefined') {
      try {
        const worker = new Worker('worker.js');
        worker.onmessage = (event) => receive(event.data);
        worker.onerror = (event) => showFatal(`The converter did not start: ${event.message || 'worker error'}`);
        send = (message, transfer) => worker.postMessage(message, transfer || []);
        send({op: 'init', now});
        return;
      } catch (e) {
        // Fall through: the page converts on its own thread.
      }
    }
    // From file:// a browser starts no worker; the module then runs here,
    // and the page waits while a large file converts.
    const script = document.createElement('script');
    script.src = 'pimconv.js';
    script.onload = () => {
      const engine = PimconvEngine.create((message) => setTimeout(() => receive(message)));
      send = (message) => setTimeout(() => engine.handle(message));
      send({op: 'init', now});
    };
    script.onerror = () => showFatal('pimconv.js is missing beside this page: build it with ./run web');
    document.head.appendChild(script);
  }

  function request(message) {
    if (state.busy || !state.ready) {
      state.queued = message;
      return;
    }
    state.busy = true;
    document.body.dataset.state = 'busy';
    send(message);
  }

  function finished() {
    state.busy = false;
    if (state.queued) {
      const next = state.queued;
      state.queued = null;
      request(next);
    }
  }

  function onEngine(message) {
    switch (message.op) {
    case 'ready':
      state.example = message.configuration;
      state.ready = true;
      fillModels();
      fillZones(message.zones);
      document.body.dataset.state = 'ready';
      if (state.queued) {
        const next = state.queued;
        state.queued = null;
        next.from = phoneOptions($('from-model').value, null);
        request(next);
      }
      break;
    case 'progress':
      showProgress(message);
      break;
    case 'read-done':
      // Marks for the benchmark: the read as the worker did it, the
      // conversion once shown.
      performance.mark('pimconv-read-done');
      $('progress-box').hidden = true;
      state.read = message;
      showItems(message.files);
      finished();
      if (!state.queued && hasItems()) convert();
      else if (!state.queued) document.body.dataset.state = 'read';
      break;
    case 'convert-done':
      $('progress-box').hidden = true;
      showConversion(message);
      performance.mark('pimconv-converted');
      finished();
      if (!state.busy) document.body.dataset.state = 'converted';
      break;
    case 'failed':
      $('progress-box').hidden = true;
      showFatal(`The converter stopped: ${message.error}`);
      finished();
      break;
    }
  }

  // ---- phones ----------------------------------------------------------
  function models() {
    let text = state.example;
    if (state.config) text = new TextDecoder().decode(state.config.bytes);
    let names = [];
    try {
      const config = JSON.parse(text);
      names = (config.models || []).map((m) => m.name).filter((n) => typeof n === 'string');
    } catch (e) {
      // The set-up of the phone names the fault with its place.
    }
    const generic = names.filter((n) => n === 'Generic');
    return [...generic, ...names.filter((n) => n !== 'Generic')];
  }

  function fillModels() {
    for (const id of ['from-model', 'to-model']) {
      const select = $(id);
      const before = select.value;
      select.replaceChildren();
      for (const name of models()) select.add(new Option(name, name));
      if ([...select.options].some((o) => o.value === before)) select.value = before;
    }
    noteTo();
  }

  function phoneOptions(model, devinf, profile) {
    const o = {model, tz: state.zone};
    if (state.config) {
      o.configName = state.config.name;
      o.config = state.config.bytes;
      o.stamp = `c${state.config.stamp}`;
    }
    if (devinf) {
      o.devinfName = devinf.name;
      o.devinf = devinf.bytes;
      o.stamp = `${o.stamp || ''}d${devinf.stamp}`;
    }
    if (profile) {
      o.profileName = profile.name;
      o.profile = profile.bytes;
      o.stamp = `${o.stamp || ''}p${profile.stamp}`;
    }
    return o;
  }

  function noteTo() {
    const file = state.devinf || state.profile;
    $('to-note').textContent = file
      ? `What the phone can take comes from ${file.name}; the model gives its family.`
      : 'Pick the model of the new phone, or give the device information it sends (a DevInf file) ' +
        'or its device profile.';
    $('devinf-clear').hidden = !file;
  }

  // ---- the zone ---------------------------------------------------------
  // The browser's own zone, when it names one.
  const browserZone = () => {
    try {
      return Intl.DateTimeFormat().resolvedOptions().timeZone || '';
    } catch (e) {
      return '';
    }
  };

  function fillZones(names) {
    state.zones = new Set(names);
    const list = $('zones');
    list.replaceChildren();
    // The zones by place (and UTC); the module knows the older names too.
    const listed = names.filter((n) => /^(Africa|America|Antarctica|Arctic|Asia|Atlantic|Australia|Europe|Indian|Pacific)\//.test(n) ||
                                       n === 'UTC');
    for (const name of listed) list.appendChild(new Option(name));
    const own = browserZone();
    state.zone = state.zones.has(own) ? own : '';
    showZone();
  }

  function showZone() {
    $('zone').value = state.zone;
    $('zone').placeholder = "this browser's zone";
  }

  function pickZone() {
    const name = $('zone').value.trim();
    if (name === state.zone) return;
    if (name && !state.zones.has(name)) {
      showZone();
      clearMessages();
      message(`Time zone "${name}" is not known: pick one of the list, such as Europe/Berlin.`, 'zone');
      return;
    }
    state.zone = name;
    showZone();
    read();
  }

  // ---- reading and converting ------------------------------------------
  function read() {
    clearMessages();
    if (!state.files.length) {
      for (const id of ['step-items', 'step-to', 'step-check', 'step-download']) $(id).hidden = true;
      return;
    }
    // Copies: the engine keeps nothing of the page's buffers.
    const files = state.files.map((f) => ({name: f.name, bytes: f.bytes.slice(0)}));
    performance.mark('pimconv-read');
    request({op: 'read', files, from: phoneOptions($('from-model').value, null)});
  }

  function convert() {
    request({op: 'convert', to: phoneOptions($('to-model').value, state.devinf, state.profile)});
  }

  function hasItems() {
    return state.read && state.read.files.some((f) => f.kinds.some((k) => k.items.length));
  }

  function showProgress(message) {
    const box = $('progress-box');
    box.hidden = false;
    const bar = $('progress');
    bar.max = Math.max(1, message.total);
    bar.value = message.done;
    $('progress-label').textContent =
      `${message.phase === 'read' ? 'Reading' : 'Converting'}: ${message.done} of ${message.total} items`;
  }

  // ---- messages ----------------------------------------------------------
  function clearMessages() {
    $('message-list').replaceChildren();
    $('messages').hidden = true;
  }

  function message(text, kind) {
    const li = document.createElement('li');
    li.textContent = text;
    if (kind) li.className = kind;
    $('message-list').appendChild(li);
    $('messages').hidden = false;
  }

  function showFatal(text) {
    message(text, 'fatal');
    document.body.dataset.state = 'failed';
  }

  // ---- the items -----------------------------------------------------------
  const kNumbers = ['mobilePhone', 'homePhone', 'businessPhone', 'homeMobile', 'businessMobile', 'primaryPhone',
                    'pager', 'homeFax', 'businessFax', 'otherFax'];
  const kEmails = ['email1', 'email2', 'email3', 'email4'];
  const kDays = [[1, 'Sun'], [2, 'Mon'], [4, 'Tue'], [8, 'Wed'], [16, 'Thu'], [32, 'Fri'], [64, 'Sat']];

  const nonEmpty = (record, keys) => keys.map((k) => record[k]).filter((v) => typeof v === 'string' && v !== '');
  const dateText = (v) => (typeof v === 'string' && /^\d{4}-/.test(v) ? v.replace('T', ' ') : (v == null ? '' : String(v)));

  function ruleText(r) {
    if (!r.isRecurring) return '';
    const every = r.interval > 1 ? `every ${r.interval} ` : 'every ';
    const days = kDays.filter(([bit]) => r.dayOfWeekMask & bit).map(([, d]) => d).join(' ');
    const unit = {1: 'days', 2: 'weeks', 3: 'months', 4: 'months', 5: 'years', 6: 'years', 7: 'weekday'}[r.recurrenceType];
    let text = r.recurrenceType === 7 ? 'every weekday'
      : `${every}${r.interval > 1 ? unit : unit.replace(/s$/, '')}`;
    if (r.recurrenceType === 2 && days) text += ` on ${days}`;
    // A day or month of 0 is the start's own.
    if (r.recurrenceType === 3 && r.dayOfMonth > 0) text += ` on day ${r.dayOfMonth}`;
    if (r.recurrenceType === 4) text += ` in week ${r.instance}${days ? ` on ${days}` : ''}`;
    if (r.recurrenceType === 6 && r.monthOfYear > 0) text += ` in month ${r.monthOfYear}`;
    if (r.occurrences > 0) text += `, ${r.occurrences} times`;
    else if (typeof r.patternEnd === 'string' && /^\d/.test(r.patternEnd)) text += `, until ${r.patternEnd.slice(0, 10)}`;
    return text;
  }

  function cell(tr, text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    tr.appendChild(td);
    return td;
  }

  function itemRow(file, kind, item, record) {
    const tr = document.createElement('tr');
    tr.className = 'item';
    tr.dataset.file = file;
    tr.dataset.kind = kind;
    tr.dataset.index = item.index;
    cell(tr, file);
    cell(tr, String(item.index));
    if (kind === 'contact') {
      const name = record.fullName || [record.firstName, record.lastName].filter(Boolean).join(' ');
      cell(tr, name, 'name');
      cell(tr, nonEmpty(record, kNumbers).join(', '), 'numbers');
      cell(tr, nonEmpty(record, kEmails).join(', '), 'emails');
      cell(tr, record.company || '', 'company');
    } else {
      cell(tr, kind);
      cell(tr, record.subject || '', 'subject');
      cell(tr, dateText(kind === 'task' && record.start == null ? record.due : record.start), 'start');
      cell(tr, kind === 'event' ? ruleText(record) : '', 'rule');
    }
    return tr;
  }

  function spanRow(className, text, columns) {
    const tr = document.createElement('tr');
    tr.className = className;
    const td = cell(tr, '');
    td.colSpan = columns;
    return [tr, td];
  }

  function lossRow(loss) {
    const [tr, td] = spanRow('loss', '', 6);
    tr.dataset.item = loss.item;
    tr.dataset.line = loss.line;
    tr.dataset.property = loss.property;
    tr.dataset.reason = loss.reason;
    const mark = document.createElement('span');
    mark.className = 'loss-mark';
    mark.textContent = 'not read';
    td.append(mark, ` line ${loss.line}: ${loss.property} "${loss.value}": ${loss.why}`);
    return tr;
  }

  function showItems(files) {
    const tables = {contact: $('contacts'), calendar: $('calendar')};
    for (const t of Object.values(tables)) {
      t.tBodies[0].replaceChildren();
      t.hidden = true;
    }
    const counts = {contact: 0, event: 0, task: 0};
    let failed = 0;
    let losses = 0;
    let shown = 0;
    for (const file of files) {
      for (const error of file.errors) message(error, 'file');
      for (const part of file.kinds) {
        for (const w of part.warnings || []) message(`warning: ${w}`);
        const table = tables[part.kind === 'contact' ? 'contact' : 'calendar'];
        const body = document.createDocumentFragment();
        for (const item of part.items) {
          if (item.error) {
            failed++;
            message(item.error, 'item');
          } else {
            counts[part.kind]++;
          }
          losses += item.losses.length;
          if (shown >= kShownItems) continue;
          shown++;
          if (item.error) {
            const [tr] = spanRow('item failed', '', 6);
            tr.dataset.file = file.name;
            tr.dataset.kind = part.kind;
            tr.dataset.index = item.index;
            tr.firstChild.textContent = item.error;
            body.appendChild(tr);
            continue;
          }
          body.appendChild(itemRow(file.name, part.kind, item, JSON.parse(item.record)));
          for (const loss of item.losses) body.appendChild(lossRow(loss));
        }
        table.tBodies[0].appendChild(body);
        if (part.items.length) table.hidden = false;
        for (const line of [part.end.skipped, part.end.notRead, part.end.error, part.end.noItems])
          if (line) message(line, 'file');
      }
    }
    const total = counts.contact + counts.event + counts.task;
    const parts = [];
    const counted = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
    if (counts.contact) parts.push(counted(counts.contact, 'contact'));
    if (counts.event) parts.push(counted(counts.event, 'event'));
    if (counts.task) parts.push(counted(counts.task, 'task'));
    let summary = total ? `Read ${parts.join(', ')}` : 'No item was read';
    if (failed) summary += `; ${failed} not read`;
    summary += `; ${losses} ${losses === 1 ? 'line' : 'lines'} not taken.`;
    if (shown < total + failed) summary += ` The table shows the first ${shown}; the downloads hold them all.`;
    $('items-summary').textContent = summary;
    $('step-items').hidden = false;
    $('step-to').hidden = !total;
    $('step-check').hidden = true;
    $('step-download').hidden = true;
  }

  // ---- the new phone's side ------------------------------------------------
  const shortValue = (v) => {
    const text = typeof v === 'string' ? v : JSON.stringify(v);
    return text.length > 60 ? `${text.slice(0, 57)}...` : text;
  };

  function lossText(field) {
    if (field.loss === 'not received' && field.reason)
      return `not received (${field.property ? field.property + ' ' : ''}${field.reason})`;
    if (field.loss === 'cut by the phone')
      return `cut by the phone (${field.property} ${field.sentLength} -> ${field.declaredSize})`;
    return field.loss;
  }

  let urls = [];
  function download(bytes, name, type) {
    const a = document.createElement('a');
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    urls.push(url);
    a.href = url;
    a.download = name;
    a.className = 'button';
    a.textContent = name;
    return a;
  }

  function recordsJson(kind) {
    const elements = [];
    for (const file of state.read.files)
      for (const part of file.kinds)
        if (part.kind === kind) for (const item of part.items) if (!item.error) elements.push(item.record);
    // The layout of import: one element after another in a JSON array.
    return elements.length ? `[\n${elements.join(',\n')}\n]\n` : null;
  }

  function showConversion(result) {
    for (const e of result.errors) message(e, 'convert');
    const body = $('check').tBodies[0];
    body.replaceChildren();
    let whole = 0;
    let withLosses = 0;
    let fields = 0;
    let rows = 0;
    const fragment = document.createDocumentFragment();
    for (const item of result.check) {
      if (!item.converted) continue;
      if (!item.fields.length) {
        whole++;
        continue;
      }
      withLosses++;
      for (const field of item.fields) {
        fields++;
        if (rows++ >= kShownItems * 2) continue;
        const tr = document.createElement('tr');
        tr.className = 'field';
        tr.dataset.file = item.file;
        tr.dataset.index = item.index;
        tr.dataset.field = field.field;
        cell(tr, item.file);
        cell(tr, String(item.index));
        cell(tr, field.field);
        cell(tr, lossText(field), 'loss-text');
        cell(tr, shortValue(field.sent));
        cell(tr, shortValue(field.received));
        fragment.appendChild(tr);
      }
    }
    body.appendChild(fragment);
    $('check').hidden = !fields;
    $('check-summary').textContent =
      `${whole} ${whole === 1 ? 'item arrives' : 'items arrive'} whole, ${withLosses} with losses` +
      (fields ? ` (${fields} ${fields === 1 ? 'field' : 'fields'}, listed below).` : '.');
    $('step-check').hidden = false;

    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    const links = [];
    if (result.vcf.length) links.push(download(result.vcf, 'converted.vcf', 'text/x-vcard'));
    if (result.vcs.length) links.push(download(result.vcs, 'converted.vcs', 'text/x-vcalendar'));
    for (const kind of ['contact', 'event', 'task']) {
      const json = recordsJson(kind);
      if (json) links.push(download(json, `${kind}-records.json`, 'application/json'));
    }
    $('downloads').replaceChildren(...links);
    $('step-download').hidden = !links.length;
  }

  // ---- input -----------------------------------------------------------------
  async function takeFiles(list) {
    const files = [...list];
    if (!files.length) return;
    state.files = await Promise.all(files.map(async (f) => ({name: f.name, bytes: await f.arrayBuffer()})));
    const ul = $('file-list');
    ul.replaceChildren();
    for (const f of state.files) {
      const li = document.createElement('li');
      li.textContent = `${f.name} (${f.bytes.byteLength} bytes) `;
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.textContent = 'remove';
      drop.onclick = () => {
        state.files = state.files.filter((g) => g !== f);
        li.remove();
        read();
      };
      li.appendChild(drop);
      ul.appendChild(li);
    }
    read();
  }

  async function fileOf(input) {
    const f = input.files[0];
    return f ? {name: f.name, bytes: new Uint8Array(await f.arrayBuffer()), stamp: ++state.stamp} : null;
  }

  $('files').addEventListener('change', (e) => takeFiles(e.target.files));
  const drop = $('drop');
  drop.addEventListener('dragover', (e) => {
    e.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    takeFiles(e.dataTransfer.files);
  });
  $('from-model').addEventListener('change', read);
  $('zone').addEventListener('change', pickZone);
  $('to-model').addEventListener('change', () => hasItems() && convert());
  $('config').addEventListener('change', async (e) => {
    state.config = await fileOf(e.target);
    fillModels();
    read();
  });
  // A DevInf and a profile are two ways to say what the phone takes: the
  // one given last holds.
  for (const [id, other] of [['devinf', 'profile'], ['profile', 'devinf']]) {
    $(id).addEventListener('change', async (e) => {
      state[id] = await fileOf(e.target);
      state[other] = null;
      $(other).value = '';
      noteTo();
      if (hasItems()) convert();
    });
  }
  $('devinf-clear').addEventListener('click', () => {
    state.devinf = state.profile = null;
    $('devinf').value = $('profile').value = '';
    noteTo();
    if (hasItems()) convert();
  });

  document.body.dataset.state = 'loading';
  startEngine();
})();
