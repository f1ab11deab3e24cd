#!/usr/bin/env python3
"""Builds assets/geo/world.json and world.bin from the inputs that build.sh fetched."""
import argparse
import collections
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import assets, countries, curated, geo, levels, provinces, sources, straits, terrain, units, validate  # noqa: E402
from lib.run import mapshaper, node, read_json, write_json  # noqa: E402

LEVELS = ['5km', '1km']  # coarse first


def log(msg, t0=[time.time()]):
    print('[%6.1fs] %s' % (time.time() - t0[0], msg), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--cache', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--data', required=True)
    args = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    inputs = sources.Inputs(args.cache, here)
    work = inputs.work

    log('units')
    node('dump_cities.js', inputs.cities_geojson())
    units_path, unit_features = units.prepare_units(inputs)
    iso2_of = countries.iso2_table(inputs, unit_features)
    places = units.read_places(inputs)
    units.join_places(inputs, places, units_path, unit_features, 'uid', iso2_of)
    pop_total, gdp_total = units.zone_totals(inputs)
    unit_area = {f['properties']['uid']: geo.rings_area(geo.rings_of(f['geometry'])) for f in unit_features}
    zone_of = {f['properties']['uid']: f['properties']['zone'] for f in unit_features}
    unit_pop = units.spread_population(unit_area, places, zone_of, pop_total)

    log('splitting heavy units')
    parts_path, part_features, n_split = provinces.plan_splits(inputs, unit_features, unit_area, unit_pop, places)
    log('%d units cut; %d pieces' % (n_split, len({f['properties']['pid'] for f in part_features})))
    parts_topo_path = os.path.join(work, 'parts.topojson')
    mapshaper('-i', parts_path, '-clean', '-o', parts_topo_path, 'format=topojson', 'no-quantization')
    topo = provinces.Topology(read_json(parts_topo_path), 'pid')
    piece_props = topo.props
    part_features = [f for f in part_features if f['properties']['pid'] in topo.rings]
    units.join_places(inputs, places, parts_topo_path, part_features_for_join(topo), 'pid', iso2_of)
    piece_area = {p: topo.area(p) for p in topo.rings}
    piece_zone = {p: piece_props[p]['zone'] for p in topo.rings}
    piece_pop = units.spread_population(piece_area, places, piece_zone, pop_total)

    log('merging')
    info = {}
    codes = collections.defaultdict(collections.Counter)
    for pl in places:
        if pl.area_id in piece_area:
            codes[pl.area_id][pl.admin1] += max(1, pl.pop)
    for p in topo.rings:
        rings = [topo.ring_coords(r) for r in topo.rings[p]]
        x0, y0, x1, y1 = geo.bbox(rings)
        info[p] = dict(cc=piece_props[p]['cc'], area=piece_area[p], pop=piece_pop[p], codes=codes[p],
                       lon=(x0 + x1) / 2, lat=(y0 + y1) / 2)
    country_area = collections.Counter()
    for p, v in info.items():
        country_area[v['cc']] += v['area']
    floor_units = collections.Counter(f['properties']['cc'] for f in unit_features)
    fixed = provinces.fixed_groups(piece_props)
    group_of, members = provinces.merge(topo, info, country_area, floor_units, fixed)
    log('%d provinces' % len(members))

    plan = assets.Plan(inputs, args, topo, info, piece_props, group_of, members, places, iso2_of,
                       gdp_total, pop_total, fixed)
    grouped = plan.write_grouped(parts_path)
    log('dissolving and simplifying')
    full = os.path.join(work, 'prov_full.topojson')
    mapshaper('-i', grouped, '-clean', '-dissolve', 'grp', 'copy-fields=cc', '-clean',
              '-o', full, 'format=topojson', 'no-quantization')
    parts = os.path.join(work, 'prov_parts.topojson')
    write_json(parts, levels.separate_attached_parts(read_json(full)))
    level_paths = []
    for interval in LEVELS:
        out = os.path.join(work, 'prov_%s.topojson' % interval)
        mapshaper('-i', parts, '-simplify', 'interval=' + interval, 'keep-shapes',
                  '-o', out, 'format=topojson', 'no-quantization')
        level_paths.append(out)
    inner = os.path.join(work, 'prov_inner.json')
    mapshaper('-i', full, '-points', 'inner', '-each', 'lon=this.x, lat=this.y', '-o', inner, 'format=json')
    labels = os.path.join(work, 'country_labels.json')
    mapshaper('-i', full, '-dissolve', 'cc', '-explode', '-each', 'a=this.area', '-sort', 'a', 'descending',
              '-uniq', 'cc', '-points', 'inner', '-each', 'lon=this.x, lat=this.y', '-o', labels, 'format=json')

    log('assets')
    plan.build(full, level_paths, inner, labels, terrain.Rasters(inputs), straits)
    curated.apply(plan, args.data)
    plan.write(args.out)
    log('checking')
    validate.check(os.path.join(args.out, 'world.json'), os.path.join(args.out, 'world.bin'))
    plan.report()
    log('done')


def part_features_for_join(topo):
    """Feature stubs (id and country) of the pieces, for the nearest-piece search."""
    out = []
    for p, rings in topo.rings.items():
        coords = [topo.ring_coords(r) for r in rings]
        out.append({'properties': {'pid': p, 'cc': topo.props[p]['cc'], 'iso2': topo.props[p]['iso2']},
                    'geometry': {'type': 'Polygon', 'coordinates': coords}})
    return out


if __name__ == '__main__':
    main()
