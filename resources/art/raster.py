"""Tiny signed-distance-field painter used by the artwork generators.

Stdlib only, so the pictures can be remade on any machine with Python 3.
Shapes give a signed distance (negative inside); coverage from the distance
gives anti-aliased edges and, with a wider ramp, soft shadows and glows.
"""

import math
import struct
import zlib


def rgb(spec, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) floats in 0..1."""
    s = spec.lstrip('#')
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0,
            int(s[4:6], 16) / 255.0, alpha)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def _ramp(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


def _stops(stops):
    return [(t, rgb(c) if isinstance(c, str) else c) for t, c in stops]


# ---- paints: callables (x, y) -> (r, g, b, a) --------------------------------

def solid(color):
    c = rgb(color) if isinstance(color, str) else color
    return lambda x, y: c


def linear(x0, y0, x1, y1, stops):
    st = _stops(stops)
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy or 1.0
    return lambda x, y: _ramp(st, ((x - x0) * dx + (y - y0) * dy) / n)


def radial(cx, cy, r, stops, ry=None):
    st = _stops(stops)
    ry = ry or r
    return lambda x, y: _ramp(st, math.hypot((x - cx) / r, (y - cy) / ry))


def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 1442695041) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0


def noise(x, y, seed=0):
    """Smooth value noise in 0..1."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = _hash(ix, iy, seed)
    b = _hash(ix + 1, iy, seed)
    c = _hash(ix, iy + 1, seed)
    d = _hash(ix + 1, iy + 1, seed)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


# ---- shapes -------------------------------------------------------------------

class Shape:
    def sdf(self, x, y):
        raise NotImplementedError

    def bbox(self):
        raise NotImplementedError

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Intersect(self, other)

    def __sub__(self, other):
        return Subtract(self, other)

    def grow(self, r):
        return Offset(self, r)


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r = min(r, self.hx, self.hy)
        self.box = (x0, y0, x1, y1)

    def sdf(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - self.r

    def bbox(self):
        return self.box


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry=None):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry or rx

    def sdf(self, x, y):
        dx, dy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k = math.hypot(dx, dy)
        if self.rx == self.ry:
            return (k - 1.0) * self.rx
        # First-order distance estimate: good enough for small eccentricity.
        g = math.hypot(dx / self.rx, dy / self.ry)
        return (k * k - 1.0) / (2.0 * g) if g > 1e-9 else -min(self.rx, self.ry)

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry,
                self.cx + self.rx, self.cy + self.ry)


def Circle(cx, cy, r):
    return Ellipse(cx, cy, r)


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else clamp(((px - ax) * dx + (py - ay) * dy) / n)
    return math.hypot(px - ax - dx * t, py - ay - dy * t)


class Stroke(Shape):
    """Polyline with round caps and a constant half-width."""

    def __init__(self, pts, width):
        self.pts = list(pts)
        self.hw = width / 2.0
        self.segs = []
        for (ax, ay), (bx, by) in zip(self.pts, self.pts[1:] or self.pts):
            m = self.hw
            self.segs.append((min(ax, bx) - m, min(ay, by) - m,
                              max(ax, bx) + m, max(ay, by) + m, ax, ay, bx, by))

    def sdf(self, x, y):
        best = 1e9
        for x0, y0, x1, y1, ax, ay, bx, by in self.segs:
            # Cheap reject: a segment's box lower-bounds its distance.
            ex = x0 - x if x < x0 else x - x1 if x > x1 else 0.0
            ey = y0 - y if y < y0 else y - y1 if y > y1 else 0.0
            if ex > best or ey > best:
                continue
            d = _seg_dist(x, y, ax, ay, bx, by) - self.hw
            if d < best:
                best = d
        return best

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return (min(xs) - self.hw, min(ys) - self.hw,
                max(xs) + self.hw, max(ys) + self.hw)


def Line(x0, y0, x1, y1, width):
    return Stroke([(x0, y0), (x1, y1)], width)


class Polygon(Shape):
    def __init__(self, pts):
        self.pts = list(pts)

    def sdf(self, x, y):
        pts = self.pts
        n = len(pts)
        d = 1e18
        inside = False
        j = n - 1
        for i in range(n):
            ax, ay = pts[j]
            bx, by = pts[i]
            d = min(d, _seg_dist(x, y, ax, ay, bx, by))
            if (by > y) != (ay > y):
                if x < (ax - bx) * (y - by) / (ay - by) + bx:
                    inside = not inside
            j = i
        return -d if inside else d

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return (min(xs), min(ys), max(xs), max(ys))


