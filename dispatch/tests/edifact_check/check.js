'use strict';
// Reads every EDIFACT interchange given (files, or folders whose *.edi files are taken) with the
// npm package "edifact", a reader nobody here wrote: its Parser tokenizes the file at the UNOC
// level, and the package's own segment and element definitions (segments.js, elements.js) give
// the largest number of elements of a segment and of components of an element. Its Validator
// is not used: it rejects an omitted conditional composite that has mandatory components, which
// EDIFACT allows, and names the wrong element when it does.
//
// Hard failures (exit code 1): the file does not tokenize (separators, release character,
// terminators); UNT's segment count, a UNH/UNT, UNG/UNE or UNB/UNZ reference, or a control
// count of UNE or UNZ is wrong; a segment has more elements, or an element more components,
// than the definitions allow.
// Warnings (printed, exit code unchanged), because the documented variants prescribe them for
// what the partners read: a value longer than its component's standard length; a character
// outside the syntax level that UNB declares.

const fs = require('fs');
const path = require('path');
const Parser = require('edifact/parser.js');
const segments = require('edifact/segments.js');
const elements = require('edifact/elements.js');

// The characters of the syntax levels A and B (ISO 9735), besides the separators.
const UNOA = /^[A-Z0-9 .,\-()/='+:?!"%&*;<>]$/;
const UNOB = /^[A-Za-z0-9 .,\-()/='+:?!"%&*;<>@\[\]\\{}|_~#$`^]$/;

function maxLength(def) {
  const m = /\.\.(\d+)$/.exec(def) || /^[an]+(\d+)$/.exec(def);
  return m ? Number(m[1]) : Infinity;
}

function tokenize(text) {
  const parser = new Parser();
  parser.encoding('UNOC');
  const result = [];
  let seg = null;
  parser.on('opensegment', (name) => { seg = { name, elements: [] }; result.push(seg); });
  parser.on('element', () => { seg.elements.push([]); });
  parser.on('component', (data) => { seg.elements[seg.elements.length - 1].push(data); });
  parser.write(text);
  parser.end();
  return result;
}

function checkFile(file) {
  const errors = [];
  const warnings = [];
  // The files are written in a single-byte code page; each byte is read as one character.
  let text = fs.readFileSync(file).toString('latin1');
  // Bytes the UNOC level does not have (0x80-0x9F) are reported, then read as an inverted
  // question mark so that tokenizing goes on.
  text = text.replace(/[\x80-\x9f]/g, (ch) => {
    warnings.push('byte 0x' + ch.charCodeAt(0).toString(16) + ' is outside the UNOC character set');
    return '\u00bf';
  });

  let segs;
  try {
    segs = tokenize(text);
  } catch (e) {
    return { errors: ['does not tokenize: ' + e.message], warnings };
  }
  if (segs.length === 0) errors.push('no segment');

  // Structure against the package's definitions.
  segs.forEach((s, i) => {
    const where = 'segment ' + (i + 1) + ' ' + s.name;
    const def = segments[s.name];
    if (!def) return;  // service segments UNB, UNG, UNE: checked below
    if (s.elements.length > def.elements.length)
      errors.push(where + ': ' + s.elements.length + ' elements, the definition allows ' + def.elements.length);
    s.elements.forEach((comps, j) => {
      const code = def.elements[j];
      const edef = code && elements[code];
      if (!edef) return;
      if (comps.length > edef.components.length)
        errors.push(where + ' element ' + (j + 1) + ' (' + code + '): ' + comps.length +
                    ' components, the definition allows ' + edef.components.length);
      comps.forEach((value, k) => {
        const cdef = edef.components[k];
        if (cdef && value.length > maxLength(cdef))
          warnings.push(where + ' element ' + (j + 1) + ' (' + code + ') component ' + (k + 1) +
                        ': "' + value + '" is longer than ' + cdef);
      });
    });
  });

  // Envelope: references and counts.
  const value = (s, e, c) => (s && s.elements[e] && s.elements[e][c || 0]) || '';
  const unb = segs.find((s) => s.name === 'UNB');
  const unz = segs[segs.length - 1];
  if (!unb) errors.push('no UNB');
  if (!unz || unz.name !== 'UNZ') errors.push('the interchange does not end with UNZ');
  let messages = 0;
  let groups = 0;
  let unh = null;
  let unhIndex = -1;
  let ung = null;
  let inGroup = 0;
  segs.forEach((s, i) => {
    if (s.name === 'UNG') { ung = s; groups++; inGroup = 0; }
    if (s.name === 'UNH') {
      if (unh) errors.push('UNH at segment ' + (i + 1) + ' before the UNT of the previous message');
      unh = s; unhIndex = i; messages++; inGroup++;
    }
    if (s.name === 'UNT') {
      if (!unh) { errors.push('UNT at segment ' + (i + 1) + ' without UNH'); return; }
      const count = i - unhIndex + 1;
      if (value(s, 0) !== String(count))
        errors.push('UNT counts ' + value(s, 0) + ' segments, the message has ' + count);
      if (value(s, 1) !== value(unh, 0))
        errors.push('UNT reference ' + value(s, 1) + ' differs from UNH reference ' + value(unh, 0));
      unh = null;
    }
    if (s.name === 'UNE') {
      if (!ung) { errors.push('UNE without UNG'); return; }
      if (value(s, 0) !== String(inGroup)) errors.push('UNE counts ' + value(s, 0) + ' messages, the group has ' + inGroup);
      if (value(s, 1) !== value(ung, 4)) errors.push('UNE reference ' + value(s, 1) + ' differs from UNG reference ' + value(ung, 4));
      ung = null;
    }
  });
  if (unh) errors.push('message ' + value(unh, 0) + ' has no UNT');
  if (unb && unz && unz.name === 'UNZ') {
    const expected = groups > 0 ? groups : messages;
    if (value(unz, 0) !== String(expected)) errors.push('UNZ counts ' + value(unz, 0) + ', the interchange has ' + expected);
    if (value(unz, 1) !== value(unb, 4)) errors.push('UNZ reference ' + value(unz, 1) + ' differs from UNB reference ' + value(unb, 4));
  }

  // Characters against the syntax level that UNB declares.
  const level = value(unb, 0, 0);
  const allowed = level === 'UNOA' ? UNOA : level === 'UNOB' ? UNOB : null;
  if (allowed) {
    segs.forEach((s, i) => s.elements.forEach((comps) => comps.forEach((v) => {
      const outside = [...new Set([...v].filter((ch) => !allowed.test(ch)))].join('');
      if (outside)
        warnings.push('segment ' + (i + 1) + ' ' + s.name + ': "' + v + '" has characters outside ' + level + ': ' + outside);
    })));
  }
  return { errors, warnings };
}

function files(args) {
  const out = [];
  for (const a of args) {
    if (fs.statSync(a).isDirectory()) {
      for (const f of fs.readdirSync(a).sort()) if (/\.edi$/i.test(f)) out.push(path.join(a, f));
    } else {
      out.push(a);
    }
  }
  return out;
}

const list = files(process.argv.slice(2));
if (list.length === 0) {
  console.error('no .edi file given');
  process.exit(2);
}
let failed = 0;
for (const f of list) {
  const { errors, warnings } = checkFile(f);
  console.log((errors.length ? 'FAIL ' : 'ok   ') + f + (warnings.length ? ' (' + warnings.length + ' warnings)' : ''));
  for (const e of errors) console.log('  error: ' + e);
  for (const w of warnings) console.log('  warning: ' + w);
  if (errors.length) failed++;
}
process.exit(failed ? 1 : 0);
