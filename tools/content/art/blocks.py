"""Block sprites (110 x 110; bosses 110 px per cell): every colour has its own silhouette."""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (BLOCK_RGB, PAL, SS, blur, canvas, clip, darken, dilate, down, ellipse_mask,
                   erode, fade_edges, glow, heart_points, hexc, hgradient, lighten, mask, over,
                   poly_mask, radial, rng_for, rrect_mask, sakura_mask, shadow, soften, solid,
                   sparkle, star_points, text_mask, vgradient, with_alpha)

SIZE = 110
S = SIZE * SS  # drawing size
C = S // 2

SHAPE_OF = {"red": "circle", "blue": "square", "yellow": "triangle", "green": "diamond",
            "purple": "star", "orange": "heart"}


def shape_mask(shape, scale=1.0, cx=C, cy=C):
    def sc(pts):
        return [(cx + (x - C) * scale, cy + (y - C) * scale) for x, y in pts]

    r = 180 * scale
    if shape == "circle":
        return ellipse_mask(S, S, (cx - r, cy - r, cx + r, cy + r))
    if shape == "square":
        h = 166 * scale
        return rrect_mask(S, S, (cx - h, cy - h, cx + h, cy + h), int(64 * scale))
    if shape == "triangle":
        return soften(poly_mask(S, S, sc([(220, 36), (408, 374), (32, 374)])), 14 * scale)
    if shape == "diamond":
        return soften(poly_mask(S, S, sc([(220, 26), (410, 220), (220, 414), (30, 220)])),
                      14 * scale)
    if shape == "star":
        return soften(poly_mask(S, S, sc(star_points(220, 234, 206, 96))), 9 * scale)
    if shape == "heart":
        return soften(poly_mask(S, S, sc(heart_points(220, 232, 12.0))), 4 * scale)
    raise ValueError(shape)


def gem(m, base, rim=None, halo=None, inner_light=0.45):
    """A glossy bevelled body in the shape of mask m."""
    img = canvas(S, S)
    if halo:
        img = over(img, fade_edges(glow(dilate(m, 18), 22, halo)))
    img = over(img, shadow(m, 0, 16, 12, (25, 10, 35, 130)))
    outline = dilate(m, 12)
    if rim is None:
        img = over(img, solid(S, S, darken(base, 0.55), outline))
    else:
        img = over(img, clip(vgradient(S, S, rim), outline))
    img = over(img, clip(vgradient(S, S, [(0.0, lighten(base, 0.3)), (0.5, base),
                                          (1.0, darken(base, 0.35))]), m))
    inner = blur(erode(m, 24), 5)
    body = radial(S, S, C - 60, C - 80, 300, [(0.0, lighten(base, inner_light)), (0.55, base),
                                              (1.0, darken(base, 0.18))])
    img = over(img, clip(body, inner))
    # Gloss: a soft white cap on the upper half.
    cap = ImageChops.multiply(ellipse_mask(S, S, (C - 150, C - 190, C + 120, C + 10)),
                              erode(m, 40))
    gloss = vgradient(S, S, [(0.0, (255, 255, 255, 170)), (0.5, (255, 255, 255, 20)),
                             (1.0, (255, 255, 255, 0))])
    img = over(img, clip(gloss, blur(cap, 6)))
    # Bounce light along the bottom edge.
    low = ImageChops.subtract(erode(m, 18), erode(m, 34))
    low = ImageChops.multiply(low, vgradient(S, S, [(0.0, (0, 0, 0, 0)), (0.65, (0, 0, 0, 0)),
                                                   (1.0, (0, 0, 0, 255))]).getchannel("A"))
    img = over(img, solid(S, S, lighten(base, 0.5), low))
    return img


def plain(colour):
    base = BLOCK_RGB[colour]
    m = shape_mask(SHAPE_OF[colour], 0.92)
    img = gem(m, base)
    img = sparkle(img, C - 92, C - 96, 30)
    return down(img, SIZE)


def mirror(colour):
    base = BLOCK_RGB[colour]
    m = shape_mask(SHAPE_OF[colour], 0.86)
    gold = [(0.0, PAL["gold_light"]), (0.5, PAL["gold"]), (1.0, PAL["gold_dark"])]
    img = gem(m, lighten(base, 0.15), rim=gold, halo=with_alpha(PAL["gold_light"], 200),
              inner_light=0.7)
    # Diagonal shine bands across the glass.
    bands = mask(S, S)
    d = ImageDraw.Draw(bands)
    for off, width in ((-70, 46), (20, 18)):
        d.polygon([(C + off - 200, C + 200), (C + off - 200 + width, C + 200),
                   (C + off + 200 + width, C - 200), (C + off + 200, C - 200)], fill=255)
    bands = ImageChops.multiply(bands, erode(m, 26))
    img = over(img, solid(S, S, (255, 255, 255, 150), bands))
    for x, y, r in ((C + 120, C - 130, 42), (C - 130, C + 110, 28), (C + 150, C + 120, 22)):
        img = sparkle(img, x, y, r, (255, 250, 225, 255))
    return down(img, SIZE)


def _gold_halo(img, m, strength=190):
    return over(img, fade_edges(glow(dilate(m, 30), 30, with_alpha(PAL["gold_light"], strength))))


def _arrow_bar(length, thick, head, cx=C, cy=C):
    """A horizontal double-headed arrow mask."""
    half = length / 2
    pts = [(cx - half, cy), (cx - half + head, cy - head * 0.9), (cx - half + head, cy - thick),
           (cx + half - head, cy - thick), (cx + half - head, cy - head * 0.9), (cx + half, cy),
           (cx + half - head, cy + head * 0.9), (cx + half - head, cy + thick),
           (cx - half + head, cy + thick), (cx - half + head, cy + head * 0.9)]
    return soften(poly_mask(S, S, pts), 5)


def _gold_fill(m):
    return clip(vgradient(S, S, [(0.2, PAL["gold_light"]), (0.55, PAL["gold"]),
                                 (0.9, PAL["gold_dark"])]), m)


