"""The world of 1200 laid over the modern provinces: medieval1200.json from world.json,
world.bin and the curated tables in data/ (medieval_kingdoms.csv, medieval_lands.csv,
medieval_cities.csv). Needs nothing downloaded; the rules are described in README.md."""
import collections
import csv
import fnmatch
import json
import math
import os

from . import geo
from .validate import decode_bin

GOVERNMENTS = {'kingdom', 'sultanate', 'caliphate', 'empire', 'khanate', 'merchant_republic', 'theocracy',
               'tribal'}
PERSONALITIES = {'trader', 'expansionist', 'opportunist', 'loyal', 'isolationist', 'superpower', 'mediator'}
PALETTE = 9  # map colours 1..9, as the modern atlas's mapcolor9

# Land without a realm keeps this share of its modern population (by the modern country's continent).
UNOWNED_SHARE = {'Africa': 0.03, 'North America': 0.03, 'South America': 0.03}
UNOWNED_SHARE_OTHER = 0.01
# A kingdom's people are spread over its provinces by the square root of their modern population, which
# flattens today's cities into the countryside of 1200.
SPREAD_EXPONENT = 0.5

KINGDOM_COLUMNS = ['id', 'nameAr', 'nameEn', 'continent', 'dev', 'pop', 'color', 'gov', 'mil', 'capitalName',
                   'dynasty', 'title', 'ruler', 'born', 'heir', 'heirBorn', 'personality', 'overlord']
LAND_COLUMNS = ['country', 'kingdom', 'provinces', 'box', 'optional']
CITY_COLUMNS = ['nameAr', 'nameEn', 'lon', 'lat', 'pop', 'capitalOf']


class Fault(Exception):
    pass


def read_csv(path, columns):
    """The rows of a table, each with its line number under "line"; rows starting with "#" are notes.
    The header must name exactly the given columns, so a renamed or dropped column cannot pass unseen."""
    with open(path, encoding='utf-8', newline='') as f:
        reader = csv.DictReader(f)
        if reader.fieldnames != columns:
            raise Fault('%s: the columns are %s, not %s' % (
                os.path.basename(path), ','.join(columns), ','.join(reader.fieldnames or [])))
        rows = []
        for row in reader:
            if not row[reader.fieldnames[0]].startswith('#'):
                row['line'] = reader.line_num
                rows.append(row)
        return rows


class World:
    """The modern provinces with their outlines in degrees (finest level of world.bin)."""

    def __init__(self, geo_dir):
        with open(os.path.join(geo_dir, 'world.json'), encoding='utf-8') as f:
            self.atlas = json.load(f)
        with open(os.path.join(geo_dir, 'world.bin'), 'rb') as f:
            levels, _, _ = decode_bin(f.read())
        self.provinces = self.atlas['provinces']
        self.index_of = {p['id']: i for i, p in enumerate(self.provinces)}
        self.continent = {c['id']: c.get('continent') or '' for c in self.atlas['countries']}
        arcs = levels[-1]
        self.rings = []
        self.boxes = []
        for p in self.provinces:
            rings = []
            for ring in p['rings'][-1]:
                pts = []
                for ref in ring:
                    line = arcs[ref] if ref >= 0 else arcs[~ref][::-1]
                    pts.extend(line if not pts else line[1:])
                rings.append([(x / geo.Q * 360.0 - 180.0, 90.0 - y / geo.Q * 180.0) for x, y in pts])
            self.rings.append(rings)
            self.boxes.append(geo.bbox(rings))

    def locate(self, lon, lat):
        """The province holding the point; else the one whose centre is nearest (coasts are simplified)."""
        for i, (x0, y0, x1, y1) in enumerate(self.boxes):
            if x0 <= lon <= x1 and y0 <= lat <= y1 and geo.point_in_rings(self.rings[i], lon, lat):
                return i
        return min(range(len(self.provinces)),
                   key=lambda i: geo.haversine_km(lon, lat, *self.provinces[i]['ll']))


def read_kingdoms(path):
    rows = read_csv(path, KINGDOM_COLUMNS)
    seen = set()
    for r in rows:
        where = 'kingdom %s' % r['id']
        if r['id'] in seen:
            raise Fault(where + ' is listed twice')
        seen.add(r['id'])
        for key in ('id', 'nameAr', 'nameEn', 'dev', 'pop', 'gov', 'mil', 'capitalName', 'dynasty', 'title', 'ruler',
                    'born', 'personality'):
            if not r[key].strip():
                raise Fault('%s has no %s' % (where, key))
        if r['gov'] not in GOVERNMENTS:
            raise Fault('%s: government %s is not a medieval form' % (where, r['gov']))
        if r['personality'] not in PERSONALITIES:
            raise Fault('%s: unknown personality %s' % (where, r['personality']))
        if not 0 <= int(r['dev']) <= 3:
            raise Fault(where + ': dev outside 0..3')
    for r in rows:
        if r['overlord'] and r['overlord'] not in seen:
            raise Fault('kingdom %s: unknown overlord %s' % (r['id'], r['overlord']))
    return rows


