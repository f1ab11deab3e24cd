"""Province deposits (levels 1-4) from the country's resource levels and known geography.

A country's level L of a resource (countries.csv) decides whether its provinces hold it
at all; where they hold it comes from geography:

- timber: forest and jungle provinces get L; hills, mountains and tundra (taiga) get
  L - 2 and wetlands L - 1 when that is 1 or more.
- fish: coastal provinces get L, urban ones L - 1 (at least 1).
- every other key: provinces whose centre lies within a listed basin or mining district
  (deposit_regions.csv: key, centre, radius, level) get that district's level.
- when none of a country's provinces qualified, its best-suited provinces take the
  deposit: min(L, number of provinces) of them, ranked by terrain (deserts and plains
  for oil, gas and phosphate; mountains and hills for ores; forest for timber; coasts for
  fish), then by area; the first gets L, the others L - 1 (at least 1).

A district inside a country whose level is 0 places nothing."""
import csv
import math

KEYS = ('oil', 'gas', 'coal', 'iron', 'bauxite', 'copper', 'lithium', 'rare_earths', 'uranium',
        'gold', 'phosphate', 'timber', 'fish')

# Terrain preference of the fallback, best first; terrains not listed rank after these.
FALLBACK_TERRAIN = {
    'oil': ('desert', 'plains', 'wetlands', 'tundra', 'jungle'),
    'gas': ('desert', 'plains', 'tundra', 'wetlands', 'hills'),
    'phosphate': ('desert', 'plains', 'hills'),
    'timber': ('forest', 'jungle', 'hills', 'mountains', 'tundra'),
    'fish': (),
}
ORE_TERRAIN = ('mountains', 'hills', 'desert', 'forest', 'jungle', 'tundra', 'plains')


def haversine_km(lon1, lat1, lon2, lat2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(math.radians(lon2 - lon1) / 2) ** 2
    return 12742 * math.asin(min(1, math.sqrt(h)))


def read_regions(path):
    out = []
    with open(path, newline='', encoding='utf-8') as f:
        for row in csv.DictReader(f):
            if row['key'] not in KEYS or row['key'] in ('timber', 'fish'):
                raise ValueError('deposit_regions.csv %s: key %r' % (row['name'], row['key']))
            level = int(row['level'])
            if not 1 <= level <= 4:
                raise ValueError('deposit_regions.csv %s: level %d' % (row['name'], level))
            out.append((row['key'], float(row['lon']), float(row['lat']), float(row['radius_km']), level))
    return out


def _geographic(key, L, p):
    if key == 'timber':
        t = p['terrain']
        if t in ('forest', 'jungle'):
            return L
        if t in ('hills', 'mountains', 'tundra'):
            return L - 2
        if t == 'wetlands':
            return L - 1
        return 0
    if key == 'fish':
        if not p['coastal']:
            return 0
        return max(1, L - 1) if p['terrain'] == 'urban' else L
    return 0


def _fallback(key, L, members, prov):
    if key == 'fish':
        members = [i for i in members if prov[i]['coastal']]
    pref = FALLBACK_TERRAIN.get(key, ORE_TERRAIN)
    rank = lambda i: (pref.index(prov[i]['terrain']) if prov[i]['terrain'] in pref else len(pref),
                      -prov[i]['area'], i)
    chosen = sorted(members, key=rank)[:min(L, len(members))]
    return {i: (L if n == 0 else max(1, L - 1)) for n, i in enumerate(chosen)}


def assign(countries, prov, regions_path):
    regions = read_regions(regions_path)
    for p in prov:
        p['deposits'] = {}
    for c in countries:
        members = c['provinces']
        for key in KEYS:
            L = c['resources'].get(key, 0)
            if L < 1:
                continue
            levels = {}
            if key in ('timber', 'fish'):
                for i in members:
                    v = _geographic(key, L, prov[i])
                    if v >= 1:
                        levels[i] = min(4, v)
            else:
                for rk, lon, lat, radius, level in regions:
                    if rk != key:
                        continue
                    for i in members:
                        plon, plat = prov[i]['ll']
                        if haversine_km(lon, lat, plon, plat) <= radius:
                            levels[i] = max(levels.get(i, 0), level)
            if not levels:
                levels = _fallback(key, L, members, prov)
            for i, v in levels.items():
                prov[i]['deposits'][key] = v
    for p in prov:
        p['deposits'] = {k: p['deposits'][k] for k in KEYS if k in p['deposits']}
