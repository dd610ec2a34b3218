"""Backgrounds of the areas from stage 161 on (1080 x 1920), in the style of scenes.py: the board
covers about y 615 to 1605, so each keeps its main shapes in the sky and on the ground. Each area
has a sky of its own and a thing of the festival that only it shows."""
import math

from PIL import ImageChops, ImageDraw

from . import scenery as sc
from .base import (BLOCK_RGB, PAL, blur, canvas, clip, darken, dilate, ellipse_mask, glow, hexc,
                   lighten, mask, mix, over, poly_mask, radial, rng_for, rrect_mask, shadow, solid,
                   star_points, text_mask, vgradient, with_alpha)
from .scenes import floating_lantern, stone_lantern
from .scenes_late import bamboo, dancers, fireflies, fox_mask, maple_branch, maple_leaf_mask, pagoda, willow, yagura

W, H = sc.W, sc.H
SEED = 47


def _sky(stops, rng, stars=160, star_y=900):
    img = vgradient(W, H, [(t, hexc(c)) for t, c in stops])
    return sc.stars(img, rng, stars, star_y) if stars else img


def _ground(img, y, top, bottom):
    ground = poly_mask(W, H, [(0, y), (W * 0.3, y - 14), (W * 0.7, y + 10), (W, y - 6), (W, H), (0, H)])
    return over(img, clip(vgradient(W, H, [(y / H, hexc(top)), (1, hexc(bottom))]), blur(ground, 1)))


def goldfish_sprite(size, col, rng):
    """A round goldfish seen from above: body, fan tail, two eyes."""
    s = 3
    S = size * s
    img = canvas(S, S)
    c = S / 2
    body = ellipse_mask(S, S, (c - 0.2 * S, 0.12 * S, c + 0.2 * S, 0.62 * S))
    tail = poly_mask(S, S, [(c, 0.55 * S), (c - 0.32 * S, 0.95 * S), (c, 0.8 * S), (c + 0.32 * S, 0.95 * S)])
    tail = blur(tail, 4 * s)
    img = over(img, solid(S, S, with_alpha(lighten(col, 0.4), 170), tail))
    img = over(img, solid(S, S, darken(col, 0.45), dilate(body, 2 * s)))
    img = over(img, clip(radial(S, S, c - 0.06 * S, 0.28 * S, 0.4 * S, [(0, lighten(col, 0.5)), (1, col)]), body))
    d = ImageDraw.Draw(img)
    for sd in (-1, 1):
        x, y = c + sd * 0.1 * S, 0.22 * S
        d.ellipse((x - 0.035 * S, y - 0.035 * S, x + 0.035 * S, y + 0.035 * S), fill=hexc("#1a1020"))
    img = img.rotate(rng.uniform(0, 360), resample=3)
    return img.resize((size, size), 1)


def bg_goldfish():
    rng = rng_for("goldfish", SEED)
    img = _sky([(0, "#0a1a3a"), (0.3, "#183a6a"), (0.55, "#2a5a8a"), (0.62, "#0e2a4a"), (1, "#06142a")], rng, 140, 700)
    img = sc.lantern_string(img, (-20, 120), (1100, 160), 110, 8, 56, 74, [PAL["lantern"], hexc("#fff0d8")], ["金", None])
    img = sc.stall(img, 200, 1180, 680, 700, (hexc("#3b82e6"), PAL["cream"]), "金魚", rng)
    # The pool in front of the stall, seen from above, with its fish.
    pool = rrect_mask(W, H, (40, 1560, W - 40, 1900), 60)
    img = over(img, shadow(pool, 0, 12, 12))
    img = over(img, solid(W, H, hexc("#e8eef8"), dilate(pool, 14)))
    img = over(img, clip(vgradient(W, H, [(1560 / H, hexc("#5ab4e8")), (1, hexc("#1a5aa0"))]), pool))
    ripples = canvas(W, H)
    rd = ImageDraw.Draw(ripples)
    for _ in range(14):
        x, y, r = rng.uniform(80, W - 80), rng.uniform(1600, 1860), rng.uniform(20, 60)
        rd.ellipse((x - r, y - r * 0.4, x + r, y + r * 0.4), outline=(255, 255, 255, 70), width=3)
    img = over(img, clip(ripples, pool))
    for _ in range(11):
        col = rng.choice([BLOCK_RGB["red"], BLOCK_RGB["orange"], hexc("#ff6a4a"), hexc("#2a1a2a")])
        sc.paste(img, goldfish_sprite(int(rng.uniform(70, 110)), col, rng), rng.uniform(100, W - 100),
                 rng.uniform(1620, 1840))
    return sc.bokeh(img, rng, 40, 0, 800, [PAL["glow"], hexc("#9ad8ff")], 8, 24)


