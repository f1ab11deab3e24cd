"""Admin-1 units: the country each belongs to, the places inside it and its population."""
import collections
import math
import os

from . import countries, geo
from .run import mapshaper, read_json, write_json

SNAP_LON = 179.899  # the outline copy is clipped at ±179.9°; its edge belongs on the antimeridian


def _snap(coords):
    return [[[(180.0 if x > SNAP_LON else -180.0 if x < -SNAP_LON else x), y] for x, y in ring]
            for ring in coords]


def prepare_units(inputs):
    """Reads the admin-1 outlines and writes units.geojson with a unit id, country and zone."""
    fc = read_json(os.path.join(inputs.work, 'adm1.geojson'))
    out = []
    for i, f in enumerate(fc['features']):
        p = f['properties']
        cc = countries.country_of_unit(p)
        if cc is None or not f['geometry']:
            continue
        g = f['geometry']
        polys = g['coordinates'] if g['type'] == 'MultiPolygon' else [g['coordinates']]
        geom = {'type': 'MultiPolygon', 'coordinates': [_snap(poly) for poly in polys]}
        zone = countries.UNIT_FIXES.get(p['adm0_a3'], p['adm0_a3'])
        out.append({'type': 'Feature', 'geometry': geom,
                    'properties': {'uid': 'u%04d' % i, 'cc': cc, 'zone': zone, 'name': p['name'] or p['gn_name'] or '',
                                   'woe': p['woe_name'] or '', 'iso2': p['iso_a2'] or ''}})
    path = os.path.join(inputs.work, 'units.geojson')
    write_json(path, {'type': 'FeatureCollection', 'features': out})
    return path, out


class Place:
    __slots__ = ('gid', 'name', 'cc2', 'fc', 'adm', 'pop', 'lon', 'lat', 'area_id')

    def __init__(self, p, lon, lat):
        self.gid = p['gid']
        self.name = p['name']
        self.cc2 = p['cc2']
        self.fc = p['fc']
        self.adm = p['adm']
        self.pop = p['pop'] or 0
        self.lon = lon
        self.lat = lat
        self.area_id = None

    @property
    def admin1(self):
        return '%s.%s' % (self.cc2, self.adm)


# GeoNames places whose population belongs to another place, counted as none: 1270926 is a
# village in Haryana given the population of Gorakhpur in Uttar Pradesh (1270927).
NO_POPULATION = {1270926}


def read_places(inputs):
    fc = read_json(inputs.cities_geojson())
    places = [Place(f['properties'], *f['geometry']['coordinates']) for f in fc['features']]
    for pl in places:
        if pl.gid in NO_POPULATION:
            pl.pop = 0
        if pl.gid in countries.PLACE_FIXES:
            pl.cc2, pl.fc = countries.PLACE_FIXES[pl.gid]
    return places


def _vertex_index(features, key):
    """Every 4th vertex of each feature, bucketed by 1° cells, for nearest-area look-ups."""
    buckets = collections.defaultdict(list)
    for f in features:
        for ring in geo.rings_of(f['geometry']):
            for x, y in ring[::4]:
                buckets[(math.floor(x), math.floor(y))].append((x, y, f['properties'][key]))
    return buckets


def _nearest(buckets, lon, lat, allowed, max_km):
    best = (max_km, None)
    cx, cy = math.floor(lon), math.floor(lat)
    reach = max(1, int(max_km / 80) + 1)
    for dx in range(-reach, reach + 1):
        for dy in range(-reach, reach + 1):
            for x, y, aid in buckets.get((cx + dx, cy + dy), ()):
                if aid in allowed:
                    d = geo.haversine_km(lon, lat, x, y)
                    if d < best[0]:
                        best = (d, aid)
    return best[1]


def _edge_km(rings, lon, lat, reach_km):
    """Distance from a point to the nearest edge of the rings (on a plane true at the point),
    looking only at edges whose box comes within reach_km."""
    kx = 111.32 * max(0.05, math.cos(math.radians(lat)))
    ky = 111.32
    rx, ry = reach_km / kx, reach_km / ky
    best = float('inf')
    for r in rings:
        for i in range(len(r) - 1):
            (x0, y0), (x1, y1) = r[i][:2], r[i + 1][:2]
            if min(x0, x1) - rx > lon or max(x0, x1) + rx < lon or min(y0, y1) - ry > lat or max(y0, y1) + ry < lat:
                continue
            ax, ay = (x0 - lon) * kx, (y0 - lat) * ky
            ex, ey = (x1 - x0) * kx, (y1 - y0) * ky
            ll = ex * ex + ey * ey
            t = 0.0 if ll == 0 else max(0.0, min(1.0, -(ax * ex + ay * ey) / ll))
            best = min(best, math.hypot(ax + t * ex, ay + t * ey))
    return best


