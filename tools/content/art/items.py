"""Item icons (160 x 160): lives, coins and the festival charms used as items."""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (BLOCK_RGB, PAL, SS, blur, sakura_mask, canvas, clip, darken, dilate, down, ellipse_mask,
                   erode, fade_edges, glow, heart_points, hexc, hgradient, lighten, mask, over,
                   poly_mask, radial, rrect_mask, shadow, soften, solid, sparkle, star_points,
                   text_mask, vgradient, with_alpha)

SIZE = 160
S = SIZE * SS
C = S // 2
OUTLINE = hexc("#2a1420")


def _body(img, m, fill, outline=OUTLINE, width=14):
    img = over(img, shadow(m, 0, 18, 14))
    img = over(img, solid(S, S, outline, dilate(m, width)))
    return over(img, clip(fill, m))


def _gloss(img, m, box, alpha=150):
    cap = ImageChops.multiply(ellipse_mask(S, S, box), erode(m, 24))
    return over(img, solid(S, S, (255, 255, 255, alpha), blur(cap, 10)))


def life():
    img = canvas(S, S)
    m = soften(poly_mask(S, S, heart_points(C, C + 10, 17.5)), 4)
    img = over(img, fade_edges(glow(dilate(m, 20), 30, hexc("#ff8aa0", 180))))
    img = _body(img, m, radial(S, S, C - 120, C - 120, 520, [(0, hexc("#ffb3c0")),
                                                             (0.45, hexc("#ec4a5f")),
                                                             (1, hexc("#8e1a34"))]))
    img = _gloss(img, m, (C - 220, C - 220, C, C - 40))
    flower = sakura_mask(S, S, C + 150, C + 130, 96)
    img = over(img, solid(S, S, hexc("#a03050"), dilate(flower, 8)))
    img = over(img, clip(radial(S, S, C + 150, C + 130, 100, [(0, hexc("#fff0f5")),
                                                              (1, PAL["sakura"])]), flower))
    img = over(img, solid(S, S, PAL["gold"], ellipse_mask(S, S, (C + 132, C + 112, C + 168,
                                                                 C + 148))))
    return down(sparkle(img, C - 150, C - 150, 44), SIZE)


def coin():
    img = canvas(S, S)
    m = ellipse_mask(S, S, (60, 60, S - 60, S - 60))
    img = over(img, fade_edges(glow(dilate(m, 10), 30, with_alpha(PAL["gold_light"], 170))))
    img = _body(img, m, radial(S, S, C - 120, C - 140, 560, [(0, hexc("#fff6c8")),
                                                             (0.4, PAL["gold"]),
                                                             (1, hexc("#8a5a14"))]),
                hexc("#5a3608"))
    rim = ImageChops.subtract(erode(m, 30), erode(m, 44))
    img = over(img, solid(S, S, hexc("#a8741c"), rim))
    hole = rrect_mask(S, S, (C - 52, C - 52, C + 52, C + 52), 8)
    img = over(img, solid(S, S, hexc("#a8741c"), dilate(hole, 14)))
    img = Image.composite(canvas(S, S), img, hole)
    for ch, (x, y) in zip("福寿円満", ((C, C - 150), (C + 150, C), (C, C + 150), (C - 150, C))):
        t = text_mask(S, S, ch, 96, (x, y))
        img = over(img, solid(S, S, hexc("#7a4a0c"), t))
        img = over(img, solid(S, S, (255, 246, 200, 120), ImageChops.subtract(t, t.transform(
            t.size, Image.AFFINE, (1, 0, 3, 0, 1, 3)))))
    img = _gloss(img, m, (C - 230, C - 240, C + 40, C - 60), 120)
    return down(sparkle(img, C + 170, C - 170, 50), SIZE)


