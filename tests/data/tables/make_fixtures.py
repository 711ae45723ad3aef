#!/usr/bin/env python3
"""Writes the table fixtures of this folder straight from the byte format
(little-endian; texts FF FEFF + length + UTF-16LE; object tags from one
index counter), independently of the program's own writer.

Run from this folder: python3 make_fixtures.py
"""
import struct

VT_EMPTY, VT_I4, VT_DATE, VT_BSTR, VT_UI1 = 0, 3, 7, 8, 17


class Archive:
    def __init__(self):
        self.out = bytearray()
        self.counter = 0
        self.classes = {}

    def word(self, v):
        self.out += struct.pack('<H', v)

    def dword(self, v):
        self.out += struct.pack('<I', v)

    def text(self, s):
        units = s.encode('utf-16-le')
        n = len(units) // 2
        self.out += b'\xff' + struct.pack('<H', 0xFFFE)
        if n < 0xFF:
            self.out += struct.pack('<B', n)
        elif n < 0xFFFE:
            self.out += b'\xff' + struct.pack('<H', n)
        else:
            self.out += b'\xff' + struct.pack('<HI', 0xFFFF, n)
        self.out += units

    def new_object(self, name):
        if name not in self.classes:
            self.word(0xFFFF)
            self.word(1)
            self.word(len(name))
            self.out += name.encode('ascii')
            self.counter += 1
            self.classes[name] = self.counter
        else:
            self.word(0x8000 | self.classes[name])
        self.counter += 1

    def cell(self, vt, value=None):
        self.new_object('CGenericData')
        self.word(vt)
        if vt == VT_BSTR:
            data = value.encode('utf-16-le')
            self.dword(len(data))
            self.out += data
        elif vt == VT_I4:
            self.out += struct.pack('<i', value)
        elif vt == VT_UI1:
            self.out += struct.pack('<B', value)
        elif vt == VT_DATE:
            self.out += struct.pack('<d', value)

    def table(self, headings, rows):
        self.word(len(headings))
        for h in headings:
            self.text(h)
        self.dword(len(rows))
        for row in rows:
            self.new_object('CGenericDataRow')
            self.dword(len(row))
            for vt, value in row:
                self.cell(vt, value)

    def string_list(self, items):
        self.dword(len(items))
        for s in items:
            self.text(s)


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


# A plain table of five rows with every cell type in use and one short row.
a = Archive()
a.table(['Domain', 'SID', 'Edited', 'Created On', 'Notes-A'], [
    [(VT_BSTR, 'alpha.com'), (VT_I4, 1), (VT_UI1, 1), (VT_DATE, 46174.5), (VT_BSTR, '')],
    [(VT_BSTR, 'beta.net'), (VT_I4, 2), (VT_UI1, 0), (VT_DATE, 36526.0), (VT_EMPTY, None)],
    [(VT_BSTR, 'gamma.org'), (VT_I4, 3)],
    [(VT_BSTR, '\u00e9t\u00e9.fr'), (VT_I4, 4), (VT_EMPTY, None), (VT_DATE, 0.25),
     (VT_BSTR, 'note')],
    [(VT_BSTR, 'delta.io'), (VT_I4, 5), (VT_UI1, 1), (VT_DATE, -1.25), (VT_BSTR, 'x' * 300)],
])
write('five-rows.bin', a.out)

# A domain data file as the program writes it: categories, pivot, table,
# next SID; rows in SID order.
d = Archive()
d.string_list(['All Domains', 'Parked Domains', 'Mine'])
d.text('beta.net')
d.table(['SID', 'Domain', '[Mine]', 'Registry Expiry', 'Zone Data'], [
    [(VT_I4, 1), (VT_BSTR, 'alpha.com'), (VT_UI1, 0), (VT_DATE, 46388.0)],
    [(VT_I4, 2), (VT_BSTR, 'beta.net'), (VT_UI1, 1), (VT_DATE, 46023.0),
     (VT_BSTR, 'beta.net. 3600 IN A 192.0.2.1')],
    [(VT_I4, 7), (VT_BSTR, 'Gamma.org'), (VT_UI1, 0)],
])
d.dword(8)
write('domaindata-ordered.bin', d.out)

# An older file: empty category list, rows out of SID order.
u = Archive()
u.string_list([])
u.text('')
u.table(['SID', 'Domain'], [
    [(VT_I4, 30), (VT_BSTR, 'c.com')],
    [(VT_I4, 10), (VT_BSTR, 'a.com')],
    [(VT_I4, 20), (VT_BSTR, 'b.com')],
])
u.dword(31)
write('domaindata-unsorted.bin', u.out)

# A damaged file whose next SID is at the very top and whose rows repeat a
# SID: the repair must not wrap round (to -1, then 1) into SIDs in use.
w = Archive()
w.string_list(['All Domains'])
w.text('')
w.table(['SID', 'Domain'], [
    [(VT_I4, 1), (VT_BSTR, 'one.com')],
    [(VT_I4, 7), (VT_BSTR, 'a.com')],
    [(VT_I4, 7), (VT_BSTR, 'b.com')],
    [(VT_I4, 7), (VT_BSTR, 'c.com')],
])
w.dword(0xFFFFFFFF)
write('domaindata-next-sid-at-top.bin', w.out)