def rocket(vertical):
    img = canvas(S, S)
    arrow = _arrow_bar(410, 22, 70)
    img = _gold_halo(img, arrow, 120)
    img = over(img, shadow(arrow, 0, 10, 8))
    img = over(img, solid(S, S, hexc("#7a3d12"), dilate(arrow, 10)))
    img = over(img, _gold_fill(arrow))
    # Flame behind the rocket.
    flame = soften(poly_mask(S, S, [(150, C - 44), (40, C), (150, C + 44)]), 10)
    img = over(img, glow(flame, 20, hexc("#ffb03a", 230)))
    img = over(img, solid(S, S, hexc("#ffd36b"), flame))
    core = soften(poly_mask(S, S, [(150, C - 22), (88, C), (150, C + 22)]), 6)
    img = over(img, solid(S, S, hexc("#fff6d0"), core))
    # Body, nose and fins.
    fins = poly_mask(S, S, [(150, C - 60), (210, C - 46), (210, C + 46), (150, C + 60),
                            (128, C + 60), (150, C), (128, C - 60)])
    fins = soften(fins, 6)
    body = rrect_mask(S, S, (140, C - 52, 330, C + 52), 40)
    nose = soften(poly_mask(S, S, [(320, C - 52), (400, C), (320, C + 52)]), 8)
    whole = ImageChops.lighter(ImageChops.lighter(body, nose), fins)
    img = over(img, shadow(whole, 0, 14, 10))
    img = over(img, solid(S, S, hexc("#5a1a1a"), dilate(whole, 11)))
    img = over(img, solid(S, S, hexc("#b92b2b"), fins))
    stripes = canvas(S, S)
    sd = ImageDraw.Draw(stripes)
    for i, x in enumerate(range(140, 340, 38)):
        sd.rectangle((x, 0, x + 38, S), fill=hexc("#e8443d") if i % 2 == 0 else hexc("#fff1dc"))
    shade = vgradient(S, S, [(0.0, (0, 0, 0, 0)), (0.45, (255, 255, 255, 60)),
                             (0.55, (0, 0, 0, 0)), (0.62, (0, 0, 0, 40)), (1.0, (0, 0, 0, 90))])
    img = over(img, clip(stripes, body))
    img = over(img, clip(shade, body))
    img = over(img, _gold_fill(nose))
    gl = ImageChops.multiply(rrect_mask(S, S, (160, C - 40, 380, C - 22), 9), whole)
    img = over(img, solid(S, S, (255, 255, 255, 140), gl))
    window = ellipse_mask(S, S, (262, C - 22, 306, C + 22))
    img = over(img, solid(S, S, hexc("#5a1a1a"), dilate(window, 8)))
    img = over(img, clip(radial(S, S, 276, C - 10, 30, [(0, hexc("#e9f6ff")),
                                                        (1, hexc("#5aa8e8"))]), window))
    img = sparkle(img, 360, C - 110, 26)
    if vertical:
        img = img.rotate(90, resample=Image.BICUBIC)
    return down(img, SIZE)


def _sphere(img, cx, cy, r, base, outline_col=hexc("#120c24")):
    m = ellipse_mask(S, S, (cx - r, cy - r, cx + r, cy + r))
    img = over(img, shadow(m, 0, 16, 12))
    img = over(img, solid(S, S, outline_col, dilate(m, 11)))
    img = over(img, clip(radial(S, S, cx - r * 0.35, cy - r * 0.4, r * 1.55,
                                [(0.0, lighten(base, 0.55)), (0.35, base),
                                 (1.0, darken(base, 0.6))]), m))
    return img, m


def _fuse_and_spark(img, start, end, spark_r=62):
    d_m = mask(S, S)
    d = ImageDraw.Draw(d_m)
    (x0, y0), (x1, y1) = start, end
    pts = [(x0 + (x1 - x0) * t + math.sin(t * math.pi) * 24, y0 + (y1 - y0) * t) for t in
           [i / 20 for i in range(21)]]
    d.line(pts, fill=255, width=22, joint="curve")
    img = over(img, solid(S, S, hexc("#2a160c"), dilate(d_m, 7)))
    img = over(img, solid(S, S, hexc("#a8743e"), d_m))
    burst = soften(poly_mask(S, S, star_points(x1, y1, spark_r, spark_r * 0.38, n=8)), 4)
    img = over(img, glow(burst, 26, hexc("#ffcf4a", 255)))
    img = over(img, solid(S, S, hexc("#ffe070"), burst))
    img = over(img, solid(S, S, hexc("#fffbe8"),
                          ellipse_mask(S, S, (x1 - 18, y1 - 18, x1 + 18, y1 + 18))))
    return img


def bomb(big=False, cross=False, line=None):
    """A firework shell; `cross` behind it the arrows of both lines, `line` "h" or "v" one."""
    img = canvas(S, S)
    r = 158 if big else 142
    cx, cy = C, C + 26
    if cross or line:
        bar = _arrow_bar(420, 20, 64)
        arr = ImageChops.lighter(bar, bar.rotate(90)) if cross else bar if line == "h" else bar.rotate(90)
        img = _gold_halo(img, arr, 120)
        img = over(img, solid(S, S, hexc("#7a3d12"), dilate(arr, 10)))
        img = over(img, _gold_fill(arr))
    base = hexc("#2b2f6e") if not big else hexc("#8a1f3a")
    body_m = ellipse_mask(S, S, (cx - r, cy - r, cx + r, cy + r))
    if big:
        img = _gold_halo(img, body_m, 230)
    img, m = _sphere(img, cx, cy, r, base)
    # The paper band of a firework shell, with a gold edge.
    band = ImageChops.multiply(m, ellipse_mask(S, S, (cx - r - 40, cy - 40, cx + r + 40, cy + 60)))
    band = ImageChops.subtract(band, ellipse_mask(S, S, (cx - r - 60, cy - 78, cx + r + 60,
                                                          cy + 22)))
    img = over(img, solid(S, S, PAL["gold"] if not big else PAL["gold_light"], band))
    dots = mask(S, S)
    dd = ImageDraw.Draw(dots)
    for i in range(7):
        a = math.radians(200 + i * 22)
        x, y = cx + math.cos(a) * r * 0.62, cy - 60 + math.sin(a) * r * 0.55
        dd.ellipse((x - 12, y - 12, x + 12, y + 12), fill=255)
    img = over(img, solid(S, S, with_alpha(PAL["sakura_light"], 200),
                          ImageChops.multiply(dots, m)))
    gloss = ImageChops.multiply(ellipse_mask(S, S, (cx - r * 0.7, cy - r * 0.85, cx + r * 0.2,
                                                    cy - r * 0.2)), m)
    img = over(img, solid(S, S, (255, 255, 255, 90),
                          blur(gloss, 10)))
    # Cap and fuse.
    cap = rrect_mask(S, S, (cx - 40, cy - r - 34, cx + 40, cy - r + 20), 12)
    img = over(img, solid(S, S, hexc("#120c24"), dilate(cap, 9)))
    img = over(img, clip(hgradient(S, S, [(0.4, hexc("#6b6f8e")), (0.5, hexc("#c7cbe0")),
                                         (0.6, hexc("#4a4e6a"))]), cap))
    img = _fuse_and_spark(img, (cx + 10, cy - r - 28), (cx + 120, cy - r - 96),
                          80 if big else 62)
    if big:
        for x, y, rr in ((70, 110, 30), (380, 330, 34), (60, 350, 24)):
            img = sparkle(img, x, y, rr, hexc("#fff3c0"))
    return down(img, SIZE)


