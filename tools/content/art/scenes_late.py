"""Backgrounds of the areas from stage 21 on (1080 x 1920), in the style of scenes.py: the board
covers about y 615 to 1605, so each keeps its main shapes in the sky and on the ground."""
import math

from PIL import Image, ImageChops, ImageDraw

from . import scenery as sc
from .base import (PAL, blur, canvas, clip, darken, dilate, ellipse_mask, glow, hexc, lighten,
                   mask, mix, over, poly_mask, radial, rng_for, rrect_mask, shadow, solid,
                   text_mask, vgradient, with_alpha)
from .scenes import floating_lantern, stone_lantern

W, H = sc.W, sc.H
SEED = 43


def willow(img, rng, x0, strands, reach, side):
    """Weeping willow strands hanging from the top edge."""
    w, h = img.size
    m = mask(w * 2, h * 2)
    d = ImageDraw.Draw(m)
    leaves = canvas(w, h)
    ld = ImageDraw.Draw(leaves)
    for i in range(strands):
        x = x0 + side * i * rng.uniform(14, 26)
        length = reach * rng.uniform(0.5, 1.0) * (1 - i / strands * 0.6)
        pts = []
        for k in range(30):
            t = k / 29
            pts.append((x + side * math.sin(t * 2.2) * 40 * (1 - i / strands), t * length))
        d.line([(px * 2, py * 2) for px, py in pts], fill=255, width=4, joint="curve")
        for px, py in pts[3::2]:
            col = mix(hexc("#2e6a4a"), hexc("#7ac08a"), rng.random())
            a = rng.uniform(0, math.pi)
            ld.ellipse((px - 6, py - 3, px + 6, py + 3), fill=with_alpha(col, 220))
            ld.line((px, py, px + math.cos(a) * 10, py + math.sin(a) * 10 + 6),
                    fill=with_alpha(col, 200), width=4)
    img = over(img, solid(w, h, hexc("#1a3024"), m.resize((w, h), Image.LANCZOS)))
    img = over(img, glow(leaves.getchannel("A"), 10, with_alpha(hexc("#7ac08a"), 60)))
    return over(img, leaves)


def fireflies(img, rng, count, y0, y1, col=hexc("#d8ff8a")):
    layer = canvas(*img.size)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y, r = rng.uniform(0, img.width), rng.uniform(y0, y1), rng.uniform(2, 4.5)
        d.ellipse((x - r, y - r, x + r, y + r), fill=with_alpha(col, rng.randint(160, 255)))
    img = over(img, blur(layer, 8))
    img = over(img, blur(layer, 3))
    return over(img, layer)


def bg_river():
    rng = rng_for("river", SEED)
    img = vgradient(W, H, [(0, hexc("#0c1238")), (0.3, hexc("#23306a")), (0.55, hexc("#4a3a7a")),
                           (0.66, hexc("#8a5a8a")), (0.67, hexc("#1c1a48")), (1, hexc("#0a0a26"))])
    img = sc.stars(img, rng, 220, 1100)
    img = sc.moon(img, 300, 330, 120)
    img = sc.hills(img, rng, 1260, 30, 2, hexc("#241e52"), hexc("#18143c"))
    img = sc.reflect(img, 1290, 500, hexc("#0c1038", 120))
    # A shrine on the far bank, its windows lit.
    for x in range(200, 900, 130):
        win = rrect_mask(W, H, (x, 1232, x + 26, 1256), 3)
        img = over(img, glow(win, 10, with_alpha(PAL["glow"], 160)))
        img = over(img, solid(W, H, hexc("#ffcf7a"), win))
    # Floating lanterns drifting toward us, larger as they come closer.
    lamps = sorted((rng.random() for _ in range(30)))
    for t in lamps:
        y = 1300 + t ** 1.2 * 600
        x = rng.uniform(40, W - 40)
        size = int(40 + t * 70)
        lamp = floating_lantern(size)
        sc.paste(img, lamp, x, y)
        streak = canvas(W, H)
        ImageDraw.Draw(streak).ellipse((x - size * 0.5, y + size * 0.4, x + size * 0.5, y + size * 1.4),
                                       fill=with_alpha(PAL["glow"], 50))
        img = over(img, blur(streak, 10))
    img = willow(img, rng, -20, 16, 700, 1)
    img = willow(img, rng, W + 20, 16, 640, -1)
    img = fireflies(img, rng, 40, 200, 1900)
    return img


