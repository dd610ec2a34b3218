"""Full-screen pictures (1080 x 1920): stage backgrounds, the title background and the covers.

The puzzle board covers the middle of a stage background (about y 615 to 1605), so each scene
keeps its main shapes in the sky above it and on the ground below it.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from . import scenery as sc
from .base import (BLOCK_RGB, PAL, blur, canvas, clip, dilate, ellipse_mask, fade_edges, glow, hexc,
                   mask, mix, over, poly_mask, radial, rng_for, rrect_mask, sakura_mask, shadow,
                   solid, text_mask, vgradient, with_alpha)

W, H = sc.W, sc.H
SEED = 41


def bg_shrine():
    rng = rng_for("shrine", SEED)
    img = vgradient(W, H, [(0, PAL["night0"]), (0.35, PAL["night2"]), (0.62, PAL["plum"]),
                           (0.75, PAL["dusk"]), (0.85, hexc("#3a1e3e")), (1, hexc("#1a0f20"))])
    img = sc.stars(img, rng, 260, 1100)
    img = sc.moon(img, 820, 230, 95)
    img = sc.hills(img, rng, 1380, 40, 2.5, hexc("#3a2450"), hexc("#241634"))
    # Shrine hall behind the gate.
    hall = mask(W, H)
    d = ImageDraw.Draw(hall)
    d.polygon([(180, 1520), (300, 1410), (780, 1410), (900, 1520)], fill=255)
    d.rectangle((250, 1500, 830, 1700), fill=255)
    d.polygon([(260, 1420), (540, 1330), (820, 1420)], fill=255)
    img = over(img, solid(W, H, hexc("#1c1024"), blur(hall, 1)))
    for x in range(300, 800, 70):
        win = rrect_mask(W, H, (x, 1560, x + 40, 1640), 4)
        img = over(img, glow(win, 14, with_alpha(PAL["glow"], 170)))
        img = over(img, solid(W, H, hexc("#ffcf7a"), win))
    img = sc.torii(img, 540, 1760, 940, 720)
    # Stone path and lanterns.
    path = poly_mask(W, H, [(420, 1760), (660, 1760), (900, 1920), (180, 1920)])
    img = over(img, clip(vgradient(W, H, [(0.9, hexc("#4a3a4e")), (1, hexc("#2a2030"))]), path))
    ground = poly_mask(W, H, [(0, 1740), (W, 1740), (W, H), (0, H)])
    img = over(img, clip(vgradient(W, H, [(0.9, hexc("#2a1a2a", 255)), (1, hexc("#140c16"))]),
                         ImageChops.subtract(ground, path)))
    for x, s in ((90, 1.0), (990, 1.0)):
        img = stone_lantern(img, x, 1800, s)
    img = sc.lantern_string(img, (-20, 120), (1100, 170), 140, 7, 64, 84,
                            [PAL["lantern"], hexc("#fff0d8")], ["祭", None])
    img = sc.lantern_string(img, (-20, 420), (1100, 380), 110, 9, 46, 60,
                            [hexc("#fff0d8"), PAL["lantern"]])
    img = sc.bokeh(img, rng, 40, 1300, 1900, [PAL["glow"], PAL["gold_light"]], 6, 22)
    return img


def stone_lantern(img, x, base_y, s):
    m = mask(W, H)
    d = ImageDraw.Draw(m)
    d.rectangle((x - 40 * s, base_y - 40 * s, x + 40 * s, base_y), fill=255)
    d.rectangle((x - 14 * s, base_y - 140 * s, x + 14 * s, base_y - 40 * s), fill=255)
    d.rectangle((x - 44 * s, base_y - 160 * s, x + 44 * s, base_y - 140 * s), fill=255)
    d.rectangle((x - 34 * s, base_y - 230 * s, x + 34 * s, base_y - 160 * s), fill=255)
    d.polygon([(x - 70 * s, base_y - 230 * s), (x, base_y - 290 * s), (x + 70 * s, base_y - 230 * s)],
              fill=255)
    d.ellipse((x - 12 * s, base_y - 310 * s, x + 12 * s, base_y - 286 * s), fill=255)
    img = over(img, clip(vgradient(W, H, [(0.8, hexc("#5a4e5e")), (1, hexc("#2a2230"))]), m))
    light = rrect_mask(W, H, (x - 22 * s, base_y - 215 * s, x + 22 * s, base_y - 172 * s), 4)
    img = over(img, glow(light, 30, with_alpha(PAL["glow"], 220)))
    return over(img, solid(W, H, hexc("#ffd98a"), light))


def bg_street():
    rng = rng_for("street", SEED)
    img = vgradient(W, H, [(0, hexc("#101a40")), (0.3, hexc("#2a2a6a")), (0.55, hexc("#7a3a6a")),
                           (0.7, hexc("#e07a5f")), (0.78, hexc("#f2a65a")), (1, hexc("#3a1a14"))])
    img = sc.stars(img, rng, 120, 700)
    img = sc.hills(img, rng, 1330, 30, 2, hexc("#3a1e3a"), hexc("#2a1424"))
    vp = (540, 1320)
    # Lantern strings running toward the vanishing point.
    for k in range(6):
        t = k / 6
        y = 80 + t * 700
        img = sc.lantern_string(img, (-40 + t * 300, y), (1120 - t * 300, y + 20), 60 + 30 * (1 - t),
                                int(9 - t * 3), int(60 - t * 34), int(80 - t * 44),
                                [PAL["lantern"], hexc("#ffd070"), hexc("#fff0d8")])
    road = poly_mask(W, H, [(vp[0] - 40, vp[1]), (vp[0] + 40, vp[1]), (W + 200, H), (-200, H)])
    img = over(img, clip(vgradient(W, H, [(0.68, hexc("#c06a4a")), (1, hexc("#3a1e1a"))]), road))
    img = over(img, radial(W, H, 540, 1500, 520, [(0, with_alpha(PAL["glow"], 120)),
                                                   (1, with_alpha(PAL["glow"], 0))]))
    signs = ["たこ焼", "金魚", "わたあめ", "りんご飴", "かき氷", "焼そば"]
    awnings = [(hexc("#e0483a"), hexc("#fff4df")), (hexc("#3b82e6"), hexc("#fff4df")),
               (hexc("#f5862a"), hexc("#fff4df"))]
    for i, (x, base, w, h) in enumerate(((-60, 1880, 330, 420), (760, 1880, 330, 420),
                                         (180, 1560, 170, 220), (730, 1560, 170, 220))):
        img = sc.stall(img, x, base, w, h, awnings[i % 3], signs[i], rng)
    img = sc.bokeh(img, rng, 70, 0, 1900, [PAL["glow"], PAL["gold_light"], PAL["sakura"]], 8, 30)
    return img


def bg_sakura():
    rng = rng_for("sakura", SEED)
    img = vgradient(W, H, [(0, hexc("#1a1a4a")), (0.4, hexc("#3a3478")), (0.66, hexc("#7a5aa0")),
                           (0.74, hexc("#b07ab0")), (0.76, hexc("#2a2454")), (1, hexc("#14122e"))])
    img = sc.stars(img, rng, 160, 900)
    img = sc.moon(img, 540, 330, 150, hexc("#fff4e8"), hexc("#ffd8ec"))
    img = sc.hills(img, rng, 1420, 24, 1.6, hexc("#2a2050"), hexc("#1e183c"))
    # Arched bridge over the river.
    bridge = mask(W, H)
    d = ImageDraw.Draw(bridge)
    d.arc((120, 1330, 960, 1730), 200, 340, fill=255, width=34)
    for x in range(210, 900, 60):
        y = 1530 - math.sqrt(max(0, 420 ** 2 - (x - 540) ** 2)) * 0.48 + 20
        d.rectangle((x - 5, y - 40, x + 5, y + 10), fill=255)
    d.arc((120, 1290, 960, 1690), 200, 340, fill=255, width=10)
    img = over(img, solid(W, H, hexc("#a0262c"), blur(bridge, 0.8)))
    img = sc.reflect(img, 1460, 420, hexc("#1a1640", 120))
    img = sc.blossom_branch(img, rng, (-40, 60), 0.25, 190, 4, 28)
    img = sc.blossom_branch(img, rng, (1120, 120), math.pi - 0.3, 170, 4, 26)
    img = sc.blossom_branch(img, rng, (-40, 1840), -0.35, 150, 3, 22)
    img = sc.blossom_branch(img, rng, (1120, 1860), math.pi + 0.35, 150, 3, 22)
    img = sc.petals(img, rng, 90)
    return img


def bg_fireworks():
    rng = rng_for("fireworks", SEED)
    img = vgradient(W, H, [(0, hexc("#06061a")), (0.5, hexc("#161848")), (0.7, hexc("#2a2460")),
                           (0.72, hexc("#101030")), (1, hexc("#060614"))])
    img = sc.stars(img, rng, 200, 1300)
    bursts = [(300, 300, 230, BLOCK_RGB["red"]), (790, 210, 190, BLOCK_RGB["yellow"]),
              (650, 560, 170, BLOCK_RGB["green"]), (170, 700, 140, BLOCK_RGB["purple"]),
              (900, 760, 150, BLOCK_RGB["blue"]), (470, 900, 120, BLOCK_RGB["orange"])]
    for x, y, r, col in bursts:
        img = sc.firework(img, rng, x, y, r, col)
    img = sc.fog(img, 1150, 200, 40, (120, 110, 180))
    img = sc.hills(img, rng, 1330, 50, 3, hexc("#1a1838"), hexc("#100e24"))
    town = canvas(W, H)
    td = ImageDraw.Draw(town)
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(1360, 1390)
        td.ellipse((x - 2, y - 2, x + 2, y + 2), fill=with_alpha(PAL["glow"], rng.randint(120, 255)))
    img = over(img, blur(town, 3))
    img = over(img, town)
    img = sc.reflect(img, 1400, 700, hexc("#08082a", 110))
    shore = poly_mask(W, H, [(0, 1800), (300, 1770), (700, 1790), (W, 1760), (W, H), (0, H)])
    img = over(img, solid(W, H, hexc("#0a0816"), blur(shore, 1)))
    for x in (120, 420, 760, 980):
        sc.paste(img, sc.lantern_sprite(40, 52, PAL["lantern"]), x, 1750)
    return img


def bg_oni():
    rng = rng_for("oni", SEED)
    img = vgradient(W, H, [(0, hexc("#12040e")), (0.35, hexc("#3a0a24")), (0.62, hexc("#7a1430")),
                           (0.72, hexc("#3a0a24")), (1, hexc("#0c0208"))])
    img = sc.stars(img, rng, 80, 700)
    img = sc.moon(img, 540, 360, 190, hexc("#ff5a4a"), hexc("#ff3a3a"))
    img = sc.hills(img, rng, 1360, 40, 3, hexc("#2a0818"), hexc("#14040c"))
    # A tunnel of gates fading into the distance.
    for k in range(7, -1, -1):
        t = k / 7
        scale = 1 - t * 0.8
        base = 1900 - (1 - scale) * 520
        col = mix(hexc("#a0182a"), hexc("#3a0a1a"), t)
        img = sc.torii(img, 540, base, 900 * scale, 760 * scale, lit=k == 0, col=col)
    for x, y, s in ((130, 600, 34), (950, 520, 40), (200, 1450, 28), (880, 1500, 30),
                    (80, 1120, 22), (1000, 1180, 24)):
        img = sc.onibi(img, x, y, s)
    img = sc.fog(img, 1700, 260, 70, (180, 60, 120))
    return img


def title_bg():
    rng = rng_for("title", SEED)
    img = vgradient(W, H, [(0, hexc("#0a0a2a")), (0.4, hexc("#22205a")), (0.66, hexc("#6a2a6a")),
                           (0.78, hexc("#d0604e")), (0.86, hexc("#3a1a2e")), (1, hexc("#140a14"))])
    img = sc.stars(img, rng, 280, 1300)
    for x, y, r, col in ((220, 1000, 180, BLOCK_RGB["red"]), (860, 930, 200, BLOCK_RGB["yellow"]),
                         (540, 1180, 150, BLOCK_RGB["purple"])):
        img = sc.firework(img, rng, x, y, r, col)
    img = sc.hills(img, rng, 1480, 30, 2, hexc("#2a1838"), hexc("#1a0e22"))
    img = sc.torii(img, 540, 1830, 760, 560)
    img = sc.lantern_string(img, (-20, 60), (1100, 80), 90, 8, 56, 74,
                            [PAL["lantern"], hexc("#fff0d8")], ["祭", None])
    img = sc.blossom_branch(img, rng, (-40, 1620), -0.5, 140, 3, 22)
    img = sc.blossom_branch(img, rng, (1120, 1660), math.pi + 0.5, 140, 3, 22)
    img = sc.petals(img, rng, 60)
    img = sc.bokeh(img, rng, 50, 1500, 1920, [PAL["glow"], PAL["gold_light"]], 8, 26)
    return img


def _seigaiha(w, h, size, line_col, fill_a, fill_b):
    img = canvas(w, h, fill_a)
    d = ImageDraw.Draw(img)
    rows = int(h / (size / 4)) + 4
    for row in range(rows):
        y = row * size / 4
        off = size / 2 if row % 2 else 0
        for col in range(-1, int(w / size) + 2):
            x = col * size + off
            for k, r in enumerate((size * 0.5, size * 0.4, size * 0.3, size * 0.2, size * 0.1)):
                d.ellipse((x - r, y - r, x + r, y + r), fill=fill_a if k % 2 == 0 else fill_b,
                          outline=line_col, width=3)
    return img


def cover_01():
    rng = rng_for("cover1", SEED)
    img = _seigaiha(W * 2, H * 2, 240, with_alpha(PAL["gold"], 255), hexc("#1e2a6a"),
                    hexc("#243478")).resize((W, H), Image.LANCZOS)
    img = over(img, radial(W, H, 540, 960, 900, [(0, (0, 0, 0, 0)), (1, (5, 5, 25, 170))]))
    img = sc.petals(img, rng, 70, size=(18, 40))
    return emblem(img, 540, 960, 260)


def emblem(img, cx, cy, r):
    """The game's crest (a blossom on a lacquer disc) with the name under it."""
    k = 2
    w = h = int((r + 90) * 2 * k)
    c = w / 2
    R = r * k
    sp = canvas(w, h + 200 * k)
    disc = ellipse_mask(*sp.size, (c - R, c - R, c + R, c + R))
    sp = over(sp, fade_edges(glow(dilate(disc, 20 * k), 40 * k, with_alpha(PAL["gold_light"], 120)), 0.5))
    sp = over(sp, shadow(disc, 0, 14 * k, 16 * k))
    sp = over(sp, clip(vgradient(*sp.size, [(0.1, PAL["gold_light"]), (0.75, PAL["gold_dark"])]), disc))
    inner = ellipse_mask(*sp.size, (c - R + 22 * k, c - R + 22 * k, c + R - 22 * k, c + R - 22 * k))
    sp = over(sp, solid(*sp.size, hexc("#7a1a14"), dilate(inner, 4 * k)))
    sp = over(sp, clip(radial(*sp.size, c, c - 60 * k, R * 1.2, [(0, hexc("#e8574a")),
                                                                 (1, PAL["lantern_dark"])]), inner))
    flower = sakura_mask(*sp.size, c, c, R * 0.72)
    sp = over(sp, shadow(flower, 0, 8 * k, 8 * k, (60, 10, 20, 140)))
    sp = over(sp, clip(radial(*sp.size, c, c, R * 0.72, [(0, hexc("#ffffff")), (0.5, PAL["sakura_light"]),
                                                          (1, PAL["sakura"])]), flower))
    sp = over(sp, solid(*sp.size, PAL["gold"], ellipse_mask(*sp.size, (c - R * 0.16, c - R * 0.16,
                                                                       c + R * 0.16, c + R * 0.16))))
    t = text_mask(*sp.size, "Kao Puzzle", 64 * k, (c, c + R + 70 * k))
    sp = over(sp, solid(*sp.size, hexc("#1a1030"), dilate(t, 8 * k)))
    sp = over(sp, solid(*sp.size, PAL["gold_light"], t))
    sp = sp.resize((sp.width // k, sp.height // k), Image.LANCZOS)
    sc.paste(img, sp, cx, cy + 100)
    return img


def _asanoha(w, h, size, bg, line):
    img = canvas(w, h, bg)
    d = ImageDraw.Draw(img)
    hgt = size * math.sqrt(3) / 2
    rows = int(h / hgt) + 2
    cols = int(w / size) + 2
    for r in range(-1, rows):
        for c in range(-1, cols):
            ox = c * size + (size / 2 if r % 2 else 0)
            oy = r * hgt
            tris = [((ox, oy), (ox + size, oy), (ox + size / 2, oy + hgt)),
                    ((ox + size / 2, oy + hgt), (ox + size, oy), (ox + size * 1.5, oy + hgt))]
            for a, b, cc in tris:
                gx, gy = (a[0] + b[0] + cc[0]) / 3, (a[1] + b[1] + cc[1]) / 3
                d.line([a, b, cc, a], fill=line, width=4)
                for p in (a, b, cc):
                    d.line([p, (gx, gy)], fill=line, width=3)
    return img


def cover_02():
    rng = rng_for("cover2", SEED)
    img = _asanoha(W * 2, H * 2, 220, PAL["vermilion"], with_alpha(PAL["gold_light"], 200))
    img = img.resize((W, H), Image.LANCZOS)
    img = over(img, radial(W, H, 540, 960, 1000, [(0, (0, 0, 0, 0)), (1, (40, 5, 10, 170))]))
    for i, (x, y) in enumerate(((200, 360), (880, 300), (160, 1560), (920, 1620))):
        sc.paste(img, sc.lantern_sprite(120, 160, PAL["lantern"] if i % 2 else hexc("#fff0d8"),
                                        "祭" if i % 2 == 0 else None), x, y)
    img = sc.petals(img, rng, 40, size=(18, 36))
    return emblem(img, 540, 960, 240)


def cover_03():
    rng = rng_for("cover3", SEED)
    img = vgradient(W, H, [(0, hexc("#0a0a2a")), (0.45, hexc("#2a2260")), (0.55, hexc("#4a2a6a")),
                           (0.56, hexc("#141036")), (1, hexc("#08061a"))])
    img = sc.stars(img, rng, 220, 1000)
    img = sc.moon(img, 760, 300, 110)
    img = sc.hills(img, rng, 1040, 30, 2, hexc("#1e1a44"), hexc("#14102e"))
    # Floating lanterns on the river, larger as they come closer.
    for k in range(26):
        t = rng.random()
        y = 1080 + t ** 1.3 * 800
        s = 0.35 + t * 1.1
        x = rng.uniform(40, W - 40)
        lamp = floating_lantern(int(70 * s))
        sc.paste(img, lamp, x, y)
    img = emblem(img, 540, 620, 200)
    return img


def floating_lantern(size):
    s = 3
    w = h = size * 2 * s
    c = w // 2
    img = canvas(w, h)
    box = rrect_mask(w, h, (c - size * 0.42 * s, c - size * 0.55 * s, c + size * 0.42 * s,
                            c + size * 0.3 * s), 4 * s)
    img = over(img, fade_edges(glow(dilate(box, size * 0.3 * s), size * 0.45 * s,
                                    with_alpha(PAL["glow"], 170)), 0.35))
    img = over(img, clip(vgradient(w, h, [(0.3, hexc("#fff2c8")), (0.6, hexc("#ffb45a"))]), box))
    frame = ImageChops.subtract(dilate(box, 3 * s), box)
    img = over(img, solid(w, h, hexc("#3a1a10"), frame))
    base = rrect_mask(w, h, (c - size * 0.5 * s, c + size * 0.3 * s, c + size * 0.5 * s,
                             c + size * 0.42 * s), 3 * s)
    img = over(img, solid(w, h, hexc("#3a1a10"), base))
    glowline = poly_mask(w, h, [(c - size * 0.5 * s, c + size * 0.45 * s), (c + size * 0.5 * s, c + size * 0.45 * s),
                                (c + size * 0.3 * s, c + size * 0.95 * s), (c - size * 0.3 * s, c + size * 0.95 * s)])
    img = over(img, solid(w, h, with_alpha(PAL["glow"], 60), blur(glowline, 6 * s)))
    return img.resize((w // s, h // s), Image.LANCZOS)


BACKGROUNDS = {"bg_shrine": bg_shrine, "bg_street": bg_street, "bg_sakura": bg_sakura,
               "bg_fireworks": bg_fireworks, "bg_oni": bg_oni}
COVERS = {"cover_01": cover_01, "cover_02": cover_02, "cover_03": cover_03}
