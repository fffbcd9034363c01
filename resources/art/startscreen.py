"""Start screen picture: a transceiver, hand microphone and paper logbook on a desk.

Drawn on a 473 x 225 logical canvas (the size the start screen shows it at) and
written large; make_art.sh shrinks it to the 421 x 288 file the program ships,
so once the program stretches it back the shapes are round again.
"""

import math
import random
import sys

from raster import (Canvas, Circle, Ellipse, Everywhere, Line, Polygon, Ring,
                    Rotated, RoundRect, Stroke, Translated, clamp, linear, mix,
                    noise, radial, rgb, rotate_pts, seven_segment)

W, H = 473, 225
DESK_Y = 96          # where the back edge of the desk meets the wall


def wall(c):
    top, bot = rgb('#17181c'), rgb('#2a2522')

    def paint(x, y):
        t = y / DESK_Y
        col = mix(top, bot, t)
        # Faint vertical panelling so the wall is not a dead flat area.
        seam = 1.0 - 0.07 * max(0.0, 1.0 - abs((x % 58.0) - 29.0) / 1.2)
        n = 0.96 + 0.08 * noise(x * 0.05, y * 0.05, 3)
        return (col[0] * seam * n, col[1] * seam * n, col[2] * seam * n, 1.0)
    c.fill(RoundRectBox(0, 0, W, DESK_Y + 1), paint)


def RoundRectBox(x0, y0, x1, y1):
    return RoundRect(x0, y0, x1, y1, 0)


def desk(c):
    dark, light = rgb('#2e1c10'), rgb('#6b4326')

    def paint(x, y):
        # Boards get taller towards the viewer.
        v = (y - DESK_Y) / (H - DESK_Y)
        depth = v * v * 0.5 + v * 0.5
        board = int(depth * 7.0)
        xs = x + board * 131.0
        warp = noise(xs * 0.012, board * 3.1, 7) * 9.0
        grain = 0.5 + 0.5 * math.sin((depth * 7.0 - board) * 28.0 + warp
                                     + noise(xs * 0.04, y * 0.2, 11) * 2.0)
        fine = noise(xs * 0.3, y * 1.5, 5)
        t = 0.35 + 0.35 * grain * grain + 0.15 * fine + 0.1 * _hash1(board)
        col = mix(dark, light, clamp(t))
        # Dark line between boards.
        f = depth * 7.0 - board
        edge = min(f, 1.0 - f) * (H - DESK_Y) / 7.0 / (0.5 + v)
        shade = 0.55 + 0.45 * clamp(edge / 1.2)
        return (col[0] * shade, col[1] * shade, col[2] * shade, 1.0)
    c.fill(RoundRectBox(0, DESK_Y, W, H), paint)
    # The desk's back edge catches a little light.
    c.fill(Line(0, DESK_Y + 0.6, W, DESK_Y + 0.6, 1.2), '#8a6040', opacity=0.55)
    c.fill(RoundRectBox(0, DESK_Y - 5, W, DESK_Y), linear(0, DESK_Y - 5, 0, DESK_Y, [
        (0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.45))]))


def _hash1(i):
    return ((i * 2654435761) & 0xffff) / 65535.0


def lamp_light(c):
    # Warm light from the upper right, leaving the text side in shadow.
    c.fill(Everywhere(W, H), radial(380, 70, 260, [
        (0, (1.0, 0.78, 0.5, 0.22)), (0.6, (1.0, 0.7, 0.4, 0.06)), (1, (1, 0.7, 0.4, 0))], ry=190))


def vignette(c):
    c.fill(Everywhere(W, H), radial(330, 120, 330, [
        (0, (0, 0, 0, 0)), (0.55, (0, 0, 0, 0)), (1.0, (0, 0, 0, 0.55)), (1.3, (0, 0, 0, 0.75))],
        ry=210))
    # Keep the top-left, where the title sits, especially calm.
    c.fill(Everywhere(W, H), radial(0, 0, 230, [
        (0, (0.02, 0.02, 0.03, 0.45)), (1, (0, 0, 0, 0))], ry=160))


