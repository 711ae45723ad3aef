#!/usr/bin/python3
"""Loopback HTTP and HTTPS peers for the HTTP client tests.

Listens on 127.0.0.1 (and 127.0.0.2 for a second host) on free ports and
prints them as one JSON line. Ends when its standard input closes, so it never
outlives the test that started it. Every slow or stalled reply is bounded.
"""

import base64
import os
import select
import socket
import ssl
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import loopback_server  # noqa: E402
from loopback_server import MAX_SECONDS, tls_context  # noqa: E402


class Handler(loopback_server.ReplyHandler):
    server_version = "Loopback/1"

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.route(self.rfile.read(min(length, 1 << 20)))

    def origin(self):
        scheme = "https" if self.server.is_tls else "http"
        host, port = self.server.server_address[:2]
        return "%s://%s:%d" % (scheme, host, port)

    def route(self, body):
        if self.path.startswith("http://"):
            return self.on_proxied()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        name = url.path.rstrip("/").rsplit("/", 1)[-1]
        handler = getattr(self, "on_" + name.replace("-", "_"), None)
        if handler is None:
            self.reply(404, b"not found", [("Content-Type", "text/plain")])
        else:
            handler(url, query, body)

    # Plain replies -------------------------------------------------------

    def on_plain(self, url, query, body):
        self.reply(200, ("plain " + url.path).encode("ascii"),
                   [("Content-Type", "text/plain")])

    def on_latin1(self, url, query, body):
        self.reply(200, "café naïve".encode("latin-1"),
                   [("Content-Type", "text/html; charset=ISO-8859-1")])

    def on_meta(self, url, query, body):
        page = ('<html><head><meta http-equiv="Content-Type" '
                'content="text/html; charset=ISO-8859-2"></head>'
                '<body>\u0105\u017c</body></html>').encode("iso-8859-2")
        self.reply(200, page, [("Content-Type", "text/html")])

    def on_utf8(self, url, query, body):
        self.reply(200, "naïve ☃".encode("utf-8"), [("Content-Type", "text/html")])

    def on_straddle(self, url, query, body):
        # One ASCII byte, then three-byte characters: the 2048-byte chunk
        # boundaries fall inside characters.
        text = "a" + "\u20ac" * 2000
        self.reply(200, text.encode("utf-8"),
                   [("Content-Type", "text/plain; charset=UTF-8")])

    def on_nul(self, url, query, body):
        self.reply(200, b"before\x00after", [("Content-Type", "text/plain")])

    def on_xml(self, url, query, body):
        self.reply(200, b"<x/>", [("Content-Type", "text/xml; charset=utf-8")])

    def on_large(self, url, query, body):
        size = min(int(query.get("n", "100000")), 1 << 22)
        self.reply(200, b"x" * size, [("Content-Type", "text/plain")])

    def on_huge(self, url, query, body):
        """A reply of n bytes (at most 80 MiB), sent in pieces as it goes."""
        size = min(int(query.get("n", "0")), 80 << 20)
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(size))
        self.send_header("Connection", "close")
        self.end_headers()
        piece = b"y" * (1 << 16)
        try:
            while size > 0:
                self.wfile.write(piece[:size])
                size -= len(piece)
        except OSError:
            pass  # the client hung up

    def on_bigheader(self, url, query, body):
        """Headers of about 10 MB: one long line, or many lines of 8 KB."""
        size = 10 << 20
        try:
            if query.get("lines"):
                headers = [("X-Filler-%d" % i, "h" * 8192) for i in range(size // 8192)]
            else:
                headers = [("X-Filler", "h" * size)]
            self.reply(200, b"body", [("Content-Type", "text/plain")] + headers)
        except OSError:
            pass  # the client hung up, as it should

    def on_lastmod(self, url, query, body):
        stamp = query.get("v", "Wed, 21 Oct 2015 07:28:00 GMT")
        self.reply(200, b"dated", [("Content-Type", "text/plain"), ("Last-Modified", stamp)])

    def on_status(self, url, query, body):
        self.reply(int(query.get("code", "500")), b"status", [("Content-Type", "text/plain")])

    def on_echo(self, url, query, body):
        lines = ["method: " + self.command, "path: " + self.path]
        for name, value in self.headers.items():
            lines.append("%s: %s" % (name.lower(), value))
        lines.append("body-hex: " + body.hex())
        self.reply(200, "\n".join(lines).encode("utf-8"), [("Content-Type", "text/plain")])

    def on_proxied(self):
        """A forward proxy that answers for the target itself; a target whose
        path contains "needauth" wants the proxy login "user" / "secret"."""
        login = "Basic " + base64.b64encode(b"user:secret").decode("ascii")
        if "needauth" in self.path and self.headers.get("Proxy-Authorization") != login:
            self.reply(407, b"", [("Proxy-Authenticate", 'Basic realm="loopback"')])
        else:
            self.reply(200, ("proxied " + self.path).encode("ascii"),
                       [("Content-Type", "text/plain")])

    # Redirects -----------------------------------------------------------

    def on_redirect(self, url, query, body):
        headers = []
        if query.get("cl"):
            headers.append(("Content-Location", "/decoy/plain"))
        headers.append(("Location", query.get("to", "/plain")))
        self.reply(int(query.get("code", "302")), b"", headers)

    def on_noloc(self, url, query, body):
        self.reply(302, b"", [("Content-Location", "/plain")])

    def on_self(self, url, query, body):
        self.reply(302, b"", [("Location", (self.origin() + self.path).upper())])

    def on_ping(self, url, query, body):
        self.reply(302, b"", [("Location", "pong")])

    def on_pong(self, url, query, body):
        self.reply(302, b"", [("Location", "ping")])

    # Slow peers ----------------------------------------------------------

    def on_slow(self, url, query, body):
        """Headers at once, then a small chunk every 20 ms until the client
        goes away or the time is up."""
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Connection", "close")
        self.end_headers()
        deadline = time.monotonic() + MAX_SECONDS
        try:
            while time.monotonic() < deadline:
                self.wfile.write(b"s" * 512)
                self.wfile.flush()
                time.sleep(0.02)
        except OSError:
            pass

    def on_stall(self, url, query, body):
        """Reads the request, then says nothing until the client goes away or
        the time is up."""
        deadline = time.monotonic() + MAX_SECONDS
        sock = self.connection
        while time.monotonic() < deadline:
            readable, _, _ = select.select([sock], [], [], 0.2)
            if readable:
                try:
                    if not sock.recv(1024):
                        return
                except (OSError, ssl.SSLError):
                    return
        self.close_connection = True


def start(address, context=None):
    return loopback_server.start(address, Handler, context)


def main():
    parser = loopback_server.certificate_parser("wrong")
    parser.add_argument("--client-ca", required=True)
    args = parser.parse_args()

    ports = {
        "plain": start(("127.0.0.1", 0)),
        "plain2": start(("127.0.0.2", 0)),
        "tls": start(("127.0.0.1", 0), tls_context(args.cert, args.key)),
        "wrong": start(("127.0.0.1", 0), tls_context(args.wrong_cert, args.wrong_key)),
        "clientauth": start(("127.0.0.1", 0),
                            tls_context(args.cert, args.key, args.client_ca)),
    }
    loopback_server.announce_and_wait(ports)


if __name__ == "__main__":
    main()
