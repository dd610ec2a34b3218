"""Gimmick pictures: the hell switch ("Gimmick_Kao2Hell"), a fireworks effect, tutorial pages.

Full-screen pieces are 1080 x 1920 overlays, transparent where the board should show. Pictures
with words come twice: Japanese under the plain name, English with "_en".
"""
import functools
import math

from PIL import Image, ImageChops, ImageDraw

from . import blocks, chara, scenery as sc, slots, ui
from .base import (BLOCK_RGB, PAL, blur, canvas, clip, dilate, ellipse_mask, erode, fade_edges,
                   glow, hexc, mask, over, poly_mask, radial, rng_for, rrect_mask, shadow, solid,
                   sparkle, text_mask, vgradient, with_alpha)

W, H = 1080, 1920
SEED = 666
INK = hexc("#2a1d2e")


def outlined_text(img, text, size, centre, fill, edge=INK, edge_w=8, glow_col=None):
    w, h = img.size
    t = text_mask(w, h, text, size, centre)
    if glow_col:
        img = over(img, glow(dilate(t, edge_w), size * 0.25, glow_col))
    img = over(img, shadow(dilate(t, edge_w), 0, max(2, size // 16), 3))
    img = over(img, solid(w, h, edge, dilate(t, edge_w)))
    if isinstance(fill, Image.Image):
        return over(img, clip(fill, t))
    return over(img, solid(w, h, fill, t))


# ---- the hell switch

def hell_flash():
    """A red burst from the middle of the screen, smooth enough to be drawn at half size and
    stretched over the screen (540 x 960)."""
    w, h = W // 2, H // 2
    img = radial(w, h, w / 2, h / 2, 650, [(0, hexc("#fff0c0", 235)), (0.12, hexc("#ff7a3a", 210)),
                                           (0.45, hexc("#c0182a", 170)), (1, hexc("#3a0010", 200))])
    rays = mask(w, h)
    d = ImageDraw.Draw(rays)
    rng = rng_for("flash", SEED)
    for i in range(16):
        a = 2 * math.pi * i / 16 + rng.uniform(-0.06, 0.06)
        spread = rng.uniform(0.03, 0.06)
        d.polygon([(w / 2, h / 2), (w / 2 + math.cos(a - spread) * 700, h / 2 + math.sin(a - spread) * 700),
                   (w / 2 + math.cos(a + spread) * 700, h / 2 + math.sin(a + spread) * 700)], fill=255)
    return over(img, solid(w, h, hexc("#ffd0a0", 80), blur(rays, 16)))


def hell_cracks():
    """The world breaking like glass: cracks from the middle with a red glow along them."""
    rng = rng_for("cracks", SEED)
    m = mask(W, H)
    d = ImageDraw.Draw(m)
    cx, cy = 540, 900
    spokes = []
    for i in range(13):
        a = 2 * math.pi * i / 13 + rng.uniform(-0.15, 0.15)
        pts, r = [(cx, cy)], 0
        while r < 1500:
            r += rng.uniform(70, 160)
            a += rng.uniform(-0.12, 0.12)
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        spokes.append(pts)
        d.line(pts, fill=255, width=rng.choice([5, 6, 8]), joint="curve")
    for ring in (170, 390, 700):
        for k in range(len(spokes)):
            p0, p1 = spokes[k], spokes[(k + 1) % len(spokes)]
            i0 = min(range(len(p0)), key=lambda j: abs(math.dist(p0[j], (cx, cy)) - ring))
            i1 = min(range(len(p1)), key=lambda j: abs(math.dist(p1[j], (cx, cy)) - ring))
            if rng.random() < 0.8:
                mid = ((p0[i0][0] + p1[i1][0]) / 2 + rng.uniform(-20, 20),
                       (p0[i0][1] + p1[i1][1]) / 2 + rng.uniform(-20, 20))
                d.line([p0[i0], mid, p1[i1]], fill=255, width=4, joint="curve")
    img = canvas(W, H)
    img = over(img, glow(dilate(m, 6), 18, hexc("#ff2a3a", 230)))
    img = over(img, solid(W, H, hexc("#fff2f0"), m))
    shards = canvas(W, H)
    sd = ImageDraw.Draw(shards)
    for _ in range(40):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(8, 26)
        a = rng.uniform(0, math.pi)
        sd.polygon([(x + math.cos(a + k * 2.1) * r * rng.uniform(0.6, 1.2),
                     y + math.sin(a + k * 2.1) * r * rng.uniform(0.6, 1.2)) for k in range(3)],
                   fill=(255, 220, 220, 180))
    return over(img, shards)


def flame_strip(img, rng, base_y, height, count, cols):
    """A row of flame tongues rising from base_y."""
    w, h = img.size
    for layer, (col_out, col_in, scale) in enumerate(cols):
        m = mask(w, h)
        d = ImageDraw.Draw(m)
        for i in range(count + 2):
            x = (i - 0.5) * w / count + rng.uniform(-20, 20)
            top = base_y - height * scale * rng.uniform(0.55, 1.0)
            half = w / count * 0.75
            pts = [(x - half, base_y + 40)]
            for k in range(9):
                t = k / 8
                pts.append((x - half * (1 - t) + math.sin(t * 5 + i) * 12, base_y - (base_y - top) * t ** 0.8))
            for k in range(9):
                t = 1 - k / 8
                pts.append((x + half * (1 - t) + math.sin(t * 4 + i) * 12, base_y - (base_y - top) * t ** 0.8))
            pts.append((x + half, base_y + 40))
            d.polygon(pts, fill=255)
        m = blur(m, 6).point(lambda v: 255 if v >= 128 else 0)
        m = ImageChops.multiply(m, vgradient(w, h, [(0, (0, 0, 0, 255))]).getchannel("A"))
        img = over(img, glow(m, 24, with_alpha(col_out, 170)))
        img = over(img, clip(vgradient(w, h, [((base_y - height) / h, col_in),
                                              (base_y / h, col_out)]), m))
    return img


def hell_frame():
    """The hell dressing: dark red edges, flames below, cursed lanterns above; clear middle."""
    rng = rng_for("frame", SEED)
    lum = Image.new("L", (W, H), 0)
    ImageDraw.Draw(lum).rounded_rectangle((110, 330, W - 110, H - 330), radius=200, fill=255)
    lum = blur(lum, 120)
    edge = ImageChops.invert(lum)
    img = solid(W, H, hexc("#3a0010", 230), edge)
    img = over(img, solid(W, H, hexc("#a0102a", 110), blur(ImageChops.subtract(edge, blur(edge, 60)), 30)))
    img = flame_strip(img, rng, H + 10, 330, 9, [(hexc("#a0102a"), hexc("#ff6a2a"), 1.0),
                                                 (hexc("#ff5a1a"), hexc("#ffe070"), 0.6)])
    for x, y, s in ((120, 300, 40), (960, 360, 44), (70, 1240, 30), (1010, 1160, 32)):
        img = sc.onibi(img, x, y, s, hexc("#c04cff"))
    for x, lw in ((170, 110), (910, 110), (540, 80)):
        lamp = cursed_lantern(lw)
        d = ImageDraw.Draw(img)
        d.line((x, 0, x, 70), fill=hexc("#14060c"), width=4)
        sc.paste(img, lamp, x, 70 + lamp.height / 2 - 10)
    return img


@functools.lru_cache(maxsize=None)
def cursed_lantern(lw):
    """The Hell block's lantern face, large."""
    sprite = blocks.hell_lantern()
    size = int(lw * 1.4)
    return sprite.resize((size, size), Image.LANCZOS)


def hell_banner(english):
    w, h = 900, 320
    s = 2
    img = canvas(w * s, h * s)
    rng = rng_for("banner", SEED)
    top, bot = 40 * s, (h - 40) * s
    pts = [(30 * s, top)]
    for i in range(1, 18):
        pts.append((30 * s + i * (w - 60) * s / 18, top + rng.uniform(-8, 8) * s))
    pts += [((w - 30) * s, top), ((w - 10) * s, h * s / 2), ((w - 30) * s, bot)]
    for i in range(17, 0, -1):
        pts.append((30 * s + i * (w - 60) * s / 18, bot + rng.uniform(-10, 10) * s))
    pts += [(30 * s, bot), (10 * s, h * s / 2)]
    m = poly_mask(w * s, h * s, pts)
    img = over(img, fade_edges(glow(dilate(m, 30 * s), 30 * s, hexc("#ff2a2a", 200)), 0.45))
    img = over(img, shadow(m, 0, 10 * s, 10 * s))
    img = over(img, solid(w * s, h * s, hexc("#ffcf5a"), dilate(m, 6 * s)))
    img = over(img, clip(vgradient(w * s, h * s, [(0, hexc("#3a0a14")), (0.5, hexc("#140408")),
                                                  (1, hexc("#3a0a14"))]), m))
    inner = erode(m, 16 * s)
    img = over(img, solid(w * s, h * s, with_alpha(hexc("#ffcf5a"), 160),
                          ImageChops.subtract(inner, erode(inner, 3 * s))))
    fill = vgradient(w * s, h * s, [(0.3, hexc("#fff2a0")), (0.55, hexc("#ff9a2a")), (0.8, hexc("#e0202a"))])
    text, size = ("HELL STAGE", 118) if english else ("地獄ステージ", 122)
    img = outlined_text(img, text, size * s, (w * s / 2, h * s / 2 - 6 * s), fill, hexc("#1a0006"),
                        9 * s, hexc("#ff3a2a", 200))
    for x in (80, w - 80):
        img = sc.onibi(img, x * s, (h / 2 + 26) * s, 22 * s, hexc("#c04cff"))
    return img.resize((w, h), Image.LANCZOS)


# ---- fireworks effect

def burst(colour):
    rng = rng_for("burst_" + colour, SEED)
    col = {"red": BLOCK_RGB["red"], "gold": PAL["gold"], "blue": BLOCK_RGB["blue"]}[colour]
    img = canvas(640, 640)
    img = sc.firework(img, rng, 320, 304, 264, col, rays=48)
    img = sparkle(img, 320, 304, 56)
    return fade_edges(img, 0.8).resize((320, 320), Image.LANCZOS)


# ---- tutorial pages

CELL = 84


@functools.lru_cache(maxsize=None)
def _block_sprite(bid):
    from content_data import BLOCK_BY_ID
    return blocks.sprite_for(BLOCK_BY_ID[bid])


@functools.lru_cache(maxsize=None)
def _tile(variant):
    return slots.sprite_for("slot_normal_" + variant).resize((CELL, CELL), Image.LANCZOS)


def mini_board(rows, tint=None):
    """rows: text top first, in the board legend; bosses drawn once over their rectangle."""
    from boards import BLOCK_LEGEND
    from content_data import BOSS_SIZE
    n_rows, n_cols = len(rows), len(rows[0])
    pad = 18
    w, h = n_cols * CELL + 2 * pad, n_rows * CELL + 2 * pad
    img = canvas(w, h)
    frame = rrect_mask(w, h, (0, 0, w - 1, h - 1), 30)
    img = over(img, shadow(frame, 0, 8, 8))
    img = over(img, clip(vgradient(w, h, [(0, hexc("#2a2458")), (1, hexc("#161238"))]), frame))
    img = over(img, solid(w, h, with_alpha(PAL["gold"], 200), ImageChops.subtract(frame, erode(frame, 5))))
    done = set()
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            img.alpha_composite(_tile("a" if (r + c) % 2 else "b"), (pad + c * CELL, pad + r * CELL))
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            bid = BLOCK_LEGEND.get(ch)
            if bid is None or bid >= 1000 or (r, c) in done:
                continue
            if bid in BOSS_SIZE:
                bw, bh = BOSS_SIZE[bid]
                sp = _block_sprite(bid).resize((bw * CELL, bh * CELL), Image.LANCZOS)
                done |= {(r + j, c + i) for i in range(bw) for j in range(bh)}
                img.alpha_composite(sp, (pad + c * CELL, pad + r * CELL))
            else:
                sp = _block_sprite(bid).resize((CELL - 6, CELL - 6), Image.LANCZOS)
                img.alpha_composite(sp, (pad + c * CELL + 3, pad + r * CELL + 3))
    if tint:
        img = over(img, clip(canvas(w, h, tint), frame))
    return img


def hand(angle=-25, size=150):
    """A pointing glove, finger tip at the top centre of the sprite."""
    s = 4
    S = size * s
    img = canvas(S, S)
    c = S / 2
    parts = [rrect_mask(S, S, (c - 0.26 * S, c - 0.02 * S, c + 0.22 * S, c + 0.4 * S), 0.12 * S),
             rrect_mask(S, S, (c - 0.07 * S, 0.04 * S, c + 0.07 * S, c + 0.12 * S), 0.07 * S)]
    for i, x in enumerate((c + 0.03 * S, c + 0.13 * S)):
        parts.append(rrect_mask(S, S, (x, c - 0.1 * S + i * 0.03 * S, x + 0.12 * S, c + 0.14 * S), 0.06 * S))
    parts.append(ellipse_mask(S, S, (c - 0.36 * S, c + 0.02 * S, c - 0.14 * S, c + 0.2 * S)))
    m = parts[0]
    for p in parts[1:]:
        m = ImageChops.lighter(m, p)
    cuff = rrect_mask(S, S, (c - 0.24 * S, c + 0.36 * S, c + 0.2 * S, c + 0.48 * S), 0.04 * S)
    img = over(img, shadow(ImageChops.lighter(m, cuff), 6 * s, 10 * s, 8 * s))
    img = over(img, solid(S, S, INK, dilate(ImageChops.lighter(m, cuff), 5 * s)))
    img = over(img, clip(radial(S, S, c - 0.1 * S, c - 0.1 * S, 0.6 * S, [(0, hexc("#ffffff")),
                                                                       (1, hexc("#e8dcd0"))]), m))
    img = over(img, solid(S, S, PAL["lantern"], cuff))
    for x in (c + 0.03 * S, c + 0.15 * S):
        ImageDraw.Draw(img).line((x, c + 0.05 * S, x, c + 0.16 * S), fill=with_alpha(INK, 150), width=2 * s)
    img = img.rotate(angle, center=(c, 0.06 * S), resample=Image.BICUBIC)
    return img.resize((size, size), Image.LANCZOS)


def swap_arrow(img, p0, p1, col=PAL["gold_light"]):
    """A double-headed curved arrow between two points (above them)."""
    w, h = img.size
    m = mask(w * 2, h * 2)
    d = ImageDraw.Draw(m)
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0) or 1
    bend = 46 if length < 200 else 90
    mx, my = (x0 + x1) / 2 + (y1 - y0) / length * bend, (y0 + y1) / 2 - (x1 - x0) / length * bend
    pts = [((1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t ** 2 * x1,
            (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t ** 2 * y1) for t in (i / 30 for i in range(31))]
    d.line([(x * 2, y * 2) for x, y in pts[3:-3]], fill=255, width=18, joint="curve")
    for (ax, ay), (bx, by) in ((pts[0], pts[4]), (pts[-1], pts[-5])):
        ang = math.atan2(ay - by, ax - bx)
        tip = (ax * 2, ay * 2)
        d.polygon([tip, ((ax - math.cos(ang - 0.6) * 30) * 2, (ay - math.sin(ang - 0.6) * 30) * 2),
                   ((ax - math.cos(ang + 0.6) * 30) * 2, (ay - math.sin(ang + 0.6) * 30) * 2)], fill=255)
    m = m.resize((w, h), Image.LANCZOS)
    img = over(img, solid(w, h, INK, dilate(m, 6)))
    return over(img, solid(w, h, col, m))


def point_at(img, x, y, angle=-20, size=130):
    """The glove with its finger tip on (x, y)."""
    sc.paste(img, hand(angle, size), x + size * 0.07, y + size * 0.44)
    return img


def ripple(img, x, y, r=56):
    w, h = img.size
    for k, rr in enumerate((r, r * 0.66)):
        ring = ImageChops.subtract(ellipse_mask(w, h, (x - rr, y - rr, x + rr, y + rr)),
                                   ellipse_mask(w, h, (x - rr + 7, y - rr + 7, x + rr - 7, y + rr - 7)))
        img = over(img, solid(w, h, with_alpha(PAL["gold_light"], 230 - k * 60), ring))
    return img


def hp_badge(img, x, y, value):
    w, h = img.size
    m = ellipse_mask(w, h, (x - 34, y - 34, x + 34, y + 34))
    img = over(img, shadow(m, 0, 4, 4))
    img = over(img, solid(w, h, INK, dilate(m, 5)))
    img = over(img, clip(radial(w, h, x - 10, y - 12, 50, [(0, hexc("#6a8aff")), (1, hexc("#0028ff"))]), m))
    return outlined_text(img, str(value), 38, (x, y - 2), hexc("#dddddd"), hexc("#000000"), 4)


TUTORIAL_BOARDS = {
    ("Tutorial_Boss", 1): ["BYGRBYG", "GBRYYGB", "YRYTTGY", "BGRTTBR"],
    ("Tutorial_Boss", 2): ["BYGRBYG", "GBRYYGB", "YYRTTGY", "BGRTTBR"],
    ("Tutorial_Boss", 3): ["BaGRBYG", "GBYRYGB", "YBGTTGY", "RGBTTBR"],
    ("Tutorial_Hell", 1): ["RBYRGBY", "YGBHYRB", "BYRGGBR", "GRBYBRG"],
    ("Tutorial_Hell", 2): ["RBYRGBY", "YGBGYRB", "BYRGGBR", "GRBYBRG"],
}
TUTORIAL_TEXT = {
    ("Tutorial_Boss", 1): ("ボスのとなりで", "ブロックをそろえて消そう！",
                           "Match blocks", "right next to the boss!"),
    ("Tutorial_Boss", 2): ("消すたびに体力が1へるよ。", "0にすればたおせる！",
                           "Every hit takes 1 HP.", "Bring it to 0 to beat it!"),
    ("Tutorial_Boss", 3): ("ボスは攻撃されると", "動いたり、じゃまをしたりするよ。",
                           "After a hit, a boss moves", "or drops things on the board!"),
    ("Tutorial_Hell", 1): ("あやしいちょうちんを", "タップすると…",
                           "Tap the suspicious", "lantern and..."),
    ("Tutorial_Hell", 2): ("地獄ステージに変わる！手数は", "もどるけど、コンティニューできないよ。",
                           "...the stage turns into Hell! Moves", "reset, but there are no continues."),
}
TUTORIAL_TITLE = {"Tutorial_Boss": ("ボスブロック", "Boss Blocks"),
                  "Tutorial_Hell": ("地獄ちょうちん", "The Hell Lantern")}
BOARD_TOP = 150


def tutorial_page(name, page, english):
    from content_data import GIMMICKS, PAGE_SIZE
    pw, ph = PAGE_SIZE
    img = ui.panel(pw, ph)
    count = GIMMICKS[name]["pages"]
    title = TUTORIAL_TITLE[name][1 if english else 0]
    img = outlined_text(img, title, 52, (pw / 2, 92), vgradient(pw, ph, [(0.09, PAL["gold_light"]),
                                                                          (0.17, PAL["glow"])]),
                        hexc("#7a1a14"), 7)
    img = outlined_text(img, f"{page}/{count}", 30, (pw - 120, 92), PAL["cream"], hexc("#7a1a14"), 5)
    hell_after = name == "Tutorial_Hell" and page == 2
    board = mini_board(TUTORIAL_BOARDS[(name, page)], tint=(200, 20, 40, 70) if hell_after else None)
    bx = int((pw - board.width) / 2)
    img.alpha_composite(board, (bx, BOARD_TOP))
    ox, oy = bx + 18, BOARD_TOP + 18

    def cell(c, r):
        return ox + c * CELL + CELL / 2, oy + r * CELL + CELL / 2

    if name == "Tutorial_Boss" and page == 1:
        img = swap_arrow(img, cell(1, 2), cell(2, 2))
        img = point_at(img, *cell(1, 2))
    elif name == "Tutorial_Boss" and page == 2:
        for r in range(1, 4):
            img = sparkle(img, *cell(2, r), 34, (255, 240, 180, 240))
        x, y = cell(4, 3)
        img = hp_badge(img, x + CELL / 2 - 8, y + CELL / 2 - 8, 11)
        img = outlined_text(img, "-1", 48, (cell(4, 1)[0] - 20, cell(4, 1)[1] + 14), hexc("#ff6a5a"),
                            INK, 6)
    elif name == "Tutorial_Boss" and page == 3:
        img = swap_arrow(img, cell(3, 2), cell(1, 0), hexc("#ff9a7a"))
        x, y = cell(4, 3)
        img = hp_badge(img, x + CELL / 2 - 8, y + CELL / 2 - 8, 10)
    elif name == "Tutorial_Hell" and page == 1:
        x, y = cell(3, 1)
        img = ripple(img, x, y)
        img = point_at(img, x, y, -10)
    else:
        flames = canvas(pw, ph)
        bottom = BOARD_TOP + board.height - 6
        flames = flame_strip(flames, rng_for("tutorial_flames", SEED), bottom + 30, 120, 8,
                             [(hexc("#c0102a"), hexc("#ff8a2a"), 1.0), (hexc("#ff6a1a"), hexc("#ffe070"), 0.55)])
        frame = rrect_mask(pw, ph, (bx + 6, BOARD_TOP + 6, bx + board.width - 6, bottom), 26)
        img = over(img, clip(flames, frame))
        sc.paste(img, cursed_lantern(80), bx + 20, BOARD_TOP + 20)
        sc.paste(img, cursed_lantern(80), bx + board.width - 20, BOARD_TOP + 20)
    lines = TUTORIAL_TEXT[(name, page)][2:] if english else TUTORIAL_TEXT[(name, page)][:2]
    size = 38 if english else 40
    for i, line in enumerate(lines):
        img = outlined_text(img, line, size, (pw / 2, 565 + i * 56), INK, PAL["cream"], 4)
    return img


def piece(name, part):
    """One picture of a gimmick: its piece name, or page_<n>[_en]."""
    english = part.endswith("_en")
    base = part[:-3] if english else part
    if base.startswith("page_"):
        return tutorial_page(name, int(base[5:]), english)
    if name == "Gimmick_Kao2Hell":
        return {"flash": hell_flash, "cracks": hell_cracks, "frame": hell_frame,
                "banner": lambda: hell_banner(english), "kao": lambda: chara.kao("surprised"),
                "kao_hell": lambda: chara.kao("hell", hell=True)}[base]()
    if name == "Gimmick_Fireworks":
        return burst(base[len("burst_"):])
    raise KeyError(f"{name}/{part}")
