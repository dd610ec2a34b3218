"""The home hub's pictures: the header bar and its plates, the map pages (one per area of 20
stages) with their dots and end frame, the reward boxes, the clear stars, the daily cards, the
play and corner buttons, and the settings' switches and check boxes.

The map pages draw their path through the dot positions of the home screen's template
(game/home/screen/HomeTemplate.cpp, kDots); the two lists must stay the same.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (PAL, SS, blur, canvas, clip, darken, dilate, down, ellipse_mask, erode,
                   fade_edges, glow, heart_points, hexc, lighten, mask, mix, over, poly_mask,
                   radial, rng_for, rrect_mask, sakura_mask, shadow, soften, solid, sparkle,
                   star_points, text_mask, vgradient, with_alpha)
from .scenery import bokeh, firework, lantern_string, moon, petals, stars
from .ui import button

# The map's dots in canvas units from the screen centre, and the map's place on the screen.
DOTS = [(-330, 350), (-110, 380), (110, 350), (330, 300),
        (300, 170), (90, 200), (-120, 170), (-330, 140),
        (-320, 10), (-100, -10), (120, 20), (330, -10),
        (300, -150), (90, -130), (-120, -160), (-330, -140),
        (-300, -290), (-100, -320), (110, -300), (290, -330)]
MAP_CENTRE = (0, -60)
MAP_SIZE = (1080, 1320)
END_PICTURE = (0, -560)
START_NAME = (-250, 470)
PAGES = 24

OUTLINE = hexc("#2a1420")
LACQUER = [hexc("#ff7a5a"), hexc("#d9442e"), hexc("#8e2320")]
INDIGO = [hexc("#6a78d8"), hexc("#33409a"), hexc("#1a1f5a")]
HELL = [hexc("#b03a48"), hexc("#5a1020"), hexc("#1e0610")]


def _map_xy(p):
    """Canvas units from the screen centre -> pixels of a map page."""
    return p[0] - MAP_CENTRE[0] + MAP_SIZE[0] / 2, p[1] - MAP_CENTRE[1] + MAP_SIZE[1] / 2


def _body(img, m, fill, outline=OUTLINE, width=6, drop=8):
    w, h = img.size
    img = over(img, shadow(m, 0, drop, drop))
    img = over(img, solid(w, h, outline, dilate(m, width)))
    return over(img, clip(fill, m))


def _gloss(img, m, box, alpha=130, r=8):
    w, h = img.size
    cap = ImageChops.multiply(ellipse_mask(w, h, box), erode(m, 10))
    return over(img, solid(w, h, (255, 255, 255, alpha), blur(cap, r)))


# --- header ---------------------------------------------------------------------------------

def header_bar(w=1080, h=176):
    W, H = w * 2, h * 2
    img = canvas(W, H)
    body = rrect_mask(W, H, (-60, -60, W + 60, H - 40), 60)
    img = over(img, shadow(body, 0, 12, 14, (10, 4, 20, 170)))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#2a2258")), (0.7, hexc("#1a1440")),
                                         (1, hexc("#120e2e"))]), body))
    # A gold cord along the lower edge, with tassel knots hanging from it.
    cord = ImageChops.subtract(body, erode(body, 10))
    img = over(img, solid(W, H, PAL["gold"], ImageChops.multiply(cord, rrect_mask(W, H, (0, H - 90, W, H), 0))))
    for x in range(120, W, 240):
        knot = ellipse_mask(W, H, (x - 16, H - 62, x + 16, H - 30))
        img = over(img, solid(W, H, PAL["gold_dark"], dilate(knot, 3)))
        img = over(img, clip(radial(W, H, x - 5, H - 52, 24, [(0, PAL["gold_light"]), (1, PAL["gold"])]), knot))
        tassel = poly_mask(W, H, [(x - 8, H - 34), (x + 8, H - 34), (x + 14, H), (x - 14, H)])
        img = over(img, solid(W, H, PAL["lantern"], tassel))
    # Faint asanoha pattern on the lacquer.
    pattern = mask(W, H)
    d = ImageDraw.Draw(pattern)
    for x in range(0, W + 80, 80):
        for y in range(0, H, 80):
            d.line((x, y, x + 40, y + 40), fill=40, width=2)
            d.line((x + 80, y, x + 40, y + 40), fill=40, width=2)
    img = over(img, solid(W, H, (255, 220, 160, 255), ImageChops.multiply(pattern, erode(body, 14))))
    top = rrect_mask(W, H, (40, 10, W - 40, H // 2 - 30), 30)
    img = over(img, solid(W, H, (255, 255, 255, 26), blur(top, 8)))
    return img.resize((w, h), Image.LANCZOS)


def header_plate(w=360, h=104):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    m = rrect_mask(W, H, (6 * SS, 6 * SS, W - 6 * SS, H - 10 * SS), (H - 16 * SS) // 2)
    img = over(img, shadow(m, 0, 3 * SS, 4 * SS, (8, 4, 20, 150)))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#0e0b26", 230)), (1, hexc("#2c2360", 230))]), m))
    rim = ImageChops.subtract(m, erode(m, 3 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold"], 230), rim))
    inner = ImageChops.subtract(erode(m, 5 * SS), erode(m, 7 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold_dark"], 120), inner))
    return img.resize((w, h), Image.LANCZOS)


def _round_button(size, colours, draw_icon):
    W = size * 4
    c = W / 2
    img = canvas(W, W)
    m = ellipse_mask(W, W, (24, 20, W - 24, W - 36))
    img = over(img, shadow(m, 0, 12, 10))
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), dilate(m, 10)))
    inner = erode(m, 18)
    img = over(img, solid(W, W, darken(colours[2], 0.4), dilate(inner, 4)))
    img = over(img, clip(radial(W, W, c - 60, c - 80, W * 0.7, [(0, colours[0]), (0.5, colours[1]),
                                                                 (1, colours[2])]), inner))
    img = draw_icon(img, W, c)
    img = _gloss(img, inner, (c - 150, 40, c + 150, c - 40), 110, 10)
    return down(img, size)


def _gear(img, W, c):
    teeth = []
    n = 8
    for i in range(n * 2):
        r = 150 if i % 2 == 0 else 118
        for k in (-0.2, 0.2):
            a = math.pi * 2 * (i + 0.5 + k) / (n * 2)
            teeth.append((c + math.cos(a) * r, c - 8 + math.sin(a) * r))
    gear = soften(poly_mask(W, W, teeth), 4)
    hole = ellipse_mask(W, W, (c - 50, c - 58, c + 50, c + 42))
    gear = ImageChops.subtract(gear, hole)
    img = over(img, solid(W, W, hexc("#5a3608"), dilate(gear, 8)))
    return over(img, clip(radial(W, W, c - 40, c - 60, 220, [(0, PAL["cream"]), (1, PAL["gold"])]), gear))


def icon_settings():
    return _round_button(130, INDIGO, _gear)


def icon_plus(size=64):
    def plus(img, W, c):
        bars = ImageChops.lighter(rrect_mask(W, W, (c - 120, c - 36, c + 120, c + 24), 20),
                                  rrect_mask(W, W, (c - 30, c - 126, c + 30, c + 114), 20))
        img = over(img, solid(W, W, hexc("#1e4a20"), dilate(bars, 8)))
        return over(img, solid(W, W, PAL["cream"], bars))
    return _round_button(size, [hexc("#8fe07a"), hexc("#3fa84a"), hexc("#1e6a2a")], plus)


# --- map ------------------------------------------------------------------------------------

# One look per area: sky tint, path colour, and what decorates the page.
_PAGE_THEMES = [
    ("#1e1a45", "#ffb45a", "lanterns"), ("#24173f", "#ffc46a", "stalls"), ("#2a1840", "#ffd2e0", "sakura"),
    ("#101a3e", "#ffe29a", "fireworks"), ("#0e1d3a", "#ffcf7a", "lanterns"), ("#231a48", "#ffb45a", "fireworks"),
    ("#14203a", "#b8ff9a", "fireflies"), ("#2a1230", "#ff9a6a", "maple"), ("#0f2240", "#ff8a6a", "goldfish"),
    ("#1c1846", "#ffc46a", "lanterns"), ("#2a1a3a", "#ff7a7a", "stalls"), ("#16223f", "#d8f0ff", "chimes"),
    ("#141a40", "#fff1c8", "moon"), ("#261640", "#ffb45a", "fireworks"), ("#0e1f30", "#c8ff8a", "fireflies"),
    ("#28163a", "#ffd27a", "stalls"), ("#0c1236", "#e0e8ff", "stars"), ("#221a44", "#ffb45a", "lanterns"),
    ("#2a1430", "#ffd2e0", "sakura"), ("#0a1030", "#e0e8ff", "stars"), ("#1a0e2a", "#c890ff", "onibi"),
    ("#2e1428", "#ff9a5a", "maple"), ("#1a2440", "#ffffff", "snow"), ("#2a2050", "#ffe29a", "dawn"),
]


def _smooth_path(points, steps=14):
    """A Catmull-Rom curve through the points."""
    out = []
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


def _decorate(img, rng, kind, path_col, w, h):
    if kind in ("lanterns", "stalls"):
        colours = [PAL["lantern"], hexc("#f2a83a"), PAL["lantern"], hexc("#e0607a")]
        img = lantern_string(img, (-20, 250), (w + 20, 300), 90, 7, 46, 60, colours)
        if kind == "stalls":
            img = lantern_string(img, (-20, 620), (w + 20, 600), 60, 6, 40, 52, colours[::-1])
    elif kind == "fireworks":
        for cx, cy, r, col in ((230, 300, 170, hexc("#ff6a8a")), (850, 250, 200, hexc("#ffd25a")),
                               (560, 520, 130, hexc("#6ab8ff"))):
            img = firework(img, rng, cx, cy, r, col)
    elif kind == "sakura":
        img = petals(img, rng, 70, 0, h, (12, 26))
    elif kind == "fireflies":
        img = bokeh(img, rng, 70, 150, h - 100, [hexc("#d8ff8a"), hexc("#b8ff6a"), hexc("#f0ffb0")], 4, 12)
    elif kind == "maple":
        img = petals(img, rng, 60, 0, h, (16, 30), hexc("#e8603a"))
        img = petals(img, rng, 30, 0, h, (14, 26), hexc("#f2a83a"))
    elif kind == "goldfish":
        img = bokeh(img, rng, 40, 200, h - 100, [hexc("#ff7a4a"), hexc("#ffb04a"), hexc("#ff5a5a")], 8, 20)
    elif kind == "chimes":
        d = ImageDraw.Draw(img)
        for i, x in enumerate(range(120, w, 170)):
            y = 190 + (i % 2) * 50
            d.line((x, 120, x, y), fill=(40, 30, 50, 255), width=3)
            bell = ellipse_mask(w, h, (x - 26, y - 10, x + 26, y + 40))
            img = over(img, clip(radial(w, h, x - 8, y + 4, 50, [(0, (230, 250, 255, 230)),
                                                                 (1, (120, 170, 220, 200))]), bell))
            d = ImageDraw.Draw(img)
            d.rectangle((x - 14, y + 48, x + 14, y + 100), fill=(255, 240, 210, 220))
    elif kind in ("moon", "dawn"):
        img = moon(img, 820, 260, 90) if kind == "moon" else over(
            img, radial(w, h, w / 2, 0, w * 0.9, [(0, hexc("#ffb07a", 150)), (1, hexc("#ffb07a", 0))]))
    elif kind == "snow":
        img = bokeh(img, rng, 120, 0, h, [(255, 255, 255), (220, 235, 255)], 3, 9)
    elif kind == "onibi":
        img = bokeh(img, rng, 40, 150, h - 100, [hexc("#b45aff"), hexc("#6a8aff")], 8, 22)
    if kind in ("stars", "moon", "snow", "dawn", "fireflies"):
        img = stars(img, rng, 160, h * 0.6, w)
    return img


def map_page(n):
    """Page n (1..24): a translucent night sheet with the area's look and the lit path."""
    w, h = MAP_SIZE
    sky, path_hex, kind = _PAGE_THEMES[(n - 1) % len(_PAGE_THEMES)]
    rng = rng_for(f"map_{n}", 11)
    sheet = rrect_mask(w, h, (30, 20, w - 30, h - 20), 70)
    base = vgradient(w, h, [(0, hexc(sky, 225)), (1, darken(hexc(sky, 200), 0.35))])
    img = clip(base, sheet)
    img = _decorate(img, rng, kind, hexc(path_hex), w, h)
    img = clip(img, sheet)
    # The page's edge: a gold line inside a soft vignette.
    edge = ImageChops.subtract(sheet, erode(sheet, 5))
    img = over(img, solid(w, h, with_alpha(PAL["gold"], 200), edge))
    img = over(img, solid(w, h, (8, 4, 20, 120), ImageChops.subtract(sheet, blur(erode(sheet, 60), 40))))

    pts = [_map_xy(START_NAME)] + [_map_xy(p) for p in DOTS] + [_map_xy((END_PICTURE[0], END_PICTURE[1] + 170))]
    curve = _smooth_path(pts)
    road = mask(w, h)
    ImageDraw.Draw(road).line(curve, fill=255, width=58, joint="curve")
    road = blur(road, 2)
    path_col = hexc(path_hex)
    img = over(img, glow(road, 22, with_alpha(path_col, 120)))
    img = over(img, solid(w, h, hexc("#2a1a14", 230), dilate(road, 6)))
    img = over(img, clip(vgradient(w, h, [(0, lighten(hexc("#8a5a3a"), 0.1)), (1, hexc("#6a4028"))]), road))
    # Stepping stones of light along the middle.
    d = ImageDraw.Draw(img)
    for i in range(0, len(curve), 4):
        x, y = curve[i]
        d.ellipse((x - 5, y - 5, x + 5, y + 5), fill=with_alpha(path_col, 200))
    return img


