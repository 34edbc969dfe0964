#!/usr/bin/python3
# Prints a table as python3-dbfread reads it, as JSON: header facts and the
# records in file order with their delete marks.
# Usage: read_dbf.py <table>
import datetime
import json
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], encoding='cp1251', char_decode_errors='strict')
records = []
for deleted, source in ((False, table), (True, table.deleted)):
    for rec in source:
        values = {}
        for k, v in rec.items():
            if isinstance(v, (datetime.date, datetime.datetime)):
                v = v.isoformat()
            values[k] = v
        records.append({'deleted': deleted, 'values': values})
print(json.dumps({
    'version': table.header.dbversion,
    'language': table.header.language_driver,
    'count': table.header.numrecords,
    'headerlen': table.header.headerlen,
    'recordlen': table.header.recordlen,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
    'records': records,
}, ensure_ascii=False))