def hammer():
    img = canvas(S, S)
    handle = rrect_mask(S, S, (C - 34, C - 20, C + 34, S - 50), 30).rotate(35, center=(C, C),
                                                                        resample=Image.BICUBIC)
    head = rrect_mask(S, S, (C - 230, C - 250, C + 230, C - 20), 90).rotate(
        35, center=(C, C), resample=Image.BICUBIC)
    img = _body(img, handle, hgradient(S, S, [(0.3, hexc("#c98a4e")), (0.7, hexc("#7a4426"))]))
    img = _body(img, head, vgradient(S, S, [(0, hexc("#ff7a6a")), (0.5, PAL["lantern"]),
                                            (1, PAL["lantern_dark"])]))
    bands = mask(S, S)
    bd = ImageDraw.Draw(bands)
    for x in (C - 150, C + 150):
        bd.rectangle((x - 26, C - 260, x + 26, C - 10), fill=255)
    bands = ImageChops.multiply(bands.rotate(35, center=(C, C), resample=Image.BICUBIC), head)
    img = over(img, clip(vgradient(S, S, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), bands))
    mark = text_mask(S, S, "宝", 120, (C, C - 135)).rotate(35, center=(C, C),
                                                          resample=Image.BICUBIC)
    img = over(img, solid(S, S, PAL["gold_light"], mark))
    img = _gloss(img, head, (C - 260, C - 330, C + 20, C - 160), 110)
    return down(sparkle(img, C + 200, C - 220, 50), SIZE)


def magatama():
    img = canvas(S, S)
    big = ellipse_mask(S, S, (C - 200, C - 210, C + 160, C + 150))
    tail = ellipse_mask(S, S, (C - 20, C - 40, C + 220, C + 230))
    cut = ellipse_mask(S, S, (C - 40, C + 10, C + 170, C + 250))
    m = ImageChops.lighter(big, ImageChops.subtract(tail, cut))
    m = soften(m, 12)
    img = over(img, fade_edges(glow(dilate(m, 10), 30, hexc("#7af0a0", 150))))
    img = _body(img, m, radial(S, S, C - 120, C - 120, 480, [(0, hexc("#c8ffd8")),
                                                             (0.45, hexc("#2fb36a")),
                                                             (1, hexc("#0e5a34"))]),
                hexc("#0e3020"))
    h = ellipse_mask(S, S, (C - 110, C - 110, C - 30, C - 30))
    img = over(img, solid(S, S, hexc("#0e3020"), dilate(h, 8)))
    img = Image.composite(canvas(S, S), img, h)
    img = _gloss(img, m, (C - 200, C - 200, C + 20, C - 60))
    cord = canvas(S, S)
    ImageDraw.Draw(cord).line([(C - 70, C - 70), (C - 120, C - 190), (C - 60, C - 270)],
                              fill=hexc("#e0483a"), width=18, joint="curve")
    img = over(img, cord)
    return down(sparkle(img, C + 160, C - 150, 46), SIZE)


def jyuzu():
    img = canvas(S, S)
    beads = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        x, y = C + math.cos(a) * 190, C - 20 + math.sin(a) * 190
        r = 56 if i == 0 else 42
        beads.append((x, y, r, i == 0))
    tassel = soften(poly_mask(S, S, [(C - 30, C + 170), (C + 30, C + 170), (C + 70, S - 40),
                                     (C - 70, S - 40)]), 8)
    img = _body(img, tassel, vgradient(S, S, [(0.5, hexc("#b04cd8")), (1, hexc("#5a1a7a"))]))
    strands = canvas(S, S)
    sd = ImageDraw.Draw(strands)
    for k in range(-3, 4):
        sd.line((C + k * 12, C + 200, C + k * 18, S - 50), fill=(255, 220, 255, 90), width=5)
    img = over(img, clip(strands, tassel))
    for x, y, r, main in beads:
        m = ellipse_mask(S, S, (x - r, y - r, x + r, y + r))
        col = hexc("#9a5ce0") if main else hexc("#7a4426")
        img = over(img, shadow(m, 0, 10, 8))
        img = over(img, solid(S, S, OUTLINE, dilate(m, 8)))
        img = over(img, clip(radial(S, S, x - r * 0.4, y - r * 0.4, r * 1.6,
                                    [(0, lighten(col, 0.6)), (0.5, col),
                                     (1, darken(col, 0.5))]), m))
    return down(sparkle(img, C + 180, C - 200, 44), SIZE)