def bg_slope():
    rng = rng_for("slope", SEED)
    img = _sky([(0, "#150c30"), (0.35, "#33285e"), (0.6, "#7a4a7a"), (0.7, "#e0906a"), (0.72, "#2a1a2a"),
                (1, "#100810")], rng, 180, 1000)
    img = sc.moon(img, 260, 300, 80)
    # Rooftops down both sides of the slope, windows lit.
    for side in (-1, 1):
        for k in range(6):
            t = k / 6
            x = 540 + side * (200 + t * 360)
            top = 1320 + t * 360
            roof = poly_mask(W, H, [(x - 150, top + 60), (x, top), (x + 150, top + 60)])
            house = rrect_mask(W, H, (x - 120, top + 50, x + 120, top + 400), 4)
            img = over(img, solid(W, H, hexc("#1e1226"), house))
            img = over(img, clip(vgradient(W, H, [(top / H, hexc("#4a3a5a")), ((top + 60) / H, hexc("#1a1020"))]),
                                 roof))
            win = rrect_mask(W, H, (x - 50, top + 110, x + 50, top + 170), 4)
            img = over(img, glow(win, 16, with_alpha(PAL["glow"], 150)))
            img = over(img, solid(W, H, hexc("#ffcf7a"), win))
    steps = canvas(W, H)
    sd = ImageDraw.Draw(steps)
    for k in range(12):
        t = k / 12
        y = 1920 - t * 600
        half = 240 - t * 170
        sd.rectangle((540 - half, y - 40, 540 + half, y), fill=mix(hexc("#6a5a62"), hexc("#2a2028"), t))
        sd.line((540 - half, y - 40, 540 + half, y - 40), fill=hexc("#9a8a92"), width=3)
    img = over(img, steps)
    for k in range(5):
        t = k / 5
        for side in (-1, 1):
            sc.paste(img, sc.lantern_sprite(int(60 - t * 30), int(80 - t * 40), PAL["lantern"]),
                     540 + side * (280 - t * 180), 1760 - t * 480)
    return sc.bokeh(img, rng, 40, 1200, 1900, [PAL["glow"]], 6, 18)


def candy_apple(size, col=BLOCK_RGB["red"]):
    s = 3
    S = size * s
    img = canvas(S, int(S * 1.6))
    w, h = img.size
    c = w / 2
    d = ImageDraw.Draw(img)
    d.rectangle((c - 0.03 * S, 0.7 * S, c + 0.03 * S, h), fill=hexc("#e8d0a0"))
    apple = ellipse_mask(w, h, (c - 0.42 * S, 0.1 * S, c + 0.42 * S, 0.92 * S))
    img = over(img, solid(w, h, darken(col, 0.5), dilate(apple, 2 * s)))
    img = over(img, clip(radial(w, h, c - 0.15 * S, 0.35 * S, 0.7 * S, [(0, lighten(col, 0.35)), (0.5, col),
                                                                      (1, darken(col, 0.35))]), apple))
    shine = ellipse_mask(w, h, (c - 0.28 * S, 0.22 * S, c - 0.08 * S, 0.4 * S))
    img = over(img, solid(w, h, (255, 255, 255, 200), blur(shine, 2 * s)))
    return img.resize((size, int(size * 1.6)), 1)


