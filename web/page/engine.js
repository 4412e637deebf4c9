// The conversions of the page over the WebAssembly module (pimconv.js):
// read backup files with the old phone, then check and convert them for
// the new phone. It runs in a Web Worker (worker.js) or, where the page
// cannot start one (opened from file://), on the page itself; either way it
// is driven by messages and answers through `post`, a batch of items at a
// time so that progress can be shown.
'use strict';

const PimconvEngine = (() => {
  const kBatch = 200;
  // The kinds a text holds, by its frame lines (as the item splitter sees
  // them: at the start of a line, in any case, after a byte-order mark).
  const kVCard = /^(?:\uFEFF|\u00EF\u00BB\u00BF)?BEGIN:VCARD\b/im;
  const kVCalendar = /^(?:\uFEFF|\u00EF\u00BB\u00BF)?BEGIN:VCALENDAR\b/im;

  function kindsOf(bytes) {
    // Latin-1 keeps one character per byte: enough to find ASCII frames in
    // any 8-bit text. UTF-16 texts find none and go to the reader as they are.
    const head = new TextDecoder('latin1').decode(bytes);
    const kinds = [];
    if (kVCard.test(head)) kinds.push('contact');
    if (kVCalendar.test(head)) kinds.push('event', 'task');
    return kinds.length ? kinds : ['contact'];
  }

  function create(post) {
    let module = null;
    const phones = new Map();  // options text -> set-up phone
    let reads = [];            // {file, kind, read}

    // A phone for a kind, set up once for the same options.
    function phone(options, kind) {
      const key = JSON.stringify([options.model, options.family, options.configName, options.devinfName,
                                  options.profileName, options.stamp, options.tz, kind]);
      let entry = phones.get(key);
      if (!entry) {
        const p = new module.Phone();
        const opts = {kind, model: options.model || '', family: options.family || '',
                      configName: options.configName || '', devinfName: options.devinfName || '',
                      profileName: options.profileName || '', tz: options.tz || ''};
        const result = JSON.parse(p.setup(JSON.stringify(opts), options.config || new Uint8Array(0),
                                          options.devinf || new Uint8Array(0), options.profile || new Uint8Array(0)));
        entry = {phone: p, result};
        phones.set(key, entry);
      }
      return entry;
    }

    function read(message) {
      for (const r of reads) r.read.delete();
      reads = [];
      const files = [];
      let total = 0;
      for (const file of message.files) {
        const bytes = new Uint8Array(file.bytes);
        const entry = {name: file.name, size: bytes.length, kinds: [], errors: []};
        files.push(entry);
        for (const kind of kindsOf(bytes)) {
          const from = phone(message.from, kind);
          if (!from.result.ok) {
            entry.errors.push(`old phone: ${from.result.error}`);
            break;
          }
          const r = new module.TextRead();
          const opened = JSON.parse(r.open(from.phone, bytes, file.name, true));
          if (!opened.ok) {
            entry.errors.push(opened.error);
            r.delete();
            break;
          }
          total += opened.total;
          const part = {kind, items: [], end: null, warnings: from.result.warnings};
          entry.kinds.push(part);
          reads.push({file: entry, kind, read: r, part});
        }
      }
      let done = 0;
      post({op: 'progress', phase: 'read', done, total});
      for (const r of reads) {
        for (;;) {
          const batch = JSON.parse(r.read.next(kBatch));
          if (!batch.length) break;
          for (const item of batch) r.part.items.push(item);
          done += batch.length;
          post({op: 'progress', phase: 'read', done, total});
        }
        r.part.end = JSON.parse(r.read.finish());
      }
      // A calendar is read once for its events and once for its tasks: the
      // components of the other kind are not skipped, and a kind it lacks
      // is no fault when it has the other.
      for (const file of files) {
        const calendar = file.kinds.filter((k) => k.kind !== 'contact');
        const any = calendar.some((k) => k.items.length);
        for (const k of calendar) {
          k.end.skipped = '';
          if (any) k.end.noItems = '';
        }
      }
      post({op: 'read-done', files});
    }

    function convert(message) {
      const texts = {contact: [], event: [], task: []};
      const errors = [];
      const check = [];
      const total = reads.reduce((n, r) => n + r.read.count(), 0);
      let done = 0;
      post({op: 'progress', phase: 'convert', done, total});
      // Contacts, then events, then tasks, each in the order of the files.
      for (const kind of ['contact', 'event', 'task']) {
        const ofKind = reads.filter((r) => r.kind === kind);
        if (!ofKind.length) continue;
        const to = phone(message.to, kind);
        if (!to.result.ok) {
          errors.push(`new phone: ${to.result.error}`);
          continue;
        }
        for (const r of ofKind) {
          const count = r.read.count();
          for (let begin = 0; begin < count; begin += kBatch) {
            const out = r.read.convert(to.phone, begin, kBatch);
            texts[kind].push(out.text);
            for (const e of JSON.parse(out.errors)) errors.push(e);
            for (const item of JSON.parse(r.read.check(to.phone, begin, kBatch))) {
              item.file = r.file.name;
              item.kind = kind;
              check.push(item);
            }
            done += Math.min(kBatch, count - begin);
            post({op: 'progress', phase: 'convert', done, total});
          }
        }
      }
      const join = (parts) => {
        const size = parts.reduce((n, p) => n + p.length, 0);
        const all = new Uint8Array(size);
        let at = 0;
        for (const p of parts) { all.set(p, at); at += p.length; }
        return all;
      };
      const vcf = join(texts.contact);
      const vcs = join([...texts.event, ...texts.task]);
      post({op: 'convert-done', vcf, vcs, errors, check}, [vcf.buffer, vcs.buffer]);
    }

    return {
      // Messages: {op: 'init', now}, {op: 'read', files, from}, {op: 'convert', to}.
      async handle(message) {
        try {
          if (message.op === 'init') {
            module = await createPimconv();
            // A fixed clock, for output that depends on today (a task
            // without a start starts now) that must be reproduced.
            if (message.now && !module.setNow(message.now))
              throw new Error(`now: expected a local time as YYYY-MM-DDTHH:MM:SS, not "${message.now}"`);
            post({op: 'ready', configuration: module.exampleConfiguration(), zones: JSON.parse(module.zoneNames())});
          } else if (message.op === 'read') {
            read(message);
          } else if (message.op === 'convert') {
            convert(message);
          }
        } catch (e) {
          post({op: 'failed', error: String(e && e.message || e)});
        }
      },
    };
  }

  return {create, kindsOf};
})();