def omamori():
    img = canvas(S, S)
    pts = [(C - 170, C - 150), (C - 60, C - 230), (C + 60, C - 230), (C + 170, C - 150),
           (C + 170, C + 240), (C - 170, C + 240)]
    m = soften(poly_mask(S, S, pts), 16)
    img = _body(img, m, vgradient(S, S, [(0, hexc("#ff6a5a")), (0.6, PAL["lantern"]),
                                         (1, PAL["lantern_dark"])]))
    pattern = canvas(S, S)
    pd = ImageDraw.Draw(pattern)
    for y in range(C - 200, C + 260, 70):
        for x in range(C - 200, C + 220, 70):
            off = 35 if (y // 70) % 2 else 0
            pd.arc((x + off - 30, y - 30, x + off + 30, y + 30), 180, 360,
                   fill=with_alpha(PAL["gold_light"], 90), width=6)
    img = over(img, clip(pattern, erode(m, 20)))
    label = rrect_mask(S, S, (C - 80, C - 90, C + 80, C + 190), 16)
    img = over(img, solid(S, S, hexc("#8a5a14"), dilate(label, 6)))
    img = over(img, clip(vgradient(S, S, [(0, hexc("#fff8e0")), (1, hexc("#f0dcb0"))]), label))
    t = text_mask(S, S, "守", 150, (C, C + 50))
    img = over(img, solid(S, S, PAL["lantern_dark"], t))
    knot = canvas(S, S)
    kd = ImageDraw.Draw(knot)
    kd.line([(C - 60, C - 250), (C, C - 200), (C + 60, C - 250)], fill=PAL["gold"], width=22,
            joint="curve")
    kd.ellipse((C - 40, C - 290, C + 40, C - 210), outline=PAL["gold"], width=18)
    img = over(img, shadow(knot.getchannel("A"), 0, 6, 5))
    img = over(img, knot)
    img = _gloss(img, m, (C - 170, C - 210, C - 20, C + 40), 90)
    return down(sparkle(img, C + 190, C - 140, 44), SIZE)


def kongousyo():
    img = canvas(S, S)
    m = mask(S, S)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((C - 150, C - 26, C + 150, C + 26), 24, fill=255)
    d.ellipse((C - 64, C - 64, C + 64, C + 64), fill=255)
    for s in (-1, 1):
        ring_x = C + s * 150
        d.ellipse((ring_x - 40, C - 52, ring_x + 40, C + 52), fill=255)
        tip = (C + s * 290, C)
        d.line([(ring_x, C), tip], fill=255, width=26)
        for side in (-1, 1):
            pts = []
            for k in range(13):
                t = k / 12
                x = ring_x + (tip[0] - ring_x) * t
                y = C + side * math.sin(t * math.pi) * 70 + side * (1 - t) * 20
                pts.append((x, y))
            d.line(pts, fill=255, width=20, joint="curve")
        d.polygon([(tip[0] - s * 40, C - 24), (tip[0] + s * 22, C), (tip[0] - s * 40, C + 24)],
                  fill=255)
    m = soften(m, 4).rotate(30, center=(C, C), resample=Image.BICUBIC)
    img = over(img, fade_edges(glow(dilate(m, 16), 30, with_alpha(PAL["gold_light"], 190))))
    img = _body(img, m, radial(S, S, C - 80, C - 100, 420, [(0, hexc("#fff6c8")),
                                                            (0.45, PAL["gold"]),
                                                            (1, hexc("#7a5010"))]),
                hexc("#4a2c08"), 11)
    gem = ellipse_mask(S, S, (C - 40, C - 40, C + 40, C + 40))
    img = over(img, solid(S, S, hexc("#4a2c08"), dilate(gem, 6)))
    img = over(img, clip(radial(S, S, C - 12, C - 12, 50, [(0, hexc("#ffc0c0")),
                                                          (1, hexc("#c02030"))]), gem))
    return down(sparkle(img, C - 170, C - 170, 50), SIZE)


def bomb_item():
    img = canvas(S, S)
    r = 190
    cx, cy = C, C + 40
    m = ellipse_mask(S, S, (cx - r, cy - r, cx + r, cy + r))
    img = _body(img, m, radial(S, S, cx - 80, cy - 90, 400, [(0, hexc("#8a8ee0")),
                                                             (0.4, hexc("#2b2f6e")),
                                                             (1, hexc("#0c0c26"))]),
                hexc("#0c0a1a"))
    band = ImageChops.subtract(ImageChops.multiply(m, ellipse_mask(S, S, (cx - r - 50, cy - 50,
                                                                          cx + r + 50, cy + 80))),
                               ellipse_mask(S, S, (cx - r - 70, cy - 100, cx + r + 70, cy + 30)))
    img = over(img, solid(S, S, PAL["gold"], band))
    img = _gloss(img, m, (cx - 150, cy - 170, cx + 20, cy - 50), 100)
    fuse = canvas(S, S)
    ImageDraw.Draw(fuse).line([(cx + 20, cy - r + 10), (cx + 80, cy - r - 60),
                               (cx + 150, cy - r - 90)], fill=hexc("#a8743e"), width=26,
                              joint="curve")
    img = over(img, fuse)
    burst = soften(poly_mask(S, S, star_points(cx + 160, cy - r - 100, 90, 34, n=8)), 4)
    img = over(img, fade_edges(glow(burst, 30, hexc("#ffcf4a", 255))))
    img = over(img, solid(S, S, hexc("#ffe070"), burst))
    return down(sparkle(img, cx - 180, cy - 200, 40), SIZE)


def magicstone():
    img = canvas(S, S)
    pts = [(C, 40), (C + 170, C - 80), (C + 120, S - 60), (C - 120, S - 60), (C - 170, C - 80)]
    m = soften(poly_mask(S, S, pts), 6)
    img = over(img, fade_edges(glow(dilate(m, 16), 34, hexc("#b8f0ff", 200))))
    cols = list(BLOCK_RGB.values())
    img = _body(img, m, hgradient(S, S, [(i / 5, lighten(c, 0.35)) for i, c in enumerate(cols)])
                .rotate(60, resample=Image.BICUBIC, fillcolor=lighten(cols[0], 0.35)),
                hexc("#2a2050"))
    facets = canvas(S, S)
    fd = ImageDraw.Draw(facets)
    fd.polygon([(C, 40), (C - 60, C - 60), (C + 60, C - 60)], fill=(255, 255, 255, 120))
    fd.polygon([(C - 60, C - 60), (C - 170, C - 80), (C - 120, S - 60), (C - 40, C + 60)],
               fill=(255, 255, 255, 60))
    fd.polygon([(C + 60, C - 60), (C + 170, C - 80), (C + 120, S - 60), (C + 40, C + 60)],
               fill=(30, 20, 60, 60))
    fd.line([(C - 60, C - 60), (C + 60, C - 60), (C + 40, C + 60), (C - 40, C + 60),
             (C - 60, C - 60)], fill=(255, 255, 255, 150), width=6)
    img = over(img, clip(facets, m))
    for x, y, r in ((C - 40, 140, 50), (C + 150, C + 140, 36), (C - 190, C + 60, 30)):
        img = sparkle(img, x, y, r)
    return down(img, SIZE)


def sprite_for(file_name):
    return {"item_life": life, "item_coin": coin, "item_hammer": hammer,
            "item_magatama": magatama, "item_jyuzu": jyuzu, "item_omamori": omamori,
            "item_kongousyo": kongousyo, "item_bomb": bomb_item,
            "item_magicstone": magicstone}[file_name]()
