"""Checks the written assets against their formats and against each other, so a broken
run fails here and not in the game."""
import json
import struct

NUM = (int, float)


class Fault(Exception):
    pass


def _need(cond, msg):
    if not cond:
        raise Fault(msg)


def decode_bin(data):
    """Reads world.bin as the game does: levels of arcs, then lakes, then rivers."""
    _need(data[:4] == b'KVW1', 'world.bin: wrong magic')
    pos = 4

    def u32():
        nonlocal pos
        _need(pos + 4 <= len(data), 'world.bin: short file at %d' % pos)
        (v,) = struct.unpack_from('<I', data, pos)
        pos += 4
        return v

    def lines():
        nonlocal pos
        out = []
        for _ in range(u32()):
            n = u32()
            _need(pos + 4 * n <= len(data), 'world.bin: line runs past the end')
            vals = struct.unpack_from('<%dH' % (2 * n), data, pos)
            pos += 4 * n
            out.append([(vals[2 * i], vals[2 * i + 1]) for i in range(n)])
        return out

    levels = [lines() for _ in range(u32())]
    lakes = lines()
    rivers = lines()
    _need(pos == len(data), 'world.bin: %d trailing bytes' % (len(data) - pos))
    return levels, lakes, rivers


def _keys(obj, spec, where):
    for key, kind in spec.items():
        _need(key in obj and obj[key] is not None, '%s: missing "%s"' % (where, key))
        v = obj[key]
        if kind == 'num':
            _need(isinstance(v, NUM) and not isinstance(v, bool), '%s."%s" is not a number' % (where, key))
        elif kind == 'xy':
            _need(isinstance(v, list) and len(v) >= 2 and all(isinstance(t, NUM) for t in v[:2]),
                  '%s."%s" is not a point' % (where, key))
        elif kind == 'ints':
            _need(isinstance(v, list) and all(isinstance(t, int) and not isinstance(t, bool) for t in v),
                  '%s."%s" is not a list of integers' % (where, key))
        elif kind == 'texts':
            _need(isinstance(v, list) and all(isinstance(t, str) for t in v), '%s."%s"' % (where, key))
        elif kind == 'intmap':
            _need(isinstance(v, dict) and all(isinstance(t, int) for t in v.values()), '%s."%s"' % (where, key))
        else:
            _need(isinstance(v, kind), '%s."%s" has the wrong type' % (where, key))


COUNTRY = {'label': 'xy', 'id': str, 'nameAr': str, 'nameEn': str, 'income': 'num', 'pop': 'num',
           'gdp': 'num', 'mapColor': 'num', 'labelRank': 'num', 'gov': str, 'tech': 'num', 'milPct': 'num',
           'milParticipation': 'num', 'debtPct': 'num', 'armsIndustry': 'num', 'nuclear': bool,
           'traits': 'texts', 'resources': 'intmap', 'capitalProvince': 'num', 'capitalName': str,
           'landlocked': bool, 'provinces': 'ints'}
PROVINCE = {'c': 'xy', 'll': 'xy', 'rings': list, 'id': str, 'nameAr': str, 'nameEn': str, 'area': 'num',
            'pop': 'num', 'terrain': str, 'coastal': bool, 'river': bool, 'capital': bool,
            'deposits': 'intmap', 'neighbors': 'ints'}
CITY = {'nameAr': str, 'nameEn': str, 'x': 'num', 'y': 'num', 'pop': 'num', 'capital': bool, 'province': 'num'}
STRAIT = {'id': str, 'nameAr': str, 'x': 'num', 'y': 'num', 'tradeShare': 'num', 'provinces': 'ints'}
TERRAINS = {'plains', 'desert', 'mountains', 'hills', 'forest', 'jungle', 'tundra', 'wetlands', 'urban'}


def check(json_path, bin_path):
    atlas = json.load(open(json_path, encoding='utf-8'))
    levels, _, _ = decode_bin(open(bin_path, 'rb').read())
    for key in ('projection', 'countries', 'provinces', 'cities', 'straits', 'blocs', 'arcSides',
                'defensePacts', 'councilPermanent'):
        _need(key in atlas, 'world.json: missing "%s"' % key)
    provs, ctrs = atlas['provinces'], atlas['countries']
    n = len(provs)
    ids = {c['id'] for c in ctrs}
    for i, c in enumerate(ctrs):
        _keys(c, COUNTRY, 'country %d' % i)
        _need(1 <= c['income'] <= 5, 'country %s: income' % c['id'])
        _need(0 <= c['capitalProvince'] < n and provs[c['capitalProvince']]['country'] == c['id'],
              'country %s: capital province' % c['id'])
        _need(c['provinces'], 'country %s has no province' % c['id'])
        for p in c['provinces']:
            _need(provs[p]['country'] == c['id'], 'country %s lists province %d of another' % (c['id'], p))
    owned = sum(len(c['provinces']) for c in ctrs)
    _need(owned == n, 'provinces owned %d of %d' % (owned, n))
    _need(len({p['id'] for p in provs}) == n, 'province ids repeat')
    _need(len(atlas['arcSides']) == len(levels), 'arcSides has %d levels, world.bin %d'
          % (len(atlas['arcSides']), len(levels)))
    for i, p in enumerate(provs):
        where = 'province %d (%s)' % (i, p.get('id'))
        _keys(p, PROVINCE, where)
        _need(p['country'] in ids, where + ': unknown country')
        _need(p['terrain'] in TERRAINS, where + ': terrain')
        _need(len(p['rings']) == len(levels), where + ': rings per level')
        for q in p['neighbors']:
            _need(0 <= q < n and q != i and i in provs[q]['neighbors'], where + ': neighbour %d' % q)
    for l, arcs in enumerate(levels):
        sides = atlas['arcSides'][l]
        _need(len(sides) == len(arcs), 'level %d: %d side pairs for %d arcs' % (l, len(sides), len(arcs)))
        users = [set() for _ in arcs]
        for i, p in enumerate(provs):
            _need(p['rings'][l], 'province %d has no ring at level %d' % (i, l))
            for ring in p['rings'][l]:
                pts = []
                for ref in ring:
                    a = ref if ref >= 0 else ~ref
                    _need(0 <= a < len(arcs), 'province %d: arc %d out of range' % (i, a))
                    users[a].add(i)
                    line = arcs[a] if ref >= 0 else arcs[a][::-1]
                    _need(not pts or pts[-1] == line[0], 'province %d level %d: ring breaks' % (i, l))
                    pts.extend(line if not pts else line[1:])
                _need(pts and pts[0] == pts[-1], 'province %d level %d: ring does not close' % (i, l))
        for j, (a, b) in enumerate(sides):
            named = {s for s in (a, b) if s >= 0}
            _need(named == users[j], 'level %d arc %d: sides %s, used by %s' % (l, j, (a, b), users[j]))
            _need(a >= 0 or b >= 0, 'level %d arc %d has no side' % (l, j))
    for i, c in enumerate(atlas['cities']):
        _keys(c, CITY, 'city %d' % i)
        _need(0 <= c['province'] < n, 'city %d: province' % i)
    for s in atlas['straits']:
        _keys(s, STRAIT, 'strait %s' % s.get('id'))
        _need(s['provinces'], 'strait %s has no shore province' % s['id'])
    print('assets check passed: %d countries, %d provinces, %d levels' % (len(ctrs), n, len(levels)))