def bg_candyapple():
    rng = rng_for("candyapple", SEED)
    img = _sky([(0, "#200a24"), (0.35, "#4a1a3a"), (0.6, "#a03a4a"), (0.7, "#f08a5a"), (0.72, "#3a1420"),
                (1, "#140608")], rng, 120, 700)
    img = sc.lantern_string(img, (-20, 200), (1100, 240), 100, 9, 46, 60, [PAL["lantern"], hexc("#ffd070")])
    for x, base, w_, h_, sign in ((-40, 1520, 380, 480, "りんご飴"), (740, 1520, 380, 480, "あんず飴")):
        img = sc.stall(img, x, base, w_, h_, (hexc("#e0483a"), PAL["cream"]), sign, rng)
    # A straw stand bristling with candy apples.
    stand = rrect_mask(W, H, (380, 1640, 700, 1920), 30)
    img = over(img, clip(vgradient(W, H, [(1640 / H, hexc("#e8c070")), (1, hexc("#8a5a2a"))]), stand))
    lines = canvas(W, H)
    ld = ImageDraw.Draw(lines)
    for y in range(1660, 1920, 18):
        ld.line((380, y, 700, y + 6), fill=(120, 80, 30, 120), width=3)
    img = over(img, clip(lines, stand))
    for i in range(9):
        x = 410 + (i % 5) * 65 + (i // 5) * 32
        y = 1560 + (i // 5) * 60
        col = BLOCK_RGB["red"] if i % 3 else BLOCK_RGB["orange"]
        sc.paste(img, candy_apple(74, col), x, y)
    return sc.bokeh(img, rng, 60, 0, 1900, [PAL["glow"], PAL["sakura"]], 8, 26)


def bg_chimes():
    rng = rng_for("chimes", SEED)
    img = _sky([(0, "#081a30"), (0.35, "#1a3a5a"), (0.62, "#3a6a8a"), (0.72, "#0e2434"), (1, "#061018")],
               rng, 140, 800)
    # A veranda roof with a row of glass wind chimes.
    eave = poly_mask(W, H, [(0, 0), (W, 0), (W, 150), (0, 210)])
    img = over(img, shadow(eave, 0, 10, 10))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#3a2a2a")), (210 / H, hexc("#1a1010"))]), eave))
    cols = [hexc("#9ad8ff"), hexc("#ffb0c8"), hexc("#b8ffb0"), hexc("#fff0a0"), hexc("#c8b0ff")]
    for i, x in enumerate(range(90, W, 150)):
        top = 210 - x / W * 60
        y = top + 140 + (i % 2) * 90
        d = ImageDraw.Draw(img)
        d.line((x, top, x, y), fill=(40, 30, 40, 255), width=3)
        bell = ellipse_mask(W, H, (x - 44, y - 20, x + 44, y + 60))
        col = cols[i % len(cols)]
        img = over(img, glow(bell, 14, with_alpha(col, 90)))
        img = over(img, clip(radial(W, H, x - 14, y + 4, 80, [(0, (255, 255, 255, 235)), (1, with_alpha(col, 210))]),
                             bell))
        d = ImageDraw.Draw(img)
        d.line((x, y + 40, x, y + 110), fill=(40, 30, 40, 255), width=2)
        d.rectangle((x - 22, y + 110, x + 22, y + 190), fill=PAL["cream"])
        d.rectangle((x - 22, y + 110, x + 22, y + 118), fill=col)
    img = sc.hills(img, rng, 1500, 30, 2, hexc("#1a3040"), hexc("#0e1a24"))
    # A garden pond with stepping stones.
    img = sc.reflect(img, 1560, 300, hexc("#06141e", 130))
    for x, y, r in ((220, 1720, 70), (480, 1800, 80), (760, 1730, 66), (960, 1840, 60)):
        stone = ellipse_mask(W, H, (x - r, y - r * 0.45, x + r, y + r * 0.45))
        img = over(img, shadow(stone, 0, 8, 6))
        img = over(img, clip(radial(W, H, x - r * 0.3, y - 20, r * 1.4, [(0, hexc("#8a8a96")), (1, hexc("#3a3a48"))]),
                             stone))
    return fireflies(img, rng, 20, 900, 1900, hexc("#c8f0ff"))


def bg_moonhill():
    rng = rng_for("moonhill", SEED)
    img = _sky([(0, "#0a0a24"), (0.4, "#1e2250"), (0.68, "#3a3a6a"), (0.72, "#141430"), (1, "#08081a")], rng, 220, 1100)
    img = sc.moon(img, 540, 460, 260, hexc("#fff6d8"), hexc("#ffeab0"))
    img = sc.hills(img, rng, 1420, 120, 2, hexc("#20264a"), hexc("#10142a"))
    # Pampas grass in front of the moon, and the moon-viewing dumplings on their stand.
    grass = canvas(W, H)
    gd = ImageDraw.Draw(grass)
    for _ in range(60):
        x = rng.choice([rng.uniform(0, 300), rng.uniform(780, W)])
        top = rng.uniform(1100, 1450)
        bend = rng.uniform(-60, 60)
        gd.line([(x, 1920), (x + bend * 0.5, (top + 1920) / 2), (x + bend, top)], fill=hexc("#3a3a2a"), width=5)
        for k in range(8):
            gd.ellipse((x + bend - 10 + rng.uniform(-8, 8), top + k * 14 - 8, x + bend + 10, top + k * 14 + 10),
                       fill=with_alpha(hexc("#e8d8b0"), 170))
    img = over(img, blur(grass, 1))
    stand = poly_mask(W, H, [(400, 1780), (680, 1780), (640, 1900), (440, 1900)])
    img = over(img, clip(vgradient(W, H, [(1780 / H, hexc("#c89a5a")), (1, hexc("#6a4a2a"))]), stand))
    for row, n in enumerate((4, 3, 2, 1)):
        for k in range(n):
            x = 540 + (k - (n - 1) / 2) * 62
            y = 1760 - row * 48
            ball = ellipse_mask(W, H, (x - 32, y - 30, x + 32, y + 30))
            img = over(img, shadow(ball, 0, 4, 4))
            img = over(img, clip(radial(W, H, x - 10, y - 10, 50, [(0, (255, 255, 250, 255)), (1, hexc("#d8d0c0"))]), ball))
    return img


def taiko(img, cx, cy, r):
    body = rrect_mask(W, H, (cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), int(r * 0.3))
    img = over(img, shadow(body, 0, 12, 10))
    img = over(img, clip(vgradient(W, H, [((cy - r) / H, hexc("#a0502a")), ((cy + r) / H, hexc("#4a200e"))]), body))
    head = ellipse_mask(W, H, (cx - r * 0.9, cy - r * 0.72, cx + r * 0.9, cy + r * 0.72))
    img = over(img, solid(W, H, hexc("#2a1408"), dilate(head, 6)))
    img = over(img, clip(radial(W, H, cx - r * 0.2, cy - r * 0.2, r * 1.2, [(0, hexc("#f8e8c8")), (1, hexc("#c0a070"))]),
                         head))
    tomoe = text_mask(W, H, "巴", int(r * 0.8), (cx, cy))
    return over(img, solid(W, H, with_alpha(PAL["lantern"], 220), tomoe))


def bg_drumtower():
    rng = rng_for("drumtower", SEED)
    img = _sky([(0, "#180a1e"), (0.3, "#3a1430"), (0.58, "#8a3030"), (0.7, "#e0703a"), (0.74, "#3a1414"),
                (1, "#120606")], rng, 100, 600)
    for cx, cy, r, col in ((200, 260, 140, BLOCK_RGB["orange"]), (880, 330, 160, BLOCK_RGB["red"])):
        img = sc.firework(img, rng, cx, cy, r, col)
    img = yagura(img, 540, 1080, 1700)
    img = taiko(img, 540, 1180, 120)
    img = _ground(img, 1700, "#4a2418", "#140806")
    # Big drums on the ground at both sides, struck in the glow.
    img = over(img, radial(W, H, 540, 1800, 600, [(0, with_alpha(PAL["glow"], 110)), (1, with_alpha(PAL["glow"], 0))]))
    img = taiko(img, 170, 1790, 130)
    img = taiko(img, 910, 1790, 130)
    return sc.bokeh(img, rng, 40, 0, 1900, [PAL["glow"], hexc("#ff7a4a")], 6, 20)


def bg_fireflies():
    rng = rng_for("fireflies", SEED)
    img = _sky([(0, "#040c14"), (0.35, "#0a2028"), (0.62, "#12343a"), (0.66, "#081a1e"), (1, "#040a0c")], rng, 120, 700)
    img = sc.moon(img, 820, 260, 70, hexc("#f0fff0"), hexc("#d0ffd8"))
    img = sc.hills(img, rng, 1280, 50, 3, hexc("#0e2a24"), hexc("#081a16"))
    # A stream winding toward us between reeds.
    stream = poly_mask(W, H, [(500, 1290), (580, 1290), (700, 1500), (560, 1700), (820, 1920), (240, 1920),
                              (420, 1700), (480, 1500)])
    img = over(img, clip(vgradient(W, H, [(1290 / H, hexc("#2a5a6a")), (1, hexc("#0a2a34"))]), blur(stream, 3)))
    img = willow(img, rng, -20, 14, 640, 1)
    reeds = canvas(W, H)
    rd = ImageDraw.Draw(reeds)
    for _ in range(90):
        x = rng.uniform(0, W)
        if 260 < x < 760:
            continue
        top = rng.uniform(1450, 1750)
        rd.line([(x, 1920), (x + rng.uniform(-30, 30), top)], fill=hexc("#10301e"), width=6)
        rd.ellipse((x - 6, top - 30, x + 6, top + 10), fill=hexc("#3a2a14"))
    img = over(img, reeds)
    return fireflies(img, rng, 120, 300, 1900)


def bg_masks():
    rng = rng_for("masks", SEED)
    img = _sky([(0, "#140a28"), (0.35, "#2e1a4a"), (0.62, "#5a2a5a"), (0.72, "#201024"), (1, "#0c0610")], rng, 120, 600)
    img = sc.lantern_string(img, (-20, 140), (1100, 140), 80, 8, 50, 66, [PAL["lantern"], hexc("#ffd070")])
    # A mask stall's wall: rows of masks on a board.
    wall = rrect_mask(W, H, (60, 300, W - 60, 640), 20)
    img = over(img, shadow(wall, 0, 12, 12))
    img = over(img, clip(vgradient(W, H, [(300 / H, hexc("#7a4426")), (640 / H, hexc("#3a1c10"))]), wall))
    for row in range(2):
        for k in range(6):
            x = 160 + k * 152 + row * 40
            y = 390 + row * 150
            if x > W - 120:
                continue
            sc.paste(img, fox_mask(130, rng), x, y)
    img = _ground(img, 1660, "#3a2030", "#120810")
    for x, base, w_, h_, sign in ((-60, 1900, 360, 420, "お面"), (780, 1900, 360, 420, "お面")):
        img = sc.stall(img, x, base, w_, h_, (hexc("#9d5ce0"), PAL["cream"]), sign, rng)
    sc.paste(img, fox_mask(180, rng), 540, 1760)
    return sc.bokeh(img, rng, 50, 700, 1900, [PAL["glow"], hexc("#c890ff")], 8, 24)


def tanzaku_branch(img, rng, x, lean):
    d = ImageDraw.Draw(img)
    d.line([(x, 1920), (x + lean * 0.5, 1100), (x + lean, 160)], fill=hexc("#2a5a2a"), width=22, joint="curve")
    cols = [BLOCK_RGB["red"], BLOCK_RGB["blue"], BLOCK_RGB["yellow"], BLOCK_RGB["green"], BLOCK_RGB["purple"],
            PAL["cream"]]
    for _ in range(26):
        t = rng.uniform(0.05, 0.55)
        bx, by = x + lean * (1 - t), 160 + (1920 - 160) * t
        side = rng.choice((-1, 1))
        ex = bx + side * rng.uniform(60, 200)
        ey = by + rng.uniform(-20, 60)
        d.line((bx, by, ex, ey), fill=hexc("#3a7a3a"), width=6)
        strip = rrect_mask(W, H, (ex - 16, ey, ex + 16, ey + 110), 3)
        col = rng.choice(cols)
        img = over(img, shadow(strip, 2, 6, 4))
        img = over(img, clip(vgradient(W, H, [(ey / H, lighten(col, 0.2)), ((ey + 110) / H, darken(col, 0.2))]), strip))
        d = ImageDraw.Draw(img)
        d.line((ex, ey - 10, ex, ey), fill=PAL["cream"], width=2)
    return img


def bg_tanabata():
    rng = rng_for("tanabata", SEED)
    img = _sky([(0, "#060a24"), (0.4, "#141e50"), (0.7, "#2a2a6a"), (0.74, "#101030"), (1, "#06061a")], rng, 300, 1400)
    # The two star lovers either side of the river of stars.
    band = canvas(W, H)
    bd = ImageDraw.Draw(band)
    bd.polygon([(W, 0), (W, 260), (0, 1100), (0, 800)], fill=(200, 210, 255, 70))
    img = over(img, blur(band, 80))
    img = sc.stars(img, rng, 300, 1100)
    for x, y, col in ((260, 300, hexc("#fff4c0")), (820, 620, hexc("#c8e0ff"))):
        img = over(img, glow(ellipse_mask(W, H, (x - 10, y - 10, x + 10, y + 10)), 30, with_alpha(col, 220)))
        img = over(img, solid(W, H, col, ellipse_mask(W, H, (x - 9, y - 9, x + 9, y + 9))))
    img = tanzaku_branch(img, rng, 80, 60)
    img = tanzaku_branch(img, rng, 1000, -60)
    img = _ground(img, 1720, "#1a2030", "#080a10")
    return img


def bg_shooting():
    rng = rng_for("shooting", SEED)
    img = _sky([(0, "#02041a"), (0.5, "#0e1a48"), (0.72, "#2a3a70"), (0.75, "#0a1022"), (1, "#04060e")], rng, 360, 1300)
    streaks = canvas(W, H)
    sd = ImageDraw.Draw(streaks)
    for _ in range(9):
        x, y = rng.uniform(200, W + 100), rng.uniform(40, 900)
        length = rng.uniform(180, 380)
        for k in range(12):
            t = k / 12
            sd.line((x - length * t, y + length * t * 0.5, x - length * (t + 1 / 12), y + length * (t + 1 / 12) * 0.5),
                    fill=(255, 250, 230, int(255 * (1 - t))), width=int(5 - t * 3))
    img = over(img, blur(streaks, 4))
    img = over(img, streaks)
    img = sc.hills(img, rng, 1400, 80, 2.5, hexc("#141a30"), hexc("#0a0e1a"))
    # A hilltop of people lying on mats watching, and a lone torii.
    img = sc.torii(img, 820, 1500, 260, 220, lit=False, col=hexc("#5a1a1a"))
    img = _ground(img, 1640, "#1a2a2a", "#060a0a")
    for x, col in ((160, BLOCK_RGB["blue"]), (480, BLOCK_RGB["red"]), (800, BLOCK_RGB["yellow"])):
        mat = rrect_mask(W, H, (x - 120, 1760, x + 120, 1860), 12)
        img = over(img, clip(vgradient(W, H, [(1760 / H, lighten(col, 0.1)), (1860 / H, darken(col, 0.4))]), mat))
    return img


def bg_kagura():
    rng = rng_for("kagura", SEED)
    img = _sky([(0, "#10081e"), (0.35, "#2a1440"), (0.6, "#5a2a4a"), (0.7, "#2a1020"), (1, "#0c0408")], rng, 140, 700)
    img = sc.moon(img, 200, 240, 80, hexc("#fff0e0"), hexc("#ffd8c0"))
    # The sacred stage: roof, pillars, the rope and paper streamers.
    roof = poly_mask(W, H, [(80, 470), (260, 300), (820, 300), (1000, 470)])
    img = over(img, shadow(roof, 0, 14, 12))
    img = over(img, clip(vgradient(W, H, [(300 / H, hexc("#5a4a3a")), (470 / H, hexc("#1e140e"))]), roof))
    for x in (170, 910):
        pillar = rrect_mask(W, H, (x - 22, 460, x + 22, 1920), 6)
        img = over(img, clip(vgradient(W, H, [(0, PAL["vermilion"]), (1, darken(PAL["vermilion"], 0.5))]), pillar))
    rope = mask(W, H)
    ImageDraw.Draw(rope).line(sc.catenary((170, 500), (910, 500), 90), fill=255, width=30, joint="curve")
    img = over(img, shadow(rope, 0, 8, 6))
    img = over(img, clip(vgradient(W, H, [(480 / H, hexc("#f0e0b0")), (600 / H, hexc("#b09060"))]), rope))
    for k in range(5):
        t = (k + 0.5) / 5
        x = 170 + 740 * t
        y = 500 + 90 * 4 * t * (1 - t) + 10
        zig = [(x - 14, y), (x + 14, y), (x - 6, y + 40), (x + 20, y + 40), (x - 2, y + 80), (x + 24, y + 80),
               (x + 6, y + 120), (x - 20, y + 80), (x - 6, y + 80), (x - 28, y + 40), (x - 12, y + 40)]
        img = over(img, solid(W, H, PAL["cream"], poly_mask(W, H, zig)))
    floor = rrect_mask(W, H, (60, 1650, W - 60, 1720), 8)
    img = over(img, clip(vgradient(W, H, [(1650 / H, hexc("#b3703f")), (1720 / H, hexc("#5a3018"))]), floor))
    img = _ground(img, 1720, "#2a1a1a", "#0c0606")
    for x in (110, 970):
        img = stone_lantern(img, x, 1900, 0.8)
    return sc.bokeh(img, rng, 30, 0, 1900, [PAL["glow"], PAL["sakura"]], 6, 20)


def bg_milkyway():
    rng = rng_for("milkyway", SEED)
    img = _sky([(0, "#040414"), (0.5, "#101442"), (0.66, "#24205a"), (0.68, "#0a0a24"), (1, "#04040e")], rng, 200, 1300)
    band = canvas(W, H)
    bd = ImageDraw.Draw(band)
    bd.polygon([(0, 100), (300, 0), (W, 1000), (W, 1250)], fill=(220, 200, 255, 80))
    img = over(img, blur(band, 110))
    img = sc.stars(img, rng, 500, 1280)
    dust = canvas(W, H)
    dd = ImageDraw.Draw(dust)
    for _ in range(400):
        t = rng.random()
        x = t * W + rng.gauss(0, 90)
        y = 50 + t * 1100 + rng.gauss(0, 90)
        dd.ellipse((x - 1, y - 1, x + 1, y + 1), fill=(255, 240, 255, rng.randint(120, 255)))
    img = over(img, dust)
    img = sc.hills(img, rng, 1300, 30, 2, hexc("#141030"), hexc("#0a0820"))
    img = sc.reflect(img, 1320, 600, hexc("#060620", 100))
    # A small boat with a lantern on the river of the sky's reflection.
    boat = poly_mask(W, H, [(360, 1700), (720, 1700), (660, 1760), (420, 1760)])
    img = over(img, solid(W, H, hexc("#1a0e10"), boat))
    sc.paste(img, floating_lantern(70), 540, 1650)
    return img


def bg_nightparade():
    rng = rng_for("nightparade", SEED)
    img = _sky([(0, "#0c0418"), (0.35, "#26103a"), (0.6, "#4a1a5a"), (0.7, "#1a0824"), (1, "#080210")], rng, 100, 600)
    img = sc.moon(img, 800, 280, 110, hexc("#e0d0ff"), hexc("#b49aff"))
    # Lantern spirits and umbrella spirits marching along the ridge.
    img = sc.hills(img, rng, 1460, 40, 2, hexc("#1e0e2e"), hexc("#10061a"))
    for k in range(7):
        x = 80 + k * 150
        y = 1450 - math.sin(k * 0.9) * 20
        if k % 2:
            body = poly_mask(W, H, [(x - 60, y - 120), (x, y - 190), (x + 60, y - 120)])
            img = over(img, solid(W, H, hexc("#7a3a8a"), body))
            ImageDraw.Draw(img).line((x, y - 120, x, y - 40), fill=hexc("#2a1030"), width=6)
            eye = ellipse_mask(W, H, (x - 10, y - 160, x + 10, y - 140))
            img = over(img, solid(W, H, PAL["gold_light"], eye))
        else:
            sc.paste(img, sc.lantern_sprite(70, 96, hexc("#c0407a")), x, y - 100)
            eye = ellipse_mask(W, H, (x - 8, y - 112, x + 8, y - 96))
            img = over(img, solid(W, H, hexc("#1a0418"), eye))
    for x, y, s in ((150, 520, 34), (930, 640, 30), (300, 1700, 26), (800, 1760, 30), (540, 1850, 22)):
        img = sc.onibi(img, x, y, s, hexc("#b45aff"))
    img = _ground(img, 1620, "#1a0c24", "#06020a")
    return sc.fog(img, 1680, 200, 60, (160, 90, 200))


def bg_mapletemple():
    rng = rng_for("mapletemple", SEED)
    img = _sky([(0, "#1a0a0a"), (0.3, "#4a1a1a"), (0.55, "#a04a2a"), (0.66, "#f0a04a"), (0.7, "#3a1a10"),
                (1, "#120604")], rng, 80, 500)
    img = sc.moon(img, 800, 300, 100, hexc("#ffe0b0"), hexc("#ffb070"))
    # A temple hall with a wide roof, the maple hill around it.
    img = sc.hills(img, rng, 1260, 60, 3, hexc("#5a1a14"), hexc("#2a0a08"))
    roof = poly_mask(W, H, [(140, 1420), (300, 1300), (780, 1300), (940, 1420)])
    hall = rrect_mask(W, H, (240, 1410, 840, 1700), 4)
    img = over(img, solid(W, H, hexc("#1e0e0a"), hall))
    img = over(img, shadow(roof, 0, 10, 8))
    img = over(img, clip(vgradient(W, H, [(1300 / H, hexc("#4a3a30")), (1420 / H, hexc("#1a100a"))]), roof))
    for x in range(300, 800, 90):
        win = rrect_mask(W, H, (x, 1500, x + 50, 1600), 4)
        img = over(img, glow(win, 14, with_alpha(PAL["glow"], 150)))
        img = over(img, solid(W, H, hexc("#ffcf7a"), win))
    img = pagoda(img, 120, 1300, 0.7, hexc("#2a0e0a"))
    img = _ground(img, 1700, "#4a2414", "#120604")
    img = maple_branch(img, rng, (-30, 160), 0.3, 560, 80)
    img = maple_branch(img, rng, (W + 30, 420), math.pi - 0.25, 500, 70)
    img = maple_branch(img, rng, (-30, 1760), -0.3, 420, 50)
    for _ in range(50):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        col = mix(hexc("#ff4a2a"), hexc("#ffc03a"), rng.random())
        m = maple_leaf_mask(W, H, x, y, rng.uniform(12, 22), rng.uniform(0, math.pi))
        img = over(img, solid(W, H, with_alpha(col, 220), blur(m, 0.8)))
    return img


def bg_snow():
    rng = rng_for("snow", SEED)
    img = _sky([(0, "#0a1020"), (0.4, "#1e2e4a"), (0.66, "#4a5a7a"), (0.7, "#c8d4e8"), (1, "#8a9ab8")], rng, 100, 600)
    img = sc.hills(img, rng, 1330, 60, 2, hexc("#dce6f4"), hexc("#a8b8d0"))
    img = sc.torii(img, 540, 1640, 560, 460, lit=True)
    caps = mask(W, H)
    cd = ImageDraw.Draw(caps)
    cd.rounded_rectangle((240, 1168, 840, 1196), 12, fill=255)
    cd.rounded_rectangle((300, 1266, 780, 1284), 8, fill=255)
    img = over(img, solid(W, H, hexc("#f4f8ff"), blur(caps, 1)))
    img = _ground(img, 1620, "#eef2fa", "#a8b4cc")
    for x in (140, 940):
        img = stone_lantern(img, x, 1840, 1.0)
        cap = ellipse_mask(W, H, (x - 52, 1840 - 250, x + 52, 1840 - 215))
        img = over(img, solid(W, H, hexc("#ffffff"), cap))
    # Footprints to the gate.
    prints = canvas(W, H)
    pd = ImageDraw.Draw(prints)
    for k in range(8):
        y = 1900 - k * 36
        x = 540 + (14 if k % 2 else -14)
        pd.ellipse((x - 10, y - 14, x + 10, y + 14), fill=(140, 150, 180, 150))
    img = over(img, prints)
    img = sc.bokeh(img, rng, 160, 0, H, [(255, 255, 255), (220, 235, 255)], 3, 9)
    flakes = canvas(W, H)
    fd = ImageDraw.Draw(flakes)
    for _ in range(220):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(2, 5)
        fd.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, rng.randint(150, 240)))
    return over(img, flakes)