def dot(cleared, size=96):
    W = size * 4
    c = W / 2
    img = canvas(W, W)
    m = ellipse_mask(W, W, (40, 36, W - 40, W - 52))
    if cleared:
        img = over(img, fade_edges(glow(dilate(m, 30), 40, with_alpha(PAL["glow"], 200))))
        img = _body(img, m, radial(W, W, c - 50, c - 60, W * 0.7, [(0, PAL["gold_light"]), (0.5, PAL["gold"]),
                                                                    (1, PAL["gold_dark"])]), hexc("#5a3608"), 12, 12)
        star = soften(poly_mask(W, W, star_points(c, c - 4, 120, 52)), 3)
        img = over(img, solid(W, W, with_alpha(hexc("#fff8e0"), 120), star))
    else:
        img = _body(img, m, radial(W, W, c - 50, c - 60, W * 0.7, [(0, hexc("#fffaf0")), (0.6, PAL["paper"]),
                                                                    (1, hexc("#c8a880"))]), hexc("#3a2a3a"), 12, 12)
        ring = ImageChops.subtract(erode(m, 18), erode(m, 28))
        img = over(img, solid(W, W, with_alpha(PAL["lantern"], 150), ring))
    img = _gloss(img, m, (c - 110, 50, c + 90, c - 30), 120, 10)
    return down(img, size)


