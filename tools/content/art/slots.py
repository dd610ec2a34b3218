"""Cell tiles and cell-state coverings (120 x 120). Coverings stay see-through in the middle so
the block on the cell can always be read."""
import math

from PIL import ImageChops, ImageDraw

from .base import (PAL, SS, blur, canvas, clip, darken, dilate, down, ellipse_mask, erode,
                   hexc, lighten, mask, over, poly_mask, radial, rng_for, rrect_mask, shadow,
                   soften, solid, sparkle, text_mask, vgradient, with_alpha)

SIZE = 120
S = SIZE * SS
C = S // 2


def cell_tile(variant):
    img = canvas(S, S)
    m = rrect_mask(S, S, (10, 10, S - 10, S - 10), 44)
    top = hexc("#2b2560", 200) if variant == "a" else hexc("#241f52", 200)
    img = over(img, clip(vgradient(S, S, [(0, top), (1, darken(top, 0.3))]), m))
    inner = rrect_mask(S, S, (26, 26, S - 26, S - 26), 34)
    img = over(img, solid(S, S, (0, 0, 0, 50), ImageChops.subtract(m, blur(inner, 8))))
    edge = ImageChops.subtract(m, erode(m, 6))
    img = over(img, solid(S, S, with_alpha(PAL["gold_light"], 70), edge))
    return down(img, SIZE)


def ice():
    rng = rng_for("ice", 3)
    img = canvas(S, S)
    m = rrect_mask(S, S, (8, 8, S - 8, S - 8), 40)
    img = over(img, clip(vgradient(S, S, [(0, hexc("#d8f4ff", 120)), (1, hexc("#7cc8f0", 110))]),
                         m))
    frost = ImageChops.subtract(m, blur(erode(m, 60), 22))
    img = over(img, solid(S, S, hexc("#f2fbff", 200), frost))
    facets = canvas(S, S)
    fd = ImageDraw.Draw(facets)
    for _ in range(7):
        x, y = rng.uniform(40, S - 40), rng.uniform(40, S - 40)
        a = rng.uniform(0, math.pi)
        L = rng.uniform(60, 140)
        fd.line((x, y, x + math.cos(a) * L, y + math.sin(a) * L), fill=(255, 255, 255, 110),
                width=5)
    img = over(img, clip(facets, m))
    edge = ImageChops.subtract(dilate(m, 4), m)
    img = over(img, solid(S, S, hexc("#5aaee0", 220), edge))
    img = over(img, solid(S, S, (255, 255, 255, 200), ImageChops.subtract(m, erode(m, 6))))
    band = ImageChops.multiply(poly_mask(S, S, [(60, S - 60), (120, S - 60), (S - 60, 120),
                                                (S - 60, 60)]), erode(m, 20))
    img = over(img, solid(S, S, (255, 255, 255, 70), blur(band, 4)))
    for x, y, r in ((80, 80, 34), (S - 90, S - 100, 24)):
        img = sparkle(img, x, y, r)
    return down(img, SIZE)