def cross():
    img = canvas(S, S)
    arr = ImageChops.lighter(_arrow_bar(420, 30, 78), _arrow_bar(420, 30, 78).rotate(90))
    img = _gold_halo(img, arr, 170)
    img = over(img, shadow(arr, 0, 12, 10))
    img = over(img, solid(S, S, hexc("#7a3d12"), dilate(arr, 12)))
    img = over(img, _gold_fill(arr))
    ridge = ImageChops.lighter(_arrow_bar(330, 6, 30), _arrow_bar(330, 6, 30).rotate(90))
    img = over(img, solid(S, S, (255, 250, 225, 160), ridge))
    img, m = _sphere(img, C, C, 92, hexc("#e0483a"), hexc("#5a1a1a"))
    flower = sakura_mask(S, S, C, C, 66)
    img = over(img, solid(S, S, with_alpha(PAL["sakura_light"], 235), flower))
    img = over(img, solid(S, S, PAL["gold"], ellipse_mask(S, S, (C - 16, C - 16, C + 16, C + 16))))
    img = sparkle(img, C - 50, C - 52, 26)
    return down(img, SIZE)


def destroyer():
    img = canvas(S, S)
    r = 170
    m = ellipse_mask(S, S, (C - r, C - r, C + r, C + r))
    img = _gold_halo(img, m, 255)
    img = over(img, shadow(m, 0, 14, 12))
    img = over(img, clip(vgradient(S, S, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]),
                         dilate(m, 14)))
    wheel = canvas(S, S)
    wd = ImageDraw.Draw(wheel)
    cols = list(BLOCK_RGB.values())
    for i in range(12):
        wd.pieslice((C - r, C - r, C + r, C + r), i * 30 - 90, i * 30 - 60,
                    fill=cols[i % 6])
    wheel = blur(wheel, 8)
    img = over(img, clip(wheel, m))
    img = over(img, clip(radial(S, S, C, C, r, [(0.0, (255, 255, 255, 255)),
                                                (0.45, (255, 255, 255, 140)),
                                                (1.0, (255, 255, 255, 0))]), m))
    img = over(img, clip(radial(S, S, C, C, r, [(0.7, (0, 0, 0, 0)), (1.0, (40, 10, 60, 120))]),
                         m))
    star = soften(poly_mask(S, S, star_points(C, C + 6, 96, 42)), 6)
    img = over(img, solid(S, S, (255, 255, 255, 245), star))
    for x, y, rr in ((C - 110, C - 110, 40), (C + 120, C - 80, 28), (C + 90, C + 120, 34)):
        img = sparkle(img, x, y, rr)
    return down(img, SIZE)


