#!/usr/bin/python3
"""The game's web site and the store-only FTP account of the local account server, over real
loopback HTTP and FTP against tools/accountserver/serve.py. Accounts are made the way the client
makes them: by STOR of the account files through the shared FTP account."""

import ftplib
import html
import http.client
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

SERVE = os.environ.get("ZELLURIA_ACCOUNT_SERVER",
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                    "accountserver", "serve.py"))
USER = "korvo"
PASSWORD = "qwerty"


def profile_bytes(money, wins, losses):
    stats = [20, 6, 6, 6, 0, 0, 0, 2, 2, 2, 0, 0, 1, 0, 0, 0, 0, 0]
    lines = [money, wins, losses] + stats + ["foto1.bmp"]
    return "".join("%s\r\n" % v for v in lines).encode("cp1251")


def name_file_bytes(nickname):
    return ("Имя\r\nФамилия\r\nmail@example.org\r\n%s\r\n\r\n\r\n" % nickname).encode("cp1251")


class Server:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zelsite-")
        self.root = os.path.join(self.folder, "store")
        os.mkdir(self.root)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", SERVE, "--root", self.root, "--user", USER, "--password", PASSWORD,
             "--exit-on-stdin-eof"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ports = {}
        while len(ports) < 2:
            line = self.process.stdout.readline().decode()
            if not line:
                raise RuntimeError("account server did not start")
            word, port = line.split()
            ports[word] = int(port)
        self.ftp_port = ports["ftp"]
        self.http_port = ports["http"]

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdin.close()
        self.process.stdout.close()
        shutil.rmtree(self.folder)

    def ftp(self):
        client = ftplib.FTP()
        client.connect("127.0.0.1", self.ftp_port, timeout=10)
        client.login(USER, PASSWORD)
        client.encoding = "cp1251"  # the client's account names are Windows-1251 bytes
        return client

    def store(self, files):
        client = self.ftp()
        try:
            for name, data in files.items():
                client.storbinary("STOR " + name, io.BytesIO(data))
        finally:
            client.quit()

    def register(self, nickname, password, money=30, wins=0, losses=0):
        key = nickname + password
        self.store({key + "p.txt": profile_bytes(money, wins, losses), key + "i.txt": b";\r\n",
                    key + "k.txt": b"Miners\r\n" * 20, nickname + "n.txt": name_file_bytes(nickname)})

    def request(self, method, path, body=None, headers=None, source="127.0.0.1"):
        connection = http.client.HTTPConnection("127.0.0.1", self.http_port, timeout=10,
                                                source_address=(source, 0))
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.read(), response
        finally:
            connection.close()

    def get(self, path):
        status, body, _ = self.request("GET", path)
        return status, body.decode("utf-8")

    def post(self, path, source="127.0.0.1", **fields):
        body = urllib.parse.urlencode(fields).encode("utf-8")
        status, reply, response = self.request(
            "POST", path, body, {"Content-Type": "application/x-www-form-urlencoded"}, source)
        return status, reply.decode("utf-8", errors="replace"), response

    def root_listing(self):
        return sorted(os.listdir(self.root))