class Rotated(Shape):
    """Shape turned by `deg` degrees (clockwise on screen) about (cx, cy)."""

    def __init__(self, shape, deg, cx, cy):
        self.s, self.cx, self.cy = shape, cx, cy
        a = math.radians(deg)
        self.c, self.sn = math.cos(a), math.sin(a)

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.s.sdf(self.cx + dx * self.c + dy * self.sn,
                          self.cy - dx * self.sn + dy * self.c)

    def bbox(self):
        x0, y0, x1, y1 = self.s.bbox()
        pts = [rot_point(px, py, self.c, self.sn, self.cx, self.cy)
               for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
        return (min(p[0] for p in pts), min(p[1] for p in pts),
                max(p[0] for p in pts), max(p[1] for p in pts))


def rot_point(x, y, c, s, cx, cy):
    dx, dy = x - cx, y - cy
    return (cx + dx * c - dy * s, cy + dx * s + dy * c)


def rotate_pts(pts, deg, cx, cy):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [rot_point(x, y, c, s, cx, cy) for x, y in pts]


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def sdf(self, x, y):
        return min(s.sdf(x, y) for s in self.shapes)

    def bbox(self):
        bs = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in bs), min(b[1] for b in bs),
                max(b[2] for b in bs), max(b[3] for b in bs))


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), self.b.sdf(x, y))

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), -self.b.sdf(x, y))

    def bbox(self):
        return self.a.bbox()


class Offset(Shape):
    def __init__(self, s, r):
        self.s, self.r = s, r

    def sdf(self, x, y):
        return self.s.sdf(x, y) - self.r

    def bbox(self):
        b = self.s.bbox()
        return (b[0] - self.r, b[1] - self.r, b[2] + self.r, b[3] + self.r)


class Ring(Shape):
    """Band of half-width `hw` along the outline of a shape."""

    def __init__(self, s, hw):
        self.s, self.hw = s, hw

    def sdf(self, x, y):
        return abs(self.s.sdf(x, y)) - self.hw

    def bbox(self):
        b = self.s.bbox()
        h = self.hw
        return (b[0] - h, b[1] - h, b[2] + h, b[3] + h)


class Everywhere(Shape):
    def __init__(self, w, h):
        self.w, self.h = w, h

    def sdf(self, x, y):
        return -1e9

    def bbox(self):
        return (0, 0, self.w, self.h)


# ---- canvas -------------------------------------------------------------------

class Canvas:
    """Premultiplied RGBA float canvas; drawing happens in logical units,
    `scale` pixels per unit (render large, then let ImageMagick shrink it)."""

    def __init__(self, w, h, scale=1, background=None):
        self.lw, self.lh, self.k = w, h, scale
        self.w, self.h = int(round(w * scale)), int(round(h * scale))
        n = self.w * self.h
        if background:
            r, g, b, a = rgb(background) if isinstance(background, str) else background
            self.R, self.G, self.B, self.A = [r * a] * n, [g * a] * n, [b * a] * n, [a] * n
        else:
            self.R, self.G, self.B, self.A = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def fill(self, shape, paint, opacity=1.0, soft=0.0, clip=None):
        if isinstance(paint, str) or isinstance(paint, tuple):
            paint = solid(paint)
        k = self.k
        pad = soft + 2.0 / k
        x0, y0, x1, y1 = shape.bbox()
        if clip is not None:
            cb = clip.bbox()
            x0, y0, x1, y1 = max(x0, cb[0]), max(y0, cb[1]), min(x1, cb[2]), min(y1, cb[3])
        px0 = max(0, int(math.floor((x0 - pad) * k)))
        py0 = max(0, int(math.floor((y0 - pad) * k)))
        px1 = min(self.w, int(math.ceil((x1 + pad) * k)))
        py1 = min(self.h, int(math.ceil((y1 + pad) * k)))
        ramp = 1.0 / k + soft
        R, G, B, A = self.R, self.G, self.B, self.A
        sdf = shape.sdf
        csdf = clip.sdf if clip is not None else None
        aa = 1.0 / k
        for py in range(py0, py1):
            y = (py + 0.5) / k
            row = py * self.w
            for px in range(px0, px1):
                x = (px + 0.5) / k
                cov = 0.5 - sdf(x, y) / ramp
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                elif soft:
                    cov = cov * cov * (3 - 2 * cov)
                if csdf is not None:
                    cc = 0.5 - csdf(x, y) / aa
                    if cc <= 0.0:
                        continue
                    if cc < 1.0:
                        cov *= cc
                r, g, b, a = paint(x, y)
                a *= cov * opacity
                if a <= 0.0:
                    continue
                i = row + px
                inv = 1.0 - a
                R[i] = r * a + R[i] * inv
                G[i] = g * a + G[i] * inv
                B[i] = b * a + B[i] * inv
                A[i] = a + A[i] * inv

    def shadow(self, shape, dx, dy, blur, opacity=0.5, color='#000000'):
        self.fill(Offset(Translated(shape, dx, dy), blur * 0.2), color,
                  opacity=opacity, soft=blur)

    def save_png(self, path, alpha=True):
        rows = []
        R, G, B, A = self.R, self.G, self.B, self.A
        for py in range(self.h):
            out = bytearray(b'\x00')
            for i in range(py * self.w, (py + 1) * self.w):
                a = A[i]
                if a > 1e-6:
                    r, g, b = R[i] / a, G[i] / a, B[i] / a
                else:
                    r = g = b = 0.0
                px = [r, g, b, a] if alpha else [R[i], G[i], B[i]]
                out.extend(int(clamp(v) * 255 + 0.5) for v in px)
            rows.append(bytes(out))
        ctype = 6 if alpha else 2
        raw = zlib.compress(b''.join(rows), 9)

        def chunk(tag, data):
            c = struct.pack('>I', len(data)) + tag + data
            return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, ctype, 0, 0, 0)))
            f.write(chunk(b'IDAT', raw))
            f.write(chunk(b'IEND', b''))


