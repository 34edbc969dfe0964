#!/usr/bin/python3
# Reads a table with python3-dbfread and prints it as JSON: the header facts,
# the records in file order (deleted ones flagged) and every field value.
# Usage: read_dbf.py <table> [encoding]
import datetime
import json
import sys

import dbfread


def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, bytes):
        return value.hex()
    return value


path = sys.argv[1]
encoding = sys.argv[2] if len(sys.argv) > 2 else None
table = dbfread.DBF(path, encoding=encoding, char_decode_errors='strict')
records = []
for deleted, source in ((False, table), (True, table.deleted)):
    for rec in source:
        records.append({'deleted': deleted, 'values': {k: plain(v) for k, v in rec.items()}})
print(json.dumps({
    'version': table.header.dbversion,
    'language': table.header.language_driver,
    'count': table.header.numrecords,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
    'records': records,
}, ensure_ascii=False))
