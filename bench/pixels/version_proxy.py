#!/usr/bin/env python3
"""Loopback pass-through to the demo catalogue for the pixel benchmark.

The demo catalogue offers a newer app version, so the app would open its update
dialog over the home screen while it is being timed and take the key presses
that drive it. This proxy forwards every request unchanged except that the
`config` answer offers the app's own version. It appends the ids of every
`detail` request to DETAIL_LOG, so the benchmark knows which title a key press
opened, whatever the layout of the screens.
usage: version_proxy.py LISTEN_PORT CATALOGUE_PORT APP_VERSION DETAIL_LOG"""
import http.client
import http.server
import json
import socket
import sys
import urllib.parse

listen_port, catalogue_port, app_version = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
detail_log = sys.argv[4]


class Forward(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        # The headers and the body leave in two writes: with Nagle's algorithm
        # the body then waits for the client's delayed ACK (40 ms on Linux) on
        # every request after the first of a kept-alive connection, a delay
        # that belongs to this proxy, not to the app or a real server.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def do_GET(self):
        upstream = http.client.HTTPConnection("127.0.0.1", catalogue_port, timeout=60)
        upstream.request("GET", self.path)
        answer = upstream.getresponse()
        body = answer.read()
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if query.get("ac") == ["detail"]:
            with open(detail_log, "a", encoding="utf-8") as log:
                log.write(",".join(query.get("ids", [])) + "\n")
        if query.get("ac") == ["config"] and answer.status == 200:
            envelope = json.loads(body)
            if isinstance(envelope.get("data"), dict):
                envelope["data"]["app_version"] = app_version
            body = json.dumps(envelope, ensure_ascii=False).encode()
        self.send_response(answer.status)
        self.send_header("Content-Type", answer.getheader("Content-Type", "application/json"))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        upstream.close()


http.server.ThreadingHTTPServer(("127.0.0.1", listen_port), Forward).serve_forever()
