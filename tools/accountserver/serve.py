#!/usr/bin/python3
"""Local account server: one folder served on 127.0.0.1 over FTP (for uploads) and HTTP (for
downloads), the two ways the client reaches its account store, with the game's web site on the
same HTTP port (website.py). Prints "ftp <port>" and "http <port>" on stdout once both listen,
then serves until SIGTERM or Ctrl-C.

The FTP account is shared by every copy of the client, and account file names hold passwords: it
may only store files under bare names in the top folder, never list, read, delete or rename.

Names are raw bytes: the client keeps account files under Windows-1251 names, so neither side
decodes them as UTF-8 (FTP keeps them through surrogateescape, HTTP unquotes to bytes itself).
"""

import argparse
import configparser
import http.server
import logging
import os
import signal
import sys
import threading
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

import website

HOST = "127.0.0.1"


def make_http_handler(root_bytes, site):
    class Handler(http.server.BaseHTTPRequestHandler):
        # Keep-alive, so that a client that holds its connection open pays for one connect only.
        protocol_version = "HTTP/1.1"
        server_version = "ZelluriaAccountStore/1"
        # Headers and body leave in two writes; with Nagle on, the second waits for the client's
        # delayed ACK (about 40 ms on loopback).
        disable_nagle_algorithm = True

        def file_name(self):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if not path.startswith("/"):
                return None
            name = urllib.parse.unquote_to_bytes(path[1:])
            # Only bare names of the top folder: nothing that could climb out of it.
            if not name or name in (b".", b"..") or b"/" in name or b"\\" in name or b"\0" in name:
                return None
            return os.path.join(root_bytes, name)

        def site_path(self):
            path = website.request_path(self)
            return path if site.handles(path) else None

        def reply(self, status, body, head_only):
            self.send_response(status)
            self.send_header("Content-Type", "application/octet-stream" if status == 200 else "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head_only:
                self.wfile.write(body)

        def serve(self, head_only):
            full = self.file_name()
            if full is None:
                self.reply(400, b"Bad request\n", head_only)
                return
            try:
                with open(full, "rb") as f:
                    body = f.read()
            except (FileNotFoundError, IsADirectoryError, NotADirectoryError):
                self.reply(404, b"Not found\n", head_only)
                return
            except OSError:
                self.reply(403, b"Forbidden\n", head_only)
                return
            self.reply(200, body, head_only)

        def do_GET(self):
            path = self.site_path()
            if path is not None:
                website.send(self, site.get(path), False)
            else:
                self.serve(False)

        def do_HEAD(self):
            path = self.site_path()
            if path is not None:
                website.send(self, site.get(path), True)
            else:
                self.serve(True)

        def do_POST(self):
            # Only the site's message pages take posts; the account files are stored over FTP.
            response = site.post(website.request_path(self), website.content_length(self), self.rfile.read,
                                 self.client_address[0])
            website.send(self, response, False)

        def log_message(self, format, *args):
            # Account file names hold the players' passwords: nothing is logged.
            pass

    return Handler


class StoreOnlyFtpHandler(FTPHandler):
    """Stores bare names of the top folder only: the site's messages live in a subfolder."""

    def ftp_STOR(self, file, mode="w"):
        if os.path.dirname(file) != self.fs.root:
            self.respond("550 Only files of the top folder may be stored.")
            return None
        return super().ftp_STOR(file, mode)

    def ftp_STOU(self, line):
        self.respond("550 Not allowed.")


def write_client_settings(path, ftp_port, http_port, user, password):
    """Points the client's settings file at this server, keeping every other key in it."""
    config = configparser.ConfigParser(interpolation=None)
    config.optionxform = str  # the client's keys are case-sensitive
    if os.path.exists(path):
        config.read(path, encoding="utf-8")
    if not config.has_section("General"):
        config.add_section("General")
    general = config["General"]
    general["SiteBaseAddress"] = "http://%s:%d/" % (HOST, http_port)
    # The browser screen's three pages are this server's own site.
    general["HomePageAddress"] = "http://%s:%d" % (HOST, http_port)
    general["ChatPageAddress"] = "http://%s:%d%s" % (HOST, http_port, website.CHAT_PATH)
    general["ForumPageAddress"] = "http://%s:%d%s" % (HOST, http_port, website.FORUM_PATH)
    general["FtpHost"] = HOST
    general["FtpPort"] = str(ftp_port)
    general["FtpUser"] = user
    general["FtpPassword"] = password
    # The server is on loopback, so the client must not take loopback for "no network".
    general["Offline"] = "no"
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.fchmod(fd, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        config.write(f, space_around_delimiters=False)


def main():
    parser = argparse.ArgumentParser(description="Serve one folder as the client's account store.")
    parser.add_argument("--root", required=True, help="folder holding the account files")
    parser.add_argument("--user", default="korvo", help="FTP account name")
    parser.add_argument("--password", help="FTP account password (or set ZELLURIA_FTP_PASSWORD)")
    parser.add_argument("--ftp-port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--http-port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--client-settings", action="append", default=[],
                        help="a zelluria.ini to point at this server (may be given once per client)")
    parser.add_argument("--idle-timeout", type=float, default=300,
                        help="seconds an FTP client may stay silent before the server drops it")
    parser.add_argument("--exit-on-stdin-eof", action="store_true",
                        help="stop when stdin closes (the starting process went away)")
    args = parser.parse_args()

    password = args.password if args.password is not None else os.environ.get("ZELLURIA_FTP_PASSWORD")
    if not password:
        parser.error("an FTP password is needed: --password or ZELLURIA_FTP_PASSWORD")
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        parser.error("no such folder: %s" % root)

    authorizer = DummyAuthorizer()
    # "w" alone: STOR (and STOU). Listing, reading, deleting, renaming, making folders, changing
    # folder and setting times are refused with 550.
    authorizer.add_user(args.user, password, root, perm="w")
    handler = type("AccountFtpHandler", (StoreOnlyFtpHandler,), {})
    handler.authorizer = authorizer
    handler.unicode_errors = "surrogateescape"
    handler.banner = "Zelluria account store ready."
    handler.timeout = args.idle_timeout
    ftp = FTPServer((HOST, args.ftp_port), handler)
    ftp_port = ftp.socket.getsockname()[1]

    http_server = http.server.ThreadingHTTPServer((HOST, args.http_port), make_http_handler(os.fsencode(root), website.Site(root)))
    http_server.daemon_threads = True
    http_port = http_server.server_address[1]
    http_thread = threading.Thread(target=http_server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)
    http_thread.start()

    for settings_file in args.client_settings:
        write_client_settings(settings_file, ftp_port, http_port, args.user, password)

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if args.exit_on_stdin_eof:
        def watch_stdin():
            # Raw reads: a buffered stdin reader would hold its lock while the interpreter ends.
            while os.read(0, 4096):
                pass
            os.kill(os.getpid(), signal.SIGTERM)
        threading.Thread(target=watch_stdin, daemon=True).start()

    # pyftpdlib logs every command with its file name, and account names hold passwords.
    config_logging(level=logging.WARNING)

    print("ftp %d" % ftp_port, flush=True)
    print("http %d" % http_port, flush=True)
    try:
        ftp.serve_forever(timeout=0.2, handle_exit=False)
    except SystemExit:
        pass
    finally:
        ftp.close_all()
        http_server.shutdown()
        http_server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
