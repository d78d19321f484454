#!/usr/bin/env python3
"""Runs scripts/check-layers on copies of a small source tree, good and bad.

Usage: check_layers_test.py PATH/TO/check-layers
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

README = """# A map of `src/`

Folders include only downwards, in this order from the bottom: `low/`, `mid/`,
`high/` (and `main.cpp` on top). The table below names `high/` again, which changes nothing.
"""

# A tree in which every include goes down or stays in its folder, in every spelling.
GOOD_TREE = {
    "README.md": README,
    "main.cpp": '#include "high/High.h"\n#include "mid/Mid.h"\n',
    "Top.h": "",
    "low/Low.h": "#include <QString>\n#include <sys/stat.h>\n",
    "low/Low.cpp": '#include "low/Low.h"\n#include "Low.h"\n',
    "mid/Mid.h": '#include "low/Low.h"\n',
    "mid/Mid.cpp": '#include "mid/Mid.h"\n#include <low/Low.h>\n#include "../low/Low.h"\n#include "sub/Deep.h"\n',
    "mid/sub/Deep.h": '#include "../Mid.h"\n#include "../../low/Low.h"\n',
    "mid/sub/Deep.cpp": '#include "Deep.h"\n#include "mid/sub/Deep.h"\n',
    "high/High.h": '#include "mid/Mid.h"\n#include "low/Low.h"\n',
    "high/sub/Thing.h": '#include "../High.h"\n',
    "high/Generated.h.in": '#include "mid/Mid.h"\n',
}

# One bad include each: (file that gets it, the include line).
UPWARD_INCLUDES = [
    ("mid/Mid.cpp", '#include "high/High.h"'),
    ("mid/Mid.cpp", "#include <high/High.h>"),
    ("mid/Mid.cpp", '#include "../high/High.h"'),
    ("mid/Mid.cpp", '#include "./../high/High.h"'),
    ("mid/Mid.cpp", '#include "../high//High.h"'),
    ("mid/Mid.cpp", '#include "high/sub/Thing.h"'),
    ("mid/Mid.cpp", '#include "high/NotYetGenerated.h"'),
    ("mid/Mid.cpp", "  #  include   <high/High.h>"),
    ("mid/Mid.cpp", '#include"high/High.h"'),
    ("mid/Mid.h", '#include "high/High.h"'),
    ("mid/sub/Deep.cpp", '#include "../../high/High.h"'),
    ("mid/sub/Deep.cpp", '#include "high/High.h"'),
    ("low/Low.h", "#include <mid/Mid.h>"),  # one that closes no cycle
    ("low/Low.cpp", '#include "../mid/sub/Deep.h"'),
    ("low/Low.cpp", '#include "../Top.h"'),
    ("high/Generated.h.in", '#include "../Top.h"'),
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="check-layers-"))
        self.addCleanup(shutil.rmtree, self.work)

    def tree(self, changes=None):
        """A fresh copy of the good tree with changes applied (None as content removes a file)."""
        root = self.work / f"src{len(list(self.work.iterdir()))}"
        files = dict(GOOD_TREE)
        files.update(changes or {})
        for name, text in files.items():
            if text is None:
                continue
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return root

    def run_script(self, root):
        return subprocess.run([sys.executable, SCRIPT, str(root)], capture_output=True, text=True)

    def test_good_tree_passes(self):
        result = self.run_script(self.tree())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_every_upward_include_fails_and_is_named(self):
        for name, line in UPWARD_INCLUDES:
            with self.subTest(file=name, include=line):
                changed = GOOD_TREE[name] + line + "\n"
                result = self.run_script(self.tree({name: changed}))
                self.assertEqual(result.returncode, 1, result.stderr)
                where = f"src/{name}:{changed.count(chr(10))}:"
                self.assertIn(where, result.stderr)
                named = [text for text in result.stderr.splitlines() if "/ includes " in text]
                self.assertEqual(len(named), 1, result.stderr)

    def test_order_and_folders_must_agree(self):
        cases = [
            ("a folder the order leaves out", {"extra/Extra.h": ""}, "src/extra/ is not in the layer order"),
            ("an order naming a missing folder", {"README.md": README.replace("`mid/`,", "`mid/`, `gone/`,")},
             "lists gone/ but src/ has no such folder"),
            ("a folder listed twice", {"README.md": README.replace("`mid/`,", "`mid/`, `low/`,")},
             "lists low more than once"),
            ("no order at all", {"README.md": "# A map of `src/`\n"}, "has no sentence"),
            ("no README", {"README.md": None}, "cannot read the layer order"),
        ]
        for what, changes, message in cases:
            with self.subTest(what):
                result = self.run_script(self.tree(changes))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
