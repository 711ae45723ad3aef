"""Start-up shared by the loopback HTTP(S) peers of the tests.

Each peer listens on free loopback ports, announces them as one JSON line and
lives until its standard input closes, so it never outlives the test that
started it.
"""

import argparse
import json
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_SECONDS = 30  # no reply lasts longer than this


class ReplyHandler(BaseHTTPRequestHandler):
    """A quiet request handler that answers each request with one whole
    reply and closes the connection."""

    def log_message(self, fmt, *args):
        pass

    def reply(self, code, body=b"", headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)


class Server(ThreadingHTTPServer):
    """Serves plain HTTP, or HTTPS when given a TLS context. The TLS handshake
    runs in the request's own thread, so a stalled client never blocks the
    listener."""

    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, context=None):
        self.context = context
        self.is_tls = context is not None
        super().__init__(address, handler)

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


def start(address, handler, context=None, **attributes):
    """Serves on `address` in a background thread; the port, or 0 when the
    address cannot be bound. `attributes` are set on the server for the
    handler to read."""
    try:
        server = Server(address, handler, context)
    except OSError:
        return 0
    for name, value in attributes.items():
        setattr(server, name, value)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def announce_and_wait(ports):
    """Prints the ports as one JSON line and ends the process once standard
    input closes."""
    print(json.dumps(ports), flush=True)
    while sys.stdin.buffer.read(1):
        pass
    os._exit(0)


def certificate_parser(second):
    """The command line the peers share: the server's certificate and key,
    then a second pair named after `second` (such as "wrong")."""
    parser = argparse.ArgumentParser()
    for prefix in ("", second + "-"):
        parser.add_argument("--%scert" % prefix, required=True)
        parser.add_argument("--%skey" % prefix, required=True)
    return parser