def map_end_frame(w=320, h=380):
    W, H = w * 2, h * 2
    img = canvas(W, H)
    outer = rrect_mask(W, H, (10, 10, W - 10, H - 16), 40)
    window = rrect_mask(W, H, (46, 46, W - 46, H - 52), 18)
    ring = ImageChops.subtract(outer, window)
    img = over(img, shadow(ring, 0, 8, 8))
    img = over(img, solid(W, H, hexc("#5a3608"), dilate(ring, 4)))
    img = over(img, clip(vgradient(W, H, [(0, PAL["gold_light"]), (0.5, PAL["gold"]), (1, PAL["gold_dark"])]), ring))
    inner = ImageChops.subtract(dilate(window, 8), window)
    img = over(img, solid(W, H, PAL["lantern_dark"], inner))
    for cx, cy in ((40, 40), (W - 40, 40), (40, H - 46), (W - 40, H - 46)):
        flower = sakura_mask(W, H, cx, cy, 30)
        img = over(img, solid(W, H, hexc("#7a1a14"), dilate(flower, 4)))
        img = over(img, clip(radial(W, H, cx, cy, 34, [(0, hexc("#fff0f5")), (1, PAL["sakura"])]), flower))
    return img.resize((w, h), Image.LANCZOS)


def map_end_glow(w=420, h=470):
    img = radial(w, h, w / 2, h / 2, w / 2, [(0, with_alpha(PAL["gold_light"], 230)), (0.5, with_alpha(PAL["glow"], 120)),
                                             (1, with_alpha(PAL["glow"], 0))], ry=h / 2)
    rng = rng_for("end_glow", 3)
    for _ in range(10):
        img = sparkle(img, rng.uniform(40, w - 40), rng.uniform(40, h - 40), rng.uniform(8, 18))
    return img