def assign_lands(world, kingdom_ids, rules_path):
    """Owner per province: the first rule of its modern country that matches, in file order.
    A rule matches when its province list (short ids, shell patterns such as "gujarat_*") names the
    province and its box "lon0 lat0 lon1 lat1" holds the province's centre; an empty list or box
    does not restrict. Kingdom "-" is land without a realm; a province no rule matches is one too.
    A rule must match some province, unless it is marked optional: such a rule gives only a box and
    waits for a province the modern map may draw there later (an island split from its mainland)."""
    index = {k: i for i, k in enumerate(kingdom_ids)}
    rules = collections.defaultdict(list)
    waiting = set()
    for r in read_csv(rules_path, LAND_COLUMNS):
        n = r['line']
        kingdom = r['kingdom'].strip()
        if kingdom != '-' and kingdom not in index:
            raise Fault('%s line %d: unknown kingdom %s' % (os.path.basename(rules_path), n, kingdom))
        names = r['provinces'].split()
        shorts = [p['id'].split('.', 1)[1] for p in world.provinces if p['country'] == r['country']]
        for name in names:
            if not fnmatch.filter(shorts, name):
                raise Fault('%s line %d: no province %s.%s' % (os.path.basename(rules_path), n, r['country'], name))
        box = [float(v) for v in r['box'].split()] if r['box'].strip() else None
        if box is not None and len(box) != 4:
            raise Fault('%s line %d: a box has four numbers' % (os.path.basename(rules_path), n))
        optional = (r.get('optional') or '').strip()
        if optional not in ('', 'yes'):
            raise Fault('%s line %d: optional is "yes" or empty' % (os.path.basename(rules_path), n))
        if optional and (names or box is None):
            raise Fault('%s line %d: an optional rule gives a box and no provinces' % (
                os.path.basename(rules_path), n))
        if optional:
            waiting.add(n)
        rules[r['country']].append((n, kingdom, names, box))
    owner = []
    used = set()
    for p in world.provinces:
        short = p['id'].split('.', 1)[1]
        lon, lat = p['ll']
        chosen = -1
        for n, kingdom, names, box in rules.get(p['country'], []):
            if names and not any(fnmatch.fnmatchcase(short, name) for name in names):
                continue
            if box and not (box[0] <= lon <= box[2] and box[1] <= lat <= box[3]):
                continue
            used.add(n)
            chosen = index[kingdom] if kingdom != '-' else -1
            break
        owner.append(chosen)
    unused = sorted({n for rs in rules.values() for n, *_ in rs} - used - waiting)
    if unused:
        raise Fault('%s: rules on lines %s match no province' % (os.path.basename(rules_path), unused))
    return owner


def spread(total, weights):
    """Splits an integer total in proportion to the weights, by largest remainder."""
    s = sum(weights)
    if s <= 0:
        weights, s = [1.0] * len(weights), float(len(weights))
    exact = [total * w / s for w in weights]
    out = [int(math.floor(e)) for e in exact]
    rest = total - sum(out)
    for i in sorted(range(len(exact)), key=lambda i: (out[i] - exact[i], i))[:rest]:
        out[i] += 1
    return out


def populations(world, kingdoms, owner):
    pop = [0] * len(world.provinces)
    members = collections.defaultdict(list)
    for p, k in enumerate(owner):
        if k >= 0:
            members[k].append(p)
        else:
            share = UNOWNED_SHARE.get(world.continent.get(world.provinces[p]['country']), UNOWNED_SHARE_OTHER)
            pop[p] = int(round(world.provinces[p]['pop'] * share))
    for k, ps in members.items():
        weights = [max(1, world.provinces[p]['pop']) ** SPREAD_EXPONENT for p in ps]
        for p, v in zip(ps, spread(int(kingdoms[k]['pop']), weights)):
            pop[p] = v
    return pop


def colours(world, kingdoms, owner):
    """A pinned colour where the table gives one; else the smallest palette entry that no
    neighbouring kingdom coloured before it uses (kingdom order)."""
    near = collections.defaultdict(set)
    for p, k in enumerate(owner):
        if k < 0:
            continue
        for q in world.provinces[p]['neighbors']:
            if owner[q] >= 0 and owner[q] != k:
                near[k].add(owner[q])
    colour = {}
    for k, row in enumerate(kingdoms):
        if row['color'].strip():
            colour[k] = int(row['color'])
    for k in range(len(kingdoms)):
        if k in colour:
            continue
        taken = {colour[o] for o in near[k] if o in colour}
        colour[k] = next((c for c in range(1, PALETTE + 1) if c not in taken), 1 + k % PALETTE)
    return colour