def bg_dawn():
    rng = rng_for("dawn", SEED)
    img = _sky([(0, "#1a1a4a"), (0.28, "#5a3a7a"), (0.46, "#e07a6a"), (0.58, "#ffc07a"), (0.62, "#fff0c0"),
                (0.64, "#3a2a3a"), (1, "#140a12")], rng, 60, 300)
    sun = ellipse_mask(W, H, (380, 1060, 700, 1380))
    img = over(img, glow(sun, 80, with_alpha(hexc("#ffe0a0"), 200)))
    img = over(img, clip(radial(W, H, 540, 1220, 200, [(0, hexc("#fffce8")), (1, hexc("#ffd080"))]), sun))
    clouds = canvas(W, H)
    cl = ImageDraw.Draw(clouds)
    for y, x0, x1 in ((420, -40, 600), (560, 500, 1120), (780, 60, 700), (960, 420, 1100)):
        cl.rounded_rectangle((x0, y, x1, y + 40), 20, fill=with_alpha(hexc("#ffb8a0"), 160))
    img = over(img, blur(clouds, 16))
    img = sc.hills(img, rng, 1230, 50, 2, hexc("#4a2a4a"), hexc("#2a1428"))
    img = sc.reflect(img, 1240, 400, hexc("#2a1030", 90))
    # The festival's last lanterns floating out at sunrise, and the shrine gate on the shore.
    for _ in range(12):
        t = rng.random()
        sc.paste(img, floating_lantern(int(30 + t * 50)), rng.uniform(40, W - 40), 1300 + t * 400)
    img = sc.torii(img, 180, 1860, 300, 380, lit=False, col=hexc("#a0302a"))
    return img


BACKGROUNDS = {
    "bg_goldfish": bg_goldfish, "bg_slope": bg_slope, "bg_candyapple": bg_candyapple, "bg_chimes": bg_chimes,
    "bg_moonhill": bg_moonhill, "bg_drumtower": bg_drumtower, "bg_fireflies": bg_fireflies, "bg_masks": bg_masks,
    "bg_tanabata": bg_tanabata, "bg_shooting": bg_shooting, "bg_kagura": bg_kagura, "bg_milkyway": bg_milkyway,
    "bg_nightparade": bg_nightparade, "bg_mapletemple": bg_mapletemple, "bg_snow": bg_snow, "bg_dawn": bg_dawn,
}
