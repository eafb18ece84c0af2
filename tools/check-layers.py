#!/usr/bin/env python3
"""Fails when a source file includes a header against the layers' allowed directions.

core <- battle <- {duel, account, town} <- ui <- screens <- app; duel, account and town do not
include each other; core, battle and town include no Qt, nor do the duel's codec and dispatch.
testing/ may use every layer but is used only by tests, benchmarks and tools; nothing of the
client includes tests/, bench/ or tools/.

Usage: check-layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import pathlib
import re
import sys

ALLOWED = {
    "core": set(),
    "battle": {"core"},
    "duel": {"core", "battle"},
    "account": {"core", "battle"},
    "town": {"core", "battle"},
    "ui": {"core", "battle", "duel", "account", "town"},
    "screens": {"core", "battle", "duel", "account", "town", "ui"},
    "app": {"core", "battle", "duel", "account", "town", "ui", "screens"},
    "testing": {"core", "battle", "duel", "account", "town", "ui", "screens", "app"},
}
# Folders that use the layers from outside; they may include any layer and testing/.
USERS = {"tests", "bench", "tools", "fuzz"}
NO_QT = {"core", "battle", "town"}
NO_QT_FILES = {"duel/codec.h", "duel/codec.cpp", "duel/dispatch.h", "duel/dispatch.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z0-9]+(/|$)|^qt?[a-z]*\.h$")


def check(root: pathlib.Path) -> list[str]:
    errors = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or not path.is_file():
            continue
        rel = path.relative_to(root)
        if rel.parts[0].startswith("build") or rel.parts[0].startswith("."):
            continue
        layer = rel.parts[0]
        if layer not in ALLOWED and layer not in USERS:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{rel}:{number}: "
            if kind == "<":
                qt = QT_HEADER.match(target) is not None
                if qt and (layer in NO_QT or str(rel) in NO_QT_FILES):
                    errors.append(where + f"{layer}/ includes no Qt, but includes <{target}>")
                continue
            head = target.split("/")[0]
            if "/" not in target:
                continue  # a header beside the file
            if layer in USERS:
                continue
            if head in USERS:
                errors.append(where + f'the client includes "{target}" from {head}/')
            elif head == "testing" and layer != "testing":
                errors.append(where + f'{layer}/ includes test support "{target}"')
            elif head != layer and head in ALLOWED and head not in ALLOWED[layer]:
                errors.append(where + f'{layer}/ may not include "{target}"')
    return errors


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    errors = check(root)
    for e in errors:
        print(e)
    print(f"layers: {len(errors)} wrong-way include(s)" if errors else "layers: every include goes the allowed way")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
