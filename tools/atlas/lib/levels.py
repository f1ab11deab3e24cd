"""One level of detail of the map geometry: arcs quantised to u16, the rings of each
province as arc references and the two sides of every arc."""
import collections

from . import geo

Q = geo.Q


def _frame_runs(points):
    """Splits a quantised polyline into runs, each either along the left or right map frame
    (x = 0 or x = 65535) or not; consecutive runs share their end point."""
    if len(points) < 2:
        return [(False, points)]
    on = [(points[i][0] == points[i + 1][0]) and points[i][0] in (0, Q) for i in range(len(points) - 1)]
    runs = []
    start = 0
    for i in range(1, len(on) + 1):
        if i == len(on) or on[i] != on[start]:
            runs.append((on[start], points[start:i + 1]))
            start = i
    return runs


def _distinct_points(ring, arcs):
    pts = set()
    for ref in ring:
        pts.update(arcs[ref if ref >= 0 else ~ref])
        if len(pts) >= 3:
            break
    return len(pts)


def _ring_points(arcs, ring):
    pts = []
    for ref in ring:
        arc = arcs[ref] if ref >= 0 else arcs[~ref][::-1]
        pts.extend(arc if not pts else arc[1:])
    return pts


def separate_attached_parts(topo):
    """Returns the TopoJSON of the provinces with every part that borders another province
    (besides each province's largest part) as a geometry of its own.

    Simplification with keep-shapes keeps one part per geometry. A part that vanished while
    its neighbour stayed would leave the neighbour's side of their border as a sea coast
    (enclaves, Melilla, slivers along borders); islands may still vanish."""
    layer_name, layer = next(iter(topo['objects'].items()))
    arcs = topo['arcs']
    polys_of = []
    users = collections.defaultdict(set)
    for g in layer['geometries']:
        polys = g.get('arcs', [])
        if g['type'] == 'Polygon':
            polys = [polys]
        polys_of.append(polys)
        for poly in polys:
            for ring in poly:
                for ref in ring:
                    users[ref if ref >= 0 else ~ref].add(g['properties']['grp'])
    out = []
    for g, polys in zip(layer['geometries'], polys_of):
        grp = g['properties']['grp']
        if len(polys) < 2:
            out.append(g)
            continue
        largest = max(range(len(polys)),
                      key=lambda k: abs(geo.ring_area_signed(_ring_points(arcs, polys[k][0]))))
        rest, apart = [], []
        for k, poly in enumerate(polys):
            attached = k != largest and any(users[ref if ref >= 0 else ~ref] != {grp}
                                            for ring in poly for ref in ring)
            (apart if attached else rest).append(poly)
        out.append(dict(g, type='MultiPolygon', arcs=rest))
        out.extend({'type': 'Polygon', 'arcs': poly, 'properties': g['properties']} for poly in apart)
    return dict(topo, objects={layer_name: dict(layer, geometries=out)})


def build_level(topo, index_of):
    """topo: provinces.Topology keyed by group; index_of: group -> province index.

    Returns (arcs, sides, rings) where arcs are lists of (x, y) u16 points, sides a flat
    list of 2 ints per arc, rings[province index] a list of rings of arc references."""
    used = sorted({ref if ref >= 0 else ~ref for rings in topo.rings.values() for r in rings for ref in r})
    new_refs = {}  # old arc -> list of new arc indexes in forward order
    arcs, frame = [], []
    for a in used:
        pts = []
        for lon, lat in topo.arcs[a]:
            q = geo.quantize(lon, lat)
            if not pts or pts[-1] != q:
                pts.append(q)
        if len(pts) < 2:
            new_refs[a] = []  # collapsed to one point: its neighbours' end points already hold it
            continue
        ids = []
        for on_frame, run in _frame_runs(pts):
            ids.append(len(arcs))
            arcs.append(run)
            frame.append(on_frame)
        new_refs[a] = ids
    quantised = {}
    owners = [set() for _ in arcs]
    for grp, rings in topo.rings.items():
        out = []
        for ring in rings:
            refs = []
            for ref in ring:
                if ref >= 0:
                    refs.extend(new_refs[ref])
                else:
                    refs.extend(~n for n in reversed(new_refs[~ref]))
            if refs:
                out.append(refs)
                for ref in refs:
                    owners[ref if ref >= 0 else ~ref].add(grp)
        quantised[grp] = out
    rings_out = {}
    for grp, out in quantised.items():
        # drop rings that enclose nothing (fewer than three distinct points), unless a
        # neighbour shares one of their arcs: that arc would be left with the sea on one side
        kept = [rg for rg in out if _distinct_points(rg, arcs) >= 3
                or any(owners[ref if ref >= 0 else ~ref] != {grp} for ref in rg)]
        rings_out[index_of[grp]] = kept or out
    # renumber the arcs that some ring still uses
    used = sorted({ref if ref >= 0 else ~ref for rings in rings_out.values() for rg in rings for ref in rg})
    renum = {a: i for i, a in enumerate(used)}
    arcs = [arcs[a] for a in used]
    frame = [frame[a] for a in used]
    fwd = [[] for _ in arcs]
    bwd = [[] for _ in arcs]
    for p, rings in rings_out.items():
        for rg in rings:
            for k, ref in enumerate(rg):
                if ref >= 0:
                    rg[k] = renum[ref]
                    fwd[rg[k]].append(p)
                else:
                    rg[k] = ~renum[~ref]
                    bwd[~rg[k]].append(p)
    sides = []
    for j in range(len(arcs)):
        ps = fwd[j] + bwd[j]
        if frame[j]:
            # the painter skips arcs whose side A is negative: no coast is drawn on the frame
            sides += [-1, ps[0]]
        elif len(ps) >= 2:
            sides += [fwd[j][0] if fwd[j] else ps[0], bwd[j][0] if bwd[j] else ps[1]]
        else:
            sides += [ps[0], -1]
    return arcs, sides, rings_out, sum(frame)


def water_lines(world50m):
    """Lakes (closed outlines) and rivers (open lines) of Natural Earth 50m, quantised."""
    t = world50m['transform']
    sx, sy = t['scale']
    tx, ty = t['translate']
    arcs = []
    for arc in world50m['arcs']:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)

    def line(refs):
        pts = []
        for ref in refs:
            a = arcs[ref] if ref >= 0 else arcs[~ref][::-1]
            pts.extend(a if not pts else a[1:])
        out = []
        for lon, lat in pts:
            q = geo.quantize(lon, lat)
            if not out or out[-1] != q:
                out.append(q)
        return out

    lakes, rivers = [], []
    for g in world50m['objects']['lakes']['geometries']:
        polys = g['arcs'] if g['type'] == 'MultiPolygon' else [g['arcs']] if g['type'] == 'Polygon' else []
        for poly in polys:
            for ring in poly:
                pts = line(ring)
                if len(pts) >= 3:
                    lakes.append(pts)
    for g in world50m['objects']['rivers']['geometries']:
        parts = g['arcs'] if g['type'] == 'MultiLineString' else [g['arcs']] if g['type'] == 'LineString' else []
        for refs in parts:
            pts = line(refs)
            if len(pts) >= 2:
                rivers.append(pts)
    return lakes, rivers, arcs
