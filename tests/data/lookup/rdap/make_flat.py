#!/usr/bin/env python3
"""Writes the expected flattened lines of RDAP replies (see ../SOURCE.md)."""
import json
import sys

LEADING = ["objectClassName", "ldhName", "handle", "roles", "eventAction", "eventDate", "rel", "href"]


class Num(str):
    pass


def leaf(value):
    if isinstance(value, Num):
        text = str(value)
    elif isinstance(value, str):
        text = json.dumps(value, ensure_ascii=False).replace("/", "\\/")
    elif value is True:
        text = "true"
    elif value is False:
        text = "false"
    elif value is None:
        text = "null"
    else:
        text = str(value)
    text = text.strip('" ')
    return text.replace("\\/", "/")


def holds_objects(value):
    if isinstance(value, dict):
        return True
    return isinstance(value, list) and any(isinstance(v, dict) for v in value)


def ordered(obj, reorder):
    items = list(obj.items())
    if not reorder:
        return items
    lead = [(k, obj[k]) for k in LEADING if k in obj]
    rest = [(k, v) for k, v in items if k not in LEADING]
    own = [(k, v) for k, v in rest if not holds_objects(v)]
    nested = [(k, v) for k, v in rest if holds_objects(v)]
    return lead + own + nested


def member(prefix, name, value, lines, reorder):
    if isinstance(value, dict):
        flat_object(value, prefix + ":" + name, lines, reorder)
    elif isinstance(value, list):
        flat_array(prefix, name, value, lines, reorder)
    else:
        lines.append(prefix + ":" + name + ": " + leaf(value))


def flat_object(obj, prefix, lines, reorder):
    for name, value in ordered(obj, reorder):
        member(prefix, name, value, lines, reorder)


def flat_array(prefix, name, array, lines, reorder):
    if lines and lines[-1] != "":
        lines.append("")
    for value in array:
        member(prefix, name, value, lines, reorder)


def flatten(path, reorder=True):
    with open(path, encoding="utf-8") as f:
        data = json.load(f, parse_float=Num, parse_int=lambda s: Num(str(int(s))))
    lines = []
    flat_object(data, "", lines, reorder)
    return "".join(line.strip(":") + "\n" for line in lines)


if __name__ == "__main__":
    reorder = "--text-order" not in sys.argv
    for path in [a for a in sys.argv[1:] if not a.startswith("--")]:
        sys.stdout.write(flatten(path, reorder))
