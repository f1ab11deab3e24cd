"""The straits of world trade: label point, extra anchor points along the passage, the
countries on their shores and the share of world trade that passes them (a design figure).
A canal's shore may be any province; a strait's only coastal ones."""
from . import geo

STRAITS = [
    # id, Arabic name, (lon, lat) label, extra anchors, shore countries, trade share, canal
    ('hormuz', 'مضيق هرمز', (56.40, 26.55), [], ['IRN', 'OMN'], 0.10, False),
    ('bab_el_mandeb', 'باب المندب', (43.40, 12.60), [], ['YEM', 'DJI', 'ERI'], 0.09, False),
    ('suez', 'قناة السويس', (32.35, 30.60), [(32.30, 31.25), (32.55, 29.95)], ['EGY'], 0.12, True),
    ('turkish_straits', 'المضائق التركية', (29.05, 41.12), [(26.40, 40.20)], ['TUR'], 0.03, False),
    ('gibraltar', 'مضيق جبل طارق', (-5.60, 35.95), [], ['ESP', 'MAR', 'GBR'], 0.08, False),
    ('malacca', 'مضيق ملقا', (100.80, 2.80), [(103.80, 1.20)], ['MYS', 'IDN', 'SGP'], 0.25, False),
    ('panama', 'قناة بنما', (-79.70, 9.10), [(-79.90, 9.35), (-79.55, 8.95)], ['PAN'], 0.05, True),
    ('danish', 'المضائق الدنماركية', (12.70, 55.90), [(11.00, 55.35)], ['DNK', 'SWE'], 0.03, False),
    ('taiwan', 'مضيق تايوان', (119.50, 24.40), [], ['CHN', 'TWN'], 0.15, False),
    # Natural Earth draws Crimea in Russia, so both shores of Kerch are Russian on this map
    ('kerch', 'مضيق كيرتش', (36.55, 45.30), [], ['RUS'], 0.005, False),
    ('mozambique', 'قناة موزمبيق', (41.50, -17.00), [(40.50, -15.50), (42.00, -17.50)],
     ['MOZ', 'MDG', 'COM'], 0.03, False),
    ('dover', 'مضيق دوفر', (1.45, 51.00), [], ['GBR', 'FRA'], 0.07, False),
]

REACH_KM = 250.0


def shore_provinces(anchors, shore, canal, provinces, vertices):
    """Per anchor and shore country: the nearest eligible province within reach, plus any
    other within a quarter of the reach beyond it.

    provinces: list of dicts (country, coastal); vertices[p]: sample of (lon, lat)."""
    chosen = []
    for lon, lat in anchors:
        for cc in shore:
            dist = []
            for p, prov in enumerate(provinces):
                if prov['country'] != cc or not (canal or prov['coastal']):
                    continue
                d = min(geo.haversine_km(lon, lat, x, y) for x, y in vertices[p])
                if d <= REACH_KM:
                    dist.append((d, p))
            dist.sort()
            if dist:
                limit = dist[0][0] + REACH_KM / 4
                chosen += [p for d, p in dist if d <= limit][:3]
    return sorted(set(chosen))