def _nearest_edge(buckets, rings_of, lon, lat, allowed, max_km):
    """The allowed area whose outline passes nearest the point, within max_km. The vertex
    index only finds the candidates: where two outlines run side by side the nearest vertex
    can belong to the farther area (El Paso: New Mexico's, not Texas's)."""
    cx, cy = math.floor(lon), math.floor(lat)
    reach = max(1, int(max_km / 80) + 1)
    near = {aid for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)
            for _, _, aid in buckets.get((cx + dx, cy + dy), ()) if aid in allowed}
    best = (max_km, None)
    for aid in sorted(near):
        d = _edge_km(rings_of[aid], lon, lat, max_km)
        if d < best[0]:
            best = (d, aid)
    return best[1]


def join_places(inputs, places, areas_path, features, key, iso2_of_country):
    """Sets place.area_id to the area (unit or part) holding each place.

    Places outside every outline (the outlines are generalised) go to the nearest area of
    their own country; a place inside a neighbour's outline (Gibraltar inside Spain) moves
    to an area of its own country when one lies within 15 km."""
    out = os.path.join(inputs.work, 'places_joined.json')
    mapshaper('-i', inputs.cities_geojson(), '-join', areas_path, 'fields=' + key,
              '-o', out, 'format=json')
    joined = read_json(out)
    areas_of_iso2 = collections.defaultdict(set)
    for f in features:
        # a dependency's places carry its own ISO2 (GI), not the sovereign's (GB)
        for code in {iso2_of_country.get(f['properties']['cc'], ''), f['properties'].get('iso2', '')}:
            areas_of_iso2[code].add(f['properties'][key])
    buckets = _vertex_index(features, key)
    rings_of = collections.defaultdict(list)
    for f in features:
        rings_of[f['properties'][key]].extend(geo.rings_of(f['geometry']))
    for place, row in zip(places, joined):
        assert row['gid'] == place.gid
        aid = row.get(key)
        own = areas_of_iso2.get(place.cc2)
        if aid is not None and (not own or aid in own):
            place.area_id = aid
            continue
        if own:
            if aid:
                near = _nearest_edge(buckets, rings_of, place.lon, place.lat, own, 15.0)
            else:
                near = _nearest(buckets, place.lon, place.lat, own, 150.0)
            if near is not None:
                place.area_id = near
                continue
        place.area_id = aid


def zone_totals(inputs):
    """Population and GDP (USD millions) per Natural Earth admin-0 code."""
    c50 = inputs.countries50()
    by_name = {r['name']: r['adm0_a3'] for r in c50}
    pop, gdp = {}, {}
    for r in c50:
        code = r['adm0_a3']
        if r['pop_est'] and r['pop_est'] > 0:
            pop[code] = r['pop_est']
        if r['gdp_md_est'] and r['gdp_md_est'] > 0:
            gdp[code] = r['gdp_md_est']
    for r in inputs.lowres():
        code = r['iso_a3'] if r['iso_a3'] not in ('-99', None) else by_name.get(r['name'])
        if code is None:
            continue
        if r['pop_est'] and r['pop_est'] > 0:
            pop[code] = r['pop_est']
        if r['gdp_md_est'] and r['gdp_md_est'] > 0:
            gdp[code] = r['gdp_md_est']
    return pop, gdp


FLOOR_DENSITY = 0.05  # persons per km² everywhere, so empty land is never zero


def spread_population(areas, places, zone_of_area, totals):
    """Population per area: each zone's total, spread as the places inside show.

    Each place counts its own population where it lies; what the zone holds beyond its
    places goes to areas in proportion to Σ√(place population)."""
    by_area = collections.defaultdict(list)
    for pl in places:
        if pl.area_id is not None:
            by_area[pl.area_id].append(pl.pop)
    zones = collections.defaultdict(list)
    for aid in areas:
        zones[zone_of_area[aid]].append(aid)
    out = {}
    for zone, ids in zones.items():
        base = {a: FLOOR_DENSITY * areas[a] for a in ids}
        city = {a: float(sum(by_area[a])) for a in ids}
        root = {a: sum(math.sqrt(p) for p in by_area[a]) for a in ids}
        total = totals.get(zone)
        if total is None:
            total = 1.3 * sum(city.values()) + sum(base.values())
        known = sum(base.values()) + sum(city.values())
        rest = total - known
        if rest <= 0:
            k = total / known if known > 0 else 0.0
            for a in ids:
                out[a] = (base[a] + city[a]) * k
            continue
        sr = sum(root.values())
        sa = sum(areas[a] for a in ids) or 1.0
        for a in ids:
            share = root[a] / sr if sr > 0 else areas[a] / sa
            out[a] = base[a] + city[a] + rest * share
    return out
