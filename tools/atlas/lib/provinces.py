"""Provinces from admin-1 units: heavy units are cut along Voronoi lines, then light
neighbouring pieces of one country are merged.

A piece's weight is area / AREA_UNIT + population / POP_UNIT; one province should weigh
about 1 to 4."""
import collections
import heapq
import math
import os

from . import countries, geo
from .run import node, read_json, write_json

AREA_UNIT = 40000.0   # km²
POP_UNIT = 2000000.0  # persons
SPLIT_ABOVE = 4.0
MERGE_BELOW = 1.0
SAME_REGION_BONUS = 1.5   # added when two pieces lie in different GeoNames admin-1 regions
BORDER_PULL = 0.5
ISLAND_REACH_KM = 400.0
FLOOR_AREA = 10000.0      # a country larger than this keeps at least FLOOR_COUNT provinces
FLOOR_COUNT = 3


def weight(area, pop):
    return area / AREA_UNIT + pop / POP_UNIT


def _crosses_antimeridian(rings):
    xs = [p[0] for r in rings for p in r]
    return min(xs) < -170 and max(xs) > 170


def _kmeans(points, k, iterations=25):
    """Weighted k-means on (x, y, w); deterministic farthest-point start."""
    pts = sorted(points, key=lambda p: -p[2])
    seeds = [(pts[0][0], pts[0][1])]
    while len(seeds) < k:
        best = max(pts, key=lambda p: p[2] * min((p[0] - s[0]) ** 2 + (p[1] - s[1]) ** 2 for s in seeds))
        seeds.append((best[0], best[1]))
    for _ in range(iterations):
        sx = [0.0] * k
        sy = [0.0] * k
        sw = [0.0] * k
        for x, y, w in pts:
            j = min(range(k), key=lambda i: (x - seeds[i][0]) ** 2 + (y - seeds[i][1]) ** 2)
            sx[j] += x * w
            sy[j] += y * w
            sw[j] += w
        seeds = [(sx[i] / sw[i], sy[i] / sw[i]) if sw[i] > 0 else seeds[i] for i in range(k)]
    # identical seeds would leave a cell empty
    return list(dict.fromkeys((round(x, 6), round(y, 6)) for x, y in seeds))


def _fixed_units():
    return {(cc, u): name for (cc, name), us in countries.FIXED_PROVINCES.items() for u in us}


def fixed_groups(props_of):
    """{piece id: province name} for the pieces whose unit FIXED_PROVINCES lists.
    props_of maps piece id to its properties (cc, name). A listed unit the source lacks is a fault."""
    wanted = _fixed_units()
    out, seen = {}, set()
    for pid, props in props_of.items():
        key = (props['cc'], props.get('name'))
        if key in wanted:
            out[pid] = wanted[key]
            seen.add(key)
    missing = sorted(set(wanted) - seen)
    if missing:
        raise ValueError('FIXED_PROVINCES names units the source lacks: %s' % missing)
    return out