def yagura(img, cx, top, base):
    """The bon-dance tower: roof, drum deck with a red and white curtain, legs to the ground."""
    w, h = img.size
    wood, dark = hexc("#6a3a22"), hexc("#2a140c")
    legs = mask(w, h)
    d = ImageDraw.Draw(legs)
    for s in (-1, 1):
        d.polygon([(cx + s * 150, top + 250), (cx + s * 170, top + 250), (cx + s * 240, base),
                   (cx + s * 212, base)], fill=255)
    for y in range(int(top + 420), int(base), 200):
        t = (y - top - 250) / (base - top - 250)
        d.rectangle((cx - 160 - 70 * t, y, cx + 160 + 70 * t, y + 16), fill=255)
    img = over(img, solid(w, h, dark, legs))
    deck = rrect_mask(w, h, (cx - 230, top + 150, cx + 230, top + 270), 6)
    img = over(img, shadow(deck, 0, 10, 10))
    img = over(img, clip(vgradient(w, h, [((top + 150) / h, lighten(wood, 0.2)),
                                          ((top + 270) / h, darken(wood, 0.4))]), deck))
    curtain = canvas(w, h)
    cd = ImageDraw.Draw(curtain)
    for i in range(12):
        x = cx - 230 + i * 460 / 12
        cd.rectangle((x, top + 190, x + 460 / 12, top + 270), fill=PAL["lantern"] if i % 2 else PAL["cream"])
    curtain = over(curtain, clip(vgradient(w, h, [((top + 190) / h, (0, 0, 0, 0)),
                                                  ((top + 270) / h, (40, 0, 20, 90))]),
                                 curtain.getchannel("A")))
    img = over(img, curtain)
    roof = poly_mask(w, h, [(cx - 290, top + 160), (cx - 200, top + 40), (cx, top), (cx + 200, top + 40),
                            (cx + 290, top + 160)])
    img = over(img, shadow(roof, 0, 10, 10))
    img = over(img, clip(vgradient(w, h, [(top / h, hexc("#4a3a4a")), ((top + 160) / h, hexc("#1a1020"))]), roof))
    drum = ellipse_mask(w, h, (cx - 70, top + 110, cx + 70, top + 200))
    img = over(img, solid(w, h, hexc("#3a1a10"), dilate(drum, 5)))
    img = over(img, clip(radial(w, h, cx - 20, top + 140, 90, [(0, hexc("#f0d8a8")), (1, hexc("#b08850"))]), drum))
    img = over(img, solid(w, h, hexc("#7a2a1a"), text_mask(w, h, "祭", 50, (cx, top + 155))))
    return img


def dancers(img, rng, y, count, scale=1.0):
    """A ring of dancers in yukata, arms raised, as soft silhouettes with coloured robes."""
    w, h = img.size
    cols = [hexc("#2c3a7a"), hexc("#c0405a"), hexc("#3a8a7a"), hexc("#6a4aa0"), hexc("#d07a30")]
    for i in range(count):
        x = (i + 0.5) * w / count + rng.uniform(-20, 20)
        s = scale * rng.uniform(0.9, 1.1)
        m = mask(w, h)
        d = ImageDraw.Draw(m)
        d.ellipse((x - 26 * s, y - 200 * s, x + 26 * s, y - 148 * s), fill=255)
        d.polygon([(x - 36 * s, y - 150 * s), (x + 36 * s, y - 150 * s), (x + 56 * s, y),
                   (x - 56 * s, y)], fill=255)
        arm = 1 if i % 2 else -1
        d.line([(x - 30 * s, y - 135 * s), (x - 70 * s, y - (190 if arm > 0 else 120) * s)],
               fill=255, width=int(18 * s))
        d.line([(x + 30 * s, y - 135 * s), (x + 70 * s, y - (120 if arm > 0 else 190) * s)],
               fill=255, width=int(18 * s))
        col = cols[i % len(cols)]
        img = over(img, solid(w, h, hexc("#120a18"), dilate(m, 3)))
        robe = ImageChops.multiply(m, poly_mask(w, h, [(0, y - 152 * s), (w, y - 152 * s), (w, h), (0, h)]))
        img = over(img, clip(vgradient(w, h, [((y - 150 * s) / h, lighten(col, 0.15)), (y / h, darken(col, 0.5))]),
                             robe))
        obi = ImageChops.multiply(m, poly_mask(w, h, [(0, y - 110 * s), (w, y - 110 * s), (w, y - 92 * s),
                                                      (0, y - 92 * s)]))
        img = over(img, solid(w, h, PAL["gold"], obi))
    return img