def qsl_cards(c):
    """A few cards from past contacts pinned to the wall behind the set."""
    designs = [((292, 17, -4), '#2f6fa8', '#b8d8ee', '#b8321c', 'SP5EU'),
               ((340, 15, 3), '#3f7f3a', '#d7ecc4', '#1d3f7a', 'OH2AL'),
               ((388, 18, -2.5), '#b5482c', '#f3d6a4', '#1c1c1c', 'EA8PF'),
               ((437, 15, 4), '#6a3f8f', '#e1d0ee', '#a01c2c', 'JA1YC')]
    for (cx, cy, deg), band, sky, ink, call in designs:
        card = RoundRect(cx - 20, cy - 13, cx + 20, cy + 13, 1)
        c.fill(Translated(Rotated(card, deg, cx, cy), 2, 3), '#000000', opacity=0.6, soft=4)
        shape = Rotated(card, deg, cx, cy)
        c.fill(shape, '#e4dfd2')
        top = Rotated(RoundRect(cx - 20, cy - 13, cx + 20, cy + 3, 0), deg, cx, cy)
        c.fill(top, linear(cx, cy - 13, cx, cy + 3, [(0, band), (1, sky)]), clip=shape)
        lit, _, _ = seven_segment(call, cx - 16, cy - 8, 9, slant=0.15, width=4.6)
        for seg in lit:
            c.fill(Rotated(seg, deg, cx, cy), ink)
        for k, ln in enumerate((28, 20, 24)):
            pts = rotate_pts([(cx - 16, cy + 5.5 + k * 2.6), (cx - 16 + ln, cy + 5.5 + k * 2.6)],
                             deg, cx, cy)
            c.fill(Stroke(pts, 0.8), '#6b655a', opacity=0.8)
        pin = rotate_pts([(cx, cy - 10.5)], deg, cx, cy)[0]
        c.fill(Circle(pin[0] + 0.8, pin[1] + 1.2, 1.8), '#000000', opacity=0.5, soft=1.2)
        c.fill(Circle(*pin, 1.7), radial(pin[0] - 0.5, pin[1] - 0.6, 2.0, [(0, '#ff9a8a'),
                                                                          (1, '#8e1010')]))
    # Keep them in the lamp's half-shadow so they don't outshine the set.
    c.fill(RoundRect(260, 0, W, 36, 0), '#000000', opacity=0.22)


# ---- transceiver --------------------------------------------------------------

RX0, RY0, RX1, RY1 = 234, 36, 460, 130


def knob(c, cx, cy, r, ridges=0, cap='#4a4e55', light=1.0):
    c.fill(Circle(cx + r * 0.15, cy + r * 0.25, r * 1.02), '#000000', opacity=0.6, soft=r * 0.5)
    # Skirt.
    c.fill(Circle(cx, cy, r), linear(cx - r, cy - r, cx + r, cy + r, [
        (0, '#6c7079'), (0.5, '#25272b'), (1, '#0c0d0f')]))
    if ridges:
        for i in range(ridges):
            a = 2 * math.pi * i / ridges
            x0, y0 = cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86
            x1, y1 = cx + math.cos(a) * r * 1.0, cy + math.sin(a) * r * 1.0
            lit = 0.5 + 0.5 * math.cos(a + 2.3)
            c.fill(Line(x0, y0, x1, y1, r * 0.07), mix(rgb('#0b0b0c'), rgb('#8d929b'), lit * light))
    # Cap.
    rc = r * (0.78 if ridges else 0.82)
    c.fill(Circle(cx, cy, rc), radial(cx - rc * 0.35, cy - rc * 0.45, rc * 1.5, [
        (0, '#9aa0a8'), (0.35, cap), (1, '#111215')]))
    c.fill(Ring(Circle(cx, cy, rc), r * 0.03), linear(cx, cy - rc, cx, cy + rc, [
        (0, '#c8ccd2'), (0.5, '#3a3d42'), (1, '#15161a')]), opacity=0.8)
    return rc