def read_cities(world, path):
    cities = []
    for r in read_csv(path, CITY_COLUMNS):
        lon, lat = float(r['lon']), float(r['lat'])
        x, y = geo.to_map(lon, lat)
        cities.append({'nameAr': r['nameAr'], 'nameEn': r['nameEn'], 'x': round(x, 3), 'y': round(y, 3),
                       'pop': int(r['pop']), 'capital': bool(r['capitalOf'].strip()),
                       'province': world.locate(lon, lat), 'capitalOf': r['capitalOf'].strip()})
    return cities


def build(geo_dir, data_dir):
    world = World(geo_dir)
    kingdoms = read_kingdoms(os.path.join(data_dir, 'medieval_kingdoms.csv'))
    ids = [k['id'] for k in kingdoms]
    owner = assign_lands(world, ids, os.path.join(data_dir, 'medieval_lands.csv'))
    cities = read_cities(world, os.path.join(data_dir, 'medieval_cities.csv'))
    faults = []
    owned = collections.Counter(k for k in owner if k >= 0)
    capital_cities = collections.defaultdict(list)
    for c in cities:
        if c['capitalOf']:
            capital_cities[c['capitalOf']].append(c)
    capital = {}
    for k, row in enumerate(kingdoms):
        if owned[k] == 0:
            faults.append('kingdom %s holds no province' % row['id'])
        found = capital_cities.get(row['id'], [])
        if len(found) != 1:
            faults.append('kingdom %s has %s' % (row['id'], 'no capital city' if not found else
                                                  'capital cities ' + ', '.join(c['nameEn'] for c in found)))
            continue
        # The capital is the province that holds the capital city, so it follows the modern map.
        cap = capital[k] = found[0]['province']
        if owner[cap] != k:
            faults.append('kingdom %s: capital city %s lies in %s, which is not its own' % (
                row['id'], found[0]['nameEn'], world.provinces[cap]['id']))
        if found[0]['nameAr'] != row['capitalName']:
            faults.append('kingdom %s: capitalName %s is not its capital city\'s name %s' % (
                row['id'], row['capitalName'], found[0]['nameAr']))
    for c in cities:
        if c['capitalOf'] and c['capitalOf'] not in ids:
            faults.append('city %s is the capital of unknown kingdom %s' % (c['nameEn'], c['capitalOf']))
    if faults:
        raise Fault('\n'.join(faults))

    colour = colours(world, kingdoms, owner)
    out_kingdoms = []
    for k, row in enumerate(kingdoms):
        obj = {'id': row['id'], 'nameAr': row['nameAr'], 'nameEn': row['nameEn']}
        if row['continent']:
            obj['continent'] = row['continent']
        obj.update({'dev': int(row['dev']), 'pop': int(row['pop']), 'color': colour[k], 'gov': row['gov'],
                    'mil': float(row['mil']), 'capital': capital[k],
                    'capitalName': row['capitalName'], 'dynasty': row['dynasty'], 'title': row['title'],
                    'ruler': row['ruler'], 'born': int(row['born'])})
        if row['heir']:
            obj['heir'] = row['heir']
            if row['heirBorn']:
                obj['heirBorn'] = int(row['heirBorn'])
        obj['personality'] = row['personality']
        if row['overlord']:
            obj['overlord'] = row['overlord']
        out_kingdoms.append(obj)
    for c in cities:
        del c['capitalOf']
    return {'kingdoms': out_kingdoms, 'owner': owner, 'pop': populations(world, kingdoms, owner),
            'cities': cities}, world


def write(doc, path):
    """One kingdom or city per line, the per-province lists on one line each: stable, diffable."""
    lines = ['{', ' "kingdoms": [']
    lines.append(',\n'.join('  ' + json.dumps(k, ensure_ascii=False) for k in doc['kingdoms']))
    lines.append(' ],')
    lines.append(' "owner": ' + json.dumps(doc['owner']) + ',')
    lines.append(' "pop": ' + json.dumps(doc['pop']) + ',')
    lines.append(' "cities": [')
    lines.append(',\n'.join('  ' + json.dumps(c, ensure_ascii=False) for c in doc['cities']))
    lines.append(' ]')
    lines.append('}')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def report(doc, world):
    owner = doc['owner']
    n = len(owner)
    owned = sum(1 for k in owner if k >= 0)
    print('medieval1200.json: %d kingdoms, %d cities; %d of %d provinces owned (%.1f%%); %d people' % (
        len(doc['kingdoms']), len(doc['cities']), owned, n, 100.0 * owned / n, sum(doc['pop'])))
    counts = collections.Counter(k for k in owner if k >= 0)
    print(', '.join('%s %d' % (k['id'], counts[i]) for i, k in enumerate(doc['kingdoms'])))