def plan_splits(inputs, unit_features, unit_area, unit_pop, places):
    """Writes parts.geojson: every unit, the heavy ones replaced by their Voronoi parts."""
    by_unit = collections.defaultdict(list)
    for pl in places:
        by_unit[pl.area_id].append(pl)
    job_units, job_cells, kept = [], [], []
    fixed = _fixed_units()
    for f in unit_features:
        uid = f['properties']['uid']
        w = weight(unit_area[uid], unit_pop[uid])
        if w <= SPLIT_ABOVE or f['properties']['cc'] in countries.WHOLE_DIVISIONS \
                or (f['properties']['cc'], f['properties']['name']) in fixed:
            kept.append(f)
            continue
        k = math.ceil(w / SPLIT_ABOVE)
        rings = geo.rings_of(f['geometry'])
        shift = _crosses_antimeridian(rings)
        sh = (lambda x: x + 360.0 if x < 0 else x) if shift else (lambda x: x)
        srings = [[(sh(x), y) for x, y in r] for r in rings]
        x0, y0, x1, y1 = geo.bbox(srings)
        lat0 = (y0 + y1) / 2
        c = max(0.2, math.cos(math.radians(lat0)))
        step = max(0.02, math.sqrt((x1 - x0) * (y1 - y0) / 400.0))
        grid = geo.grid_points(srings, step)
        area_w = unit_area[uid] / AREA_UNIT / max(1, len(grid))
        pts = [(x * c, y, area_w) for x, y in grid]
        mine = by_unit.get(uid, [])
        city_sum = sum(p.pop for p in mine)
        roots = sum(math.sqrt(p.pop) for p in mine)
        rest = max(0.0, unit_pop[uid] - city_sum - 0.05 * unit_area[uid])
        for p in mine:
            extra = rest * math.sqrt(p.pop) / roots if roots > 0 else 0.0
            pts.append((sh(p.lon) * c, p.lat, (p.pop + extra) / POP_UNIT))
        if len(pts) < k:
            kept.append(f)
            continue
        seeds = _kmeans(pts, k)
        if len(seeds) < 2:
            kept.append(f)
            continue
        box = ((x0 - 1) * c, y0 - 1, (x1 + 1) * c, y1 + 1)
        cells = []
        for j, cell in enumerate(geo.voronoi_cells(seeds, box)):
            if len(cell) < 3:
                continue
            ring = [(x / c, y) for x, y in cell]
            ring.append(ring[0])
            pid = '%s.%d' % (uid, j + 1)
            props = dict(f['properties'], pid=pid, part=j + 1, parts=len(seeds))
            cells.append({'type': 'Feature', 'properties': props,
                          'geometry': {'type': 'Polygon', 'coordinates': [ring]}})
            if shift:
                moved = [(x - 360.0, y) for x, y in ring]
                cells.append({'type': 'Feature', 'properties': props,
                              'geometry': {'type': 'Polygon', 'coordinates': [moved]}})
        job_units.append(f)
        job_cells.append(cells)
    job = os.path.join(inputs.work, 'split_job.json')
    cut = os.path.join(inputs.work, 'split_parts.geojson')
    write_json(job, {'units': job_units, 'cells': job_cells})
    node('split_units.js', job, cut)
    parts = read_json(cut)['features']
    for f in kept:
        f['properties'] = dict(f['properties'], pid=f['properties']['uid'], part=0, parts=1)
    features = kept + parts
    path = os.path.join(inputs.work, 'parts.geojson')
    write_json(path, {'type': 'FeatureCollection', 'features': features})
    return path, features, len(job_units)


class Topology:
    """A TopoJSON layer without quantisation: arcs and the rings of each feature id."""

    def __init__(self, topo, key):
        self.arcs = topo['arcs']
        layer = next(iter(topo['objects'].values()))
        self.rings = collections.defaultdict(list)
        self.props = {}
        for g in layer['geometries']:
            if 'arcs' not in g:
                continue
            fid = g['properties'][key]
            self.props.setdefault(fid, g['properties'])
            polys = g['arcs'] if g['type'] == 'MultiPolygon' else [g['arcs']]
            for poly in polys:
                self.rings[fid].extend(poly)
        # who lies on each arc: forward users and backward users
        self.users = collections.defaultdict(lambda: ([], []))
        for fid, rings in self.rings.items():
            for ring in rings:
                for ref in ring:
                    if ref >= 0:
                        self.users[ref][0].append(fid)
                    else:
                        self.users[~ref][1].append(fid)

    def ring_coords(self, ring):
        pts = []
        for ref in ring:
            arc = self.arcs[ref] if ref >= 0 else self.arcs[~ref][::-1]
            pts.extend(arc if not pts else arc[1:])
        return pts

    def area(self, fid):
        return abs(sum(geo.ring_area_signed(self.ring_coords(r)) for r in self.rings[fid]))

    def arc_length(self, a):
        return geo.path_length_km(self.arcs[a])