def meter(c, x0, y0, x1, y1, angle):
    """Analogue S-meter; `angle` in degrees from straight up (negative = left)."""
    face = RoundRect(x0, y0, x1, y1, 2.5)
    c.fill(face.grow(1.6), linear(0, y0, 0, y1, [(0, '#0a0a0b'), (1, '#3b3e44')]))
    c.fill(face, radial((x0 + x1) / 2, y1 + 4, (x1 - x0) * 0.9, [
        (0, '#fff3cf'), (0.6, '#f2cf7f'), (1, '#b7862f')]))
    px, py = (x0 + x1) / 2, y1 + 8
    rr = (y1 - y0) + 2
    arc = [(px + math.sin(math.radians(a)) * rr, py - math.cos(math.radians(a)) * rr)
           for a in range(-42, 43, 3)]
    c.fill(Stroke(arc[:20], 0.7), '#2a1d0c', clip=face)
    c.fill(Stroke(arc[19:], 1.4), '#c0281c', clip=face)
    for i, a in enumerate(range(-42, 43, 7)):
        s, co = math.sin(math.radians(a)), math.cos(math.radians(a))
        ln = 3.2 if i % 2 == 0 else 2.0
        col = '#c0281c' if a > 15 else '#2a1d0c'
        c.fill(Line(px + s * rr, py - co * rr, px + s * (rr + ln), py - co * (rr + ln), 0.6), col,
               clip=face)
    s, co = math.sin(math.radians(angle)), math.cos(math.radians(angle))
    c.fill(Line(px + s * 2, py + 1 - co * 2, px + s * (rr + 2.5), py + 1 - co * (rr + 2.5), 1.6),
           '#000000', opacity=0.25, soft=1.2, clip=face)
    c.fill(Line(px, py, px + s * (rr + 2.5), py - co * (rr + 2.5), 0.7), '#151515', clip=face)
    c.fill(RoundRect(x0, y1 - 3.5, x1, y1, 0), linear(0, y1 - 3.5, 0, y1, [
        (0, '#3a3428'), (1, '#15120d')]), clip=face)
    # Glass glare.
    c.fill(Polygon([(x0, y0), (x0 + (x1 - x0) * 0.55, y0), (x0 + (x1 - x0) * 0.25, y1), (x0, y1)]),
           '#ffffff', opacity=0.13, clip=face)


def display(c, x0, y0, x1, y1, text):
    win = RoundRect(x0, y0, x1, y1, 2.5)
    c.fill(win.grow(1.8), linear(0, y0, 0, y1, [(0, '#050506'), (1, '#43474e')]))
    c.fill(win, linear(0, y0, 0, y1, [(0, '#08201f'), (1, '#031110')]))
    lit, unlit, dots = seven_segment(text, x0 + 6, y0 + 8, 15.5, slant=0.1)
    for s in unlit:
        c.fill(s, '#6ef9e8', opacity=0.07)
    for s in lit + dots:
        c.fill(s, '#41e8d8', opacity=0.35, soft=3.0)
    for s in lit + dots:
        c.fill(s, linear(0, y0 + 8, 0, y0 + 24, [(0, '#c8fff8'), (1, '#6ef0e0')]))
    # Small status blocks: mode, VFO, AGC.
    for i, wdt in enumerate((11, 9, 13)):
        bx = x0 + 6 + sum((11, 9, 13)[:i]) + 3 * i
        c.fill(RoundRect(bx, y0 + 3, bx + wdt, y0 + 6.2, 0.8), '#6ef9e8', opacity=0.55)
    c.fill(RoundRect(x1 - 14, y1 - 6, x1 - 4, y1 - 3.4, 0.8), '#6ef9e8', opacity=0.55)
    bar = [(x0 + 6 + i * 3.2, y1 - 6) for i in range(14)]
    for i, (bx, by) in enumerate(bar):
        c.fill(RoundRect(bx, by, bx + 2.2, by + 2.6, 0.4), '#6ef9e8', opacity=0.75 if i < 9 else 0.1)
    c.fill(Polygon([(x0, y0), (x0 + (x1 - x0) * 0.4, y0), (x0 + (x1 - x0) * 0.22, y1), (x0, y1)]),
           '#ffffff', opacity=0.06, clip=win)


