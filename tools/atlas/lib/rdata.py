"""Reads one object of an installed R package's lazy-load data (data/Rdata.rdx +
Rdata.rdb) without R: the XDR serialisation format, enough of it for data frames
and the sp classes that hold them."""
import gzip
import lzma
import struct
import zlib

NIL, REF, GLOBALENV, EMPTYENV, BASEENV, MISSING, UNBOUND, BASENS, NAMESPACE, PACKAGE = (
    254, 255, 253, 242, 241, 251, 252, 247, 249, 250)
SINGLETONS = {NIL, GLOBALENV, EMPTYENV, BASEENV, MISSING, UNBOUND, BASENS}


class RObj:
    """A value with R attributes (names, class, slots)."""

    def __init__(self, value, attrs):
        self.value = value
        self.attrs = attrs

    def attr(self, name):
        return self.attrs.get(name) if self.attrs else None


class _Reader:
    def __init__(self, data):
        self.b = data
        self.p = 0
        self.refs = []

    def int(self):
        (v,) = struct.unpack_from('>i', self.b, self.p)
        self.p += 4
        return v

    def length(self):
        n = self.int()
        if n == -1:
            hi, lo = self.int(), self.int()
            n = (hi << 32) + lo
        return n

    def attrs_of(self, flags):
        if not flags & (1 << 9):
            return None
        pl = self.item()
        return pl if isinstance(pl, dict) else None

    def pairlist(self, flags):
        out = {}
        while True:
            attrs = self.attrs_of(flags)
            tag = self.item() if flags & (1 << 10) else None
            car = self.item()
            out[tag if tag is not None else len(out)] = car
            del attrs
            flags = self.int()
            t = flags & 0xFF
            if t == NIL:
                return out
            if t not in (2,):
                # a dotted tail of another kind: keep it under a numeric key
                out[len(out)] = self.item_of(flags)
                return out

    def item(self):
        return self.item_of(self.int())

    def item_of(self, flags):
        t = flags & 0xFF
        if t in SINGLETONS:
            return None
        if t == REF:
            idx = flags >> 8
            if idx == 0:
                idx = self.int()
            return self.refs[idx - 1]
        if t in (PACKAGE, NAMESPACE):
            self.int()  # always 0
            n = self.int()
            names = [self.item() for _ in range(n)]
            self.refs.append(names)
            return names
        if t == 1:  # symbol
            name = self.item()
            self.refs.append(name)
            return name
        if t == 4:  # environment
            self.refs.append(None)
            self.int()
            slot = len(self.refs) - 1
            self.item(); self.item(); self.item(); self.item()
            self.refs[slot] = {}
            return self.refs[slot]
        if t in (2, 3, 5, 6, 17, 239, 240):  # pairlist-like
            return self.pairlist(flags)
        if t == 9:  # CHARSXP
            n = self.int()
            if n == -1:
                return None
            s = self.b[self.p:self.p + n]
            self.p += n
            return s.decode('utf-8', 'replace')
        if t in (10, 13):
            n = self.length()
            vals = list(struct.unpack_from('>%di' % n, self.b, self.p))
            self.p += 4 * n
            vals = [None if v == -2147483648 else v for v in vals]
            return self.wrap(vals, flags)
        if t == 14:
            n = self.length()
            vals = list(struct.unpack_from('>%dd' % n, self.b, self.p))
            self.p += 8 * n
            return self.wrap(vals, flags)
        if t == 16:
            n = self.length()
            vals = [self.item() for _ in range(n)]
            return self.wrap(vals, flags)
        if t in (19, 20):
            n = self.length()
            vals = [self.item() for _ in range(n)]
            return self.wrap(vals, flags)
        if t == 24:
            n = self.length()
            s = self.b[self.p:self.p + n]
            self.p += n
            return self.wrap(s, flags)
        if t == 25:  # S4 object: slots only
            return RObj(None, self.attrs_of(flags) or {})
        raise ValueError('unsupported R type %d at %d' % (t, self.p))

    def wrap(self, vals, flags):
        attrs = self.attrs_of(flags)
        return RObj(vals, attrs) if attrs else vals


def unserialize(data):
    r = _Reader(data)
    if data[:2] != b'X\n':
        raise ValueError('not an XDR serialisation')
    r.p = 2
    version = r.int()
    r.int(); r.int()
    if version == 3:
        n = r.int()
        r.p += n
    return r.item()


def _blob(rdb, offset, length):
    raw = rdb[offset:offset + length]
    (size,) = struct.unpack('>I', raw[:4])
    kind = raw[4:5]
    if kind == b'Z':
        body = lzma.decompress(raw[5:], format=lzma.FORMAT_RAW,
                               filters=[{'id': lzma.FILTER_LZMA2, 'preset': 9 | lzma.PRESET_EXTREME}])
    elif kind == b'2':
        import bz2
        body = bz2.decompress(raw[5:])
    elif kind == b'1':
        body = zlib.decompress(raw[5:])
    elif kind == b'0':
        body = raw[5:]
    else:
        body = zlib.decompress(raw[4:])
    return body[:size]


def load(base, name):
    """base: path without extension (…/data/Rdata); name: the object's name."""
    index = unserialize(gzip.decompress(open(base + '.rdx', 'rb').read()))
    variables = index.value[index.attr('names').index('variables')]
    names = variables.attr('names')
    offset, length = variables.value[names.index(name)]
    rdb = open(base + '.rdb', 'rb').read()
    return unserialize(_blob(rdb, offset, length))


def data_frame(obj):
    """A data.frame (or an sp object's data slot) as a list of dicts."""
    if obj.value is None and 'data' in obj.attrs:
        obj = obj.attrs['data']
    cols = obj.attr('names')
    columns = []
    for col in obj.value:
        if isinstance(col, RObj):
            levels = col.attr('levels')
            vals = col.value
            if levels is not None:
                vals = [None if v is None else levels[v - 1] for v in vals]
            columns.append(vals)
        else:
            columns.append(col)
    n = len(columns[0]) if columns else 0
    return [{c: columns[i][r] for i, c in enumerate(cols)} for r in range(n)]