class Translated(Shape):
    def __init__(self, s, dx, dy):
        self.s, self.dx, self.dy = s, dx, dy

    def sdf(self, x, y):
        return self.s.sdf(x - self.dx, y - self.dy)

    def bbox(self):
        b = self.s.bbox()
        return (b[0] + self.dx, b[1] + self.dy, b[2] + self.dx, b[3] + self.dy)


# ---- seven-segment digits, used by every frequency display --------------------

_SEGS = {
    '0': 'abcdef', '1': 'bc', '2': 'abged', '3': 'abgcd', '4': 'fgbc',
    '5': 'afgcd', '6': 'afgedc', '7': 'abc', '8': 'abcdefg', '9': 'abcdfg',
    '-': 'g', ' ': '', 'A': 'abcefg', 'C': 'adef', 'E': 'adefg', 'F': 'aefg',
    'H': 'bcefg', 'J': 'bcde', 'L': 'def', 'O': 'abcdef', 'P': 'abefg', 'S': 'afgcd',
    'U': 'bcdef', 'Y': 'bcdfg',
}


def seven_segment(text, x, y, h, slant=0.12, width=None):
    """Segments (as Polygons) of `text` with top-left at (x, y), digit height h.
    Returns (lit, unlit, dots)."""
    w = width or h * 0.52
    t = h * 0.13           # segment thickness
    g = t * 0.18           # gap between segments
    lit, unlit, dots = [], [], []
    cx = x
    for ch in text:
        if ch == '.':
            dots.append(Circle(cx + t * 0.05, y + h - t * 0.55, t * 0.6))
            cx += t * 1.4
            continue

        def seg(ax, ay, bx, by):
            # Hexagonal segment from (ax,ay) to (bx,by), sheared for italics.
            if ay == by:
                pts = [(ax + g, ay), (ax + g + t / 2, ay - t / 2), (bx - g - t / 2, by - t / 2),
                       (bx - g, by), (bx - g - t / 2, by + t / 2), (ax + g + t / 2, ay + t / 2)]
            else:
                pts = [(ax, ay + g), (ax + t / 2, ay + g + t / 2), (bx + t / 2, by - g - t / 2),
                       (bx, by - g), (bx - t / 2, by - g - t / 2), (ax - t / 2, ay + g + t / 2)]
            return Polygon([(px + (y + h - py) * slant, py) for px, py in pts])

        x0, x1 = cx + t / 2, cx + w - t / 2
        ya, yg, yd = y + t / 2, y + h / 2, y + h - t / 2
        segs = {'a': seg(x0, ya, x1, ya), 'g': seg(x0, yg, x1, yg), 'd': seg(x0, yd, x1, yd),
                'f': seg(x0, ya, x0, yg), 'b': seg(x1, ya, x1, yg),
                'e': seg(x0, yg, x0, yd), 'c': seg(x1, yg, x1, yd)}
        on = _SEGS.get(ch, '')
        for name, s in segs.items():
            (lit if name in on else unlit).append(s)
        cx += w + t * 1.3
    return lit, unlit, dots