# --- boxes and stars --------------------------------------------------------------------------

def _chest(colours, emblem, opened, size=420):
    W = size * 2
    c = W / 2
    img = canvas(W, W)
    body = rrect_mask(W, W, (150, 400, W - 150, W - 150), 40)
    lid_closed = rrect_mask(W, W, (130, 250, W - 130, 430), 90)
    if opened:
        img = over(img, fade_edges(glow(dilate(body, 60), 80, with_alpha(PAL["gold_light"], 230)), 0.35))
        lid = poly_mask(W, W, [(170, 120), (W - 170, 120), (W - 130, 300), (130, 300)])
        lid = soften(lid, 8)
    else:
        lid = lid_closed
    fill = radial(W, W, c - 140, 300, W * 0.8, [(0, colours[0]), (0.5, colours[1]), (1, colours[2])])
    img = _body(img, body, fill, OUTLINE, 10, 16)
    if opened:
        # The light pouring out, and a heap of coins at the brim.
        beam = poly_mask(W, W, [(220, 400), (W - 220, 400), (W - 60, 0), (60, 0)])
        img = over(img, clip(vgradient(W, W, [(0, (255, 240, 180, 0)), (1, (255, 240, 180, 170))]), blur(beam, 30)))
        for i, (x, y) in enumerate(((300, 400), (380, 380), (460, 372), (540, 384), (360, 410), (500, 410))):
            coin = ellipse_mask(W, W, (x - 44, y - 26, x + 44, y + 26))
            img = over(img, solid(W, W, hexc("#6a4008"), dilate(coin, 5)))
            img = over(img, clip(radial(W, W, x - 16, y - 10, 60, [(0, PAL["gold_light"]), (1, PAL["gold"])]), coin))
    img = _body(img, lid, radial(W, W, c - 120, 160, W * 0.7, [(0, lighten(colours[0], 0.2)), (0.6, colours[1]),
                                                                (1, colours[2])]), OUTLINE, 10, 8)
    # Gold bands and the lock plate.
    for x in (230, W - 230):
        band = ImageChops.multiply(rrect_mask(W, W, (x - 26, 0, x + 26, W), 6), ImageChops.lighter(body, lid))
        img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), band))
    plate = rrect_mask(W, W, (c - 70, 380, c + 70, 520), 26)
    img = over(img, solid(W, W, hexc("#5a3608"), dilate(plate, 5)))
    img = over(img, clip(radial(W, W, c - 20, 400, 120, [(0, PAL["gold_light"]), (1, PAL["gold"])]), plate))
    img = over(img, solid(W, W, hexc("#5a3608"), emblem(W, c, 450)))
    img = _gloss(img, lid, (200, 140 if opened else 260, W - 300, 330), 90, 12)
    if opened:
        for x, y, r in ((200, 170, 34), (640, 120, 28), (420, 60, 40), (720, 320, 22)):
            img = sparkle(img, x, y, r)
    return img.resize((size, size), Image.LANCZOS)


