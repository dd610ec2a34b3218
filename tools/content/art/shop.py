"""The shop's pictures: the card frames, the badges, the sold-out stamp, the item strip of a set
card, and one picture per product (coin piles, a purse, a chest, gift boxes, fanned items).

Product pictures are named by the product's sales item name (game/home/shop: "Shop/" + name),
the same names as the shop table's ids and the backend's showcase.
"""
from PIL import Image, ImageChops

from . import items
from .base import (PAL, blur, canvas, clip, darken, dilate, ellipse_mask, erode, fade_edges, glow, hexc,
                   lighten, noise_layer, over, poly_mask, radial, rng_for, rrect_mask, sakura_mask, shadow,
                   soften, solid, sparkle, star_points, text_mask, vgradient, with_alpha)
from .home import INDIGO, LACQUER, OUTLINE, _chest

SS = 2
COIN_ITEMS = ["hammer", "magatama", "jyuzu", "omamori", "bomb", "kongousyo", "magicStone"]
BADGE_COLOURS = {
    "sale": [hexc("#ff7a6a"), hexc("#e0483a"), hexc("#8e2320")],
    "popular": [hexc("#ffe08a"), hexc("#f2a83a"), hexc("#a8621c")],
    "value": [hexc("#7fe0c8"), hexc("#3aa6a0"), hexc("#1c5a62")],
}


