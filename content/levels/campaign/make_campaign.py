#!/usr/bin/env python3
"""Builds the built-in levels (../MapDataSO.json) from the level pictures here.

Each NN_name.txt holds a 'des:' line (the author's note) and a 16 by 16
picture, top row first, one glyph per cell (the legend below). For every
level the script packs the grid with `leapgrid-level encode`, refuses it when
`leapgrid-level lint` finds an error, searches a winning record with
`leapgrid-level solve`, and measures how much timing the record needs: for
each tap, how many of the ticks around it still win with the other taps kept.
It writes MapDataSO.json (level strings and records) and golden.json (steps
and final hash of each record, checked by the golden replay test).

    content/levels/campaign/make_campaign.py --tool build/tools/level/leapgrid-level [NAMES...]

With NAMES only those pictures are solved again; the others keep the record
they have in MapDataSO.json when their level string is unchanged.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MAP_DATA = os.path.join(HERE, '..', 'MapDataSO.json')
GOLDEN = os.path.join(HERE, 'golden.json')

# Glyph -> cell code (kind * 10 + counter-clockwise quarter turns).
LEGEND = {
    '.': -1,
    '#': 10,                                  # ground
    'S': 20, 's': 22,                         # start facing right / left
    'E': 30,                                  # exit (the door when keys are about)
    '^': 40, '<': 41, 'v': 42, '>': 43,       # spike, its tip pointing so
    'M': 50, '[': 51, 'Y': 52, ']': 53,       # moving spike: up, left, down, right
    'O': 60,                                  # one-time ground
    'H': 70,                                  # stop ground
    'A': 80, 'L': 81, 'V': 82, 'R': 83,       # cannon firing up, left, down, right
    '$': 90,                                  # coin
    'K': 100,                                 # key
    'P': 110,                                 # portal
    'a': 120, 'l': 121, 'u': 122, 'r': 123,   # slow cannon firing up, left, down, right
    'G': 130,                                 # ghost
    'F': 140,                                 # fast ghost
    'X': 150,                                 # saw
    'm': 160, '{': 161, 'w': 162, '}': 163,   # mini spike: up, left, down, right
    'T': 170,                                 # gravity flipper: turns gravity upside down
    't': 172,                                 # gravity flipper turned: turns it back
}


def read_source(path):
    des = ''
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('des:'):
                des = line[4:].strip()
            elif line.strip():
                rows.append(line)
    if len(rows) != 16 or any(len(r) != 16 for r in rows):
        sys.exit(f'{path}: the picture must be 16 rows of 16 glyphs')
    grid = []
    for y in range(16):  # grid text: bottom row first
        row = rows[15 - y]
        try:
            grid.append(''.join(f'{LEGEND[c]},' for c in row))
        except KeyError as e:
            sys.exit(f'{path}: unknown glyph {e}')
    return des, '\n'.join(grid)


def tool(args, *command, stdin=None):
    return subprocess.run([args.tool, *command], input=stdin, capture_output=True, text=True)


def parse_fields(text):
    return dict(re.findall(r'^(\w+): (.*)$', text, re.M))


def solve(args, name, level):
    lint = tool(args, 'lint', level)
    if lint.returncode != 0:
        return name, None, f'lint:\n{lint.stdout}{lint.stderr}'
    run = tool(args, 'solve', '--level', level, '--jobs', str(args.jobs), '--max-runs', str(args.max_runs),
               '--window', str(args.window))
    if run.returncode != 0:
        return name, None, run.stdout + run.stderr
    fields = parse_fields(run.stdout)
    return name, fields, run.stdout.splitlines()[0]


def wins(args, level, taps):
    run = tool(args, 'check', '--level', level, '--taps', ','.join(map(str, taps)))
    return run.returncode == 0


def timing(args, level, taps, pool):
    """For each tap: how many ticks within +-10 still win, the others kept."""
    jobs = {}
    for i, tick in enumerate(taps):
        for shift in range(-10, 11):
            if shift == 0 or tick + shift < 0:
                continue
            moved = sorted(taps[:i] + [tick + shift] + taps[i + 1:])
            jobs[(i, shift)] = pool.submit(wins, args, level, moved)
    slack = [1 + sum(1 for (i2, _), job in jobs.items() if i2 == i and job.result()) for i in range(len(taps))]
    return slack


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--tool', required=True, help='the leapgrid-level program')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    parser.add_argument('--max-runs', type=int, default=10000)
    parser.add_argument('--window', type=int, default=60)
    parser.add_argument('names', nargs='*', help='pictures to solve again (file stems)')
    args = parser.parse_args()

    sources = sorted(f for f in os.listdir(HERE) if f.endswith('.txt'))
    with open(MAP_DATA, encoding='utf-8') as f:
        old = {e['compressedStr']: e['recordStr'] for e in json.load(f)['defaultMapStrs']}
    levels = []
    for source in sources:
        des, grid = read_source(os.path.join(HERE, source))
        packed = tool(args, 'encode', stdin=grid + '\n')
        if packed.returncode != 0:
            sys.exit(f'{source}: {packed.stderr}')
        levels.append({'name': source[:-4], 'des': des, 'level': packed.stdout.strip()})

    todo = [l for l in levels if l['name'] in args.names or l['level'] not in old]
    failed = False
    for level in levels:
        if level not in todo:
            level['record'] = old[level['level']]
            continue
        name, fields, note = solve(args, level['name'], level['level'])
        if fields is None:
            print(f'{name}: NOT SOLVED {note}')
            failed = True
            continue
        level['record'] = fields['taps']
        print(f'{name}: {note}; taps {fields["taps"]}; steps {fields["steps"]}', flush=True)

    if failed:
        sys.exit('some levels were not solved; nothing written')
    entries = []
    golden = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for index, level in enumerate(levels):
            check = tool(args, 'check', '--level', level['level'], '--record', level['record'])
            fields = parse_fields(check.stdout)
            if check.returncode != 0:
                sys.exit(f'{level["name"]}: its record does not win: {check.stdout}')
            taps = [int(t) for t in level['record'].split(',')] if level['record'] else []
            if level in todo:
                print(f'{level["name"]}: timing slack per tap {timing(args, level["level"], taps, pool)}', flush=True)
            entries.append({'showIndex': index + 1, 'des': level['des'], 'compressedStr': level['level'],
                            'recordStr': level['record']})
            golden.append({'name': level['name'], 'steps': int(fields['steps']), 'hash': fields['hash']})
    with open(MAP_DATA, 'w', encoding='utf-8') as f:
        json.dump({'version': 1, 'defaultMapStrs': entries}, f, ensure_ascii=False, indent=2)
        f.write('\n')
    with open(GOLDEN, 'w', encoding='utf-8') as f:
        json.dump({'version': 1, 'levels': golden}, f, indent=2)
        f.write('\n')
    print(f'{len(entries)} levels written')


if __name__ == '__main__':
    main()