def bg_bonodori():
    rng = rng_for("bonodori", SEED)
    img = vgradient(W, H, [(0, hexc("#140e36")), (0.3, hexc("#3a2460")), (0.6, hexc("#8a3a5a")),
                           (0.72, hexc("#d8704e")), (0.8, hexc("#5a2432")), (1, hexc("#1a0c14"))])
    img = sc.stars(img, rng, 150, 700)
    img = sc.hills(img, rng, 1420, 30, 2, hexc("#3a1a32"), hexc("#1e0e1c"))
    img = over(img, radial(W, H, 540, 1700, 700, [(0, with_alpha(PAL["glow"], 120)),
                                                  (1, with_alpha(PAL["glow"], 0))]))
    # Lantern strings running from the tower's roof to the edges.
    for side in (-1, 1):
        for k, (ey, sag) in enumerate(((120, 60), (420, 120), (760, 160))):
            end = (540 + side * 600, ey)
            img = sc.lantern_string(img, (540 + side * 40, 240), end, sag, 6 - k, 50 - k * 6, 64 - k * 8,
                                    [PAL["lantern"], hexc("#fff0d8"), hexc("#ffd070")])
    img = yagura(img, 540, 230, 1760)
    ground = poly_mask(W, H, [(0, 1720), (W, 1720), (W, H), (0, H)])
    img = over(img, clip(vgradient(W, H, [(0.89, hexc("#4a2a22")), (1, hexc("#1a0c0a"))]), ground))
    img = dancers(img, rng, 1900, 7, 1.0)
    img = sc.bokeh(img, rng, 50, 0, 700, [PAL["glow"], PAL["gold_light"]], 8, 26)
    return img


def bamboo(img, rng, x, width, col):
    w, h = img.size
    stalk = rrect_mask(w, h, (x - width / 2, -20, x + width / 2, h + 20), int(width / 2))
    img = over(img, clip(vgradient(w, h, [(0, lighten(col, 0.1)), (1, darken(col, 0.4))]), stalk))
    light = rrect_mask(w, h, (x - width * 0.3, -20, x - width * 0.05, h + 20), int(width * 0.1))
    img = over(img, solid(w, h, with_alpha(lighten(col, 0.5), 70), light))
    nodes = canvas(w, h)
    nd = ImageDraw.Draw(nodes)
    y = rng.uniform(-100, 0)
    while y < h:
        y += rng.uniform(180, 260)
        nd.rectangle((x - width / 2 - 2, y, x + width / 2 + 2, y + 5), fill=with_alpha(darken(col, 0.5), 220))
        if rng.random() < 0.5:
            side = rng.choice((-1, 1))
            for k in range(3):
                a = (-0.5 - k * 0.35) if side > 0 else (math.pi + 0.5 + k * 0.35)
                lx, ly = x + side * width / 2, y
                nd.polygon([(lx, ly), (lx + math.cos(a) * 80, ly + math.sin(a) * 80 + 20),
                            (lx + math.cos(a + 0.12) * 70, ly + math.sin(a + 0.12) * 70 + 26)],
                           fill=with_alpha(lighten(col, 0.1), 230))
    return over(img, nodes)