def button(c, x0, y0, x1, y1, col='#3b3f46', led=None):
    b = RoundRect(x0, y0, x1, y1, 1.4)
    c.fill(Translated(b, 0.4, 0.9), '#000000', opacity=0.6, soft=0.8)
    c.fill(b, linear(0, y0, 0, y1, [(0, '#737882'), (0.25, col), (1, '#17181b')]))
    if led:
        c.fill(Circle((x0 + x1) / 2, y0 - 2.2, 0.9), led, opacity=0.5, soft=1.6)
        c.fill(Circle((x0 + x1) / 2, y0 - 2.2, 0.75), led)


def transceiver(c, needle):
    # Contact shadow and a softer cast shadow on the desk.
    c.fill(RoundRect(RX0 - 6, RY1 - 4, RX1 + 12, RY1 + 10, 6), '#000000', opacity=0.7, soft=8)
    c.fill(RoundRect(RX0 + 2, RY1 - 2, RX1 + 4, RY1 + 3, 2), '#000000', opacity=0.8, soft=2)
    # Its shadow on the wall behind.
    c.fill(RoundRect(RX0 + 10, RY0 - 14, RX1 + 14, DESK_Y, 10), '#000000', opacity=0.35, soft=14)
    # Feet.
    for fx in (RX0 + 12, RX1 - 30):
        c.fill(RoundRect(fx, RY1 - 3, fx + 18, RY1 + 3, 2), '#0d0d0f')
    # Top face seen slightly from above.
    top = Polygon([(RX0 + 7, RY0 - 8), (RX1 - 7, RY0 - 8), (RX1, RY0 + 2), (RX0, RY0 + 2)])
    c.fill(top, linear(0, RY0 - 8, 0, RY0 + 2, [(0, '#3e4248'), (1, '#5d626a')]))
    for i in range(18):
        vx = RX0 + 60 + i * 6
        c.fill(Line(vx, RY0 - 6, vx - 0.6, RY0 - 1, 1.6), '#1c1e21', opacity=0.8)
    # Case.
    case = RoundRect(RX0, RY0, RX1, RY1, 6)
    c.fill(case, linear(0, RY0, 0, RY1, [(0, '#5a5f67'), (0.08, '#3a3e44'), (1, '#1d1f23')]))
    c.fill(Ring(case, 0.5), linear(0, RY0, 0, RY1, [(0, '#a9aeb6'), (0.3, '#454950'),
                                                     (1, '#0c0d0e')]))
    # Front panel.
    fp = RoundRect(RX0 + 5, RY0 + 5, RX1 - 5, RY1 - 5, 4)
    c.fill(fp, linear(0, RY0 + 5, 0, RY1 - 5, [(0, '#2b2e33'), (0.5, '#1c1e22'), (1, '#131417')]))
    c.fill(Ring(fp, 0.4), linear(0, RY0, 0, RY1, [(0, '#08090a'), (1, '#5a5e66')]), opacity=0.9)
    # Handles on both sides of the front.
    for hx in (RX0 + 1.5, RX1 - 1.5):
        c.fill(RoundRect(hx - 2.2, RY0 + 14, hx + 2.2, RY1 - 14, 2.2),
               linear(hx - 2.2, 0, hx + 2.2, 0, [(0, '#8d939c'), (0.5, '#4b4f56'), (1, '#1b1c20')]))

    meter(c, 246, 46, 300, 76, needle)
    display(c, 308, 44, 414, 80, '14.205.00')
    # Buttons under the display.
    for i in range(6):
        bx = 310 + i * 17.6
        button(c, bx, 88, bx + 13, 93.5, led='#ff7a2e' if i == 1 else None)
    # Power switch and mic socket at lower left.
    button(c, 246, 86, 258, 93, col='#40444b')
    sock = Circle(252, 114, 6.2)
    c.fill(sock, radial(250.5, 112, 7.5, [(0, '#61656d'), (1, '#101114')]))
    c.fill(Circle(252, 114, 4.0), radial(252.5, 115, 4.5, [(0, '#0a0a0a'), (1, '#2a2c30')]))
    # Small knobs: AF/RF concentric pair, squelch, filter.
    for kx in (276, 300, 324):
        knob(c, kx, 112, 8.2, ridges=24, light=0.7)
        c.fill(Circle(kx, 112, 4.2), radial(kx - 1.2, 110.5, 5, [(0, '#82878f'), (1, '#17181b')]))
        c.fill(Line(kx, 112, kx - 2.5, 108.5, 0.8), '#d9dde2')
    for i in range(4):
        bx = 344 + i * 11
        button(c, bx, 107, bx + 8, 117)
    # Main tuning knob.
    rc = knob(c, 433, 100, 19.5, ridges=60)
    c.fill(Circle(433 - rc * 0.42, 100 + rc * 0.28, rc * 0.22), radial(
        433 - rc * 0.47, 100 + rc * 0.2, rc * 0.3, [(0, '#0b0b0c'), (1, '#3b3e44')]))
    c.fill(Ellipse(433 - rc * 0.3, 100 - rc * 0.5, rc * 0.45, rc * 0.2), '#ffffff', opacity=0.16,
           soft=2.5)
    # Multi knob above it.
    knob(c, 433, 62, 8.8, ridges=28, light=0.6)
    # Speaker slots.
    for i in range(5):
        sx = 372 + i * 4.2
        c.fill(RoundRect(sx, 122, sx + 2.2, 124.6, 1.1), '#050506')
    # Top edge highlight from the lamp.
    c.fill(Line(RX0 + 6, RY0 + 0.6, RX1 - 6, RY0 + 0.6, 0.9), '#c9ced6', opacity=0.6)


