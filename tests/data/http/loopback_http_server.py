#!/usr/bin/python3
"""Loopback HTTP and HTTPS peers for the HTTP client tests.

Listens on 127.0.0.1 (and 127.0.0.2 for a second host) on free ports and
prints them as one JSON line. Ends when its standard input closes, so it never
outlives the test that started it. Every slow or stalled reply is bounded.
"""

import argparse
import base64
import json
import os
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_SECONDS = 30  # no reply lasts longer than this


class Handler(BaseHTTPRequestHandler):
    server_version = "Loopback/1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.route(self.rfile.read(min(length, 1 << 20)))

    def origin(self):
        scheme = "https" if self.server.is_tls else "http"
        host, port = self.server.server_address[:2]
        return "%s://%s:%d" % (scheme, host, port)

    def reply(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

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


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, context=None):
        self.context = context
        self.is_tls = context is not None
        super().__init__(address, Handler)

    def finish_request(self, request, client_address):
        if self.context is None:
            return super().finish_request(request, client_address)
        request.settimeout(10)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            tls.settimeout(MAX_SECONDS + 5)
            self.RequestHandlerClass(tls, client_address, self)
        except (ssl.SSLError, OSError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        pass  # a client that hung up is no failure of the peer


def tls_context(cert, key, client_ca=None):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    if client_ca:
        context.verify_mode = ssl.CERT_REQUIRED
        context.load_verify_locations(client_ca)
    return context


def start(address, context=None):
    try:
        server = Server(address, context)
    except OSError:
        return 0
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--wrong-cert", required=True)
    parser.add_argument("--wrong-key", required=True)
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
    print(json.dumps(ports), flush=True)
    while sys.stdin.buffer.read(1):
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
