"""Assembles the atlas records and writes world.json, world.bin and names_review.csv."""
import collections
import csv
import math
import os
import re
import struct
import unicodedata

from . import countries, geo, levels, names, placing, provinces, terrain
from .run import read_json, write_json

CITY_MIN_POP = 300000
DUPLICATE_CITY_KM = 25

# Game fields no reachable source holds: neutral values until they are written by hand.
NEUTRAL = dict(gov='presidential_republic', tech=3, milPct=2.0, milParticipation=0.5,
               debtPct=60.0, armsIndustry=0)

ARABIC = re.compile('[\u0600-\u06ff]')


def arabic(text):
    return names.clean(text) if text and ARABIC.search(text) else None


def slug(text):
    t = unicodedata.normalize('NFKD', text).encode('ascii', 'ignore').decode()
    t = re.sub(r'[^A-Za-z0-9]+', '_', t).strip('_').lower()
    return t or 'p'


def _bare_city_name(name):
    return re.sub(r'^city of |\s+city$', '', name.strip().lower())


def r(x, n):
    return round(x, n)


class Plan:
    def __init__(self, inputs, args, topo, info, piece_props, group_of, members, places, iso2_of,
                 gdp_total, pop_total, fixed=None):
        self.inputs, self.args = inputs, args
        self.topo, self.info, self.props = topo, info, piece_props
        self.group_of, self.members = group_of, members
        self.places, self.iso2_of = places, iso2_of
        self.gdp_total, self.pop_total = gdp_total, pop_total
        self.fixed = fixed or {}
        self.ar = inputs.geonames_ar()
        self.admin1_en = inputs.admin1_en()
        self.stats = {}

    # --- provinces: grouping, order and names -------------------------------------------------
    def write_grouped(self, parts_path):
        fc = read_json(parts_path)
        feats = []
        for f in fc['features']:
            pid = f['properties']['pid']
            if pid in self.group_of:
                f['properties'] = {'grp': self.group_of[pid], 'cc': f['properties']['cc']}
                feats.append(f)
        path = os.path.join(self.inputs.work, 'parts_grouped.geojson')
        write_json(path, {'type': 'FeatureCollection', 'features': feats})
        return path

    def _name_groups(self):
        code_total = collections.Counter()
        for pl in self.places:
            code_total[pl.admin1] += max(1, pl.pop)
        in_group = collections.defaultdict(list)
        for pl in self.places:
            if pl.area_id in self.group_of:
                in_group[self.group_of[pl.area_id]].append(pl)
        names = {}
        for g, mem in self.members.items():
            mine = sorted(in_group[g], key=lambda p: -p.pop)
            big = mine[0] if mine else None
            big_ar = arabic(self.ar.get(str(big.gid))) if big else None
            codes = collections.Counter()
            for m in mem:
                codes += self.info[m]['codes']
            top = codes.most_common(1)[0][0] if codes else None
            whole_region = top is not None and codes[top] >= 0.6 * sum(codes.values()) \
                and codes[top] >= 0.6 * code_total[top] \
                and top.split('.')[0] not in countries.ADMIN1_CODES_DIFFER
            uids = {self.props[m]['uid'] for m in mem}
            heaviest = max(mem, key=lambda m: self.info[m]['pop'])
            unit_name = self.props[heaviest]['name']
            split = len(uids) == 1 and self.props[heaviest]['parts'] > 1
            if g in self.fixed:
                # a fixed province carries its own name and takes no city's; without a row in
                # province_names.csv its English name stands, and assetcheck fails on it
                en, ar, src = self.fixed[g], None, 'none'
            elif split:
                en = '%s – %s' % (unit_name, big.name) if big else '%s (part %d)' % (
                    unit_name, self.props[heaviest]['part'])
                ar, src = (big_ar, 'geonames-city') if big_ar else (None, 'none')
            elif whole_region and (len(uids) > 1 or not unit_name):
                en = self.admin1_en.get(top, unit_name)
                ar = arabic(self.ar.get(top))
                src = 'geonames-admin1' if ar else 'none'
            else:
                en = unit_name
                ar = arabic(self.ar.get(top)) if whole_region else None
                src = 'geonames-admin1' if ar else 'none'
            if ar is None and big_ar and g not in self.fixed:
                ar, src = big_ar, 'geonames-largest-city'
            names[g] = dict(en=en or (big.name if big else 'Province'), ar=ar, src=src,
                            units=' + '.join(sorted({self.props[m]['name'] for m in mem})))
        return names

    # --- everything else ------------------------------------------------------------------------
    def build(self, full_path, level_paths, inner_path, labels_path, rasters, straits_mod):
        ft = provinces.Topology(read_json(full_path), 'grp')
        groups = [g for g in self.members if g in ft.rings]
        self.stats['dropped_groups'] = len(self.members) - len(groups)
        gpop = {g: sum(self.info[m]['pop'] for m in self.members[g]) for g in groups}
        gcc = {g: self.info[g]['cc'] for g in groups}
        names = self._name_groups()
        groups.sort(key=lambda g: (gcc[g], -gpop[g], g))
        index_of = {g: i for i, g in enumerate(groups)}
        self.groups = groups

        # full-resolution facts: area, land neighbours, coast
        neighbours = collections.defaultdict(set)
        coastal = set()
        for a, (fwd, bwd) in ft.users.items():
            ids = sorted({index_of[g] for g in fwd + bwd if g in index_of})
            if len(ids) == 2:
                neighbours[ids[0]].add(ids[1])
                neighbours[ids[1]].add(ids[0])
            elif len(ids) == 1:
                pts = ft.arcs[a]
                along_frame = all(abs(pts[i][0]) == 180 and pts[i][0] == pts[i + 1][0]
                                  for i in range(len(pts) - 1))
                if not along_frame:
                    coastal.add(ids[0])
        inner = {row['grp']: (row['lon'], row['lat']) for row in read_json(inner_path)}
        full_rings = {index_of[g]: [ft.ring_coords(rg) for rg in ft.rings[g]] for g in groups}
        label = terrain.LabelRaster(full_rings)

        # rivers: at least three river vertices inside
        lakes, rivers, _ = levels.water_lines(self.inputs.world50m())
        river_hits = collections.Counter()
        for line in rivers:
            for x, y in line:
                p = label.at(x / geo.Q * 360.0 - 180.0, 90.0 - y / geo.Q * 180.0)
                if p >= 0:
                    river_hits[p] += 1

        # cities and capitals
        iso2 = self.iso2_of
        country_ids = sorted({gcc[g] for g in groups})
        capital_place = {}
        for pl in self.places:
            g = self.group_of.get(pl.area_id)
            if pl.fc == 'PPLC' and g in index_of and iso2.get(gcc[g]) == pl.cc2:
                cur = capital_place.get(gcc[g])
                if cur is None or pl.pop > cur.pop:
                    capital_place[gcc[g]] = pl
        capital_prov = {}
        for cc in country_ids:
            pl = capital_place.get(cc)
            if pl is not None:
                capital_prov[cc] = index_of[self.group_of[pl.area_id]]
            else:
                capital_prov[cc] = min(index_of[g] for g in groups if gcc[g] == cc)
        capital_set = set(capital_prov.values())
        capital_gids = {pl.gid for pl in capital_place.values()}

        cities = []
        city_gids = []
        city_rows = []
        kept = collections.defaultdict(list)
        for pl in sorted(self.places, key=lambda p: -p.pop):
            g = self.group_of.get(pl.area_id)
            if g not in index_of or (pl.pop < CITY_MIN_POP and pl.gid not in capital_gids):
                continue
            ar = arabic(self.ar.get(str(pl.gid)))
            # GeoNames lists some cities twice ("City of Balikpapan" and "Balikpapan"): the
            # smaller of two namesakes near each other is the same city.
            key = (gcc[g], _bare_city_name(pl.name))
            if pl.gid not in capital_gids and any(
                    geo.haversine_km(pl.lon, pl.lat, lon, lat) < DUPLICATE_CITY_KM for lon, lat in kept[key]):
                continue
            kept[key].append((pl.lon, pl.lat))
            x, y = geo.to_map(pl.lon, pl.lat)
            cities.append({'nameAr': ar or pl.name, 'nameEn': pl.name, 'x': r(x, 3), 'y': r(y, 3),
                           'pop': int(pl.pop), 'capital': pl.gid in capital_gids,
                           'province': index_of[g]})
            city_gids.append(pl.gid)
            city_rows.append(('city', '%d' % pl.gid, gcc[g], pl.name, ar or '', 'geonames' if ar else 'none', ''))

        # provinces
        self.prov = []
        prov_rows = []
        used_ids = set()
        for i, g in enumerate(groups):
            lon, lat = inner[g]
            x, y = geo.to_map(lon, lat)
            area = ft.area(g)
            nm = names[g]
            pid = '%s.%s' % (gcc[g], slug(nm['en']))
            base, k = pid, 2
            while pid in used_ids:
                pid = '%s_%d' % (base, k)
                k += 1
            used_ids.add(pid)
            pts = label.samples(i, (lon, lat))
            pop = int(round(gpop[g]))
            terr = terrain.classify(
                rasters, pts, lat, pop / max(area, 1e-9), area)
            self.prov.append({
                'c': [r(x, 3), r(y, 3)], 'll': [r(lon, 4), r(lat, 4)], 'rings': [],
                'id': pid, 'country': gcc[g], 'nameAr': nm['ar'] or nm['en'], 'nameEn': nm['en'],
                'area': r(area, 1), 'pop': pop, 'terrain': terr, 'coastal': i in coastal,
                'river': river_hits[i] >= 3, 'capital': i in capital_set, 'deposits': {},
                'neighbors': sorted(neighbours[i])})
            prov_rows.append(('province', pid, gcc[g], nm['en'], nm['ar'] or '', nm['src'], nm['units']))

        # geometry levels
        self.level_arcs, self.level_sides = [], []
        self.stats['levels'] = []
        for path in level_paths:
            lt = provinces.Topology(read_json(path), 'grp')
            lt.rings = {g: rg for g, rg in lt.rings.items() if g in index_of}
            for g in groups:
                lt.rings.setdefault(g, [])
            arcs, sides, rings, frames = levels.build_level(lt, index_of)
            for i in range(len(groups)):
                self.prov[i]['rings'].append(rings.get(i, []))
            self.level_arcs.append(arcs)
            self.level_sides.append(sides)
            self.stats['levels'].append((len(arcs), sum(len(a) for a in arcs), frames))
        self.lakes, self.rivers = lakes, rivers

        self.stats['cities_placed'] = placing.place_cities(cities, self.prov, self.level_arcs[-1])
        # a capital city that moved to another province of its country takes the capital along
        for c, gid in zip(cities, city_gids):
            if gid in capital_gids:
                capital_prov[self.prov[c['province']]['country']] = c['province']
        capital_set = set(capital_prov.values())
        for i, p in enumerate(self.prov):
            p['capital'] = i in capital_set

        # countries
        c50 = {}
        for row in self.inputs.countries50():
            c50.setdefault(row['adm0_a3'], row)
        lowres = {row['iso_a3']: row for row in self.inputs.lowres()}
        cnames = self.inputs.country_names()
        labels = {row['cc']: (row['lon'], row['lat']) for row in read_json(labels_path)}
        zones_of = collections.defaultdict(set)
        for m, v in self.info.items():
            zones_of[v['cc']].add(self.props[m]['zone'])
        self.countries = []
        for cc in country_ids:
            mine = [i for i, g in enumerate(groups) if gcc[g] == cc]
            row = c50.get(cc) or next((x for x in c50.values() if x['iso_a3'] == cc), None) or {}
            a2 = iso2.get(cc)
            ar, en = cnames.get(a2, (None, None))
            lon, lat = labels.get(cc, self.prov[mine[0]]['ll'])
            lx, ly = geo.to_map(lon, lat)
            gdp = sum(self.gdp_total.get(z, 0.0) for z in zones_of[cc])
            income = int(str(row.get('income_grp') or '3')[0])
            cont = row.get('continent') or (lowres.get(cc) or {}).get('continent')
            cap = capital_place.get(cc)
            cap_name = (arabic(self.ar.get(str(cap.gid))) or cap.name) if cap else self.prov[capital_prov[cc]]['nameAr']
            self.countries.append({
                'label': [r(lx, 3), r(ly, 3)], 'id': cc, 'nameAr': ar or en or row.get('name') or cc,
                'nameEn': en or row.get('name') or cc, 'continent': cont, 'subregion': row.get('subregion'),
                'income': income, 'pop': sum(self.prov[i]['pop'] for i in mine), 'gdp': r(gdp, 1),
                'mapColor': int(row.get('mapcolor9') or 1), 'labelRank': int(row.get('labelrank') or 5),
                'gov': NEUTRAL['gov'], 'tech': NEUTRAL['tech'], 'milPct': NEUTRAL['milPct'],
                'milParticipation': NEUTRAL['milParticipation'], 'debtPct': NEUTRAL['debtPct'],
                'armsIndustry': NEUTRAL['armsIndustry'], 'nuclear': cc in countries.NUCLEAR,
                'traits': [], 'resources': {}, 'capitalProvince': capital_prov[cc],
                'capitalName': cap_name, 'landlocked': not any(self.prov[i]['coastal'] for i in mine),
                'provinces': mine})
            if not ar:
                self.stats.setdefault('country_no_ar', []).append(cc)
            if cap is None:
                self.stats.setdefault('no_capital_city', []).append(cc)

        self.stats['recoloured'] = placing.separate_colours(self.countries, self.prov)

        # straits
        verts = [[pt for ring in full_rings[i] for pt in ring[::3]] or [tuple(self.prov[i]['ll'])]
                 for i in range(len(groups))]
        self.straits = []
        for sid, name_ar, (lon, lat), extra, shore, share, canal in straits_mod.STRAITS:
            ps = straits_mod.shore_provinces([(lon, lat)] + extra, shore, canal, self.prov, verts)
            x, y = geo.to_map(lon, lat)
            self.straits.append({'id': sid, 'nameAr': name_ar, 'x': r(x, 3), 'y': r(y, 3),
                                 'tradeShare': share, 'provinces': ps})
        self.cities = cities
        self.review_rows = prov_rows + city_rows

    def write(self, out_dir):
        os.makedirs(out_dir, exist_ok=True)
        atlas = {
            'projection': {'width': geo.MAP_W, 'height': geo.MAP_H},
            'countries': self.countries,
            'provinces': self.prov,
            'cities': self.cities,
            'straits': self.straits,
            'blocs': getattr(self, 'blocs', []),
            'arcSides': [[[s[2 * j], s[2 * j + 1]] for j in range(len(s) // 2)] for s in self.level_sides],
            'defensePacts': getattr(self, 'pacts', []),
            'councilPermanent': countries.COUNCIL_PERMANENT,
        }
        write_json(os.path.join(out_dir, 'world.json'), atlas)
        with open(os.path.join(out_dir, 'world.bin'), 'wb') as f:
            f.write(b'KVW1')
            f.write(struct.pack('<I', len(self.level_arcs)))
            for arcs in self.level_arcs:
                _lines(f, arcs)
            _lines(f, self.lakes)
            _lines(f, self.rivers)
        os.makedirs(self.args.data, exist_ok=True)
        with open(os.path.join(self.args.data, 'names_review.csv'), 'w', newline='', encoding='utf-8') as f:
            w = csv.writer(f)
            w.writerow(['kind', 'id', 'country', 'name_en', 'name_ar', 'ar_source', 'admin1_units'])
            w.writerows(self.review_rows)

    def report(self):
        s = self.stats
        print('countries %d, provinces %d, cities %d, straits %d' % (
            len(self.countries), len(self.prov), len(self.cities), len(self.straits)))
        for i, (a, pts, frames) in enumerate(s['levels']):
            print('level %d: %d arcs (%d on the frame), %d points' % (i, a, frames, pts))
        print('lakes %d, rivers %d' % (len(self.lakes), len(self.rivers)))
        per = collections.Counter(len(c['provinces']) for c in self.countries)
        bins = [(1, 1), (2, 3), (4, 9), (10, 19), (20, 49), (50, 99), (100, 10 ** 9)]
        print('provinces per country: ' + ', '.join(
            '%s: %d' % ('%d-%d' % b if b[0] != b[1] else str(b[0]), sum(n for k, n in per.items() if b[0] <= k <= b[1]))
            for b in bins))
        src = collections.Counter(row[5] for row in self.review_rows if row[0] == 'province')
        print('province Arabic name sources: %s' % dict(src))
        cn = sum(1 for row in self.review_rows if row[0] == 'city' and row[5] == 'none')
        print('cities without an Arabic name: %d of %d' % (cn, len(self.cities)))
        print('terrain: %s' % dict(collections.Counter(p['terrain'] for p in self.prov)))
        print('coastal %d, river %d, landlocked countries %d' % (
            sum(p['coastal'] for p in self.prov), sum(p['river'] for p in self.prov),
            sum(c['landlocked'] for c in self.countries)))
        print('cities moved to another province %d, moved inside their outline %d' % s['cities_placed'])
        print('countries recoloured apart from a neighbour %d' % s['recoloured'])
        for k in ('dropped_groups', 'country_no_ar', 'no_capital_city'):
            if k in s:
                print('%s: %s' % (k, s[k]))
        areas = sorted(p['area'] for p in self.prov)
        pops = sorted(p['pop'] for p in self.prov)
        q = lambda v, f: v[min(len(v) - 1, int(f * len(v)))]
        print('area km² p5 %.0f p50 %.0f p95 %.0f max %.0f; pop p5 %d p50 %d p95 %d max %d' % (
            q(areas, .05), q(areas, .5), q(areas, .95), areas[-1], q(pops, .05), q(pops, .5), q(pops, .95), pops[-1]))
        for s_ in self.straits:
            print('strait %s: %s' % (s_['id'], ', '.join(self.prov[p]['nameEn'] for p in s_['provinces'])))


def _lines(f, lines):
    f.write(struct.pack('<I', len(lines)))
    for pts in lines:
        f.write(struct.pack('<I', len(pts)))
        f.write(struct.pack('<%dH' % (2 * len(pts)), *[v for p in pts for v in p]))