def merge(topo, info, country_area, floor_units, fixed=None):
    """Groups pieces into provinces; returns {piece id: group id}.

    info[pid] = dict(cc, area, pop, codes (Counter of GeoNames admin-1 → population), lon, lat).
    fixed maps pieces to the name of their fixed province (fixed_groups): those pieces make
    exactly that province, and no other piece joins it."""
    fixed = fixed or {}
    parent = {p: p for p in info}

    def find(p):
        while parent[p] != p:
            parent[p] = parent[parent[p]]
            p = parent[p]
        return p

    border = collections.defaultdict(lambda: collections.defaultdict(float))
    perim = collections.defaultdict(float)
    for a, (fwd, bwd) in topo.users.items():
        ids = set(fwd) | set(bwd)
        if not ids:
            continue
        length = topo.arc_length(a)
        for i in ids:
            perim[i] += length
        ids = sorted(ids)
        if len(ids) == 2 and ids[0] in info and ids[1] in info \
                and info[ids[0]]['cc'] == info[ids[1]]['cc']:
            border[ids[0]][ids[1]] += length
            border[ids[1]][ids[0]] += length
    g = {p: dict(v, perim=perim[p], members=[p]) for p, v in info.items()}
    for v in g.values():
        v['w'] = weight(v['area'], v['pop'])
    count = collections.Counter(v['cc'] for v in info.values())
    by_cc = collections.defaultdict(list)
    for p, v in info.items():
        by_cc[v['cc']].append(p)

    def region(v):
        return v['codes'].most_common(1)[0][0] if v['codes'] else None

    def join(p, best):
        v, u = g[p], g[best]
        shared = border[p].get(best, 0.0)
        total = u['area'] + v['area']
        u['lon'] = (u['lon'] * u['area'] + v['lon'] * v['area']) / total
        u['lat'] = (u['lat'] * u['area'] + v['lat'] * v['area']) / total
        u['area'] = total
        u['pop'] += v['pop']
        u['codes'] = u['codes'] + v['codes']
        u['perim'] = u['perim'] + v['perim'] - 2 * shared
        u['members'].extend(v['members'])
        u['w'] = weight(u['area'], u['pop'])
        for q, length in border[p].items():
            if q == best:
                continue
            border[best][q] += length
            border[q][best] += length
            del border[q][p]
        border[best].pop(p, None)
        del border[p]
        parent[p] = best
        count[v['cc']] -= 1

    by_fixed = collections.defaultdict(list)
    for p in sorted(fixed):
        if p in info:
            by_fixed[(info[p]['cc'], fixed[p])].append(p)
    for key in sorted(by_fixed):
        first, *rest = by_fixed[key]
        for p in rest:
            join(p, first)

    heap = [(v['w'], p) for p, v in g.items()]
    heapq.heapify(heap)
    while heap:
        w, p = heapq.heappop(heap)
        if find(p) != p or abs(g[p]['w'] - w) > 1e-12 or w >= MERGE_BELOW or p in fixed:
            continue
        v = g[p]
        cc = v['cc']
        floor = min(floor_units[cc], FLOOR_COUNT) if country_area[cc] > FLOOR_AREA else 1
        if count[cc] <= floor:
            continue
        if cc in countries.WHOLE_DIVISIONS and topo.props[p].get('name') not in countries.NOT_DIVISIONS:
            continue
        best, best_score = None, None
        for q, shared in border[p].items():
            if q in fixed:
                continue
            u = g[q]
            score = u['w'] - BORDER_PULL * shared / max(1e-9, min(v['perim'], u['perim']))
            if region(u) != region(v):
                score += SAME_REGION_BONUS
            if best_score is None or score < best_score:
                best, best_score = q, score
        if best is None:
            # an island or exclave: the nearest province of the same country within reach
            reach = ISLAND_REACH_KM
            for q in sorted({find(x) for x in by_cc[cc]}):
                if q == p or q in fixed:
                    continue
                d = geo.haversine_km(v['lon'], v['lat'], g[q]['lon'], g[q]['lat'])
                if d < reach:
                    best, reach = q, d
        if best is None:
            continue
        join(p, best)
        heapq.heappush(heap, (g[best]['w'], best))
    return {p: find(p) for p in info}, {r: g[r]['members'] for r in {find(p) for p in info}}