def vase():
    img = canvas(S, S)
    prof = [(0.0, 62), (0.08, 70), (0.16, 50), (0.26, 54), (0.46, 150), (0.66, 168), (0.84, 130),
            (0.95, 84), (1.0, 80)]
    top, bottom = 36, 410

    def half(t):
        for (t0, w0), (t1, w1) in zip(prof, prof[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = u * u * (3 - 2 * u)
                return w0 + (w1 - w0) * u
        return prof[-1][1]

    n = 60
    right = [(C + half(i / n), top + (bottom - top) * i / n) for i in range(n + 1)]
    left = [(2 * C - x, y) for x, y in reversed(right)]
    m = soften(poly_mask(S, S, right + left), 4)
    img = over(img, shadow(m, 0, 16, 12))
    img = over(img, solid(S, S, hexc("#1d2f6b"), dilate(m, 11)))
    img = over(img, clip(hgradient(S, S, [(0.1, hexc("#b9c6e6")), (0.38, hexc("#ffffff")),
                                         (0.7, hexc("#dfe6f5")), (0.95, hexc("#8fa0c8"))]), m))
    pat = canvas(S, S)
    pd = ImageDraw.Draw(pat)
    blue = hexc("#2f55b8")
    pd.rectangle((0, top + 40, S, top + 56), fill=blue)
    pd.rectangle((0, 356, S, 370), fill=blue)
    for i in range(-1, 8):
        x = i * 62 + 10
        pd.arc((x, 330, x + 62, 380), 180, 360, fill=blue, width=10)
    petals = star_points(C, 232, 74, 36, n=6)
    pd.polygon(petals, fill=hexc("#3d66c9"))
    pd.ellipse((C - 22, 210, C + 22, 254), fill=hexc("#f2c14e"))
    for a in (200, -20):
        x = C + math.cos(math.radians(a)) * 110
        pd.ellipse((x - 26, 262 - 14, x + 26, 262 + 14), fill=hexc("#3d66c9"))
    img = over(img, clip(pat, erode(m, 6)))
    gl = ImageChops.multiply(rrect_mask(S, S, (C - 110, 150, C - 78, 330), 16), m)
    img = over(img, solid(S, S, (255, 255, 255, 170),
                          blur(gl, 6)))
    img = sparkle(img, C - 60, 120, 26)
    return down(img, SIZE)


def amaryllis():
    img = canvas(S, S)
    leaves = canvas(S, S)
    for ang, dx in ((-35, -60), (35, 60)):
        leaf = ellipse_mask(S, S, (C - 40, 250, C + 40, 430)).rotate(ang, center=(C, 420))
        leaves = over(leaves, solid(S, S, hexc("#1f5a2e"), dilate(leaf, 8)))
        leaves = over(leaves, clip(hgradient(S, S, [(0.3, hexc("#4fb35a")),
                                                    (0.7, hexc("#2e7d3c"))]), leaf))
    img = over(img, shadow(leaves.getchannel("A"), 0, 12, 10))
    img = over(img, leaves)
    petal_all = mask(S, S)
    petals = []
    for i in range(6):
        a = i * 60 - 90
        p = ellipse_mask(S, S, (C - 52, C - 190, C + 52, C - 10)).rotate(-a - 90, center=(C, C - 10),
                                                                          resample=Image.BICUBIC)
        petals.append(p)
        petal_all = ImageChops.lighter(petal_all, p)
    img = over(img, shadow(petal_all, 0, 14, 10))
    img = over(img, solid(S, S, hexc("#6e1020"), dilate(petal_all, 10)))
    for p in petals:
        img = over(img, solid(S, S, hexc("#8e1628"), dilate(p, 3)))
        img = over(img, clip(radial(S, S, C, C - 10, 190, [(0.0, hexc("#ffe3e3")),
                                                           (0.25, hexc("#ff5a5f")),
                                                           (0.8, hexc("#d81e35")),
                                                           (1.0, hexc("#a0142a"))]), erode(p, 4)))
    vein = canvas(S, S)
    vd = ImageDraw.Draw(vein)
    for i in range(6):
        a = math.radians(i * 60 - 90)
        vd.line((C, C - 10, C + math.cos(a) * 150, C - 10 + math.sin(a) * 150),
                fill=(255, 235, 235, 120), width=10)
    img = over(img, clip(vein, petal_all))
    centre = ellipse_mask(S, S, (C - 40, C - 50, C + 40, C + 30))
    img = over(img, clip(radial(S, S, C, C - 10, 44, [(0, hexc("#fff7b0")), (1, hexc("#8fc04a"))]),
                         centre))
    st = canvas(S, S)
    sd = ImageDraw.Draw(st)
    for i in range(5):
        a = math.radians(-150 + i * 30)
        x, y = C + math.cos(a) * 90, C - 10 + math.sin(a) * 90
        sd.line((C, C - 10, x, y), fill=hexc("#fff1b8"), width=7)
        sd.ellipse((x - 12, y - 12, x + 12, y + 12), fill=hexc("#f2c14e"))
    img = over(img, st)
    return down(img, SIZE)


def jelly():
    img = canvas(S, S)
    pts = []
    for i in range(120):
        a = 2 * math.pi * i / 120
        r = 175 + 10 * math.sin(a * 3)
        y = C + 40 + math.sin(a) * r * (0.8 if math.sin(a) < 0 else 0.62)
        pts.append((C + math.cos(a) * r, y))
    m = soften(poly_mask(S, S, pts), 10)
    base = hexc("#34c3c9")
    img = over(img, shadow(m, 0, 14, 12, (10, 40, 60, 120)))
    img = over(img, solid(S, S, hexc("#14707a"), dilate(m, 11)))
    img = over(img, clip(radial(S, S, C - 60, C - 40, 300, [(0.0, with_alpha(lighten(base, 0.7), 240)),
                                                            (0.5, with_alpha(base, 225)),
                                                            (1.0, with_alpha(darken(base, 0.3), 235))]),
                         m))
    bub = canvas(S, S)
    bd = ImageDraw.Draw(bub)
    for x, y, r in ((C + 100, C + 90, 16), (C - 120, C + 100, 10), (C + 60, C + 130, 8)):
        bd.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 120))
    img = over(img, bub)
    face = canvas(S, S)
    fd = ImageDraw.Draw(face)
    for ex in (C - 62, C + 62):
        fd.ellipse((ex - 24, C + 4, ex + 24, C + 64), fill=hexc("#163640"))
        fd.ellipse((ex - 12, C + 12, ex + 4, C + 30), fill=(255, 255, 255, 255))
    fd.arc((C - 30, C + 50, C + 30, C + 100), 20, 160, fill=hexc("#163640"), width=9)
    for bx in (C - 110, C + 110):
        fd.ellipse((bx - 26, C + 60, bx + 26, C + 84), fill=(255, 140, 170, 150))
    img = over(img, face)
    cap = ImageChops.multiply(ellipse_mask(S, S, (C - 130, C - 110, C + 60, C - 10)), erode(m, 30))
    img = over(img, solid(S, S, (255, 255, 255, 150),
                          blur(cap, 8)))
    img = sparkle(img, C - 90, C - 60, 26)
    return down(img, SIZE)


def hell_lantern():
    img = canvas(S, S)
    body = ellipse_mask(S, S, (C - 150, 70, C + 150, 390))
    img = over(img, fade_edges(glow(dilate(body, 30), 34, hexc("#b03cff", 200))))
    img = over(img, shadow(body, 0, 14, 12))
    img = over(img, solid(S, S, hexc("#0e0614"), dilate(body, 12)))
    img = over(img, clip(radial(S, S, C, C + 10, 200, [(0.0, hexc("#7a2a8c")), (0.7, hexc("#3b1046")),
                                                        (1.0, hexc("#1a0722"))]), body))
    ribs = canvas(S, S)
    rd = ImageDraw.Draw(ribs)
    for y in range(100, 390, 34):
        rd.line((0, y, S, y), fill=(10, 0, 20, 120), width=6)
    img = over(img, clip(ribs, body))
    for box in ((C - 80, 40, C + 80, 90), (C - 80, 370, C + 80, 420)):
        cap = rrect_mask(S, S, box, 14)
        img = over(img, solid(S, S, hexc("#0e0614"), dilate(cap, 8)))
        img = over(img, clip(vgradient(S, S, [(0, hexc("#4a4a56")), (1, hexc("#15151c"))]), cap))
    face = mask(S, S)
    fd = ImageDraw.Draw(face)
    fd.polygon([(C - 110, 170), (C - 30, 205), (C - 40, 240), (C - 100, 225)], fill=255)
    fd.polygon([(C + 110, 170), (C + 30, 205), (C + 40, 240), (C + 100, 225)], fill=255)
    mouth = [(C - 100, 285)]
    for i in range(9):
        mouth.append((C - 100 + (i + 0.5) * 200 / 9, 300 if i % 2 == 0 else 330))
    mouth += [(C + 100, 285), (C + 70, 350), (C - 70, 350)]
    fd.polygon(mouth, fill=255)
    img = over(img, glow(face, 14, hexc("#ff3a3a", 255)))
    img = over(img, solid(S, S, hexc("#ffde6b"), face))
    return down(img, SIZE)