def fox_mask(size, rng):
    """A white kitsune mask with red markings."""
    s = 3
    S = size * s
    img = canvas(S, S)
    c = S / 2
    face = poly_mask(S, S, [(c - 0.38 * S, 0.22 * S), (c - 0.3 * S, 0.04 * S), (c - 0.12 * S, 0.2 * S),
                            (c + 0.12 * S, 0.2 * S), (c + 0.3 * S, 0.04 * S), (c + 0.38 * S, 0.22 * S),
                            (c + 0.32 * S, 0.6 * S), (c, 0.95 * S), (c - 0.32 * S, 0.6 * S)])
    face = blur(face, 6 * s).point(lambda v: 255 if v >= 128 else 0)
    img = over(img, shadow(face, 0, 4 * s, 4 * s))
    img = over(img, solid(S, S, hexc("#3a1a20"), dilate(face, 3 * s)))
    img = over(img, clip(radial(S, S, c - 0.1 * S, 0.35 * S, 0.7 * S, [(0, hexc("#ffffff")),
                                                                    (1, hexc("#e8dcd2"))]), face))
    marks = canvas(S, S)
    md = ImageDraw.Draw(marks)
    red = PAL["lantern"]
    for sd in (-1, 1):
        md.polygon([(c + sd * 0.28 * S, 0.1 * S), (c + sd * 0.22 * S, 0.22 * S), (c + sd * 0.15 * S, 0.2 * S)],
                   fill=red)
        md.line([(c + sd * 0.06 * S, 0.46 * S), (c + sd * 0.24 * S, 0.38 * S)], fill=hexc("#2a1a20"),
                width=int(0.03 * S))
        md.line([(c + sd * 0.12 * S, 0.33 * S), (c + sd * 0.26 * S, 0.3 * S)], fill=red, width=int(0.025 * S))
        for k in range(2):
            md.line([(c + sd * 0.16 * S, (0.66 + k * 0.06) * S), (c + sd * 0.3 * S, (0.62 + k * 0.07) * S)],
                    fill=red, width=int(0.015 * S))
    md.ellipse((c - 0.05 * S, 0.76 * S, c + 0.05 * S, 0.84 * S), fill=hexc("#2a1a20"))
    md.polygon([(c, 0.12 * S), (c - 0.04 * S, 0.3 * S), (c + 0.04 * S, 0.3 * S)], fill=red)
    img = over(img, clip(marks, face))
    return img.rotate(rng.uniform(-12, 12), resample=Image.BICUBIC).resize((size, size), Image.LANCZOS)


def bg_foxfire():
    rng = rng_for("foxfire", SEED)
    img = vgradient(W, H, [(0, hexc("#06141a")), (0.35, hexc("#0e2a32")), (0.62, hexc("#1a3e44")),
                           (0.7, hexc("#0e2228")), (1, hexc("#040c10"))])
    img = sc.stars(img, rng, 90, 600)
    img = sc.moon(img, 720, 260, 90, hexc("#f4fff0"), hexc("#c8ffe8"))
    img = sc.fog(img, 1100, 300, 50, (120, 200, 190))
    for x, wd, col in ((60, 50, "#1e4a3a"), (180, 36, "#163a30"), (900, 40, "#163a30"), (1020, 56, "#1e4a3a"),
                       (300, 24, "#10302a"), (780, 26, "#10302a")):
        img = bamboo(img, rng, x, wd, hexc(col))
    # A path of small gates climbing into the forest, below the board.
    for k in range(5, -1, -1):
        t = k / 5
        scale = 1 - t * 0.6
        img = sc.torii(img, 540, 1940 - (1 - scale) * 300, 620 * scale, 420 * scale, lit=k == 0,
                       col=mix(PAL["vermilion"], hexc("#3a1a1a"), t * 0.7))
    for x, y in ((150, 330), (930, 470), (120, 1700), (960, 1680)):
        sc.paste(img, fox_mask(150, rng), x, y)
    for x, y, s in ((260, 520, 26), (820, 180, 22), (520, 560, 18), (80, 1520, 24), (1000, 1500, 26),
                    (380, 1660, 18), (700, 1640, 20)):
        img = sc.onibi(img, x, y, s, hexc("#4affd0"))
    return fireflies(img, rng, 30, 0, 1900, hexc("#a0ffe0"))


def maple_leaf_mask(w, h, cx, cy, r, rot):
    """Five pointed lobes (the top three long) and a short stem."""
    lobes = [(-90, 1.0), (-38, 0.86), (-142, 0.86), (12, 0.56), (168, 0.56)]
    lobes.sort()
    pts = []
    for i, (a, length) in enumerate(lobes):
        for da, k in ((-13, 0.5), (-6, 0.8), (0, 1.0), (6, 0.8), (13, 0.5)):
            ang = math.radians(a + da) + rot
            pts.append((cx + math.cos(ang) * r * length * k, cy + math.sin(ang) * r * length * k))
        nxt = lobes[(i + 1) % len(lobes)][0] + (360 if i == len(lobes) - 1 else 0)
        mid = math.radians((a + nxt) / 2) + rot
        pts.append((cx + math.cos(mid) * r * 0.3, cy + math.sin(mid) * r * 0.3))
    m = poly_mask(w, h, pts)
    stem = math.radians(90) + rot
    ImageDraw.Draw(m).line((cx, cy, cx + math.cos(stem) * r * 0.7, cy + math.sin(stem) * r * 0.7),
                           fill=255, width=max(2, int(r * 0.08)))
    return m


