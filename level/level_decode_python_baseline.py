#!/usr/bin/env python3
"""Decodes the level strings of content/levels/test in Python (Base64, gzip,
grid text to a list of rows of ints), the way a script would, and prints the
rate in levels per second: the baseline of level_codec_benchmark's
BM_DecodeContentLevels (whose items_per_second is the same unit).

    python3 level/level_decode_python_baseline.py
"""
import base64
import gzip
import json
import pathlib
import time

root = pathlib.Path(__file__).resolve().parent.parent
strings = [json.loads(p.read_text())["levelStr"] for p in sorted((root / "content/levels/test").glob("*.json"))]


def decode(level_string):
    text = gzip.decompress(base64.b64decode(level_string)).decode("utf-8")
    rows = [line for line in text.split("\n") if line]
    width = len([e for e in rows[0].split(",") if e])
    return [[int(e) for e in line.split(",") if e][:width] for line in rows]


best = 0.0
for _ in range(5):
    rounds = 0
    start = time.perf_counter()
    while time.perf_counter() - start < 0.5:
        for s in strings:
            decode(s)
        rounds += 1
    best = max(best, rounds * len(strings) / (time.perf_counter() - start))
print(f"python decode: {best / 1000:.1f}k levels/s over {len(strings)} levels (best of 5)")
