#!/usr/bin/env python3
"""A loopback webcam server for bench/running_cost.sh.

Serves /cam/<n>.jpg from a folder of JPEG photos. With --period 0 every camera always sends
the same photo; otherwise all cameras move on to another photo every PERIOD seconds. Like a
web server that knows its files, it sends each picture with an ETag (from its bytes) and a
Last-Modified (when its version began), and answers "304 Not Modified" with no body to a
request whose If-None-Match names the current ETag or, without If-None-Match, whose
If-Modified-Since is not before the current Last-Modified. A 304 carries Date and ETag, as
HTTP asks of it. --max-age N adds "Cache-Control: max-age=N" to every answer.

Prints its port on the first line of standard output, and appends one line per answered
request to --log: "<unix time> <version> <camera> <status> <bytes sent> <picture bytes>",
the bytes sent being the whole answer (status line, header and body), so the benchmark can
tell when each new picture was first fetched and what the program downloaded.
"""
import argparse
import email.utils
import http.server
import os
import threading
import time
import zlib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--photos", required=True)
    parser.add_argument("--period", type=float, default=0)
    parser.add_argument("--max-age", type=int, default=-1)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    photos = []
    for name in sorted(os.listdir(args.photos)):
        if name.endswith(".jpg"):
            with open(os.path.join(args.photos, name), "rb") as f:
                body = f.read()
            photos.append((body, '"%08x-%x"' % (zlib.crc32(body), len(body))))
    if len(photos) < 2:
        raise SystemExit("picture_server: fewer than two photos in " + args.photos)
    start = int(time.time())
    lock = threading.Lock()
    log = open(args.log, "a", buffering=1)

    def not_modified(headers, etag, modified):
        if_none_match = headers.get("If-None-Match")
        if if_none_match is not None:
            tags = [t.strip() for t in if_none_match.split(",")]
            return "*" in tags or etag in tags or ("W/" + etag) in tags
        since = headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            return modified <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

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
            camera = int(name[:-4])
            body, etag = photos[(camera + version) % len(photos)]
            modified = start + (version * args.period if args.period > 0 else 0)
            lines = ["Date: " + email.utils.formatdate(now, usegmt=True), "ETag: " + etag]
            if args.max_age >= 0:
                lines.append("Cache-Control: max-age=%d" % args.max_age)
            if not_modified(self.headers, etag, modified):
                status, payload = 304, b""
                head = "HTTP/1.1 304 Not Modified\r\n"
            else:
                status, payload = 200, body
                head = "HTTP/1.1 200 OK\r\n"
                lines += ["Last-Modified: " + email.utils.formatdate(modified, usegmt=True),
                          "Content-Type: image/jpeg", "Content-Length: %d" % len(body)]
            answer = (head + "".join(l + "\r\n" for l in lines) + "\r\n").encode() + payload
            self.wfile.write(answer)
            self.wfile.flush()
            with lock:
                log.write("%.3f %d %d %d %d %d\n"
                          % (now, version, camera, status, len(answer), len(body)))

        def log_message(self, *unused):
            pass

    class Server(http.server.ThreadingHTTPServer):
        # All the slots of a round connect at once; with the default backlog of 5 some would
        # wait a second for the kernel to retry, and a round would straddle a change.
        request_queue_size = 64
        daemon_threads = True

    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