# ---- paper logbook -------------------------------------------------------------

BOOK = [(300, 136), (468, 128), (492, 238), (284, 244)]  # quad TL, TR, BR, BL


def bq(u, v, quad=BOOK):
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = quad
    tx, ty = ax + (bx - ax) * u, ay + (by - ay) * u
    lx, ly = dx + (cx - dx) * u, dy + (cy - dy) * u
    return (tx + (lx - tx) * v, ty + (ly - ty) * v)


def page_shape(u0, u1, v0=0.0, v1=1.05, lift=0.0, curl=0.0):
    pts = []
    n = 24
    for i in range(n + 1):
        u = u0 + (u1 - u0) * i / n
        x, y = bq(u, v0)
        # Pages bulge up towards the spine, like a book lying open.
        bow = lift * math.sin(math.pi * (u - u0) / (u1 - u0)) + curl * ((u - u0) / (u1 - u0)) ** 3
        pts.append((x, y - bow))
    for i in range(n + 1):
        u = u1 - (u1 - u0) * i / n
        pts.append(bq(u, v1))
    return Polygon(pts)


def scribble(c, rnd, x0, y0, x1, y1, ink, width=0.55):
    """A short handwritten-looking word between two points."""
    pts = []
    n = max(4, int(math.hypot(x1 - x0, y1 - y0) * 1.6))
    ph = rnd.random() * 6
    for i in range(n + 1):
        t = i / n
        wob = math.sin(t * n * 1.25 + ph) * 1.25 + (rnd.random() - 0.5) * 0.8
        x = x0 + (x1 - x0) * t + math.cos(t * n * 1.25 + ph) * 0.6
        y = y0 + (y1 - y0) * t - abs(wob) * 0.9 + 0.6
        pts.append((x, y))
    c.fill(Stroke(pts, width), ink, opacity=0.85)


