#!/usr/bin/env python3
"""HTTP server of the test suite, on a free loopback port.

Prints "PORT <n>" once it listens, then serves until it is killed. Endpoints:
  /status/<code>[?body=text]    that status with a body ("status <code>" by default)
  /bytes/<n>                    n bytes, byte i being i % 251
  /drip?chunks=n&delay=s        n one-byte chunks, s seconds apart (Content-Length n)
  /hang                         reads the request and never answers
  /close-mid-body               announces 1000 bytes, sends 100 and closes
  /bad-chunked                  a chunked body whose second chunk size is not hex
  /redirect/<n>                 n redirects, then "redirected"; /redirect-loop forever
  /redirect-to?url=u            one redirect to u
  /set-cookie?name=value        sets the cookie (path /); /cookies echoes the Cookie header
  /headers                      the request headers as JSON; answers with X-Test and X-Multi
  /echo                         any method: method, content type and body as JSON
  /png/<w>x<h>                  a w x h RGBA PNG, pixel (x, y) = (x, y, 7, 255)
  /named/<path>                 the path after /named/ as the body
Options: --tls CERT KEY serves HTTPS with that certificate.
"""
import json
import ssl
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

STOPPING = threading.Event()


def make_png(width, height):
    rows = b"".join(
        b"\x00" + b"".join(bytes((x % 256, y % 256, 7, 255)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="text/plain", headers=()):
        # 204 and 304 answers carry no body: bytes written after them would be read as the
        # start of the next answer on the same kept-alive connection.
        if status in (204, 304):
            body = b""
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def handle_any(self):
        url = urlsplit(self.path)
        query = {key: values[0] for key, values in parse_qs(url.query, keep_blank_values=True).items()}
        parts = url.path.strip("/").split("/")
        route = getattr(self, "route_" + parts[0].replace("-", "_"), None)
        if route is None:
            self.reply(404, b"no such endpoint")
        else:
            route(parts[1:], query)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = handle_any

    def route_status(self, args, query):
        code = int(args[0])
        self.read_body()
        self.reply(code, query.get("body", "status %d" % code).encode())

    def route_bytes(self, args, query):
        total = int(args[0])
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(total))
        self.end_headers()
        block = bytes(i % 251 for i in range(251 * 256))
        sent = 0
        while sent < total:
            piece = block[: min(len(block), total - sent)]
            self.wfile.write(piece)
            sent += len(piece)

    def route_drip(self, args, query):
        chunks, delay = int(query.get("chunks", "5")), float(query.get("delay", "0.05"))
        self.send_response(200)
        self.send_header("Content-Length", str(chunks))
        self.end_headers()
        for _ in range(chunks):
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(delay)

    def route_hang(self, args, query):
        STOPPING.wait()

    def route_close_mid_body(self, args, query):
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.write(b"y" * 100)
        self.wfile.flush()
        self.close_connection = True

    def route_bad_chunked(self, args, query):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        self.wfile.write(b"5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n")
        self.wfile.flush()
        self.close_connection = True

    def route_redirect(self, args, query):
        left = int(args[0])
        if left == 0:
            self.reply(200, b"redirected")
        else:
            self.reply(302, b"", headers=[("Location", "/redirect/%d" % (left - 1))])

    def route_redirect_loop(self, args, query):
        self.reply(302, b"", headers=[("Location", "/redirect-loop")])

    def route_redirect_to(self, args, query):
        self.reply(302, b"", headers=[("Location", query["url"])])

    def route_set_cookie(self, args, query):
        cookies = [("Set-Cookie", "%s=%s; Path=/" % item) for item in query.items()]
        self.reply(200, b"set", headers=cookies)

    def route_cookies(self, args, query):
        self.reply(200, (self.headers.get("Cookie") or "").encode())

    def route_headers(self, args, query):
        body = json.dumps({name: value for name, value in self.headers.items()}).encode()
        self.reply(200, body, "application/json", [("X-Test", "yes"), ("X-Multi", "a"), ("X-Multi", "b")])

    def route_echo(self, args, query):
        body = self.read_body()
        reply = {"method": self.command, "contentType": self.headers.get("Content-Type") or "",
                 "body": body.decode("utf-8", "replace")}
        self.reply(200, json.dumps(reply).encode(), "application/json")

    def route_named(self, args, query):
        self.reply(200, "/".join(args).encode())

    def route_png(self, args, query):
        width, height = (int(side) for side in args[0].split("x"))
        self.reply(200, make_png(width, height), "image/png")


class Server(ThreadingHTTPServer):
    # Tests open a hundred connections at once; the default backlog of 5 would drop them.
    request_queue_size = 1024
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that hang up early are part of the tests, not a server fault.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 4 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        STOPPING.set()


if __name__ == "__main__":
    main()