def box(level):
    rng = rng_for(f"box{level}", 7)
    img = canvas(S, S)
    m = rrect_mask(S, S, (40, 40, 400, 400), 36)
    wood = {3: hexc("#9a5a2e"), 2: hexc("#a8693a"), 1: hexc("#b77b48")}[level]
    img = over(img, shadow(m, 0, 16, 12))
    img = over(img, solid(S, S, hexc("#3b1e0e"), dilate(m, 10)))
    img = over(img, clip(vgradient(S, S, [(0, lighten(wood, 0.25)), (1, darken(wood, 0.25))]), m))
    planks = canvas(S, S)
    pd = ImageDraw.Draw(planks)
    for y in (130, 220, 310):
        pd.line((40, y, 400, y), fill=with_alpha(darken(wood, 0.5), 200), width=8)
        pd.line((40, y + 6, 400, y + 6), fill=with_alpha(lighten(wood, 0.3), 110), width=4)
    for _ in range(26):
        x, y = rng.uniform(60, 380), rng.uniform(60, 380)
        pd.line((x, y, x + rng.uniform(30, 80), y + rng.uniform(-3, 3)),
                fill=with_alpha(darken(wood, 0.35), 90), width=3)
    img = over(img, clip(planks, m))
    frame = ImageChops.subtract(m, rrect_mask(S, S, (84, 84, 356, 356), 18))
    img = over(img, clip(vgradient(S, S, [(0, lighten(wood, 0.1)), (1, darken(wood, 0.4))]), frame))
    img = over(img, solid(S, S, with_alpha(darken(wood, 0.6), 200),
                          ImageChops.subtract(dilate(rrect_mask(S, S, (84, 84, 356, 356), 18), 5),
                                              rrect_mask(S, S, (84, 84, 356, 356), 18))))
    # Festival cord tied round the crate.
    cord = mask(S, S)
    cdraw = ImageDraw.Draw(cord)
    cdraw.rectangle((C - 16, 40, C + 16, 400), fill=255)
    cdraw.rectangle((40, C - 16, 400, C + 16), fill=255)
    cord = ImageChops.multiply(cord, m)
    img = over(img, solid(S, S, hexc("#7a1414"), dilate(cord, 4)))
    img = over(img, clip(hgradient(S, S, [(0, hexc("#e8443d")), (0.5, hexc("#ff8a7a")),
                                          (1, hexc("#c02a2a"))]), cord))
    knot = ellipse_mask(S, S, (C - 40, C - 40, C + 40, C + 40))
    img = over(img, solid(S, S, hexc("#7a1414"), dilate(knot, 6)))
    img = over(img, clip(radial(S, S, C - 10, C - 12, 50, [(0, hexc("#ffb3a8")),
                                                          (1, hexc("#c02a2a"))]), knot))
    for cx, cy in ((70, 70), (370, 70), (70, 370), (370, 370)):
        n = ellipse_mask(S, S, (cx - 16, cy - 16, cx + 16, cy + 16))
        img = over(img, clip(radial(S, S, cx - 5, cy - 5, 20, [(0, PAL["gold_light"]),
                                                               (1, PAL["gold_dark"])]), n))
    if level < 3:
        cracks = mask(S, S)
        cd = ImageDraw.Draw(cracks)
        paths = [[(300, 40), (270, 120), (300, 170), (250, 230)],
                 [(40, 280), (120, 260), (150, 310), (210, 300)],
                 [(400, 300), (330, 290), (310, 350)],
                 [(150, 40), (170, 110), (130, 160)]]
        for path in paths[:2 if level == 2 else 4]:
            cd.line(path, fill=255, width=14 if level == 1 else 10, joint="curve")
        cracks = ImageChops.multiply(cracks, m)
        img = over(img, solid(S, S, hexc("#1e0d05"), cracks))
        img = over(img, solid(S, S, with_alpha(lighten(wood, 0.4), 140),
                              ImageChops.subtract(dilate(cracks, 5), cracks)))
        if level == 1:
            chip = soften(poly_mask(S, S, [(400, 40), (330, 40), (400, 120)]), 4)
            img = Image.composite(canvas(S, S), img, chip)
    pips = canvas(S, S)
    for i in range(level):
        x = C + (i - (level - 1) / 2) * 44
        pm = ellipse_mask(S, S, (x - 16, 358, x + 16, 390))
        pips = over(pips, solid(S, S, hexc("#3b1e0e"), dilate(pm, 5)))
        pips = over(pips, clip(radial(S, S, x - 5, 368, 22, [(0, PAL["gold_light"]),
                                                            (1, PAL["gold"])]), pm))
    img = over(img, pips)
    return down(img, SIZE)


def stone():
    rng = rng_for("stone", 11)
    img = canvas(S, S)
    pts = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = rng.uniform(160, 190)
        pts.append((C + math.cos(a) * r, C + 14 + math.sin(a) * r * 0.9))
    m = soften(poly_mask(S, S, pts), 22)
    img = over(img, shadow(m, 0, 16, 12))
    img = over(img, solid(S, S, hexc("#2a2d3a"), dilate(m, 11)))
    img = over(img, clip(radial(S, S, C - 70, C - 70, 330, [(0.0, hexc("#c9cdd8")),
                                                            (0.5, hexc("#8c92a3")),
                                                            (1.0, hexc("#4d5263"))]), m))
    tex = canvas(S, S)
    td = ImageDraw.Draw(tex)
    for _ in range(60):
        x, y, r = rng.uniform(60, 380), rng.uniform(60, 380), rng.uniform(4, 12)
        td.ellipse((x - r, y - r, x + r, y + r), fill=(40, 44, 58, rng.randint(30, 80)))
    td.line([(150, 120), (190, 190), (170, 250)], fill=(40, 44, 58, 170), width=8)
    td.line([(190, 190), (250, 215)], fill=(40, 44, 58, 150), width=6)
    for _ in range(9):
        x, y, r = rng.uniform(90, 350), rng.uniform(250, 380), rng.uniform(12, 24)
        td.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=(98, 150, 84, 200))
    img = over(img, clip(tex, erode(m, 8)))
    cap = ImageChops.multiply(ellipse_mask(S, S, (C - 150, C - 160, C + 40, C - 40)), erode(m, 30))
    img = over(img, solid(S, S, (255, 255, 255, 80),
                          blur(cap, 12)))
    return down(img, SIZE)


