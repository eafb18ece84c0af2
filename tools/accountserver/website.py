"""The game's small web site, served beside the account files on the account server's HTTP port:
a home page with the players' table, a chat room and a guest book ("Форум").

The players' table is read from the account files themselves: a registration's name file
(nickname + "n.txt") names a player, and every profile (account key + "p.txt") whose key starts
with that nickname adds a row. Only the nickname is shown; the rest of the key is the password.

Visitors' messages live in the ".site" subfolder of the served folder, under fixed file names, so
no request can choose where a message is written. The account server's HTTP handler serves bare
top-level names only, so the subfolder is never served raw; the FTP account may store bare names
only, so it cannot write into it either. Texts are stored as typed and escaped when a page is
built; their length, the request's size and each address's rate of posting are bounded.
"""

import argparse
import collections
import html
import http.server
import json
import os
import re
import sys
import tempfile
import threading
import time
import urllib.parse

STORE_FOLDER = ".site"
DATA_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

HOME_PATH = "/"
PAGE_PREFIX = "/site/"
CHAT_PATH = "/site/chat"
CHAT_MESSAGES_PATH = "/site/chat/messages"
FORUM_PATH = "/site/forum"
STYLE_PATH = "/site/style.css"
CHAT_SCRIPT_PATH = "/site/chat.js"
# Even a text that escaped escaping could not run: scripts, styles and pictures come from the
# site's own files only, never from inside a page.
PAGE_HEADERS = [
    ("Content-Security-Policy", "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                "form-action 'self'; base-uri 'none'; object-src 'none'"),
    ("X-Content-Type-Options", "nosniff"),
    ("Cache-Control", "no-store"),
]
# Pictures of the game shown by the pages, by the name the pages use.
PICTURES = {
    "/site/stone.jpg": ("STONEGRY.JPG", "image/jpeg"),
    "/site/edge.bmp": ("bok2.bmp", "image/bmp"),
}

MAX_BODY_BYTES = 4096
MAX_NAME_CHARS = 24
MAX_TEXT_CHARS = {"chat": 200, "forum": 500}
MAX_TEXT_LINES = 10
KEPT_MESSAGES = {"chat": 100, "forum": 200}
# Posts per address within the window; a page that refreshes itself never posts.
POSTS_PER_WINDOW = 5
POST_WINDOW_SECONDS = 60.0
MAX_TRACKED_ADDRESSES = 10000

MAX_ACCOUNT_FILE_BYTES = 64 * 1024
MAX_TABLE_ROWS = 500
NAME_FILE_SUFFIX = b"n.txt"
PROFILE_FILE_SUFFIX = b"p.txt"
INTEGER = re.compile(r"-?[0-9]+")
CONTROL_CHARACTERS = re.compile("[\x00-\x09\x0b-\x1f\x7f]")


class Response:
    def __init__(self, status, body=b"", content_type="text/html; charset=utf-8", headers=None, close=False):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.headers = (headers or []) + (PAGE_HEADERS if content_type.startswith("text/html") else [])
        self.close = close


class RateLimiter:
    """At most `limit` events per address within a sliding window of `window` seconds."""

    def __init__(self, limit, window, clock=time.monotonic):
        self.limit = limit
        self.window = window
        self.clock = clock
        self.events = collections.OrderedDict()
        self.lock = threading.Lock()

    def allow(self, address):
        now = self.clock()
        with self.lock:
            times = self.events.pop(address, collections.deque())
            while times and now - times[0] >= self.window:
                times.popleft()
            allowed = len(times) < self.limit
            if allowed:
                times.append(now)
            if times:
                self.events[address] = times
            # Many addresses that posted once each must not grow the table without end.
            while len(self.events) > MAX_TRACKED_ADDRESSES:
                self.events.popitem(last=False)
            return allowed


def read_lines(path, limit=MAX_ACCOUNT_FILE_BYTES):
    """An account file's lines, Windows-1251, each ended at CR LF or a bare LF; None if unreadable."""
    try:
        with open(path, "rb") as f:
            data = f.read(limit + 1)
    except OSError:
        return None
    if len(data) > limit:
        return None
    text = data.decode("cp1251", errors="replace")
    return [line[:-1] if line.endswith("\r") else line for line in text.split("\n")]


def players(root_bytes):
    """Rows (nickname, wins, losses, money) of every registered player's profile, best first."""
    try:
        entries = [e.name for e in os.scandir(root_bytes) if e.is_file(follow_symlinks=False)]
    except OSError:
        return []
    nicknames = []
    for name in entries:
        if not name.endswith(NAME_FILE_SUFFIX) or len(name) == len(NAME_FILE_SUFFIX):
            continue
        nickname = name[: -len(NAME_FILE_SUFFIX)]
        lines = read_lines(os.path.join(root_bytes, name))
        # Line 4 of a registration's name file repeats the nickname: anything else stored under
        # such a name is not a name file.
        if lines is not None and len(lines) >= 4 and lines[3] == nickname.decode("cp1251", errors="replace"):
            nicknames.append(nickname)
    # The key is nickname + password with nothing between: the longest nickname that begins a
    # key is its owner's ("ann" and "anna" both begin "annaXYZ").
    nicknames.sort(key=len, reverse=True)
    rows = []
    for name in entries:
        if not name.endswith(PROFILE_FILE_SUFFIX):
            continue
        key = name[: -len(PROFILE_FILE_SUFFIX)]
        owner = next((n for n in nicknames if key.startswith(n)), None)
        if owner is None:
            continue
        lines = read_lines(os.path.join(root_bytes, name))
        if lines is None or len(lines) < 3 or not all(INTEGER.fullmatch(line) for line in lines[:3]):
            continue
        money, wins, losses = (int(line) for line in lines[:3])
        rows.append((owner.decode("cp1251", errors="replace"), wins, losses, money))
    rows.sort(key=lambda r: (-r[1], r[2], r[0]))
    return rows[:MAX_TABLE_ROWS]


def clean_text(text):
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    return CONTROL_CHARACTERS.sub("", text).strip()


def page(title, body, current):
    links = []
    for path, label in ((HOME_PATH, "Главная"), (CHAT_PATH, "Чат"), (FORUM_PATH, "Форум")):
        mark = ' class="current"' if path == current else ""
        links.append('<a href="%s"%s>%s</a>' % (path, mark, label))
    return (
        "<!DOCTYPE html>\n"
        '<html lang="ru"><head><meta charset="utf-8">'
        '<meta name="viewport" content="width=device-width, initial-scale=1">'
        "<title>%s</title>"
        '<link rel="stylesheet" href="%s"></head>\n'
        '<body><div class="frame"><header><h1>Зеллурия</h1><nav>%s</nav></header>\n'
        "<main>%s</main>\n"
        '<div class="edge"></div><footer>Зеллурия: дуэль магов</footer></div></body></html>\n'
        % (html.escape(title), STYLE_PATH, " ".join(links), body)
    ).encode("utf-8")


STYLE = """
body { margin: 0; background: #5a4c3a url(/site/stone.jpg); background-blend-mode: multiply; color: #e8dcc0;
       font: 16px/1.45 Georgia, "DejaVu Serif", serif; }
.frame { max-width: 940px; margin: 16px auto; background: rgba(18, 14, 10, 0.88);
         border: 3px solid #a8842c; border-radius: 6px; box-shadow: 0 0 24px #000; }
header { padding: 14px 24px 10px; border-bottom: 2px solid #6b5420;
         background: linear-gradient(#3a2f1f, #1e1811); }
h1 { margin: 0; color: #f0c850; font-style: italic; letter-spacing: 2px; text-shadow: 2px 2px 3px #000; }
h2 { color: #e0b840; font-style: italic; margin-top: 0; }
nav a { color: #d8c8a0; margin-right: 18px; font-weight: bold; font-style: italic; text-decoration: none; }
nav a.current, nav a:hover { color: #ffd860; }
main { padding: 18px 24px; }
.edge { height: 14px; background: #3a2f1f url(/site/edge.bmp) repeat-x center; background-size: auto 14px;
        border-top: 1px solid #6b5420; }
footer { padding: 8px 24px; color: #8a7a58; font-size: 13px; }
table { border-collapse: collapse; width: 100%; }
th { color: #f0c850; text-align: left; border-bottom: 2px solid #a8842c; padding: 6px 8px; }
td { padding: 5px 8px; border-bottom: 1px solid #3c3222; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
tr:nth-child(even) td { background: rgba(80, 64, 32, 0.18); }
.empty, .note { color: #a89870; font-style: italic; }
.error { color: #ff9a7a; border: 1px solid #a04a30; padding: 8px 12px; background: rgba(90, 20, 10, 0.4); }
form { margin: 12px 0 18px; }
input[type=text], textarea { width: 100%; box-sizing: border-box; background: #2a231a; color: #f0e6cc;
       border: 1px solid #8a6c28; padding: 6px; font: inherit; }
button { background: linear-gradient(#c89c38, #7a5a18); color: #1a1208; border: 1px solid #e0c060;
         padding: 5px 18px; font-weight: bold; cursor: pointer; margin-top: 6px; }
.message { border-bottom: 1px solid #3c3222; padding: 6px 0; }
.message .who { color: #f0c850; font-weight: bold; }
.message .when { color: #8a7a58; font-size: 13px; margin-left: 8px; }
.message .text { white-space: pre-wrap; overflow-wrap: anywhere; }
#chat { height: 240px; overflow-y: auto; border: 1px solid #4a3c1c; padding: 4px 10px; background: rgba(0, 0, 0, 0.3); }
""".encode("utf-8")

CHAT_SCRIPT = """(function () {
  var box = document.getElementById("chat");
  box.scrollTop = box.scrollHeight;
  setInterval(function () {
    fetch("%s", {cache: "no-store"}).then(function (r) { return r.ok ? r.text() : null; })
      .then(function (t) {
        if (t === null || t === box.innerHTML) { return; }
        var atEnd = box.scrollTop + box.clientHeight >= box.scrollHeight - 4;
        box.innerHTML = t;
        if (atEnd) { box.scrollTop = box.scrollHeight; }
      }).catch(function () {});
  }, 3000);
})();
""" % CHAT_MESSAGES_PATH


class Site:
    def __init__(self, root, clock=time.monotonic):
        self.root_bytes = os.fsencode(os.path.abspath(root))
        self.store = os.path.join(self.root_bytes, os.fsencode(STORE_FOLDER))
        self.limiter = RateLimiter(POSTS_PER_WINDOW, POST_WINDOW_SECONDS, clock)
        self.lock = threading.Lock()
        try:
            os.mkdir(self.store, 0o755)
        except FileExistsError:
            pass
        self.pictures = {}
        for path, (file_name, content_type) in PICTURES.items():
            try:
                with open(os.path.join(DATA_FOLDER, file_name), "rb") as f:
                    self.pictures[path] = Response(200, f.read(), content_type,
                                                   [("Cache-Control", "max-age=86400")])
            except OSError:
                pass  # the pages still read well on the plain colours of the style

    @staticmethod
    def handles(path):
        return path == HOME_PATH or path.startswith(PAGE_PREFIX)

    # ---- messages

    def messages_file(self, room):
        return os.path.join(self.store, os.fsencode(room + ".jsonl"))

    def store_is_safe(self):
        # A folder made by the server itself, never a link somewhere else.
        try:
            return not os.path.islink(self.store) and os.path.isdir(self.store)
        except OSError:
            return False

    def messages(self, room):
        try:
            with open(self.messages_file(room), "r", encoding="utf-8") as f:
                lines = f.read().splitlines()
        except (OSError, UnicodeDecodeError):
            return []
        result = []
        for line in lines:
            try:
                record = json.loads(line)
                result.append((float(record["t"]), str(record["name"]), str(record["text"])))
            except (ValueError, KeyError, TypeError):
                continue
        return result

    def add_message(self, room, name, text):
        with self.lock:
            if not self.store_is_safe():
                raise OSError("message folder is not a plain folder")
            kept = self.messages(room)[-(KEPT_MESSAGES[room] - 1):]
            kept.append((time.time(), name, text))
            fd, temporary = tempfile.mkstemp(dir=self.store, prefix=b".new-")
            try:
                with os.fdopen(fd, "w", encoding="utf-8") as f:
                    for when, who, what in kept:
                        f.write(json.dumps({"t": when, "name": who, "text": what}, ensure_ascii=False) + "\n")
                os.replace(temporary, self.messages_file(room))
            except BaseException:
                try:
                    os.unlink(temporary)
                except OSError:
                    pass
                raise

    @staticmethod
    def message_html(when, name, text):
        stamp = time.strftime("%d.%m.%Y %H:%M", time.localtime(when))
        return '<div class="message"><span class="who">%s</span><span class="when">%s</span>' \
               '<div class="text">%s</div></div>' % (html.escape(name), stamp, html.escape(text))

    def chat_messages_html(self):
        items = self.messages("chat")
        if not items:
            return '<p class="empty">В чате пока тихо.</p>'
        return "\n".join(self.message_html(*m) for m in items)

    # ---- pages

    def home_page(self):
        rows = players(self.root_bytes)
        if rows:
            body = ['<table><tr><th class="n">№</th><th>Игрок</th><th class="n">Победы</th><th class="n">Поражения</th>'
                    '<th class="n">Деньги</th></tr>']
            for place, (name, wins, losses, money) in enumerate(rows, 1):
                body.append('<tr><td class="n">%d</td><td>%s</td><td class="n">%d</td><td class="n">%d</td>'
                            '<td class="n">%d</td></tr>' % (place, html.escape(name), wins, losses, money))
            body.append("</table>")
            table = "\n".join(body)
        else:
            table = '<p class="empty">Пока не зарегистрирован ни один игрок.</p>'
        body = ('<h2>Лучшие игроки</h2>\n%s\n<p class="note">Игроки отсортированы по числу побед. '
                'Зарегистрироваться можно в игре: «Соедениться с сервером», затем «Регистрация».</p>' % table)
        return Response(200, page("Зеллурия", body, HOME_PATH))

    def post_form(self, path, room, name="", text="", error=None):
        limit = MAX_TEXT_CHARS[room]
        area = ('<textarea name="text" rows="4" maxlength="%d" required>%s</textarea>' % (limit, html.escape(text))
                if room == "forum" else
                '<input type="text" name="text" maxlength="%d" required value="%s">' % (limit, html.escape(text)))
        problem = '<p class="error">%s</p>' % html.escape(error) if error else ""
        return ('%s<form method="post" action="%s" accept-charset="utf-8">'
                '<label>Имя<input type="text" name="name" maxlength="%d" value="%s"></label>'
                "<label>Сообщение%s</label><button type=\"submit\">Отправить</button></form>"
                % (problem, path, MAX_NAME_CHARS, html.escape(name), area))

    def chat_page(self, status=200, name="", text="", error=None):
        body = ('<h2>Чат</h2>\n<div id="chat">%s</div>\n%s<script src="%s"></script>'
                % (self.chat_messages_html(), self.post_form(CHAT_PATH, "chat", name, text, error), CHAT_SCRIPT_PATH))
        return Response(status, page("Зеллурия: Чат", body, CHAT_PATH))

    def forum_page(self, status=200, name="", text="", error=None):
        items = self.messages("forum")
        if items:
            listing = "\n".join(self.message_html(*m) for m in reversed(items))
        else:
            listing = '<p class="empty">В книге пока нет записей. Оставьте первую!</p>'
        body = ('<h2>Форум: гостевая книга</h2>\n%s\n%s'
                % (self.post_form(FORUM_PATH, "forum", name, text, error), listing))
        return Response(status, page("Зеллурия: Форум", body, FORUM_PATH))

    # ---- requests

    def get(self, path):
        if path == HOME_PATH:
            return self.home_page()
        if path == CHAT_PATH:
            return self.chat_page()
        if path == CHAT_MESSAGES_PATH:
            return Response(200, self.chat_messages_html().encode("utf-8"))
        if path == FORUM_PATH:
            return self.forum_page()
        if path == STYLE_PATH:
            return Response(200, STYLE, "text/css; charset=utf-8")
        if path == CHAT_SCRIPT_PATH:
            return Response(200, CHAT_SCRIPT.encode("utf-8"), "text/javascript; charset=utf-8")
        if path in self.pictures:
            return self.pictures[path]
        return Response(404, page("Зеллурия", '<p class="error">Такой страницы нет.</p>', None))

    def post(self, path, content_length, read_body, client):
        """A visitor's message. read_body(n) reads the request's body; it is read only when the
        request is acceptable, and a refused request closes its connection."""
        pages = {CHAT_PATH: ("chat", self.chat_page), FORUM_PATH: ("forum", self.forum_page)}
        if path not in pages:
            return Response(405, page("Зеллурия", '<p class="error">Сюда нельзя писать.</p>', None),
                            headers=[("Allow", "GET, HEAD")], close=True)
        room, show = pages[path]
        if content_length is None or content_length < 0:
            return Response(411, show(411, error="Запрос без длины тела не принимается.").body, close=True)
        if content_length > MAX_BODY_BYTES:
            return Response(413, show(413, error="Сообщение слишком длинное.").body, close=True)
        raw = read_body(content_length)
        try:
            fields = urllib.parse.parse_qs(raw.decode("utf-8"), keep_blank_values=True, strict_parsing=False,
                                           max_num_fields=8)
        except (UnicodeDecodeError, ValueError):
            return Response(400, show(400, error="Сообщение не в кодировке UTF-8.").body)
        name = clean_text(fields.get("name", [""])[0]).replace("\n", " ")
        text = clean_text(fields.get("text", [""])[0])
        if not text:
            return show(400, name, text, "Напишите сообщение.")
        if len(name) > MAX_NAME_CHARS:
            return show(413, name[:MAX_NAME_CHARS], text, "Имя слишком длинное: не больше %d знаков." % MAX_NAME_CHARS)
        if len(text) > MAX_TEXT_CHARS[room] or text.count("\n") >= MAX_TEXT_LINES:
            return show(413, name, "", "Сообщение слишком длинное: не больше %d знаков и %d строк."
                        % (MAX_TEXT_CHARS[room], MAX_TEXT_LINES))
        if not self.limiter.allow(client):
            return show(429, name, text, "Слишком часто: не больше %d сообщений в минуту. Подождите немного."
                        % POSTS_PER_WINDOW)
        try:
            self.add_message(room, name or "Гость", text)
        except OSError:
            return show(503, name, text, "Сообщение не сохранено: хранилище сайта недоступно.")
        return Response(303, b"", headers=[("Location", path)])


def send(handler, response, head_only):
    """Writes a Response through an http.server request handler."""
    handler.send_response(response.status)
    handler.send_header("Content-Type", response.content_type)
    handler.send_header("Content-Length", str(len(response.body)))
    for header, value in response.headers:
        handler.send_header(header, value)
    if response.close:
        handler.send_header("Connection", "close")
        handler.close_connection = True
    handler.end_headers()
    if not head_only:
        handler.wfile.write(response.body)


def request_path(handler):
    return handler.path.split("?", 1)[0].split("#", 1)[0]


def content_length(handler):
    try:
        return int(handler.headers.get("Content-Length", ""))
    except ValueError:
        return None


def main():
    """The site alone, for a deployment where other servers carry the account files: nginx
    passes the site's paths here and serves the files itself (docs/deploy.md)."""
    parser = argparse.ArgumentParser(description="Serve the game's web site over an account folder.")
    parser.add_argument("--root", required=True, help="the account folder (read; messages in its .site)")
    parser.add_argument("--port", type=int, default=8022)
    parser.add_argument("--behind-proxy", action="store_true",
                        help="take the visitor's address from X-Real-IP of a proxy on 127.0.0.1")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        parser.error("no such folder: %s" % args.root)
    site = Site(args.root)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "ZelluriaSite/1"
        timeout = 30  # a visitor that stops sending mid-request frees its thread

        def visitor(self):
            address = self.client_address[0]
            if args.behind_proxy and address == "127.0.0.1":
                return self.headers.get("X-Real-IP", address).strip()
            return address

        def page(self, head_only):
            path = request_path(self)
            response = site.get(path) if site.handles(path) else Response(404, b"Not found\n", "text/plain")
            send(self, response, head_only)

        def do_GET(self):
            self.page(False)

        def do_HEAD(self):
            self.page(True)

        def do_POST(self):
            send(self, site.post(request_path(self), content_length(self), self.rfile.read, self.visitor()), False)

        def log_message(self, format, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
