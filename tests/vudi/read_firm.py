#!/usr/bin/python3
# A firm folder as independent readers see it: every table of the table
# registry read by python3-dbfread, every index of the index registry read by
# Perl's XBase module (read_cdx.pl of the table engine's tests). Each index
# must hold exactly the records of its table, each under its record's key, in
# key order and equal keys in record order (a descending tag, whose key
# expression ends in "^", stores the same order and says so by its flag).
#
# Prints JSON: {"tables": {logical name: [records]}, "problems": [texts]};
# a record is {column: value} with dates as "yyyy-mm-dd" and texts as stored
# (blanks kept).
# Usage: read_firm.py <firm folder> <program dbf folder> <read_cdx.pl>
import datetime
import json
import os
import subprocess
import sys

import dbfread

firm, registries, readcdx = sys.argv[1:4]
problems = []


def find(folder, name):
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            return os.path.join(folder, entry)
    return None


def registry(name):
    return list(dbfread.DBF(find(registries, name), encoding='cp1251', char_decode_errors='strict'))


def firm_file(path):
    # "%FIRM_DIR%\bank.dbf" -> the file of that name in the firm folder.
    name = path.strip().replace('\\', '/').split('/')[-1]
    return find(firm, name)


def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, bytes):
        return value.decode('cp1251')
    return value


def char_key(record, fields, widths):
    raw = b''.join((record[f] or '').encode('cp1251').ljust(widths[f], b' ') for f in fields)
    return raw.rstrip(b' ')


def date_key(record, fields, widths):
    d = record[fields[0]]
    return '%.6f' % (0.0 if d is None else float(d.toordinal() + 1721425))


tables = {}
files = {}
for row in registry('dconf.dbf'):
    name = row['DBF_NAME'].strip()
    path = firm_file(row['DBF_PATH'])
    if path is None:
        problems.append('%s: the table is missing' % name)
        continue
    table = dbfread.DBF(path, encoding='cp1251', char_decode_errors='strict')
    if sum(1 for _ in table.deleted):
        problems.append('%s: records marked deleted' % name)
    records = list(table)
    tables[name] = [{k: plain(v) for k, v in r.items()} for r in records]
    files[row['DBF_INDX'].strip()] = (name, records, {f.name: f.length for f in table.fields},
                                      {f.name: f.type for f in table.fields})

for row in registry('index.dbf'):
    ident = row['IND_INDX'].strip()
    if ident not in files:
        continue
    name, records, widths, types = files[ident]
    expression = row['IND_EXPR'].strip()
    descending = expression.endswith('^')
    fields = expression.rstrip('^').split('+')
    kind = 'date' if types[fields[0]] == 'D' else 'char'
    tag = row['IND_TAG'].strip()
    path = firm_file(row['IND_PATH'])
    if path is None:
        problems.append('%s: the index file %s is missing' % (name, row['IND_PATH'].strip()))
        continue
    out = subprocess.run(['perl', readcdx, path, tag, kind], capture_output=True)
    if out.returncode != 0:
        problems.append('%s: Perl XBase cannot read %s: %s' % (name, tag, out.stderr.decode('latin-1')))
        continue
    flag = False
    entries = []
    for line in out.stdout.decode('latin-1').splitlines():
        parts = line.split('\t')
        if parts[0] == 'descending':
            flag = parts[1] != '0'
        elif parts[0] not in ('expression', 'keylength'):
            entries.append((parts[0], int(parts[1])))
    if flag != descending:
        problems.append('%s: the descending flag of %s is %s' % (name, tag, flag))
    key = date_key if kind == 'date' else (lambda r, f, w: char_key(r, f, w).hex())
    expected = [(key(r, fields, widths), n) for n, r in enumerate(records, start=1)]
    if kind == 'char':
        expected.sort(key=lambda e: (bytes.fromhex(e[0]), e[1]))
    else:
        expected.sort(key=lambda e: (float(e[0]), e[1]))
    if entries != expected:
        first = next((i for i, (a, b) in enumerate(zip(entries, expected)) if a != b),
                     min(len(entries), len(expected)))
        problems.append('%s: %s holds %d keys for %d records; first difference at %d: %s, expected %s'
                        % (name, tag, len(entries), len(expected), first, entries[first:first + 1],
                           expected[first:first + 1]))

print(json.dumps({'tables': tables, 'problems': problems}, ensure_ascii=False))