def balloon(colour):
    white = colour == "white"
    base = hexc("#f4f1ff") if white else BLOCK_RGB[colour]
    img = canvas(S, S)
    m = ellipse_mask(S, S, (C - 160, C - 130, C + 160, C + 180))
    knot = soften(poly_mask(S, S, [(C - 26, C + 200), (C, C + 172), (C + 26, C + 200)]), 4)
    whole = ImageChops.lighter(m, knot)
    img = over(img, shadow(whole, 0, 14, 12))
    img = over(img, solid(S, S, darken(base, 0.6) if not white else hexc("#6a6a8a"),
                          dilate(whole, 10)))
    img = over(img, clip(radial(S, S, C - 60, C - 50, 330,
                                [(0.0, lighten(base, 0.6)), (0.45, base),
                                 (1.0, darken(base, 0.35))]), whole))
    bands = canvas(S, S)
    bdr = ImageDraw.Draw(bands)
    stripe_cols = list(BLOCK_RGB.values()) if white else [lighten(base, 0.65),
                                                          darken(base, 0.25),
                                                          lighten(base, 0.4)]
    for i, col in enumerate(stripe_cols[:5] if white else stripe_cols):
        pts = []
        for k in range(41):
            x = C - 190 + k * 380 / 40
            y = C - 40 + i * 48 + math.sin(k / 40 * math.pi * 2 + i) * 26
            pts.append((x, y))
        bdr.line(pts, fill=with_alpha(col, 220), width=16, joint="curve")
    img = over(img, clip(bands, erode(m, 10)))
    if not white:
        mark = shape_mask(SHAPE_OF[colour], 0.3, C, C + 30)
        img = over(img, solid(S, S, with_alpha(darken(base, 0.55), 150), dilate(mark, 6)))
        img = over(img, solid(S, S, (255, 255, 255, 235), mark))
    cap = ImageChops.multiply(ellipse_mask(S, S, (C - 120, C - 110, C + 20, C - 10)), erode(m, 24))
    img = over(img, solid(S, S, (255, 255, 255, 170),
                          blur(cap, 8)))
    string = canvas(S, S)
    sd = ImageDraw.Draw(string)
    sd.line([(C, C - 128), (C + 12, C - 160), (C - 6, C - 190), (C + 4, C - 208)],
            fill=hexc("#fff6e6"), width=8, joint="curve")
    sd.ellipse((C - 18, C - 226, C + 26, C - 196), outline=hexc("#fff6e6"), width=7)
    img = over(img, shadow(string.getchannel("A"), 0, 4, 3, (0, 0, 0, 90)))
    img = over(img, string)
    return down(img, SIZE)


def empty():
    img = canvas(S, S)
    ring = ImageChops.subtract(rrect_mask(S, S, (40, 40, 400, 400), 60),
                               rrect_mask(S, S, (58, 58, 382, 382), 44))
    gaps = mask(S, S)
    gd = ImageDraw.Draw(gaps)
    for i in range(-8, 9):
        gd.line((C + i * 52 - 300, C - 300, C + i * 52 + 300, C + 300), fill=255, width=22)
    dashed = ImageChops.multiply(ring, ImageChops.invert(gaps.rotate(45)))
    img = over(img, solid(S, S, (255, 244, 223, 200), dashed))
    hatch = mask(S, S)
    hd = ImageDraw.Draw(hatch)
    for i in range(-10, 11):
        hd.line((C + i * 40 - 300, C + 300, C + i * 40 + 300, C - 300), fill=255, width=6)
    inner = rrect_mask(S, S, (70, 70, 370, 370), 40)
    img = over(img, solid(S, S, (255, 244, 223, 50), ImageChops.multiply(hatch, inner)))
    return down(img, SIZE)


def random_block():
    img = canvas(S, S)
    m = rrect_mask(S, S, (44, 44, 396, 396), 70)
    img = over(img, shadow(m, 0, 14, 12))
    img = over(img, solid(S, S, hexc("#2a1d2e"), dilate(m, 10)))
    cols = list(BLOCK_RGB.values())
    stops = [(i / 5, c) for i, c in enumerate(cols)]
    img = over(img, clip(hgradient(S, S, stops).rotate(35, resample=Image.BICUBIC,
                                                        fillcolor=cols[0]), m))
    img = over(img, clip(radial(S, S, C, C, 260, [(0, (255, 255, 255, 120)),
                                                  (1, (255, 255, 255, 0))]), m))
    q = text_mask(S, S, "?", 300, (C, C - 10))
    img = over(img, shadow(q, 0, 10, 8, (40, 20, 50, 160)))
    img = over(img, solid(S, S, hexc("#2a1d2e"), dilate(q, 12)))
    img = over(img, solid(S, S, (255, 255, 255, 255), q))
    return down(img, SIZE)


