"""Province terrain from public-domain rasters (Marble's SRTM30 grey relief, Blue Marble,
climate maps) and a raster of province labels for point look-ups.

The SRTM greys are monotonic in height, not metres: sea level is about 95, 1,600 m
about 188 and 4,800 m about 226."""
import math
import os
import statistics
from array import array

from . import geo
from .sources import read_pnm

LABEL_STEP = 0.1  # degrees per cell of the province label raster
SAMPLES = 150


class Grid:
    def __init__(self, w, h, channels, data):
        self.w, self.h, self.c, self.data = w, h, channels, data

    def at(self, lon, lat):
        x = min(self.w - 1, max(0, int((lon + 180.0) / 360.0 * self.w)))
        y = min(self.h - 1, max(0, int((90.0 - lat) / 180.0 * self.h)))
        i = (y * self.w + x) * self.c
        return self.data[i:i + self.c]


class Rasters:
    def __init__(self, inputs):
        d = os.path.join(inputs.work, 'raster')
        self.blue = Grid(*read_pnm(os.path.join(d, 'bluemarble.pnm')))
        self.temp_jul = Grid(*read_pnm(os.path.join(d, 'temp-july.pnm')))
        self.temp_dec = Grid(*read_pnm(os.path.join(d, 'temp-dec.pnm')))
        self.prec_jul = Grid(*read_pnm(os.path.join(d, 'precip-july.pnm')))
        self.prec_dec = Grid(*read_pnm(os.path.join(d, 'precip-dec.pnm')))
        # SRTM level 2: 4 rows × 8 columns of 675-pixel tiles
        tile = 675
        w, h = 8 * tile, 4 * tile
        buf = bytearray(w * h)
        for row in range(4):
            for col in range(8):
                tw, th, _, data = read_pnm(os.path.join(d, 'srtm2_%06d_%06d.pgm' % (row, col)))
                for y in range(th):
                    o = (row * tile + y) * w + col * tile
                    buf[o:o + tw] = data[y * tw:(y + 1) * tw]
        self.srtm = Grid(w, h, 1, bytes(buf))


class LabelRaster:
    """Which province covers each LABEL_STEP cell (-1 for none)."""

    def __init__(self, province_rings):
        self.w = int(360 / LABEL_STEP)
        self.h = int(180 / LABEL_STEP)
        self.cells = array('i', [-1]) * (self.w * self.h)
        self.spans = {}
        for p, rings in province_rings.items():
            self.spans[p] = self._fill(p, rings)

    def _fill(self, p, rings):
        x0, y0, x1, y1 = geo.bbox(rings)
        spans = []
        r0 = max(0, int((90.0 - y1) / LABEL_STEP))
        r1 = min(self.h - 1, int((90.0 - y0) / LABEL_STEP))
        for row in range(r0, r1 + 1):
            lat = 90.0 - (row + 0.5) * LABEL_STEP
            for a, b in geo.scan_spans(rings, lat):
                c0 = max(0, math.ceil((a + 180.0) / LABEL_STEP - 0.5))
                c1 = min(self.w - 1, math.floor((b + 180.0) / LABEL_STEP - 0.5))
                if c1 >= c0:
                    o = row * self.w
                    self.cells[o + c0:o + c1 + 1] = array('i', [p]) * (c1 - c0 + 1)
                    spans.append((row, c0, c1))
        return spans

    def at(self, lon, lat):
        col = min(self.w - 1, max(0, int((lon + 180.0) / LABEL_STEP)))
        row = min(self.h - 1, max(0, int((90.0 - lat) / LABEL_STEP)))
        return self.cells[row * self.w + col]

    def samples(self, p, fallback):
        """Up to SAMPLES cell centres inside province p; its inner point if it has none."""
        cells = [(row, c) for row, c0, c1 in self.spans[p] for c in range(c0, c1 + 1)]
        if not cells:
            return [fallback]
        step = max(1, len(cells) // SAMPLES)
        return [((c + 0.5) * LABEL_STEP - 180.0, 90.0 - (row + 0.5) * LABEL_STEP) for row, c in cells[::step]]


def classify(r, points, lat, density, area):
    """The terrain id of a province from raster samples at its points (rules in order)."""
    g = sorted(r.srtm.at(x, y)[0] for x, y in points)
    n = len(g)
    med = g[n // 2]
    relief = g[min(n - 1, int(n * 0.9))] - g[int(n * 0.1)]
    blue = [r.blue.at(x, y) for x, y in points]
    bright = statistics.fmean((b[0] + b[1] + b[2]) / 3 for b in blue)
    red = statistics.fmean(b[0] for b in blue)
    green = statistics.fmean(b[1] for b in blue)
    tj = statistics.fmean(r.temp_jul.at(x, y)[0] for x, y in points)
    td = statistics.fmean(r.temp_dec.at(x, y)[0] for x, y in points)
    grey = lambda px: (px[0] + px[1] + px[2]) / 3
    pj = statistics.fmean(grey(r.prec_jul.at(x, y)) for x, y in points)
    pd = statistics.fmean(grey(r.prec_dec.at(x, y)) for x, y in points)
    if density > 2500 and area < 4000:
        return 'urban'
    if med >= 205 or (relief >= 45 and med >= 180):
        return 'mountains'
    if bright > 200 or (abs(lat) >= 60 and tj < 192 and bright >= 40):
        return 'tundra'
    if (pj + pd) / 2 < 20 and red >= green:
        return 'desert'
    if abs(lat) < 25 and tj > 205 and td > 205 and pj > 60 and pd > 60 and bright < 50:
        return 'jungle'
    if bright < 42 and green > red:
        return 'forest'
    if relief >= 32 or med >= 195:
        return 'hills'
    return 'plains'
