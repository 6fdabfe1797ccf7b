#!/usr/bin/env python3
"""A loopback webcam server for bench/running_cost.sh.

Serves /cam/<n>.jpg from a folder of JPEG photos. With --period 0 every camera always sends
the same photo; otherwise all cameras move on to another photo every PERIOD seconds. Prints
its port on the first line of standard output, and appends one line per answered request,
"<unix time> <version>", to --log, so the benchmark can tell when each new picture was first
fetched.
"""
import argparse
import http.server
import os
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--photos", required=True)
    parser.add_argument("--period", type=float, default=0)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    photos = []
    for name in sorted(os.listdir(args.photos)):
        if name.endswith(".jpg"):
            with open(os.path.join(args.photos, name), "rb") as f:
                photos.append(f.read())
    if len(photos) < 2:
        raise SystemExit("picture_server: fewer than two photos in " + args.photos)
    start = time.time()
    lock = threading.Lock()
    log = open(args.log, "a", buffering=1)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            name = self.path.rsplit("/", 1)[-1]
            if not (self.path.startswith("/cam/") and name.endswith(".jpg")
                    and name[:-4].isdigit()):
                self.send_error(404)
                return
            now = time.time()
            version = int((now - start) // args.period) if args.period > 0 else 0
            body = photos[(int(name[:-4]) + version) % len(photos)]
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            with lock:
                log.write("%.3f %d\n" % (now, version))

        def log_message(self, *unused):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