def taiko():
    """A festival drum seen from the front: a wooden barrel, its skin with a red tomoe."""
    img = canvas(S, S)
    body = rrect_mask(S, S, (C - 190, C - 150, C + 190, C + 150), 90)
    img = over(img, shadow(body, 0, 14, 10))
    img = over(img, solid(S, S, hexc("#2a1408"), dilate(body, 11)))
    img = over(img, clip(vgradient(S, S, [(0.1, hexc("#c8703a")), (0.5, hexc("#8a4420")),
                                         (0.9, hexc("#4a200e"))]), body))
    studs = canvas(S, S)
    sd = ImageDraw.Draw(studs)
    for i in range(9):
        x = C - 160 + i * 40
        for y in (C - 128, C + 128):
            sd.ellipse((x - 9, y - 9, x + 9, y + 9), fill=PAL["gold"])
    img = over(img, studs)
    head = ellipse_mask(S, S, (C - 150, C - 110, C + 150, C + 110))
    img = over(img, solid(S, S, hexc("#2a1408"), dilate(head, 8)))
    img = over(img, clip(radial(S, S, C - 50, C - 40, 220, [(0, hexc("#fff8e8")), (1, hexc("#d8b888"))]), head))
    img = over(img, solid(S, S, with_alpha(PAL["lantern"], 235), text_mask(S, S, "巴", 150, (C, C))))
    img = sparkle(img, C - 120, C - 150, 24)
    return down(img, SIZE)


def _kitsune(img, W, H, fire):
    cx = W // 2
    skin = hexc("#bcd8ff") if fire else hexc("#fff8f0")
    mark = hexc("#3a7aff") if fire else PAL["lantern"]
    if fire:
        fl = mask(W, H)
        fd = ImageDraw.Draw(fl)
        for i in range(7):
            x = 80 + i * (W - 160) / 6
            fd.polygon([(x - 80, H - 40), (x, 30 + (i % 2) * 80), (x + 80, H - 40)], fill=255)
        fl = soften(fl, 20)
        img = over(img, glow(fl, 30, hexc("#3a8aff", 230)))
        img = over(img, clip(vgradient(W, H, [(0, hexc("#e0f4ff")), (0.5, hexc("#5aa8ff")),
                                              (1, hexc("#1a3a9a"))]), fl))
    head = poly_mask(W, H, [(cx - 330, 330), (cx - 300, 40), (cx - 120, 230), (cx + 120, 230), (cx + 300, 40),
                            (cx + 330, 330), (cx + 260, 620), (cx, 840), (cx - 260, 620)])
    head = soften(head, 24)
    img = over(img, shadow(head, 0, 24, 20))
    img = over(img, solid(W, H, hexc("#2a1420"), dilate(head, 16)))
    img = over(img, clip(radial(W, H, cx - 120, 300, 700, [(0, lighten(skin, 0.5)), (0.6, skin),
                                                           (1, darken(skin, 0.25))]), head))
    marks = canvas(W, H)
    md = ImageDraw.Draw(marks)
    for s in (-1, 1):
        md.polygon([(cx + s * 290, 90), (cx + s * 250, 250), (cx + s * 170, 230)], fill=mark)
        md.polygon([(cx + s * 60, 470), (cx + s * 250, 390), (cx + s * 240, 430), (cx + s * 70, 500)],
                   fill=hexc("#1b1020"))
        md.line([(cx + s * 100, 360), (cx + s * 250, 330)], fill=mark, width=22)
        for k in range(3):
            md.line([(cx + s * 160, 600 + k * 40), (cx + s * 290, 560 + k * 46)], fill=mark, width=12)
    md.polygon([(cx, 150), (cx - 40, 340), (cx + 40, 340)], fill=mark)
    md.ellipse((cx - 50, 720, cx + 50, 790), fill=hexc("#1b1020"))
    img = over(img, clip(marks, head))
    return sparkle(img, cx - 250, 300, 50)


