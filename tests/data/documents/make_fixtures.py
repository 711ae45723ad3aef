#!/usr/bin/env python3
"""Writes the document fixtures straight from the file formats (not with the
program's own writer): archive texts are FF FE FF, a length byte (or FF and a
16-bit length), then UTF-16LE; list files are a 32-bit little-endian count
followed by archive texts."""
import struct


def text(s):
    data = s.encode("utf-16-le")
    n = len(data) // 2
    head = b"\xff\xfe\xff" + (bytes([n]) if n < 0xFF else b"\xff" + struct.pack("<H", n))
    return head + data


def string_list(items):
    return struct.pack("<I", len(items)) + b"".join(text(s) for s in items)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# A project file as an older build wrote it: a Windows data store path and
# an extra text.
write("shop.Kvsa", text("TWPF.V.FF.01") + text("D:\\Store\\") + text("shop") + text("kept"))
# A project file whose stored name would lead out of the data store.
write("escape.Kvsa", text("TWPF.V.FF.01") + text("D:\\Store\\") + text("../evil") + text(""))
# A project file cut inside its third text.
write("cut.Kvsa", (text("TWPF.V.FF.01") + text("D:\\Store\\") + text("shop"))[:-3])
# A finder list: one bare name and one looked-up entry of twelve fields.
entry = ";;;".join(["b.net", "Available", "1767225600", "whois.example", "No match for b.net",
                    "0", "0", "0", "-", "-", "-", ""])
write("domainfinder-two.bin", string_list(["a.com", entry]))
