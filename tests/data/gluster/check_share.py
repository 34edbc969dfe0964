#!/usr/bin/python3
# Independent check of a firm folder that two workstations wrote at once:
# python3-dbfread reads the journal and the contractors, Perl's XBase module
# (read_cdx.pl) reads every index. Every committed journal record must be
# there once and whole, and each index must hold exactly the table's records,
# each under its record's key, in key order.
# Usage: check_share.py <firm folder> <sync folder> <read_cdx.pl> <sides...>
import datetime
import os
import subprocess
import sys

import dbfread

firm, sync, readcdx = sys.argv[1:4]
sides = sys.argv[4:]
problems = []


def problem(text):
    if len(problems) < 30:
        problems.append(text)


def find(name):
    for entry in os.listdir(firm):
        if entry.lower() == name:
            return os.path.join(firm, entry)
    raise SystemExit('missing: ' + name)


# What the workstation program writes (gluster_workstation's doc* functions).
TYPES = ['vb', 'nr', 'sdd', 'pnvb', 'pnvbm', 'pnkp', 'pndd']


def doc_id(side, seq):
    return str(ord(side) - ord('A') + 1) + str(seq).zfill(23)


def doc_date(side, seq):
    return datetime.date(2024, 1, 1) + datetime.timedelta(days=(seq * 37 + (ord(side) - ord('A')) * 11) % 366)


def doc_name(side, seq):
    return 'Документ %s-%s' % (side, str(seq).zfill(4))


def doc_data(side, seq):
    return ''.join('[FIELD:%s]%s %d %d стойност\r\n' % (('ПОЛЕ%d' % k).ljust(10), side, seq, k)
                   for k in range(1 + (seq * 7) % 30))


def committed(side):
    path = os.path.join(sync, 'committed.' + side)
    if not os.path.exists(path):
        return set()
    with open(path) as f:
        return {int(line) for line in f if line.strip()}


def perl_tag(path, tag, kind):
    out = subprocess.run(['perl', readcdx, path, tag, kind], check=True, capture_output=True).stdout
    entries = []
    descending = False
    for line in out.decode('latin-1').splitlines():
        parts = line.split('\t')
        if parts[0] == 'descending':
            descending = parts[1] != '0'
        elif parts[0] not in ('expression', 'keylength'):
            entries.append((parts[0], int(parts[1])))
    return descending, entries


def julian(d):
    return 0.0 if d is None else float(d.toordinal() + 1721425)


def char_key(text, width):
    raw = (text or '').encode('cp1251').ljust(width, b' ')
    return raw.rstrip(b' ').hex()


def check_tag(path, tag, kind, records, key, descending_expected):
    # records: list of (record number, key value); key order, then record number
    descending, entries = perl_tag(path, tag, kind)
    if descending != descending_expected:
        problem('%s: descending flag %s' % (tag, descending))
    expected = sorted(((key(v), r) for r, v in records), key=lambda e: (e[0], e[1]))
    got = [(float(k) if kind != 'char' else k, r) for k, r in entries]
    if kind == 'char':
        # Character keys compare as bytes: sort their hex the same way.
        expected = sorted(expected, key=lambda e: (bytes.fromhex(e[0]), e[1]))
    if got != expected:
        first = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
        problem('%s: %d entries for %d records, first difference at %d: %s / %s'
                % (tag, len(got), len(expected), first, got[first:first + 1], expected[first:first + 1]))


# ---- the journal
known = {s: committed(s) for s in sides}
killed = {s for s in sides if os.path.exists(os.path.join(sync, 'killed.' + s))}
vudi = dbfread.DBF(find('vudi.dbf'), encoding='cp1251', char_decode_errors='strict')
seen = {s: set() for s in sides}
dates = []
blank = 0
for number, rec in enumerate(vudi, start=1):
    dates.append((number, rec['DOC_DATE']))
    ident = (rec['DOC_ID'] or '').strip()
    if not ident:
        blank += 1
        continue
    side = chr(ord('A') + int(ident[0]) - 1)
    seq = int(ident[1:])
    if side not in seen or ident != doc_id(side, seq):
        problem('record %d: unknown DOC_ID %r' % (number, ident))
        continue
    if seq in seen[side]:
        problem('record %d: %s %d twice' % (number, side, seq))
    seen[side].add(seq)
    memo = rec['DOC_DATA']
    if isinstance(memo, bytes):
        memo = memo.decode('cp1251')
    if (rec['DOC_DATE'] != doc_date(side, seq) or (rec['DOC_TYPE'] or '').strip() != TYPES[seq % 7]
            or (rec['DOC_NAME'] or '').strip() != doc_name(side, seq) or memo != doc_data(side, seq)):
        problem('record %d (%s %d) is not as written' % (number, side, seq))
if sum(1 for _ in vudi.deleted):
    problem('records marked deleted')
for s in sides:
    missing = known[s] - seen[s]
    if missing:
        problem('%s: %d committed records missing, e.g. %d' % (s, len(missing), min(missing)))
    extra = len(seen[s] - known[s])
    if extra > (1 if s in killed else 0):
        problem('%s: %d records it did not commit' % (s, extra))
if blank > len(killed):
    problem('%d blank records' % blank)
check_tag(find('vudi1.cdx'), 'VUDI1', 'date', dates, julian, True)

# ---- the contractors' three indexes
contractor = list(dbfread.DBF(find('contractor.dbf'), encoding='cp1251', char_decode_errors='strict'))
for n, field, width in ((1, 'CONTR_NAME', 35), (2, 'CONTR_IBAN', 22), (3, 'CONTR_BANK', 35)):
    rows = [(i, row[field]) for i, row in enumerate(contractor, start=1)]
    check_tag(find('contractor%d.cdx' % n), 'CONTRACT%d' % n, 'char', rows,
              lambda v, w=width: char_key(v, w), False)

for p in problems:
    print('problem: ' + p, file=sys.stderr)
if problems:
    sys.exit(1)
print('independent check: ok (%d journal records, %d contractors)' % (len(dates), len(contractor)))
