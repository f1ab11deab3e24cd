#!/usr/bin/env python3
"""Builds assets/geo/medieval1200.json from assets/geo/world.json, world.bin and the
tables in tools/atlas/data. Python 3 standard library only; deterministic."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import medieval  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser()
    ap.add_argument('--geo', default=os.path.join(repo, 'assets', 'geo'), help='folder of world.json and world.bin')
    ap.add_argument('--data', default=os.path.join(here, 'data'))
    ap.add_argument('--out', help='file to write (default: medieval1200.json in --geo)')
    ap.add_argument('--locate', nargs=2, type=float, metavar=('LON', 'LAT'),
                    help='print the province that holds a point and stop')
    args = ap.parse_args()
    if args.locate:
        world = medieval.World(args.geo)
        p = world.provinces[world.locate(*args.locate)]
        print(p['id'], p['nameEn'])
        return
    try:
        doc, world = medieval.build(args.geo, args.data)
    except medieval.Fault as e:
        sys.exit(str(e))
    medieval.write(doc, args.out or os.path.join(args.geo, 'medieval1200.json'))
    medieval.report(doc, world)


if __name__ == '__main__':
    main()
