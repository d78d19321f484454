"""Reads an export file with Python's csv module and compares it with the expected values.

Usage: check_export_csv.py EXPORT_FILE EXPECTED_JSON
The JSON holds "encoding" (a Python codec name), "header" and "rows" (lists of texts as the
exporter computed them). A text the codec cannot hold is expected as "?" per character, and
every row as its values plus the empty field after the trailing comma. Exit status 0 when
everything matches; otherwise the first mismatch is printed.
"""
import csv
import io
import json
import sys


def main():
    export_path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    codec = expected["encoding"]

    def representable(text):
        return text.encode(codec, errors="replace").decode(codec)

    with open(export_path, "rb") as f:
        data = f.read()
    text = data.decode(codec)  # strict: a byte the codec lacks is a failure
    records = list(csv.reader(io.StringIO(text, newline=""), strict=True))

    want = [[representable(v) for v in expected["header"]]]
    want += [[representable(v) for v in row] + [""] for row in expected["rows"]]
    if len(records) != len(want):
        print(f"{len(records)} records read, {len(want)} expected")
        return 1
    for i, (got, exp) in enumerate(zip(records, want)):
        if got != exp:
            for j in range(max(len(got), len(exp))):
                g = got[j] if j < len(got) else "<missing>"
                e = exp[j] if j < len(exp) else "<missing>"
                if g != e:
                    print(f"record {i} field {j}: read {g!r}, expected {e!r}")
                    return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
