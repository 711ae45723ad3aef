#!/usr/bin/python3
"""Loopback RDAP peer for the whois transport tests.

Serves /rdap/domain/<name> over HTTPS on 127.0.0.1: the file <name>.json of
the folder given, or one of the fixed replies below; and /domains/root/db/<page>
from the "rootzone" folder beside it. A second listener uses a
certificate the tests do not trust. Prints both ports as one JSON line and
ends when its standard input closes.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import loopback_server  # noqa: E402


class Handler(loopback_server.ReplyHandler):
    def do_GET(self):
        pages = "/domains/root/db/"
        if self.path.startswith(pages):
            self.root_zone_page(self.path[len(pages):])
            return
        prefix = "/rdap/domain/"
        if not self.path.startswith(prefix):
            self.reply(404, b"not found", [("Content-Type", "text/plain")])
            return
        # Domain names are compared without regard to case.
        name = self.path[len(prefix):].split("?", 1)[0].lower()
        port = self.server.server_address[1]
        json_type = [("Content-Type", "application/rdap+json")]
        fixed = {
            "missing.test": (404, b'{"errorCode":404}', json_type),
            "busy.test": (429, b'{"errorCode":429}', json_type),
            "notjson.test": (200, b"<html>whois</html>", [("Content-Type", "text/html")]),
            "empty.test": (200, b"{}", json_type),
            "list.test": (200, b"[1,2]", json_type),
            "tohttp.test": (302, b"", [("Location", "http://127.0.0.1:%d%sexample.cz" % (port, prefix))]),
            "tohttps.test": (302, b"", [("Location", "https://127.0.0.1:%d%sexample.cz" % (port, prefix))]),
        }
        if name in fixed:
            code, body, headers = fixed[name]
            self.reply(code, body, headers)
            return
        path = os.path.join(self.server.folder, "domain-%s.json" % name)
        if "/" in name or not os.path.isfile(path):
            self.reply(404, b'{"errorCode":404}', json_type)
            return
        with open(path, "rb") as f:
            self.reply(200, f.read(), json_type)


    def root_zone_page(self, name):
        if name == "zzt.html":
            self.stalled_root_zone_page()
            return
        folder = os.path.join(os.path.dirname(self.server.folder.rstrip("/")), "rootzone")
        path = os.path.join(folder, name)
        if "/" in name or not os.path.isfile(path):
            self.reply(404, b"", [("Content-Type", "text/html")])
            return
        with open(path, "rb") as f:
            self.reply(200, f.read(), [("Content-Type", "text/html; charset=utf-8")])


    def stalled_root_zone_page(self):
        """The delegation page of .zzt: its server line arrives, then the
        rest of the page never does."""
        head = b"<html><body>\n<b>WHOIS Server:</b> 127.0.0.96\n"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(head) + 4096))
        self.end_headers()
        self.wfile.write(head)
        self.wfile.flush()
        time.sleep(loopback_server.MAX_SECONDS)


def serve(cert, key, folder):
    return loopback_server.start(("127.0.0.1", 0), Handler,
                                 loopback_server.tls_context(cert, key), folder=folder)


def main():
    parser = loopback_server.certificate_parser("untrusted")
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    ports = {
        "tls": serve(args.cert, args.key, args.folder),
        "untrusted": serve(args.untrusted_cert, args.untrusted_key, args.folder),
    }
    loopback_server.announce_and_wait(ports)


if __name__ == "__main__":
    main()
