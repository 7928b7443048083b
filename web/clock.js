// The page's pure rules: the clock seed, the reading of an answer, and the
// reading of the page's address. They are kept apart from the page so that
// the tests can call them alone.
const HANDODDS_OUT_OF_RANGE_SEED = 4294967295;

// The seed for the moment `date` in the browser's zone, by the program's
// own rule: the local wall clock as a count of seconds, less the zone's
// standard offset and, while daylight saving is in effect, exactly one hour
// more. The standard offset is the smaller of January's and July's offsets
// east of UTC (getTimezoneOffset counts minutes west, so the larger one).
// A count outside 1..2147483647, or a local year outside 1970..2038, gives
// 4294967295.
export function handoddsClockSeed(date) {
  const year = date.getFullYear();
  if (!(year >= 1970 && year <= 2038)) return HANDODDS_OUT_OF_RANGE_SEED;
  const westNow = date.getTimezoneOffset();
  const westStandard = Math.max(
    new Date(year, 0, 1).getTimezoneOffset(),
    new Date(year, 6, 1).getTimezoneOffset(),
  );
  const daylightSaving = westNow < westStandard;
  const wall =
    Date.UTC(
      year,
      date.getMonth(),
      date.getDate(),
      date.getHours(),
      date.getMinutes(),
      date.getSeconds(),
    ) / 1000;
  const count = wall + westStandard * 60 - (daylightSaving ? 3600 : 0);
  if (!(count >= 1 && count <= 2147483647)) return HANDODDS_OUT_OF_RANGE_SEED;
  return count;
}

// The longest text a field (an answer, the percentage) or a value of the
// address may hold; longer ones are refused before anything else reads
// them. No answer a player means needs a tenth of it.
const HANDODDS_FIELD_MAX = 64;

// What a Japanese input method types in place of plain characters, read as
// them, as the deck description's reader does (deck/full_width.h): the
// full-width forms of ASCII (U+FF01 to U+FF5E: digits, letters, ＃, ＝, ．,
// ％, ...), the ideographic space as a space, ≥ and ≧ as ">=", ≤ and ≦ as
// "<=". Never longer than `text`; linear in it.
export function handoddsFoldFullWidth(text) {
  return String(text).replace(/[\uFF01-\uFF5E\u3000\u2264-\u2267]/g, (c) => {
    const code = c.charCodeAt(0);
    if (code === 0x3000) return ' ';
    if (code <= 0x2267) return code % 2 === 1 ? '>=' : '<=';
    return String.fromCharCode(code - 0xfee0);
  });
}

// An answer read as the console reads it: white space around it, an
// optional sign, decimal digits; values past a signed 32-bit integer are
// clamped. Anything else in the field is no number (null), where the
// console would read the number and leave the rest for the next question;
// so is a text longer than HANDODDS_FIELD_MAX. Full-width digits and
// spaces are read as plain ones, after the length is checked.
export function handoddsReadAnswer(text) {
  text = String(text);
  if (text.length > HANDODDS_FIELD_MAX) return null;
  text = handoddsFoldFullWidth(text);
  const m = /^[\t\n\v\f\r ]*([+-]?)([0-9]+)[\t\n\v\f\r ]*$/.exec(text);
  if (m === null) return null;
  const digits = m[2].replace(/^0+(?=.)/, '');
  const cap = 2147483648;
  let magnitude = digits.length > 10 ? cap : Math.min(cap, Number(digits));
  if (m[1] === '-') return magnitude === 0 ? 0 : -magnitude;
  return Math.min(magnitude, cap - 1);
}

// A percentage for "at least P%": digits with at most one point, an
// optional "%" behind; from 0 to 100; white space around it and before the
// "%". Gives {whole, decimals} (decimals without trailing zeros) or null;
// null too for a text longer than HANDODDS_FIELD_MAX. Full-width digits,
// point and "％" are read as plain ones, after the length is checked. Every
// step is linear in the text: the white space is trimmed first, and the
// pattern left has one way only to match.
export function handoddsReadPercent(text) {
  text = String(text);
  if (text.length > HANDODDS_FIELD_MAX) return null;
  text = handoddsFoldFullWidth(text);
  const m = /^([0-9]*)(?:\.([0-9]*))?(?:\s*%)?$/.exec(text.trim());
  if (m === null || m[1] + (m[2] || '') === '') return null;
  const wholeDigits = m[1].replace(/^0+/, '');
  if (wholeDigits.length > 3) return null;
  const whole = Number(wholeDigits || '0');
  let decimals = m[2] || '';
  let end = decimals.length;
  while (end > 0 && decimals[end - 1] === '0') --end;
  decimals = decimals.slice(0, end);
  if (whole > 100 || (whole === 100 && decimals !== '')) return null;
  return {whole, decimals};
}

// A zone name as the address may carry it: an IANA name the browser knows.
export function handoddsZoneValid(zone) {
  if (typeof zone !== 'string' || !/^[A-Za-z0-9_+\-/]{1,64}$/.test(zone)) {
    return false;
  }
  try {
    new Intl.DateTimeFormat('en', {timeZone: zone});
    return true;
  } catch (e) {
    return false;
  }
}

// A seed as the address may carry it: one the clock can give.
export function handoddsReadSeed(text) {
  if (!/^[0-9]{1,10}$/.test(String(text))) return null;
  const seed = Number(text);
  if ((seed >= 1 && seed <= 2147483647) || seed === HANDODDS_OUT_OF_RANGE_SEED) {
    return seed;
  }
  return null;
}

// The page's address after "#": deck, targets, trials, seed and zone,
// each at most once; no other key. Gives {fields} of raw texts or null when
// the address is not of that form. The values are checked by the page as
// answers, the seed and zone here.
const HANDODDS_ADDRESS_KEYS = ['deck', 'targets', 'trials', 'seed', 'zone'];
export function handoddsReadAddress(hash) {
  hash = String(hash);
  if (hash.length > 301) return null;
  const text = hash.replace(/^#/, '');
  if (text === '' || text.length > 300) return null;
  const fields = {};
  for (const part of text.split('&')) {
    const eq = part.indexOf('=');
    if (eq < 0) return null;
    const key = part.slice(0, eq);
    let value;
    try {
      value = decodeURIComponent(part.slice(eq + 1));
    } catch (e) {
      return null;
    }
    if (!HANDODDS_ADDRESS_KEYS.includes(key) || key in fields) return null;
    fields[key] = value;
  }
  return fields;
}

export function handoddsAddress(run) {
  return (
    '#deck=' +
    run.deck +
    '&targets=' +
    run.targets +
    '&trials=' +
    run.trials +
    '&seed=' +
    run.seed +
    '&zone=' +
    encodeURIComponent(run.zone)
  );
}