def logbook(c):
    # Shadow, cover, then the stack of page edges.
    cover = Polygon([bq(-0.025, -0.04), bq(1.025, -0.04), bq(1.025, 1.1), bq(-0.025, 1.1)])
    c.fill(Translated(cover, -3, 4), '#000000', opacity=0.65, soft=7)
    c.fill(cover, linear(300, 130, 470, 240, [(0, '#4a1c1a'), (1, '#2a0e0c')]))
    for k in range(4, 0, -1):
        edge = Polygon([bq(-0.012, -0.01 + 0.003 * k), bq(1.012, -0.01 + 0.003 * k),
                        bq(1.012, 1.1), bq(-0.012, 1.1)])
        c.fill(Translated(edge, 0, k * 0.7), mix(rgb('#cfc5ad'), rgb('#8c826c'), k / 4))
    paper = linear(0, 130, 0, 240, [(0, '#f7f0dc'), (1, '#ece2c6')])
    left = page_shape(0.0, 0.5, lift=2.5)
    right = page_shape(0.5, 1.0, lift=2.0, curl=0.5)
    for pg in (left, right):
        c.fill(pg, paper)
    # Gutter shading near the spine.
    sx0, sy0 = bq(0.5, 0)
    sx1, sy1 = bq(0.5, 1)
    for pg, far in ((left, bq(0.38, 0.5)), (right, bq(0.62, 0.5))):
        mx, my = (sx0 + sx1) / 2, (sy0 + sy1) / 2
        c.fill(pg, linear(mx, my, far[0], far[1], [(0, (0.35, 0.25, 0.1, 0.45)),
                                                   (1, (0.35, 0.25, 0.1, 0.0))]))
    c.fill(Line(sx0, sy0 - 2, sx1, sy1, 0.7), '#7d6e52', opacity=0.7)

    rnd = random.Random(1959)
    ink = '#1f3f9a'
    rows = 13
    cols_l = [0.0, 0.1, 0.2, 0.38, 0.45, 0.5]       # date, time, call, rst
    cols_r = [0.5, 0.57, 0.66, 0.9, 1.0]              # name, qth, qsl
    for pg, u0, u1, cols in ((left, 0.0, 0.5, cols_l), (right, 0.5, 1.0, cols_r)):
        # Heading band and ruled lines.
        hv0, hv1 = 0.05, 0.13
        band = Polygon([bq(u0 + 0.01, hv0), bq(u1 - 0.01, hv0), bq(u1 - 0.01, hv1),
                        bq(u0 + 0.01, hv1)])
        c.fill(band, '#d9c9a0', opacity=0.7, clip=pg)
        for r in range(rows + 1):
            v = hv1 + r * 0.072
            c.fill(Stroke([bq(u0 + 0.01, v), bq(u1 - 0.01, v)], 0.45),
                   '#b3433a' if r == 0 else '#7ea4c9', opacity=0.9, clip=pg)
        for cu in cols[1:-1]:
            c.fill(Stroke([bq(cu, hv0), bq(cu, 1.05)], 0.45), '#c0594d', opacity=0.75, clip=pg)
        # Printed column headings.
        for a, b in zip(cols, cols[1:]):
            x0, y0 = bq(a + 0.015, (hv0 + hv1) / 2 + 0.02)
            x1, y1 = bq(b - 0.02, (hv0 + hv1) / 2 + 0.02)
            c.fill(Stroke([(x0, y0), (x0 + (x1 - x0) * 0.6, y0 + (y1 - y0) * 0.6)], 1.1),
                   '#5e4a2a', opacity=0.6, clip=pg)
    # Entries: full rows on the left page, the newest ones on the right.
    for r in range(rows):
        v = 0.13 + (r + 0.82) * 0.072
        filled_right = r < 9
        for a, b in zip(cols_l, cols_l[1:]):
            ln = 0.55 + rnd.random() * 0.35
            p0, p1 = bq(a + 0.012, v), bq(a + (b - a) * ln, v)
            scribble(c, rnd, p0[0], p0[1], p1[0], p1[1], ink)
        if filled_right:
            for a, b in zip(cols_r, cols_r[1:]):
                if rnd.random() < 0.15:
                    continue
                ln = 0.4 + rnd.random() * 0.45
                p0, p1 = bq(a + 0.012, v), bq(a + (b - a) * ln, v)
                scribble(c, rnd, p0[0], p0[1], p1[0], p1[1], ink)
    # Ribbon bookmark hanging out at the bottom.
    bx, by = bq(0.52, 1.0)
    c.fill(Stroke([(bx, by - 12), (bx + 2, by + 4)], 3), '#a01c22', clip=None)