def card_frame(gold, w=600, h=250):
    """A paper card in a lacquer rim; the plain edges between the corners stretch."""
    W, H = w * SS, h * SS
    img = canvas(W, H)
    r = 44 * SS
    outer = rrect_mask(W, H, (6 * SS, 6 * SS, W - 6 * SS, H - 12 * SS), r)
    img = over(img, shadow(outer, 0, 5 * SS, 6 * SS, (20, 8, 30, 150)))
    rim = [hexc("#ffe29a"), PAL["gold"], hexc("#8a5a14")] if gold else [hexc("#6a78d8"), hexc("#33409a"),
                                                                       hexc("#1a1f5a")]
    img = over(img, clip(vgradient(W, H, [(0, rim[0]), (0.5, rim[1]), (1, rim[2])]), outer))
    inner = rrect_mask(W, H, (16 * SS, 16 * SS, W - 16 * SS, H - 22 * SS), r - 10 * SS)
    paper = vgradient(W, H, [(0, hexc("#fffaf0")), (1, hexc("#f3ddb8") if gold else hexc("#efe2cc"))])
    paper = over(paper, noise_layer(W, H, rng_for("shop_card", 2 if gold else 1), 1.4 * SS, PAL["wood_light"],
                                    W * H // 5000, (8, 30)))
    img = over(img, clip(paper, inner))
    img = over(img, solid(W, H, (120, 70, 30, 55), ImageChops.subtract(inner, blur(erode(inner, 14 * SS), 8 * SS))))
    # Small sakura knots in the corners, inside the slice border.
    for cx, cy in ((30 * SS, 30 * SS), (W - 30 * SS, 30 * SS), (30 * SS, H - 36 * SS), (W - 30 * SS, H - 36 * SS)):
        flower = sakura_mask(W, H, cx, cy, 12 * SS)
        img = over(img, solid(W, H, hexc("#5a3608") if gold else hexc("#10122e"), dilate(flower, 2 * SS)))
        img = over(img, clip(radial(W, H, cx - 3 * SS, cy - 3 * SS, 14 * SS,
                                    [(0, PAL["sakura_light"]), (1, PAL["sakura"])]), flower))
    return img.resize((w, h), Image.LANCZOS)


def item_strip(w=400, h=140):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    m = rrect_mask(W, H, (4 * SS, 4 * SS, W - 4 * SS, H - 4 * SS), 36 * SS)
    img = over(img, clip(vgradient(W, H, [(0, hexc("#3a3470", 230)), (1, hexc("#1e1a45", 240))]), m))
    img = over(img, solid(W, H, with_alpha(PAL["gold"], 200), ImageChops.subtract(m, erode(m, 3 * SS))))
    return img.resize((w, h), Image.LANCZOS)


def badge(kind, w=210, h=80):
    """A ribbon with a notched tail; the word is the game's text, laid over it."""
    W, H = w * 4, h * 4
    top, mid, low = BADGE_COLOURS[kind]
    img = canvas(W, H)
    body = poly_mask(W, H, [(16, 20), (W - 16, 20), (W - 70, H // 2 - 6), (W - 16, H - 36), (16, H - 36)])
    body = soften(body, 6)
    img = over(img, shadow(body, 0, 10, 10, (20, 8, 30, 150)))
    img = over(img, solid(W, H, OUTLINE, dilate(body, 8)))
    img = over(img, clip(vgradient(W, H, [(0, top), (0.55, mid), (1, low)]), body))
    gloss = ImageChops.multiply(rrect_mask(W, H, (40, 34, W - 120, H // 2 - 10), 20), erode(body, 10))
    img = over(img, solid(W, H, (255, 255, 255, 90), blur(gloss, 6)))
    img = sparkle(img, 60, 50, 22, (255, 250, 230, 220))
    return img.resize((w, h), Image.LANCZOS)


def sold_out(w=300, h=132):
    """A stamp in faded vermilion with a double rim; the word is laid over it."""
    W, H = w * 4, h * 4
    img = canvas(W, H)
    outer = rrect_mask(W, H, (12, 12, W - 12, H - 12), 60)
    img = over(img, shadow(outer, 0, 6, 10, (20, 8, 30, 120)))
    img = over(img, solid(W, H, hexc("#6a6478", 235), outer))
    for inset, width in ((26, 10), (48, 6)):
        ring = rrect_mask(W, H, (inset, inset, W - inset, H - inset), 60 - inset // 2)
        img = over(img, solid(W, H, hexc("#f6e6c8", 220), ImageChops.subtract(ring, erode(ring, width))))
    return img.resize((w, h), Image.LANCZOS)


def _cushion(W, img):
    c = W / 2
    m = ellipse_mask(W, W, (W * 0.1, W * 0.62, W * 0.9, W * 0.92))
    img = over(img, shadow(m, 0, 14, 16))
    img = over(img, solid(W, W, OUTLINE, dilate(m, 8)))
    img = over(img, clip(radial(W, W, c - 80, W * 0.68, W * 0.6, [(0, hexc("#ff8a7a")), (0.6, PAL["vermilion"]),
                                                                  (1, hexc("#7a1e1a"))]), m))
    for dx in (-0.3, 0.3):
        tassel = ellipse_mask(W, W, (c + dx * W - 18, W * 0.86, c + dx * W + 18, W * 0.93))
        img = over(img, solid(W, W, PAL["gold"], tassel))
    return img


def _paste(img, sprite, cx, cy, size, angle=0):
    s = sprite.resize((size, size), Image.LANCZOS)
    if angle:
        s = s.rotate(angle, Image.BICUBIC, expand=True)
    img.alpha_composite(s, (int(cx - s.width / 2), int(cy - s.height / 2)))
    return img


def fanned_items(word, size=200):
    """Three of an item fanned on a festival cushion."""
    W = size * 4
    img = canvas(W, W)
    img = over(img, fade_edges(glow(ellipse_mask(W, W, (120, 120, W - 120, W - 200)), 60,
                                    with_alpha(PAL["gold_light"], 120)), 0.4))
    img = _cushion(W, img)
    icon = items.sprite_for("item_" + word.lower())
    for dx, dy, ang in ((-170, 20, 18), (170, 20, -18), (0, -30, 0)):
        img = _paste(img, icon, W / 2 + dx, W / 2 + dy - 40, 380, ang)
    img = sparkle(img, W - 150, 140, 36)
    return img.resize((size, size), Image.LANCZOS)


def _coin_disc(img, W, x, y, r):
    m = ellipse_mask(W, W, (x - r, y - r * 0.42, x + r, y + r * 0.42))
    side = ellipse_mask(W, W, (x - r, y - r * 0.42 + r * 0.18, x + r, y + r * 0.42 + r * 0.18))
    img = over(img, solid(W, W, hexc("#5a3608"), dilate(ImageChops.lighter(m, side), 6)))
    img = over(img, solid(W, W, hexc("#a8741c"), side))
    img = over(img, clip(radial(W, W, x - r * 0.4, y - r * 0.2, r * 1.6, [(0, hexc("#fff6c8")), (0.45, PAL["gold"]),
                                                                          (1, hexc("#9a6a18"))]), m))
    return img


def coin_pile(count, size=200, label=None):
    """A heap of coins: more coins for a bigger pack."""
    W = size * 4
    img = canvas(W, W)
    img = over(img, fade_edges(glow(ellipse_mask(W, W, (100, 200, W - 100, W - 80)), 70,
                                    with_alpha(PAL["gold_light"], 150)), 0.4))
    rng = rng_for("coin_pile", count)
    spots = []
    rows = {3: [3], 6: [3, 2, 1], 10: [4, 3, 2, 1]}[count]
    y = W * 0.78
    for n in rows:
        for i in range(n):
            x = W / 2 + (i - (n - 1) / 2) * 150 + rng.uniform(-10, 10)
            spots.append((x, y + rng.uniform(-8, 8)))
        y -= 110
    for x, yy in spots:
        img = _coin_disc(img, W, x, yy, 92)
    coin = items.sprite_for("item_coin")
    img = _paste(img, coin, W / 2 + (120 if label else 0), W * 0.34, 340 if count < 10 else 380, -12)
    if label:
        burst = soften(poly_mask(W, W, star_points(190, 200, 150, 110, 12)), 3)
        img = over(img, shadow(burst, 0, 10, 10))
        img = over(img, solid(W, W, OUTLINE, dilate(burst, 8)))
        img = over(img, clip(radial(W, W, 160, 170, 200, [(0, hexc("#ff8a6a")), (1, hexc("#c8302a"))]), burst))
        t = text_mask(W, W, label, 120, (190, 196))
        img = over(img, solid(W, W, PAL["cream"], t))
    for x, yy, r in ((W - 120, 160, 34), (140, W * 0.5, 26), (W * 0.62, 90, 22)):
        img = sparkle(img, x, yy, r)
    return img.resize((size, size), Image.LANCZOS)


def purse(size=200):
    """A drawstring purse spilling coins."""
    W = size * 4
    c = W / 2
    img = canvas(W, W)
    img = over(img, fade_edges(glow(ellipse_mask(W, W, (100, 120, W - 100, W - 80)), 70,
                                    with_alpha(PAL["gold_light"], 140)), 0.4))
    bag = soften(poly_mask(W, W, [(c - 120, 250), (c + 120, 250), (c + 290, 560), (c + 250, 700), (c - 250, 700),
                                  (c - 290, 560)]), 30)
    img = over(img, shadow(bag, 0, 16, 16))
    img = over(img, solid(W, W, OUTLINE, dilate(bag, 9)))
    img = over(img, clip(radial(W, W, c - 120, 380, 520, [(0, hexc("#8a98ff")), (0.55, INDIGO[1]),
                                                         (1, INDIGO[2])]), bag))
    # Asanoha dots on the cloth, the cord and its knot.
    for x in range(int(c - 200), int(c + 220), 70):
        for y in range(430, 690, 70):
            dot = ellipse_mask(W, W, (x - 8, y - 8, x + 8, y + 8))
            img = over(img, solid(W, W, (255, 255, 255, 60), ImageChops.multiply(dot, erode(bag, 20))))
    neck = ellipse_mask(W, W, (c - 150, 200, c + 150, 300))
    img = over(img, solid(W, W, OUTLINE, dilate(neck, 8)))
    img = over(img, clip(vgradient(W, W, [(0, INDIGO[0]), (1, INDIGO[2])]), neck))
    cord = rrect_mask(W, W, (c - 140, 272, c + 140, 300), 14)
    img = over(img, solid(W, W, PAL["gold"], cord))
    knot = ellipse_mask(W, W, (c + 110, 262, c + 170, 322))
    img = over(img, solid(W, W, PAL["gold_dark"], dilate(knot, 5)))
    img = over(img, solid(W, W, PAL["gold"], knot))
    for x, y in ((c - 240, 720), (c - 100, 740), (c + 60, 735), (c + 210, 725), (c - 170, 660), (c + 150, 670)):
        img = _coin_disc(img, W, x, y, 70)
    coin = items.sprite_for("item_coin")
    img = _paste(img, coin, c, 150, 260, 8)
    img = sparkle(img, W - 130, 140, 34)
    return img.resize((size, size), Image.LANCZOS)


def chest(size=200):
    pic = _chest(LACQUER, lambda W, c, y: text_mask(W, W, "千", 96, (c, y)), True, 420)
    return pic.resize((size, size), Image.LANCZOS)


def gift_box(grand, size=230):
    """A festival gift box with the items peeking out; the big set is a two-tier box."""
    W = size * 4
    c = W / 2
    img = canvas(W, W)
    img = over(img, fade_edges(glow(ellipse_mask(W, W, (80, 80, W - 80, W - 60)), 80,
                                    with_alpha(PAL["gold_light"], 170 if grand else 120)), 0.35))
    icons = ["item_hammer", "item_magatama", "item_bomb", "item_omamori", "item_jyuzu"]
    for i, (dx, dy, ang) in enumerate(((-200, 330, 20), (-70, 280, 8), (70, 285, -6), (200, 330, -20),
                                       (0, 230, 0))[: 5 if grand else 3]):
        img = _paste(img, items.sprite_for(icons[i]), c + dx, dy, 300, ang)
    body_top = 430
    body = rrect_mask(W, W, (150, body_top, W - 150, W - 70), 34)
    colours = LACQUER if grand else [hexc("#f6a6c1"), hexc("#d9608a"), hexc("#7a2346")]
    img = over(img, shadow(body, 0, 16, 16))
    img = over(img, solid(W, W, OUTLINE, dilate(body, 9)))
    img = over(img, clip(radial(W, W, c - 160, body_top + 60, W * 0.8,
                                [(0, lighten(colours[0], 0.2)), (0.5, colours[1]), (1, colours[2])]), body))
    if grand:
        seam = rrect_mask(W, W, (150, body_top + 170, W - 150, body_top + 186), 4)
        img = over(img, solid(W, W, darken(colours[2], 0.3), seam))
    band = ImageChops.multiply(rrect_mask(W, W, (c - 34, 0, c + 34, W), 6), body)
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), band))
    band = ImageChops.multiply(rrect_mask(W, W, (0, body_top + 90, W, body_top + 150), 6), body)
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), band))
    # The bow.
    for side in (-1, 1):
        loop = soften(poly_mask(W, W, [(c, body_top + 20), (c + side * 170, body_top - 80),
                                       (c + side * 190, body_top + 60)]), 20)
        img = over(img, solid(W, W, OUTLINE, dilate(loop, 7)))
        img = over(img, clip(radial(W, W, c + side * 110, body_top - 30, 200,
                                    [(0, PAL["gold_light"]), (1, PAL["gold"])]), loop))
    knot = ellipse_mask(W, W, (c - 50, body_top - 30, c + 50, body_top + 60))
    img = over(img, solid(W, W, OUTLINE, dilate(knot, 7)))
    img = over(img, clip(radial(W, W, c - 20, body_top, 80, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), knot))
    mark = text_mask(W, W, "祭" if grand else "福", 150, (c - 190, body_top + 260))
    img = over(img, solid(W, W, PAL["cream"], mark))
    for x, y, r in ((120, 160, 36), (W - 120, 200, 30), (W - 170, W - 160, 24)):
        img = sparkle(img, x, y, r)
    return img.resize((size, size), Image.LANCZOS)


def pictures():
    """Every shop picture by its path under assets/ (without .png)."""
    out = {
        "Shop/card_frame": lambda: card_frame(False), "Shop/card_frame_set": lambda: card_frame(True, 600, 430),
        "Shop/item_strip": item_strip, "Shop/sold_out": sold_out,
        "Shop/coin_pack_first": lambda: coin_pile(6, label="初"), "Shop/coin_pack_100": lambda: coin_pile(3),
        "Shop/coin_pack_550": purse, "Shop/coin_pack_1200": chest,
        "Shop/item_set_starter": lambda: gift_box(False), "Shop/item_set_3": lambda: gift_box(True),
    }
    for kind in BADGE_COLOURS:
        out[f"Shop/badge_{kind}"] = (lambda k: lambda: badge(k))(kind)
    for word in COIN_ITEMS:
        out[f"Shop/{word}_x3"] = (lambda w: lambda: fanned_items(w))(word)
    return out
