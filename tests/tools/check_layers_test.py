"""The layer check fails on a wrong-way include and passes on the allowed ones."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers.py"


def run(files: dict[str, str]) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_allowed_directions_pass(self):
        result = run({
            "battle/cards.cpp": '#include "core/error.h"\n#include <vector>\n',
            "screens/Unit1.cpp": '#include "ui/form.h"\n#include "duel/dispatch.h"\n#include <QWidget>\n',
            "app/main.cpp": '#include "screens/Unit1.h"\n',
            "tests/x.cpp": '#include "testing/headless.h"\n#include "app/screenset.h"\n',
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_wrong_way_includes_fail_each_with_its_line(self):
        cases = {
            "battle/cards.cpp": '#include "duel/codec.h"\n',       # upward
            "duel/peerlink.cpp": '#include "account/transfer.h"\n',  # sideways
            "ui/form.cpp": '#include "app/screenset.h"\n',         # upward past screens
            "screens/arena.cpp": '#include "testing/tempdir.h"\n',  # test support in the client
            "core/x.cpp": '#include <QString>\n',                   # Qt below the line
            "town/casino.cpp": '#include <QtCore/QObject>\n',
            "duel/codec.cpp": '#include <QByteArray>\n',
        }
        for name, text in cases.items():
            with self.subTest(name=name):
                result = run({name: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(name + ":1:", result.stdout)


if __name__ == "__main__":
    unittest.main()