def _emblem_kanji(ch):
    return lambda W, c, y: text_mask(W, W, ch, 96, (c, y))


def _emblem_star(W, c, y):
    return soften(poly_mask(W, W, star_points(c, y, 52, 22)), 2)


def box_glow(size=560):
    img = canvas(size, size)
    c = size / 2
    rays = mask(size, size)
    d = ImageDraw.Draw(rays)
    for i in range(16):
        a = math.tau * i / 16
        b = a + math.tau / 48
        d.polygon([(c, c), (c + math.cos(a) * size, c + math.sin(a) * size), (c + math.cos(b) * size, c + math.sin(b) * size)],
                  fill=150)
    rays = ImageChops.multiply(rays, radial_lum_inv(size))
    img = over(img, solid(size, size, PAL["gold_light"], blur(rays, 6)))
    return over(img, radial(size, size, c, c, c, [(0, with_alpha(PAL["cream"], 200)), (1, with_alpha(PAL["glow"], 0))]))


def radial_lum_inv(size):
    from .base import radial_lum
    return ImageChops.invert(radial_lum(size, size, size / 2, size / 2, size / 2))


def claim_mark(size=90):
    def bang(img, W, c):
        t = text_mask(W, W, "!", 260, (c, c - 10))
        img = over(img, solid(W, W, hexc("#5a1008"), dilate(t, 10)))
        return over(img, solid(W, W, PAL["cream"], t))
    return _round_button(size, [hexc("#ffb04a"), hexc("#ef5a2a"), hexc("#9c2a14")], bang)


def star_gauge(filled, w=250, h=64):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    m = rrect_mask(W, H, (4 * SS, 4 * SS, W - 4 * SS, H - 8 * SS), (H - 12 * SS) // 2)
    if filled:
        img = over(img, clip(vgradient(W, H, [(0, hexc("#fff0a0")), (0.5, PAL["gold"]), (1, hexc("#d88a1a"))]),
                             erode(m, 4 * SS)))
        img = _gloss(img, erode(m, 4 * SS), (8 * SS, 6 * SS, W - 8 * SS, H // 2), 120, 3 * SS)
    else:
        img = over(img, shadow(m, 0, 2 * SS, 3 * SS, (8, 4, 20, 150)))
        img = over(img, clip(vgradient(W, H, [(0, hexc("#0e0b26", 235)), (1, hexc("#2c2360", 235))]), m))
        img = over(img, solid(W, H, PAL["gold"], ImageChops.subtract(m, erode(m, 3 * SS))))
    return img.resize((w, h), Image.LANCZOS)


def stage_clear(n, w=720, h=360):
    W, H = w * 2, h * 2
    img = canvas(W, H)
    img = over(img, radial(W, H, W / 2, H / 2, W * 0.5, [(0, with_alpha(PAL["gold_light"], 140)),
                                                         (1, with_alpha(PAL["glow"], 0))], ry=H * 0.5))
    xs = {1: [W / 2], 2: [W / 2 - 200, W / 2 + 200], 3: [W / 2 - 400, W / 2, W / 2 + 400]}[n]
    for i, x in enumerate(xs):
        big = n == 3 and i == 1 or n == 1
        r = 250 if big else 200
        y = H / 2 - (30 if big else 0)
        star = soften(poly_mask(W, H, star_points(x, y, r, r * 0.45)), 6)
        img = over(img, shadow(star, 0, 14, 12))
        img = over(img, solid(W, H, hexc("#8a4b00"), dilate(star, 14)))
        img = over(img, clip(radial(W, H, x - r * 0.3, y - r * 0.4, r * 1.5, [(0, hexc("#fff6c8")), (0.4, PAL["gold"]),
                                                                               (1, hexc("#c87a10"))]), star))
        img = _gloss(img, star, (x - r * 0.5, y - r * 0.8, x + r * 0.3, y - r * 0.05), 120, 10)
    rng = rng_for(f"stage_clear_{n}", 5)
    for _ in range(14):
        img = sparkle(img, rng.uniform(40, W - 40), rng.uniform(30, H - 30), rng.uniform(12, 30))
    return img.resize((w, h), Image.LANCZOS)


# --- daily bonus ------------------------------------------------------------------------------

def daily_button(size=180):
    W = size * 4
    c = W / 2
    img = canvas(W, W)
    box = rrect_mask(W, W, (120, 280, W - 120, W - 80), 40)
    lid = rrect_mask(W, W, (90, 200, W - 90, 320), 36)
    img = _body(img, box, radial(W, W, c - 120, 320, W, [(0, hexc("#ff9ab8")), (0.5, hexc("#e8507a")),
                                                         (1, hexc("#9a1e48"))]), OUTLINE, 14, 18)
    img = _body(img, lid, radial(W, W, c - 100, 220, W, [(0, hexc("#ffc0d4")), (1, hexc("#c8305a"))]), OUTLINE, 14, 8)
    ribbon = ImageChops.lighter(rrect_mask(W, W, (c - 34, 200, c + 34, W - 80), 8),
                                ImageChops.multiply(rrect_mask(W, W, (0, 230, W, 290), 0), lid))
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), ribbon))
    for sx in (-1, 1):
        loop = ellipse_mask(W, W, (c + sx * 110 - 80, 90, c + sx * 110 + 80, 210))
        loop = ImageChops.subtract(loop, ellipse_mask(W, W, (c + sx * 110 - 40, 130, c + sx * 110 + 40, 180)))
        img = over(img, solid(W, W, hexc("#5a3608"), dilate(loop, 8)))
        img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold"])]), loop))
    t = text_mask(W, W, "日", 170, (c, 480))
    img = over(img, solid(W, W, hexc("#fff4df"), t))
    img = sparkle(img, W - 120, 140, 50)
    return down(img, size)