def boss(kind):
    cw, ch = (3, 2) if kind.startswith("oni") else (2, 2)
    W, H = cw * SIZE * SS, ch * SIZE * SS
    cx = W // 2
    img = canvas(W, H)
    if kind in ("oni", "oni_rage"):
        rage = kind == "oni_rage"
        skin = hexc("#7b1f5a") if rage else hexc("#e0483a")
        if rage:
            fl = mask(W, H)
            fd = ImageDraw.Draw(fl)
            for i in range(9):
                x = 120 + i * (W - 240) / 8
                fd.polygon([(x - 90, H - 60), (x, 40 + (i % 3) * 60), (x + 90, H - 60)], fill=255)
            fl = soften(fl, 20)
            img = over(img, glow(fl, 30, hexc("#b03cff", 230)))
            img = over(img, clip(vgradient(W, H, [(0, hexc("#ffd0ff")), (0.5, hexc("#c04cff")),
                                                  (1, hexc("#5a1a8a"))]), fl))
        head = ellipse_mask(W, H, (cx - 560, 140, cx + 560, H - 30))
        horn_m = mask(W, H)
        hd = ImageDraw.Draw(horn_m)
        for s in (-1, 1):
            hd.polygon([(cx + s * 260, 240), (cx + s * 420, 10), (cx + s * 430, 40),
                        (cx + s * 380, 280)], fill=255)
        horn_m = soften(horn_m, 10)
        img = over(img, shadow(ImageChops.lighter(head, horn_m), 0, 24, 20))
        img = over(img, solid(W, H, hexc("#2a0a0a"), dilate(horn_m, 14)))
        img = over(img, clip(vgradient(W, H, [(0, hexc("#fff3c0")), (0.4, PAL["gold"]),
                                              (1, PAL["gold_dark"])]), horn_m))
        img = over(img, solid(W, H, hexc("#2a0a0a"), dilate(head, 16)))
        img = over(img, clip(radial(W, H, cx - 180, 300, 900, [(0, lighten(skin, 0.4)),
                                                               (0.5, skin),
                                                               (1, darken(skin, 0.45))]), head))
        hair = mask(W, H)
        hd = ImageDraw.Draw(hair)
        pts = [(cx - 520, 330)]
        for i in range(13):
            x = cx - 520 + (i + 0.5) * 1040 / 13
            pts.append((x, 110 if i % 2 == 0 else 250))
        pts += [(cx + 520, 330), (cx + 400, 230), (cx - 400, 230)]
        hd.polygon(pts, fill=255)
        hair = ImageChops.multiply(soften(hair, 8), dilate(head, 20))
        img = over(img, solid(W, H, hexc("#1b1020"), hair))
        brow = mask(W, H)
        bd = ImageDraw.Draw(brow)
        for s in (-1, 1):
            bd.polygon([(cx + s * 60, 380), (cx + s * 330, 300), (cx + s * 350, 350),
                        (cx + s * 80, 430)], fill=255)
        img = over(img, solid(W, H, hexc("#1b1020"), soften(brow, 6)))
        for s in (-1, 1):
            e = ellipse_mask(W, H, (cx + s * 200 - 95, 420, cx + s * 200 + 95, 560))
            img = over(img, solid(W, H, hexc("#1b1020"), dilate(e, 10)))
            eye_col = hexc("#ff5a3a") if rage else hexc("#ffe070")
            if rage:
                img = over(img, glow(e, 20, hexc("#ff3a3a", 255)))
            img = over(img, clip(radial(W, H, cx + s * 200, 480, 110,
                                        [(0, lighten(eye_col, 0.5)), (1, eye_col)]), e))
            pupil = ellipse_mask(W, H, (cx + s * 190 - 30, 450, cx + s * 190 + 30, 530))
            img = over(img, solid(W, H, hexc("#1b1020"), pupil))
            img = over(img, solid(W, H, (255, 255, 255, 230),
                                  ellipse_mask(W, H, (cx + s * 180 - 10, 462, cx + s * 180 + 8,
                                                      480))))
        nose = ellipse_mask(W, H, (cx - 70, 540, cx + 70, 640))
        img = over(img, solid(W, H, darken(skin, 0.4), nose))
        mouth = rrect_mask(W, H, (cx - 300, 650, cx + 300, 800), 70)
        img = over(img, solid(W, H, hexc("#1b1020"), dilate(mouth, 10)))
        img = over(img, solid(W, H, hexc("#5a0a1a"), mouth))
        teeth = mask(W, H)
        td = ImageDraw.Draw(teeth)
        for s in (-1, 1):
            td.polygon([(cx + s * 250, 650), (cx + s * 180, 650), (cx + s * 215, 760)], fill=255)
        for i in range(-3, 4):
            td.rectangle((cx + i * 62 - 26, 650, cx + i * 62 + 26, 690), fill=255)
        img = over(img, solid(W, H, hexc("#fff8e8"), ImageChops.multiply(teeth, mouth)))
        img = sparkle(img, cx - 330, 300, 60)
    elif kind.startswith("kitsune"):
        img = _kitsune(img, W, H, kind == "kitsune_fire")
    else:
        body = ellipse_mask(W, H, (60, 120, W - 60, H - 30))
        ears = ImageChops.lighter(ellipse_mask(W, H, (90, 40, 330, 300)),
                                  ellipse_mask(W, H, (W - 330, 40, W - 90, 300)))
        whole = ImageChops.lighter(body, ears)
        img = over(img, shadow(whole, 0, 24, 20))
        img = over(img, solid(W, H, hexc("#2a1608"), dilate(whole, 16)))
        img = over(img, clip(radial(W, H, cx - 150, 300, 800, [(0, hexc("#d9a066")),
                                                               (0.5, hexc("#a8683a")),
                                                               (1, hexc("#5e3518"))]), whole))
        for x0 in (150, W - 270):
            img = over(img, solid(W, H, hexc("#3b2010"),
                                  ellipse_mask(W, H, (x0, 100, x0 + 120, 230))))
        muzzle = ellipse_mask(W, H, (cx - 260, 420, cx + 260, 800))
        img = over(img, clip(radial(W, H, cx, 560, 300, [(0, hexc("#fff6e6")),
                                                         (1, hexc("#e6cfae"))]), muzzle))
        for s in (-1, 1):
            patch = ellipse_mask(W, H, (cx + s * 190 - 130, 300, cx + s * 190 + 130, 520))
            patch = patch.rotate(s * 20, center=(cx + s * 190, 410))
            img = over(img, solid(W, H, hexc("#3b2010"), patch))
            e = ellipse_mask(W, H, (cx + s * 180 - 50, 360, cx + s * 180 + 50, 460))
            img = over(img, solid(W, H, hexc("#fff8e8"), e))
            img = over(img, solid(W, H, hexc("#1b1020"),
                                  ellipse_mask(W, H, (cx + s * 180 - 28, 385, cx + s * 180 + 28,
                                                      450))))
            img = over(img, solid(W, H, (255, 255, 255, 240),
                                  ellipse_mask(W, H, (cx + s * 170 - 10, 392, cx + s * 170 + 8,
                                                      410))))
        nose = ellipse_mask(W, H, (cx - 60, 500, cx + 60, 580))
        img = over(img, solid(W, H, hexc("#1b1020"), nose))
        sm = canvas(W, H)
        ImageDraw.Draw(sm).arc((cx - 110, 540, cx + 110, 700), 20, 160, fill=hexc("#1b1020"),
                               width=16)
        img = over(img, sm)
        leaf = ellipse_mask(W, H, (cx - 90, 0, cx + 90, 240)).rotate(-25, center=(cx, 200))
        img = over(img, solid(W, H, hexc("#1f5a2e"), dilate(leaf, 10)))
        img = over(img, clip(hgradient(W, H, [(0.4, hexc("#6fd06a")), (0.6, hexc("#2e8a3c"))]),
                             leaf))
        img = sparkle(img, 260, 360, 50)
    return img.resize((cw * SIZE, ch * SIZE), Image.LANCZOS)


def sprite_for(row):
    """The picture of one block row, by its fileName."""
    f = row["fileName"]
    if f.startswith("block_mirror_"):
        return mirror(f[len("block_mirror_"):])
    if f.startswith("block_balloon_"):
        return balloon(f[len("block_balloon_"):])
    if f.startswith("boss_"):
        return boss(f[len("boss_"):])
    name = f[len("block_"):]
    if name in SHAPE_OF:
        return plain(name)
    table = {
        "bomb": lambda: bomb(), "bigbomb": lambda: bomb(big=True),
        "crossbomb": lambda: bomb(cross=True), "rocketbomb_h": lambda: bomb(line="h"),
        "rocketbomb_v": lambda: bomb(line="v"), "taiko": taiko, "rocket_h": lambda: rocket(False),
        "rocket_v": lambda: rocket(True), "cross": cross, "destroyer": destroyer,
        "vase": vase, "amaryllis": amaryllis, "jelly": jelly, "hell_lantern": hell_lantern,
        "box_lv1": lambda: box(1), "box_lv2": lambda: box(2), "box_lv3": lambda: box(3),
        "stone": stone, "empty": empty, "random": random_block,
    }
    return table[name]()