def pen(c, x0, y0, x1, y1):
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang), math.cos(ang)
    width = 5.2
    c.fill(Translated(Line(x0, y0, x1, y1, width), -2.5, 4), '#000000', opacity=0.45, soft=4)

    def across(cols):
        return linear(x0 - nx * width / 2, y0 - ny * width / 2, x0 + nx * width / 2,
                      y0 + ny * width / 2, cols)
    # Body, then the metal parts and the clip.
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L

    def at(t):
        return (x0 + ux * t, y0 + uy * t)
    tip_len = 9
    body0, body1 = at(tip_len), at(L)
    c.fill(Line(*body0, *body1, width), across([(0, '#e6e9ee'), (0.3, '#5b78c4'),
                                                 (0.7, '#1b2b66'), (1, '#0b1233')]))
    cone = Polygon([(at(tip_len)[0] + nx * width / 2, at(tip_len)[1] + ny * width / 2),
                    (at(tip_len)[0] - nx * width / 2, at(tip_len)[1] - ny * width / 2),
                    (at(1.5)[0] - nx * 0.8, at(1.5)[1] - ny * 0.8),
                    (at(1.5)[0] + nx * 0.8, at(1.5)[1] + ny * 0.8)])
    c.fill(cone, across([(0, '#ffffff'), (0.35, '#c9ccd2'), (0.8, '#6b6f77'), (1, '#3a3d42')]))
    c.fill(Line(*at(0), *at(1.6), 0.9), '#202020')
    ring0, ring1 = at(tip_len + 0.2), at(tip_len + 3)
    c.fill(Line(*ring0, *ring1, width + 0.4), across([(0, '#fff7d8'), (0.35, '#e0c070'),
                                                       (0.8, '#8a6a20'), (1, '#4a3a10')]))
    cl0, cl1 = at(L - 30), at(L - 4)
    c.fill(Line(cl0[0] - nx * 1.2, cl0[1] - ny * 1.2, cl1[0] - nx * 1.2, cl1[1] - ny * 1.2, 1.8),
           across([(0, '#ffffff'), (0.5, '#b9bdc4'), (1, '#55595f')]))


# ---- hand microphone and its curly cord -----------------------------------------

MIC_TAIL = (226, 150)
MIC_ANGLE = 132          # degrees: from tail towards head


def mic_points():
    a = math.radians(MIC_ANGLE)
    ux, uy = math.cos(a), math.sin(a)
    return ux, uy