def card(back, w=250, h=360):
    W, H = w * 2, h * 2
    img = canvas(W, H)
    m = rrect_mask(W, H, (10, 10, W - 10, H - 18), 36)
    img = over(img, shadow(m, 0, 10, 10))
    img = over(img, solid(W, H, hexc("#5a3608"), m))
    inner = erode(m, 12)
    if back:
        img = over(img, clip(radial(W, H, W / 2, H / 2, H * 0.7, [(0, hexc("#3a3278")), (1, hexc("#140f36"))]), inner))
        pattern = mask(W, H)
        d = ImageDraw.Draw(pattern)
        for y in range(0, H, 44):
            for x in range(0, W, 44):
                off = 22 if (y // 44) % 2 else 0
                d.arc((x + off - 22, y - 22, x + off + 22, y + 22), 0, 180, fill=90, width=3)
        img = over(img, solid(W, H, PAL["gold"], ImageChops.multiply(pattern, erode(inner, 16))))
        flower = sakura_mask(W, H, W / 2, H / 2, 120)
        img = over(img, solid(W, H, hexc("#5a3608"), dilate(flower, 10)))
        img = over(img, clip(radial(W, H, W / 2 - 20, H / 2 - 30, 160, [(0, PAL["gold_light"]), (1, PAL["gold"])]),
                             flower))
        t = text_mask(W, H, "?", 110, (W / 2, H / 2 + 4))
        img = over(img, solid(W, H, PAL["lantern_dark"], t))
    else:
        img = over(img, clip(vgradient(W, H, [(0, hexc("#fffaf0")), (1, hexc("#f5e2c2"))]), inner))
        band = ImageChops.multiply(rrect_mask(W, H, (0, H - 260, W, H - 150), 0), inner)
        img = over(img, solid(W, H, with_alpha(PAL["sakura_light"], 200), band))
    rim = ImageChops.subtract(inner, erode(inner, 6))
    img = over(img, solid(W, H, PAL["gold"], rim))
    return img.resize((w, h), Image.LANCZOS)


def card_glow(w=340, h=460):
    img = radial(w, h, w / 2, h / 2, w / 2, [(0, with_alpha(PAL["gold_light"], 240)), (0.55, with_alpha(PAL["glow"], 140)),
                                             (1, with_alpha(PAL["glow"], 0))], ry=h / 2)
    rng = rng_for("card_glow", 4)
    for _ in range(8):
        img = sparkle(img, rng.uniform(30, w - 30), rng.uniform(30, h - 30), rng.uniform(10, 20))
    return img


# --- buttons and switches ---------------------------------------------------------------------

def button_play(w=430, h=230):
    img = button("yes", w, h)
    W, H = w * 2, h * 2
    deco = canvas(W, H)
    for x in (70, W - 70):
        flower = sakura_mask(W, H, x, H / 2 - 10, 34)
        deco = over(deco, solid(W, H, hexc("#7a1a14"), dilate(flower, 4)))
        deco = over(deco, clip(radial(W, H, x, H / 2 - 10, 40, [(0, hexc("#fff0f5")), (1, PAL["sakura"])]), flower))
    return over(img, deco.resize((w, h), Image.LANCZOS))


def _nav(draw):
    return lambda: _round_button(150, LACQUER, draw)


def _shop(img, W, c):
    bag = rrect_mask(W, W, (c - 120, c - 70, c + 120, c + 140), 30)
    handle = ImageChops.subtract(ellipse_mask(W, W, (c - 70, c - 170, c + 70, c - 20)),
                                 ellipse_mask(W, W, (c - 44, c - 144, c + 44, c - 46)))
    shape = ImageChops.lighter(bag, ImageChops.multiply(handle, rrect_mask(W, W, (0, 0, W, c - 60), 0)))
    img = over(img, solid(W, W, hexc("#3a1a12"), dilate(shape, 10)))
    img = over(img, clip(radial(W, W, c - 60, c - 60, 300, [(0, PAL["cream"]), (1, PAL["paper"])]), shape))
    t = text_mask(W, W, "¥", 150, (c, c + 40))
    return over(img, solid(W, W, PAL["lantern"], t))


def _album(img, W, c):
    book = rrect_mask(W, W, (c - 130, c - 120, c + 130, c + 130), 24)
    img = over(img, solid(W, W, hexc("#3a1a12"), dilate(book, 10)))
    img = over(img, clip(vgradient(W, W, [(0, hexc("#6a78d8")), (1, hexc("#2a3380"))]), book))
    page = rrect_mask(W, W, (c - 100, c - 96, c + 100, c + 100), 12)
    img = over(img, solid(W, W, PAL["cream"], page))
    heart = soften(poly_mask(W, W, heart_points(c, c + 10, 5.2)), 2)
    return over(img, solid(W, W, hexc("#e8507a"), heart))


def _ranking(img, W, c):
    crown = poly_mask(W, W, [(c - 140, c + 90), (c - 150, c - 90), (c - 70, c), (c, c - 130), (c + 70, c),
                             (c + 150, c - 90), (c + 140, c + 90)])
    crown = soften(crown, 4)
    img = over(img, solid(W, W, hexc("#5a3608"), dilate(crown, 10)))
    img = over(img, clip(radial(W, W, c - 50, c - 60, 260, [(0, PAL["gold_light"]), (1, PAL["gold"])]), crown))
    for x, y in ((c - 150, c - 96), (c, c - 140), (c + 150, c - 96)):
        img = over(img, solid(W, W, PAL["lantern"], ellipse_mask(W, W, (x - 18, y - 18, x + 18, y + 18))))
    return img


def switch(on, w=200, h=90):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    m = rrect_mask(W, H, (6 * SS, 6 * SS, W - 6 * SS, H - 10 * SS), (H - 16 * SS) // 2)
    img = over(img, shadow(m, 0, 3 * SS, 4 * SS))
    col = [hexc("#8fe07a"), hexc("#3fa84a")] if on else [hexc("#9a94b8"), hexc("#5a5478")]
    img = over(img, clip(vgradient(W, H, [(0, col[0]), (1, col[1])]), m))
    img = over(img, solid(W, H, hexc("#2a1a2a"), ImageChops.subtract(m, erode(m, 3 * SS))))
    r = (H - 22 * SS) // 2
    kx = W - 12 * SS - r if on else 12 * SS + r
    knob = ellipse_mask(W, H, (kx - r, H / 2 - 2 * SS - r, kx + r, H / 2 - 2 * SS + r))
    img = over(img, shadow(knob, 0, 3 * SS, 3 * SS))
    img = over(img, clip(radial(W, H, kx - r * 0.3, H / 2 - r * 0.6, r * 2, [(0, (255, 255, 255, 255)),
                                                                          (1, PAL["paper"])]), knob))
    label = text_mask(W, H, "ON" if on else "OFF", int(26 * SS), (W * 0.36 if on else W * 0.64, H / 2 - 3 * SS))
    img = over(img, solid(W, H, (255, 255, 255, 235), label))
    return img.resize((w, h), Image.LANCZOS)


def check_box(size=80):
    W = size * 4
    img = canvas(W, W)
    m = rrect_mask(W, W, (30, 30, W - 30, W - 40), 40)
    img = over(img, shadow(m, 0, 8, 8))
    img = over(img, solid(W, W, PAL["gold_dark"], dilate(m, 10)))
    return down(over(img, clip(vgradient(W, W, [(0, hexc("#fffdf8")), (1, hexc("#efe2c8"))]), m)), size)


def check_mark(size=92):
    W = size * 4
    m = mask(W, W)
    ImageDraw.Draw(m).line([(70, 200), (160, 290), (310, 80)], fill=255, width=54, joint="curve")
    m = soften(m, 6)
    img = canvas(W, W)
    img = over(img, shadow(m, 0, 8, 8))
    img = over(img, solid(W, W, hexc("#7a1a14"), dilate(m, 10)))
    return down(over(img, clip(vgradient(W, W, [(0, hexc("#ff8a6a")), (1, PAL["lantern"])]), m)), size)


def ending_icon(size=80):
    def moon_icon(img, W, c):
        return moon(img, c, c - 10, 110)
    return _round_button(size, INDIGO, moon_icon)


def bottom_bar(w=1080, h=380):
    img = vgradient(w, h, [(0, (18, 12, 40, 0)), (0.35, (18, 12, 40, 190)), (1, (10, 6, 24, 240))])
    rng = rng_for("bottom_bar", 2)
    img = bokeh(img, rng, 30, h * 0.4, h, [PAL["glow"], PAL["lantern"]], 6, 16)
    line = mask(w, h)
    ImageDraw.Draw(line).line((0, 120, w, 120), fill=120, width=2)
    return over(img, solid(w, h, PAL["gold"], blur(line, 1)))


def pictures():
    """Every home picture by its path under assets/ (without .png)."""
    out = {
        "UI/header_bar": header_bar, "UI/header_plate": header_plate, "UI/icon_settings": icon_settings,
        "UI/icon_plus": icon_plus,
        "Home/dot_open": lambda: dot(False), "Home/dot_clear": lambda: dot(True),
        "Home/map_end_frame": map_end_frame, "Home/map_end_glow": map_end_glow,
        "Home/box_left_wait": lambda: _chest(LACQUER, _emblem_kanji("福"), False),
        "Home/box_left_open": lambda: _chest(LACQUER, _emblem_kanji("福"), True),
        "Home/box_right_wait": lambda: _chest(INDIGO, _emblem_star, False),
        "Home/box_right_open": lambda: _chest(INDIGO, _emblem_star, True),
        "Home/box_hell_wait": lambda: _chest(HELL, _emblem_kanji("鬼"), False),
        "Home/box_hell_open": lambda: _chest(HELL, _emblem_kanji("鬼"), True),
        "Home/box_glow": box_glow, "Home/claim_mark": claim_mark,
        "Home/star_gauge_back": lambda: star_gauge(False), "Home/star_gauge_fill": lambda: star_gauge(True),
        "Home/daily_button": daily_button, "Home/card_back": lambda: card(True), "Home/card_face": lambda: card(False),
        "Home/card_glow": card_glow, "Home/button_play": button_play,
        "Home/icon_shop": _nav(_shop), "Home/icon_album": _nav(_album), "Home/icon_ranking": _nav(_ranking),
        "Home/switch_on": lambda: switch(True), "Home/switch_off": lambda: switch(False),
        "Home/check_box": check_box, "Home/check_mark": check_mark, "Home/ending_icon": ending_icon,
        "Home/bottom_bar": bottom_bar,
    }
    for n in (1, 2, 3):
        out[f"Home/stage_clear_{n}"] = (lambda k: lambda: stage_clear(k))(n)
    for n in range(1, PAGES + 1):
        out[f"Map/map_{n:02d}"] = (lambda k: lambda: map_page(k))(n)
    return out


# The sizes the pictures are drawn at (checked by check_content.py).
SIZES = {
    "UI/header_bar": (1080, 176), "UI/header_plate": (360, 104), "UI/icon_settings": (130, 130),
    "UI/icon_plus": (64, 64), "Home/dot_open": (96, 96), "Home/dot_clear": (96, 96),
    "Home/map_end_frame": (320, 380), "Home/map_end_glow": (420, 470), "Home/box_glow": (560, 560),
    "Home/claim_mark": (90, 90), "Home/star_gauge_back": (250, 64), "Home/star_gauge_fill": (250, 64),
    "Home/daily_button": (180, 180), "Home/card_back": (250, 360), "Home/card_face": (250, 360),
    "Home/card_glow": (340, 460), "Home/button_play": (430, 230), "Home/switch_on": (200, 90),
    "Home/switch_off": (200, 90), "Home/check_box": (80, 80), "Home/check_mark": (92, 92),
    "Home/ending_icon": (80, 80), "Home/bottom_bar": (1080, 380),
    **{f"Home/box_{b}_{s}": (420, 420) for b in ("left", "right", "hell") for s in ("wait", "open")},
    **{f"Home/icon_{n}": (150, 150) for n in ("shop", "album", "ranking")},
    **{f"Home/stage_clear_{n}": (720, 360) for n in (1, 2, 3)},
    **{f"Map/map_{n:02d}": MAP_SIZE for n in range(1, PAGES + 1)},
}