def _rope_path(d_main, d_dark, p0, p1, width):
    (x0, y0), (x1, y1) = p0, p1
    d_main.line((x0, y0, x1, y1), fill=255, width=width)
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    nx, ny = -uy, ux
    step = width * 0.7
    k = 0
    while k * step < L:
        cx, cy = x0 + ux * k * step, y0 + uy * k * step
        a = (cx + nx * width * 0.45 - ux * width * 0.25, cy + ny * width * 0.45 - uy * width * 0.25)
        b = (cx - nx * width * 0.45 + ux * width * 0.25, cy - ny * width * 0.45 + uy * width * 0.25)
        d_dark.line((a, b), fill=255, width=max(3, width // 7))
        k += 1


def rope(level):
    img = canvas(S, S)
    main, dark = mask(S, S), mask(S, S)
    dm, dd = ImageDraw.Draw(main), ImageDraw.Draw(dark)
    width = 46 if level == 1 else 56
    pairs = [((30, 30), (S - 30, S - 30)), ((S - 30, 30), (30, S - 30))]
    if level == 2:
        pairs += [((10, C + 60), (S - 10, C + 60))]
    for p0, p1 in pairs:
        _rope_path(dm, dd, p0, p1, width)
    rope_col = hexc("#d9b56a") if level == 1 else hexc("#b88a3e")
    img = over(img, shadow(main, 0, 10, 8))
    img = over(img, solid(S, S, darken(rope_col, 0.55), dilate(main, 8)))
    img = over(img, solid(S, S, rope_col, main))
    img = over(img, solid(S, S, with_alpha(darken(rope_col, 0.4), 210), ImageChops.multiply(dark, main)))
    hl = ImageChops.multiply(main, erode(main, 14))
    img = over(img, solid(S, S, (255, 245, 210, 60), hl))
    # Paper streamers (shide) hanging from the knot.
    knot = ellipse_mask(S, S, (C - 46, C - 46, C + 46, C + 46))
    img = over(img, solid(S, S, darken(rope_col, 0.55), dilate(knot, 8)))
    img = over(img, clip(radial(S, S, C - 14, C - 14, 60, [(0, lighten(rope_col, 0.4)),
                                                          (1, darken(rope_col, 0.2))]), knot))
    for s in (-1, 1):
        pts = [(C + s * 20, C + 30), (C + s * 60, C + 30), (C + s * 44, C + 80),
               (C + s * 84, C + 80), (C + s * 64, C + 140), (C + s * 30, C + 140),
               (C + s * 46, C + 92), (C + s * 10, C + 92)]
        paper = poly_mask(S, S, pts)
        img = over(img, shadow(paper, 0, 6, 5))
        img = over(img, solid(S, S, hexc("#b9a98f"), dilate(paper, 4)))
        img = over(img, solid(S, S, hexc("#fffdf4"), paper))
    if level == 2:
        for x in (70, S - 70):
            pip = ellipse_mask(S, S, (x - 22, C + 38, x + 22, C + 82))
            img = over(img, solid(S, S, hexc("#6a1414"), dilate(pip, 5)))
            img = over(img, solid(S, S, hexc("#e0483a"), pip))
    return down(img, SIZE)


def mochi():
    rng = rng_for("mochi", 5)
    img = canvas(S, S)
    m = mask(S, S)
    d = ImageDraw.Draw(m)
    # Soft goo around the rim of the cell, with drips; the middle stays clear.
    d.rounded_rectangle((6, 6, S - 6, S - 6), radius=60, fill=255)
    hole = rrect_mask(S, S, (70, 74, S - 70, S - 84), 70)
    m = ImageChops.subtract(m, hole)
    for _ in range(10):
        x = rng.uniform(60, S - 60)
        y = rng.choice([rng.uniform(50, 90), rng.uniform(S - 110, S - 60)])
        r = rng.uniform(26, 44)
        d2 = ImageDraw.Draw(m)
        d2.ellipse((x - r, y - r, x + r, y + r), fill=255)
    m = soften(m, 12)
    img = over(img, shadow(m, 0, 8, 8, (60, 30, 40, 90)))
    img = over(img, clip(vgradient(S, S, [(0, hexc("#fffaf4", 235)), (1, hexc("#f2dccf", 225))]),
                         m))
    img = over(img, solid(S, S, hexc("#e6c2b8", 200), ImageChops.subtract(dilate(m, 5), m)))
    hl = ImageChops.multiply(erode(m, 18), ellipse_mask(S, S, (20, 10, S - 120, 160)))
    img = over(img, solid(S, S, (255, 255, 255, 170), blur(hl, 6)))
    dust = canvas(S, S)
    dd = ImageDraw.Draw(dust)
    for _ in range(18):
        x, y, r = rng.uniform(20, S - 20), rng.uniform(20, S - 20), rng.uniform(3, 7)
        dd.ellipse((x - r, y - r, x + r, y + r), fill=hexc("#f7e8b8", 200))
    img = over(img, clip(dust, m))
    return down(img, SIZE)


def ofuda():
    img = canvas(S, S)
    m = rrect_mask(S, S, (8, 8, S - 8, S - 8), 40)
    ring = ImageChops.subtract(m, erode(m, 14))
    img = over(img, solid(S, S, hexc("#b45aff", 150), blur(dilate(ring, 4), 8)))
    img = over(img, solid(S, S, hexc("#e7c4ff", 220), ring))
    paper = poly_mask(S, S, [(S - 190, 18), (S - 96, 18), (S - 96, 220), (S - 190, 220)])
    paper = paper.rotate(-18, center=(S - 143, 119))
    img = over(img, shadow(paper, 0, 8, 7))
    img = over(img, solid(S, S, hexc("#c2aa82"), dilate(paper, 4)))
    img = over(img, clip(vgradient(S, S, [(0, hexc("#fffaf0")), (1, hexc("#f1e1c0"))]), paper))
    ink = text_mask(S, S, "封", 76, (S - 143, 92))
    ink = ink.rotate(-18, center=(S - 143, 119))
    img = over(img, solid(S, S, hexc("#1e1420"), ink))
    seal = ellipse_mask(S, S, (S - 166, 150, S - 120, 196)).rotate(-18, center=(S - 143, 119))
    img = over(img, solid(S, S, hexc("#d9442e"), seal))
    for x, y in ((60, S - 60), (40, 120)):
        img = sparkle(img, x, y, 22, hexc("#f3dcff"))
    return down(img, SIZE)


def sprite_for(file_name):
    if file_name.startswith("slot_normal_"):
        return cell_tile(file_name[-1])
    return {"slot_ice": ice, "slot_rope": lambda: rope(1), "slot_rope2": lambda: rope(2),
            "slot_mochi": mochi, "slot_ofuda": ofuda}[file_name]()
