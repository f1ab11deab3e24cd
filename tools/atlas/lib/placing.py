"""Cities inside the outline of their province, and map colours that neighbours never share.

Outlines are those of the finest level of world.bin, in its u16 units: the generalised
coast can leave a harbour city in the sea, and a border city (El Paso, Jerusalem) can lie
on the wrong side of a simplified border."""
import itertools
import math

from . import geo

Q = geo.Q
MARGIN = 0.4      # u16 units a moved city keeps from its province's edge
STEPS = (0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0)


def outlines(arcs, rings):
    """The rings of one province at one level as lists of u16 points."""
    out = []
    for ring in rings:
        pts = []
        for ref in ring:
            a = arcs[ref] if ref >= 0 else arcs[~ref][::-1]
            pts.extend(a if not pts else a[1:])
        out.append(pts)
    return out


def inside(rings, x, y):
    """Even-odd rule, as the map fills the rings."""
    hit = False
    for r in rings:
        n = len(r)
        j = n - 1
        for i in range(n):
            (xi, yi), (xj, yj) = r[i], r[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
    return hit


def nearest_edge(rings, x, y):
    """(distance, point on the edge, unit normal of that edge) nearest (x, y)."""
    best = (float('inf'), (x, y), (0.0, 0.0))
    for r in rings:
        for i in range(len(r) - 1):
            (ax, ay), (bx, by) = r[i], r[i + 1]
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy
            if ll == 0:
                continue
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            px, py = ax + t * dx, ay + t * dy
            d = math.hypot(x - px, y - py)
            if d < best[0]:
                n = math.sqrt(ll)
                best = (d, (px, py), (-dy / n, dx / n))
    return best


def _box(rings):
    xs = [p[0] for r in rings for p in r]
    ys = [p[1] for r in rings for p in r]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else (1, 1, 0, 0)


def _in_box(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def point_inside(rings, x, y):
    """A point inside the rings near (x, y), at least MARGIN from their edges, or None."""
    d, (px, py), (nx, ny) = nearest_edge(rings, x, y)
    if d == float('inf'):
        return None
    # away from (x, y) through the edge, or both ways along the normal when on the edge
    dirs = [((px - x) / d, (py - y) / d)] if d > 1e-9 else []
    dirs += [(nx, ny), (-nx, -ny)]
    for t in STEPS:
        for ux, uy in dirs:
            cx, cy = px + ux * t, py + uy * t
            if inside(rings, cx, cy) and nearest_edge(rings, cx, cy)[0] >= MARGIN:
                return cx, cy
    return None


def place_cities(cities, provinces, arcs):
    """Moves every city into its province's outline at the finest level (arcs, the last
    entry of each province's rings). A city outside its province goes to the province of
    the same country whose outline holds it, else to the one whose outline passes nearest,
    and its point moves just inside that outline. Returns (reassigned, moved) counts."""
    rings = [outlines(arcs, p['rings'][-1]) for p in provinces]
    boxes = [_box(r) for r in rings]
    of_country = {}
    for i, p in enumerate(provinces):
        of_country.setdefault(p['country'], []).append(i)
    reassigned = moved = 0
    for c in cities:
        x, y = c['x'] / geo.MAP_W * Q, c['y'] / geo.MAP_H * Q
        own = c['province']
        if _in_box(boxes[own], x, y) and inside(rings[own], x, y):
            continue
        mine = of_country[provinces[own]['country']]
        holder = next((i for i in mine if _in_box(boxes[i], x, y) and inside(rings[i], x, y)), None)
        if holder is not None:
            c['province'] = holder
            reassigned += 1
            continue
        target = min(mine, key=lambda i: (nearest_edge(rings[i], x, y)[0], i))
        spot = point_inside(rings[target], x, y)
        if spot is None:
            spot = (provinces[target]['c'][0] / geo.MAP_W * Q, provinces[target]['c'][1] / geo.MAP_H * Q)
        c['x'] = round(spot[0] / Q * geo.MAP_W, 3)
        c['y'] = round(spot[1] / Q * geo.MAP_H, 3)
        reassigned += target != own
        moved += 1
        c['province'] = target
    return reassigned, moved


def separate_colours(countries, provinces):
    """Gives each country a map colour no land neighbour has. In country order, a country
    whose colour an earlier neighbour holds takes the smallest colour none of its
    neighbours holds, so the colours the sources gave stay wherever they can. Returns the
    number of countries recoloured."""
    index = {c['id']: k for k, c in enumerate(countries)}
    near = [set() for _ in countries]
    for p in provinces:
        a = index[p['country']]
        for q in p['neighbors']:
            b = index[provinces[q]['country']]
            if a != b:
                near[a].add(b)
    changed = 0
    for k, c in enumerate(countries):
        if any(countries[n]['mapColor'] == c['mapColor'] for n in near[k] if n < k):
            taken = {countries[n]['mapColor'] for n in near[k]}
            c['mapColor'] = next(v for v in itertools.count(1) if v not in taken)
            changed += 1
    return changed
