#!/usr/bin/python3
"""Loopback SMTP peers for the SMTP client tests.

Makes a test CA and server certificates with the openssl command in the
folder given by --dir, starts aiosmtpd listeners on 127.0.0.1 (plain, with
AUTH, STARTTLS, implicit TLS, and TLS with broken certificates), prints
"READY <json of listener name -> port>" and then one JSON line per message
received. Ends when its standard input closes.
"""

import argparse
import asyncio
import base64
import hashlib
import hmac
import json
import os
import re
import secrets
import ssl
import subprocess
import sys
import threading
import warnings

from aiosmtpd.smtp import MISSING, SMTP, AuthResult, auth_mechanism

USERS = {b"user": b"secret"}
ALL_MECHANISMS = ["LOGIN", "PLAIN", "CRAM-MD5", "DIGEST-MD5"]


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def new_key_and_request(name, subject, cwd):
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", name + ".key", "-out", name + ".csr", "-subj", subject, cwd=cwd)


def signed_certificate(name, san, days, cwd):
    new_key_and_request(name, "/CN=" + san.split(":")[1].split(",")[0], cwd)
    with open(os.path.join(cwd, name + ".ext"), "w") as ext:
        ext.write("subjectAltName=" + san + "\n")
    openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", str(days), "-extfile", name + ".ext",
            "-out", name + ".pem", cwd=cwd)


def make_certificates(cwd):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
            "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Kestrava Test CA", cwd=cwd)
    signed_certificate("good", "DNS:localhost,IP:127.0.0.1", 2, cwd)
    signed_certificate("wrongname", "DNS:wrong.example", 2, cwd)
    signed_certificate("expired", "DNS:localhost,IP:127.0.0.1", -1, cwd)
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
            "-nodes", "-keyout", "selfsigned.key", "-out", "selfsigned.pem", "-days", "2",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
            cwd=cwd)


def server_context(cwd, name):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(cwd, name + ".pem"), os.path.join(cwd, name + ".key"))
    return context


def directives(text):
    return {m.group(1): m.group(3) if m.group(3) is not None else m.group(2)
            for m in re.finditer(r'([\w-]+)=("([^"]*)"|[^,]*)', text)}


def md5(data):
    return hashlib.md5(data).digest()


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = USERS.get(auth_data.login) == auth_data.password
    # handled=False makes the server answer a failure with 535.
    return AuthResult(success=ok, handled=False,
                      auth_data={"mechanism": mechanism, "login": auth_data.login.decode()})


class Recorder:
    """Records every message with the way its sender authenticated."""

    def __init__(self, name):
        self.name = name

    async def handle_DATA(self, server, session, envelope):
        auth = session.auth_data if isinstance(session.auth_data, dict) else {}
        print(json.dumps({
            "listener": self.name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "data": base64.b64encode(envelope.original_content).decode(),
            "mechanism": auth.get("mechanism", ""),
            "login": auth.get("login", ""),
            "tls": server.transport.get_extra_info("ssl_object") is not None,
        }), flush=True)
        return "250 OK"

    @auth_mechanism("CRAM-MD5")
    async def auth_CRAM_MD5(self, server, args):
        # RFC 2195 section 2
        challenge = "<%d.%d@localhost>" % (secrets.randbelow(10**6), secrets.randbelow(10**9))
        answer = await server.challenge_auth(challenge)
        if answer is MISSING:
            return AuthResult(success=False, handled=True)
        login, _, digest = answer.rpartition(b" ")
        secret = USERS.get(login)
        expected = hmac.new(secret or b"", challenge.encode(), "md5").hexdigest().encode()
        ok = secret is not None and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False,
                          auth_data={"mechanism": "CRAM-MD5", "login": login.decode()})

    @auth_mechanism("DIGEST-MD5")
    async def auth_DIGEST_MD5(self, server, args):
        # RFC 2831 section 2.1; the digest-uri must name the address the
        # client connected to.
        realm, nonce = "localhost", secrets.token_hex(8)
        answer = await server.challenge_auth(
            'realm="%s",nonce="%s",qop="auth",algorithm=md5-sess,charset=utf-8' % (realm, nonce))
        if answer is MISSING:
            return AuthResult(success=False, handled=True)
        d = directives(answer.decode())
        login = d.get("username", "").encode()
        secret = USERS.get(login)
        host = server.transport.get_extra_info("sockname")[0]
        if (secret is None or d.get("digest-uri") != "smtp/" + host or d.get("nonce") != nonce
                or d.get("nc") != "00000001" or d.get("qop") != "auth"):
            return AuthResult(success=False, handled=False)
        a1 = md5(login + b":" + realm.encode() + b":" + secret) + (
            ":%s:%s" % (nonce, d["cnonce"])).encode()

        def response(a2):
            return hashlib.md5(("%s:%s:%s:%s:%s:%s" % (
                hashlib.md5(a1).hexdigest(), nonce, d["nc"], d["cnonce"], d["qop"],
                hashlib.md5(a2.encode()).hexdigest())).encode()).hexdigest()

        if d.get("response") != response("AUTHENTICATE:" + d["digest-uri"]):
            return AuthResult(success=False, handled=False)
        final = await server.challenge_auth("rspauth=" + response(":" + d["digest-uri"]))
        if final is MISSING:
            return AuthResult(success=False, handled=True)
        if final != b"":
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data={"mechanism": "DIGEST-MD5",
                                                   "login": login.decode(),
                                                   "cnonce": d["cnonce"]})


def listeners(cwd):
    """name -> (keyword arguments of SMTP, TLS context of the socket)."""
    def offering(*mechanisms):
        return {"auth_require_tls": False, "authenticator": authenticator,
                "auth_exclude_mechanism": [m for m in ALL_MECHANISMS if m not in mechanisms]}

    good = server_context(cwd, "good")
    return {
        # AUTH is not offered over plain text here.
        "plain": ({}, None),
        "auth-all": (offering(*ALL_MECHANISMS), None),
        "auth-plain": (offering("PLAIN", "CRAM-MD5", "DIGEST-MD5"), None),
        "auth-cram": (offering("CRAM-MD5", "DIGEST-MD5"), None),
        "auth-digest": (offering("DIGEST-MD5"), None),
        "starttls": ({"tls_context": good, "require_starttls": True,
                      "authenticator": authenticator}, None),
        "tls": ({"auth_require_tls": False, "authenticator": authenticator}, good),
        "tls-selfsigned": ({}, server_context(cwd, "selfsigned")),
        "tls-wrongname": ({}, server_context(cwd, "wrongname")),
        "tls-expired": ({}, server_context(cwd, "expired")),
    }


async def serve(cwd):
    ports = {}
    for name, (kwargs, context) in listeners(cwd).items():
        handler = Recorder(name)
        server = await asyncio.get_running_loop().create_server(
            lambda h=handler, k=kwargs: SMTP(h, hostname="peer.test", **k),
            host="127.0.0.1", port=0, ssl=context)
        ports[name] = server.sockets[0].getsockname()[1]
    print("READY " + json.dumps(ports), flush=True)

    closed = asyncio.Event()
    loop = asyncio.get_running_loop()
    threading.Thread(target=lambda: (sys.stdin.read(), loop.call_soon_threadsafe(closed.set)),
                     daemon=True).start()
    await closed.wait()


def main():
    warnings.simplefilter("ignore", DeprecationWarning)
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    make_certificates(args.dir)
    asyncio.run(serve(args.dir))


if __name__ == "__main__":
    main()