def microphone(c):
    tx, ty = MIC_TAIL
    ux, uy = mic_points()
    nx, ny = -uy, ux
    L = 66

    def w(x, y):
        return (tx + ux * x + nx * y, ty + uy * x + ny * y)

    # Outline in the mic's own frame: narrow at the cord end, wide at the head.
    outline = []
    for i in range(11):
        t = i / 10
        outline.append((t * (L - 13), 8.0 + 4.0 * t * t))
    for i in range(1, 16):
        a = math.pi / 2 - math.pi * i / 16
        outline.append((L - 13 + math.cos(a) * 13, math.sin(a) * 12.5))
    for i in range(11):
        t = 1 - i / 10
        outline.append((t * (L - 13), -(8.0 + 4.0 * t * t)))
    for i in range(1, 8):
        a = -math.pi / 2 - math.pi * i / 8
        outline.append((math.cos(a) * 3, math.sin(a) * 8.0))
    body = Polygon([w(x, y) for x, y in outline])
    shrunk = Polygon([w(x * 0.96 + 1.5, y * 0.82) for x, y in outline])
    c.fill(Translated(body, -3, 6), '#000000', opacity=0.75, soft=7)
    c.fill(body, linear(*w(30, 13), *w(30, -13), [
        (0, '#4d5158'), (0.18, '#2a2c31'), (0.6, '#141518'), (1, '#060607')]))
    # Raised front face.
    c.fill(shrunk, linear(*w(30, 10), *w(30, -10), [
        (0, '#3a3d43'), (0.35, '#24262a'), (1, '#0e0f11')]))
    c.fill(Ring(shrunk, 0.3), linear(*w(30, 10), *w(30, -10), [(0, '#8a8f98'), (1, '#050506')]),
           opacity=0.6)
    # Grille holes near the head.
    for i in range(9):
        for j in range(7):
            gx, gy = L - 23 + i * 2.35, -7 + j * 2.35 + (1.17 if i % 2 else 0)
            p = w(gx, gy)
            c.fill(Circle(p[0], p[1], 0.75), '#000000', clip=shrunk)
            c.fill(Circle(p[0] + 0.25, p[1] + 0.35, 0.55), '#3d4047', opacity=0.5, clip=shrunk)
    # Up/down buttons.
    for y in (-3.4, 3.4):
        p0, p1 = w(L - 36, y), w(L - 30, y)
        c.fill(Line(*p0, *p1, 3.8), '#000000', opacity=0.7, soft=0.6)
        c.fill(Line(*p0, *p1, 3.2), linear(*w(0, y + 2), *w(0, y - 2), [(0, '#6a6e76'),
                                                                      (1, '#1c1d20')]))
    # Push-to-talk bar along the side.
    p0, p1 = w(22, -10.4), w(44, -11.8)
    c.fill(Line(*p0, *p1, 4.2), linear(*w(0, -9), *w(0, -13.5), [
        (0, '#5c6068'), (0.5, '#2b2d31'), (1, '#0c0c0e')]))
    # Gloss along the upper edge.
    gloss = Stroke([w(x, 6.6 + 3.0 * (x / (L - 13)) ** 2) for x in range(6, L - 14, 3)], 1.3)
    c.fill(gloss, '#ffffff', opacity=0.22, soft=1.0)
    # Strain relief where the cord leaves.
    c.fill(Line(*w(-1, 0), *w(-9, 0), 5.0), linear(*w(0, 3), *w(0, -3), [
        (0, '#45484e'), (0.5, '#1d1e21'), (1, '#08080a')]))
    for k in range(3):
        c.fill(Line(*w(-3 - k * 2.2, -2.4), *w(-3 - k * 2.2, 2.4), 0.5), '#000000', opacity=0.7)


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def curly_cord(c):
    ux, uy = mic_points()
    start = (MIC_TAIL[0] - ux * 9, MIC_TAIL[1] - uy * 9)
    p0, p1, p2, p3 = start, (250, 178), (282, 160), (254, 116)
    # Straight bit out of the strain relief and into the socket.
    pts = [bezier(p0, p1, p2, p3, i / 400) for i in range(401)]
    # Walk the curve and wind a projected helix around it.
    coil = []
    length = 0.0
    for i, (x, y) in enumerate(pts):
        if i:
            length += math.hypot(x - pts[i - 1][0], y - pts[i - 1][1])
        j = min(i + 1, len(pts) - 1)
        k = max(i - 1, 0)
        tx, ty = pts[j][0] - pts[k][0], pts[j][1] - pts[k][1]
        n = math.hypot(tx, ty) or 1
        tx, ty = tx / n, ty / n
        nx, ny = -ty, tx
        ph = length / 3.1 * 2 * math.pi
        ends = min(1.0, i / 20.0, (400 - i) / 20.0)
        r = 3.6 * ends
        coil.append((x + nx * r * math.cos(ph) + tx * 1.6 * math.sin(ph) * ends,
                     y + ny * r * math.cos(ph) + ty * 1.6 * math.sin(ph) * ends))
    shadow = Translated(Stroke(coil[::2], 2.2), -2, 3.5)
    c.fill(shadow, '#000000', opacity=0.55, soft=2.5)
    c.fill(Stroke(coil, 1.5), '#0b0b0d')
    c.fill(Translated(Stroke(coil, 0.45), -0.35, -0.35), '#6f737b', opacity=0.8)
    # Plug into the socket.
    c.fill(Line(254, 116, 252, 114, 3.4), '#2a2c30')
    c.fill(Circle(252, 114, 3.1), radial(251, 113, 3.5, [(0, '#9a9ea6'), (1, '#2c2e33')]))


def main(out, scale=3):
    c = Canvas(W, H, scale, background='#000000')
    wall(c)
    desk(c)
    qsl_cards(c)
    transceiver(c, needle=8)
    logbook(c)
    curly_cord(c)
    microphone(c)
    pen(c, 356, 222, 452, 156)
    lamp_light(c)
    vignette(c)
    c.save_png(out, alpha=False)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'startscreen-large.png')