def maple_branch(img, rng, start, angle, length, count):
    w, h = img.size
    d = ImageDraw.Draw(img)
    x, y = start
    x2, y2 = x + math.cos(angle) * length, y + math.sin(angle) * length
    d.line([(x, y), ((x + x2) / 2, (y + y2) / 2 + 30), (x2, y2)], fill=hexc("#2a1414"), width=18, joint="curve")
    leaves = canvas(w, h)
    for _ in range(count):
        t = rng.uniform(0.3, 1.1)
        lx = x + (x2 - x) * t + rng.gauss(0, 60)
        ly = y + (y2 - y) * t + rng.gauss(0, 50) + 20
        col = mix(hexc("#e0302a"), hexc("#ff9a2a"), rng.random())
        m = maple_leaf_mask(w, h, lx, ly, rng.uniform(26, 44), rng.uniform(0, math.pi))
        leaves = over(leaves, solid(w, h, darken(col, 0.45), dilate(m, 2)))
        leaves = over(leaves, clip(radial(w, h, lx - 10, ly - 10, 50, [(0, lighten(col, 0.3)), (1, col)]), m))
    img = over(img, shadow(leaves.getchannel("A"), 6, 10, 8))
    return over(img, leaves)


def pagoda(img, cx, base, scale, col=hexc("#1a0c18")):
    w, h = img.size
    m = mask(w, h)
    d = ImageDraw.Draw(m)
    y = base
    for k in range(5):
        width = (260 - k * 34) * scale
        body = 40 * scale
        d.rectangle((cx - width * 0.36, y - body, cx + width * 0.36, y), fill=255)
        d.polygon([(cx - width * 0.62, y - body), (cx + width * 0.62, y - body),
                   (cx + width * 0.4, y - body - 26 * scale), (cx - width * 0.4, y - body - 26 * scale)], fill=255)
        y -= body + 26 * scale
    d.rectangle((cx - 5 * scale, y - 110 * scale, cx + 5 * scale, y), fill=255)
    return over(img, solid(w, h, col, m))


def bg_mountain():
    rng = rng_for("mountain", SEED)
    img = vgradient(W, H, [(0, hexc("#100820")), (0.3, hexc("#2a1440")), (0.55, hexc("#6a2440")),
                           (0.68, hexc("#b0483a")), (0.74, hexc("#3a1424")), (1, hexc("#12060e"))])
    img = sc.stars(img, rng, 160, 900)
    img = sc.moon(img, 540, 420, 210, hexc("#ffe8c0"), hexc("#ffc890"))
    img = pagoda(img, 700, 800, 1.1, hexc("#2e1430"))
    img = sc.hills(img, rng, 760, 90, 4, hexc("#3a1a3a"), hexc("#2a1028"))
    img = sc.fog(img, 800, 120, 60, (230, 150, 160))
    img = sc.hills(img, rng, 1400, 60, 3, hexc("#2a0e22"), hexc("#160610"))
    # Stone steps climbing out of the bottom, lit by lanterns.
    steps = canvas(W, H)
    sd = ImageDraw.Draw(steps)
    for k in range(7):
        t = k / 7
        y = 1920 - t * 260
        half = 330 - t * 200
        sd.rectangle((540 - half, y - 34, 540 + half, y), fill=mix(hexc("#5a4a52"), hexc("#2a2028"), t))
        sd.line((540 - half, y - 34, 540 + half, y - 34), fill=hexc("#8a7a82"), width=3)
    img = over(img, steps)
    for x in (150, 930):
        img = stone_lantern(img, x, 1880, 0.9)
    img = maple_branch(img, rng, (-30, 90), 0.35, 520, 70)
    img = maple_branch(img, rng, (W + 30, 220), math.pi - 0.3, 460, 60)
    img = maple_branch(img, rng, (W + 30, 1700), math.pi + 0.3, 360, 40)
    for _ in range(36):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        col = mix(hexc("#e0302a"), hexc("#ffb03a"), rng.random())
        m = maple_leaf_mask(W, H, x, y, rng.uniform(12, 22), rng.uniform(0, math.pi))
        img = over(img, solid(W, H, with_alpha(col, 220), blur(m, 0.8)))
    return img


BACKGROUNDS = {"bg_river": bg_river, "bg_bonodori": bg_bonodori, "bg_foxfire": bg_foxfire,
               "bg_mountain": bg_mountain}