class SiteTest(unittest.TestCase):
    def setUp(self):
        self.server = Server()

    def tearDown(self):
        self.server.stop()

    def test_home_lists_registered_players_by_wins_and_never_their_passwords(self):
        s = self.server
        s.register("Korvin", "SekretKorvina")
        s.register("ann", "parolAnn")
        s.register("anna", "Xyzzy77")  # "annaXyzzy77" also begins with "ann": the longer nickname owns it
        s.register("Борис", "тайна")  # Windows-1251 names, as the client stores them
        # Duels: each side's outcome saves its profile over the old one.
        s.store({"KorvinSekretKorvinap.txt": profile_bytes(44, 4, 1),
                 "annaXyzzy77p.txt": profile_bytes(37, 2, 0),
                 "annparolAnnp.txt": profile_bytes(33, 2, 3)})
        # A profile without a registration's name file, and a stray "n.txt" whose line 4 is not
        # its nickname, name no player.
        s.store({"ghostBoop.txt": profile_bytes(999, 99, 0), "Korn.txt": b"junk\r\n",
                 "KorSekretKorvinap.txt": profile_bytes(1, 1, 1)})

        status, page = s.get("/")
        self.assertEqual(status, 200)
        self.assertIn("<title>Зеллурия</title>", page)
        rows = [r.split("</tr>")[0] for r in page.split("<tr>")[2:]]
        cells = [[c.split("</td>")[0].split(">")[-1] for c in row.split("<td")[1:]] for row in rows]
        self.assertEqual(cells, [
            ["1", "Korvin", "4", "1", "44"],
            ["2", "anna", "2", "0", "37"],
            ["3", "ann", "2", "3", "33"],
            ["4", "Борис", "0", "0", "30"],
        ])
        for secret in ("Sekret", "parolAnn", "Xyzzy", "тайна", "ghost", "999"):
            self.assertNotIn(secret, page)

    def test_posts_show_markup_as_text_and_later_visitors_see_them(self):
        s = self.server
        cases = [("/site/forum", "<b>Вася</b>", "<script>alert('x')</script> & <img src=x onerror=alert(1)>"),
                 ("/site/chat", "<i>Петя</i>", "Привет! <a href=\"javascript:alert(1)\">клик</a>")]
        for path, name, text in cases:
            with self.subTest(path=path):
                status, _, response = s.post(path, source="127.0.0.11", name=name, text=text)
                self.assertEqual(status, 303)
                self.assertEqual(response.getheader("Location"), path)
                status, reply, response = s.request("GET", path)
                page = reply.decode("utf-8")
                self.assertEqual(status, 200)
                # And were escaping ever missed, the page runs no script of its own text.
                self.assertIn("script-src 'self';", response.getheader("Content-Security-Policy"))
                self.assertIn(html_escape(name), page)
                self.assertIn(html_escape(text), page)
                self.assertNotIn(name, page)
                self.assertNotIn(text, page)
        status, fragment = s.get("/site/chat/messages")
        self.assertEqual(status, 200)
        self.assertIn(html_escape("Привет! <a href=\"javascript:alert(1)\">клик</a>"), fragment)
        self.assertNotIn("<a href=\"javascript", fragment)

    def test_oversized_posts_are_refused_and_not_stored(self):
        s = self.server
        cases = [("/site/forum", {"name": "Гость", "text": "я" * 501}),
                 ("/site/chat", {"name": "Гость", "text": "z" * 201}),
                 ("/site/forum", {"name": "N" * 25, "text": "короткое"}),
                 ("/site/forum", {"text": "строка\n" * 12}),
                 ("/site/forum", {"text": "x" * 5000})]  # beyond the body limit: not even read
        for path, fields in cases:
            with self.subTest(path=path, fields={k: v[:12] for k, v in fields.items()}):
                status, page, _ = s.post(path, source="127.0.0.12", **fields)
                self.assertEqual(status, 413)
                self.assertIn("слишком длинн", page.lower())
                self.assertNotIn(fields["text"][:40], s.get(path)[1])

    def test_a_post_can_never_write_outside_the_folder_or_over_an_account_file(self):
        s = self.server
        s.register("Strazh", "pw1")
        before = read_file(s.root, "Strazhpw1p.txt")
        listing = s.root_listing()
        outside = sorted(os.listdir(s.folder))
        paths = ["/../escaped.txt", "/site/forum/../../escaped.txt", "/%2e%2e/escaped.txt",
                 "/site/%2e%2e%2f%2e%2e%2fescaped.txt", "/..%2fescaped.txt", "/Strazhpw1p.txt",
                 "/%53trazhpw1p.txt", "/.site/forum.jsonl", "/site/forum/x", "/site/forum/../../Strazhpw1p.txt",
                 "//etc/passwd"]
        for path in paths:
            with self.subTest(path=path):
                status, _, _ = s.post(path, source="127.0.0.13", name="x", text="пишу куда не надо")
                self.assertGreaterEqual(status, 400)
        self.assertEqual(read_file(s.root, "Strazhpw1p.txt"), before)
        self.assertEqual(s.root_listing(), listing)
        self.assertEqual(sorted(os.listdir(s.folder)), outside)
        # The message folder is not served raw either.
        self.assertEqual(s.request("GET", "/.site/forum.jsonl")[0], 400)
        self.assertEqual(s.request("GET", "/.site")[0], 404)

    def test_each_address_may_post_only_a_few_messages_a_minute(self):
        s = self.server
        for i in range(5):
            self.assertEqual(s.post("/site/chat", source="127.0.0.21", text="сообщение %d" % i)[0], 303)
        status, page, _ = s.post("/site/chat", source="127.0.0.21", text="шестое")
        self.assertEqual(status, 429)
        self.assertIn("Слишком часто", page)
        self.assertNotIn("шестое</div>", s.get("/site/chat")[1])
        # Another address is not held back by the first.
        self.assertEqual(s.post("/site/forum", source="127.0.0.22", text="я другой")[0], 303)

    def test_account_files_still_download_as_stored(self):
        s = self.server
        s.register("Загруз", "ка 1")
        status, body, response = s.request("GET", "/" + urllib.parse.quote("Загрузка 1p.txt".encode("cp1251")))
        self.assertEqual((status, body), (200, profile_bytes(30, 0, 0)))
        self.assertEqual(response.getheader("Content-Type"), "application/octet-stream")
        self.assertEqual(s.request("GET", "/" + urllib.parse.quote("Загрузn.txt".encode("cp1251")))[1],
                         name_file_bytes("Загруз"))
        self.assertEqual(s.request("GET", "/nosuchfilep.txt")[0], 404)

    def test_shared_ftp_account_may_only_store(self):
        s = self.server
        s.register("Tayna", "pw2")
        names = s.root_listing()
        client = s.ftp()
        try:
            refused = [("LIST", lambda: client.retrlines("LIST", lambda line: None)),
                       ("NLST", lambda: client.retrlines("NLST", lambda line: None)),
                       ("MLSD", lambda: client.retrlines("MLSD", lambda line: None)),
                       ("RETR", lambda: client.retrbinary("RETR Taynapw2p.txt", lambda data: None)),
                       ("SIZE", lambda: client.sendcmd("SIZE Taynapw2p.txt")),
                       ("DELE", lambda: client.sendcmd("DELE Taynapw2p.txt")),
                       ("RNFR", lambda: client.sendcmd("RNFR Taynapw2p.txt")),
                       ("MKD", lambda: client.sendcmd("MKD newfolder")),
                       ("CWD", lambda: client.sendcmd("CWD .site")),
                       ("APPE", lambda: client.storbinary("APPE Taynapw2p.txt", io.BytesIO(b"x"))),
                       ("STOR into the site's folder",
                        lambda: client.storbinary("STOR .site/forum.jsonl", io.BytesIO(b"x")))]
            for what, command in refused:
                with self.subTest(command=what):
                    with self.assertRaises(ftplib.error_perm) as caught:
                        command()
                    self.assertTrue(str(caught.exception).startswith("550"))
            # The session survives the refusals, and a store still replaces a file.
            client.storbinary("STOR Taynapw2p.txt", io.BytesIO(profile_bytes(31, 1, 0)))
        finally:
            client.quit()
        self.assertEqual(s.root_listing(), names)
        self.assertEqual(read_file(s.root, "Taynapw2p.txt"), profile_bytes(31, 1, 0))


def read_file(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def html_escape(text):
    return html.escape(text, quote=True)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"])
