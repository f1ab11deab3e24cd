"""Geometry on the sphere and on the map's plate carrée."""
import math

EARTH_R = 6371.0088
MAP_W = 2000.0
MAP_H = 1000.0
Q = 65535


def to_map(lon, lat):
    return (lon + 180.0) / 360.0 * MAP_W, (90.0 - lat) / 180.0 * MAP_H


def quantize(lon, lat):
    x = round((lon + 180.0) / 360.0 * Q)
    y = round((90.0 - lat) / 180.0 * Q)
    return min(Q, max(0, x)), min(Q, max(0, y))


def haversine_km(lon1, lat1, lon2, lat2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(math.radians(lon2 - lon1) / 2) ** 2
    return 12742.0 * math.asin(min(1.0, math.sqrt(h)))


def ring_area_signed(ring):
    """Spherical area of a lon/lat ring in km² (Chamberlain–Duquette); clockwise is positive."""
    s = 0.0
    n = len(ring)
    for i in range(n):
        lon1, lat1 = ring[i]
        lon2, lat2 = ring[(i + 1) % n]
        s += math.radians(lon2 - lon1) * (2 + math.sin(math.radians(lat1)) + math.sin(math.radians(lat2)))
    return s * EARTH_R * EARTH_R / 2.0


def path_length_km(points):
    return sum(haversine_km(*points[i], *points[i + 1]) for i in range(len(points) - 1))


def rings_of(geometry):
    """All rings (outer and holes) of a GeoJSON Polygon or MultiPolygon."""
    if not geometry:
        return []
    if geometry['type'] == 'Polygon':
        return list(geometry['coordinates'])
    if geometry['type'] == 'MultiPolygon':
        return [r for poly in geometry['coordinates'] for r in poly]
    return []


def rings_area(rings):
    return abs(sum(ring_area_signed(r) for r in rings))


def bbox(rings):
    xs = [p[0] for r in rings for p in r]
    ys = [p[1] for r in rings for p in r]
    return min(xs), min(ys), max(xs), max(ys)


def scan_spans(rings, y):
    """x intervals inside the rings (even-odd) on the horizontal line at y."""
    xs = []
    for r in rings:
        n = len(r)
        for i in range(n):
            x1, y1 = r[i]
            x2, y2 = r[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
    xs.sort()
    return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]


def grid_points(rings, step):
    """Points of a lon/lat grid of the given step that lie inside the rings."""
    x0, y0, x1, y1 = bbox(rings)
    out = []
    y = math.floor(y0 / step) * step + step / 2
    while y < y1:
        for a, b in scan_spans(rings, y):
            x = math.floor(a / step) * step + step / 2
            while x < b:
                if x >= a:
                    out.append((x, y))
                x += step
        y += step
    return out


def point_in_rings(rings, x, y):
    inside = False
    for r in rings:
        n = len(r)
        j = n - 1
        for i in range(n):
            xi, yi = r[i]
            xj, yj = r[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
    return inside


def clip_halfplane(poly, a, b, c):
    """Keeps the part of a convex polygon where a·x + b·y <= c (Sutherland–Hodgman)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp <= 0) != (fq <= 0):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def voronoi_cells(seeds, box):
    """Convex Voronoi cells of the seeds inside the box (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    cells = []
    for i, (sx, sy) in enumerate(seeds):
        poly = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        for j, (tx, ty) in enumerate(seeds):
            if i == j or not poly:
                continue
            # points closer to s than to t
            a, b = tx - sx, ty - sy
            c = (tx * tx + ty * ty - sx * sx - sy * sy) / 2.0
            poly = clip_halfplane(poly, a, b, c)
        cells.append(poly)
    return cells
