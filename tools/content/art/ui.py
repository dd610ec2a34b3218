"""The UI kit: panel, buttons, badge, dim overlay, loading and no-network icons, toast bar.

Panels, buttons and the toast keep their decoration in the corners and plain edges between,
so they can be stretched as nine-slice pictures.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (PAL, blur, canvas, clip, darken, dilate, down, ellipse_mask, erode, hexc, mask,
                   noise_layer, over, radial, rng_for, rrect_mask, sakura_mask, shadow, soften,
                   solid, sparkle, vgradient, with_alpha)

SS = 2  # the UI pictures are large; twice their size is enough for clean edges


def panel(w=900, h=700):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    r = 56 * SS
    pad = 14 * SS
    outer = rrect_mask(W, H, (pad, pad, W - pad, H - pad - 8 * SS), r)
    img = over(img, shadow(outer, 0, 8 * SS, 8 * SS, (20, 8, 30, 140)))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#e2574a")), (0.5, PAL["vermilion"]),
                                          (1, hexc("#8e2320"))]), outer))
    gold = rrect_mask(W, H, (pad + 14 * SS, pad + 14 * SS, W - pad - 14 * SS,
                             H - pad - 22 * SS), r - 14 * SS)
    img = over(img, clip(vgradient(W, H, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), gold))
    inner = erode(gold, 5 * SS)
    paper = vgradient(W, H, [(0, hexc("#fffaf0")), (1, hexc("#f5e2c2"))])
    paper = over(paper, noise_layer(W, H, rng_for("panel", 1), 1.6 * SS, PAL["wood_light"],
                                    W * H // 4000, (10, 40)))
    img = over(img, clip(paper, inner))
    # A soft inner shade along the paper's edge.
    img = over(img, solid(W, H, (120, 70, 30, 60), ImageChops.subtract(inner, blur(erode(inner, 18 * SS), 10 * SS))))
    top_light = ImageChops.subtract(outer, outer.transform(outer.size, Image.AFFINE,
                                                           (1, 0, 0, 0, 1, -4 * SS)))
    img = over(img, solid(W, H, (255, 200, 180, 150), top_light))
    # Gold knots in the four corners.
    for cx, cy in ((pad + 40 * SS, pad + 40 * SS), (W - pad - 40 * SS, pad + 40 * SS),
                   (pad + 40 * SS, H - pad - 48 * SS), (W - pad - 40 * SS, H - pad - 48 * SS)):
        flower = sakura_mask(W, H, cx, cy, 22 * SS)
        img = over(img, solid(W, H, hexc("#7a4a10"), dilate(flower, 3 * SS)))
        img = over(img, clip(radial(W, H, cx - 5 * SS, cy - 5 * SS, 26 * SS,
                                    [(0, PAL["gold_light"]), (1, PAL["gold"])]), flower))
    return img.resize((w, h), Image.LANCZOS)


BUTTON_COLOURS = {
    "yes": [hexc("#ff8a5a"), hexc("#e8482e"), hexc("#a8261c")],
    "no": [hexc("#7a8ad8"), hexc("#3b4a9a"), hexc("#222a62")],
    "neutral": [hexc("#ffe08a"), hexc("#f2a83a"), hexc("#b9681c")],
}


def button(kind, w=360, h=140):
    W, H = w * SS, h * SS
    top, mid, low = BUTTON_COLOURS[kind]
    img = canvas(W, H)
    r = 52 * SS
    body = rrect_mask(W, H, (8 * SS, 6 * SS, W - 8 * SS, H - 18 * SS), r)
    base = rrect_mask(W, H, (8 * SS, 14 * SS, W - 8 * SS, H - 8 * SS), r)
    img = over(img, shadow(base, 0, 4 * SS, 5 * SS, (20, 8, 30, 130)))
    img = over(img, solid(W, H, darken(low, 0.35), base))
    img = over(img, solid(W, H, hexc("#3a1a12") if kind != "no" else hexc("#10122e"),
                          dilate(body, 3 * SS)))
    img = over(img, clip(vgradient(W, H, [(0, top), (0.55, mid), (1, low)]), body))
    rim = ImageChops.subtract(body, erode(body, 5 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold_light"], 200), rim))
    gloss = rrect_mask(W, H, (30 * SS, 16 * SS, W - 30 * SS, H // 2 - 6 * SS), 30 * SS)
    img = over(img, clip(vgradient(W, H, [(0, (255, 255, 255, 150)), (0.5, (255, 255, 255, 20))]),
                         blur(gloss, 3 * SS)))
    for x in (40 * SS, W - 40 * SS):
        img = sparkle(img, x, H // 2 - 8 * SS, 9 * SS, (255, 250, 230, 200))
    return img.resize((w, h), Image.LANCZOS)


def badge(size=120):
    W = size * 4
    img = canvas(W, W)
    c = W // 2
    m = ellipse_mask(W, W, (24, 24, W - 24, W - 32))
    img = over(img, shadow(m, 0, 10, 8))
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]),
                         dilate(m, 10)))
    inner = erode(m, 22)
    img = over(img, solid(W, W, hexc("#7a1a14"), dilate(inner, 4)))
    img = over(img, clip(radial(W, W, c - 60, c - 70, 300, [(0, hexc("#ff8a6a")),
                                                            (0.5, PAL["lantern"]),
                                                            (1, PAL["lantern_dark"])]), inner))
    cap = ImageChops.multiply(ellipse_mask(W, W, (c - 150, 50, c + 150, c - 10)), erode(inner, 16))
    img = over(img, solid(W, W, (255, 255, 255, 110), blur(cap, 8)))
    return down(img, size)


def overlay_dim():
    return canvas(4, 4, (8, 4, 20, 160))


def loading_icon(size=160):
    W = size * 4
    c = W // 2
    img = canvas(W, W)
    n = 8
    for i in range(n):
        a = math.radians(-90 + i * 360 / n)
        x, y = c + math.cos(a) * 210, c + math.sin(a) * 210
        alpha = int(255 * (0.25 + 0.75 * (i + 1) / n))
        petal = sakura_mask(W, W, x, y, 84, rot=-90 + i * 360 / n)
        img = over(img, shadow(petal, 0, 8, 6, (20, 8, 30, int(alpha * 0.5))))
        img = over(img, solid(W, W, with_alpha(hexc("#b04060"), alpha), dilate(petal, 6)))
        img = over(img, clip(radial(W, W, x, y, 70, [(0, with_alpha(hexc("#fff4f8"), alpha)),
                                                     (1, with_alpha(PAL["sakura"], alpha))]),
                             petal))
        dot = ellipse_mask(W, W, (x - 12, y - 12, x + 12, y + 12))
        img = over(img, solid(W, W, with_alpha(PAL["gold"], alpha), dot))
    return down(img, size)


def no_network(size=240):
    W = size * 4
    c = W // 2
    img = canvas(W, W)
    disc = ellipse_mask(W, W, (40, 40, W - 40, W - 40))
    img = over(img, shadow(disc, 0, 14, 12))
    img = over(img, clip(vgradient(W, W, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]),
                         dilate(disc, 12)))
    img = over(img, clip(radial(W, W, c, c - 120, 520, [(0, hexc("#3b3478")),
                                                        (1, PAL["night0"])]), disc))
    arcs = mask(W, W)
    d = ImageDraw.Draw(arcs)
    for r in (300, 210, 120):
        d.arc((c - r, c + 130 - r, c + r, c + 130 + r), 225, 315, fill=255, width=44)
    d.ellipse((c - 40, c + 90, c + 40, c + 170), fill=255)
    arcs = soften(arcs, 4)
    img = over(img, solid(W, W, with_alpha(PAL["cream"], 235), arcs))
    # The red slash across it.
    slash = mask(W, W)
    ImageDraw.Draw(slash).line((c - 230, c - 230, c + 230, c + 230), fill=255, width=64)
    slash = ImageChops.multiply(soften(slash, 6), erode(disc, 40))
    img = over(img, solid(W, W, PAL["night0"], dilate(slash, 18)))
    img = over(img, clip(vgradient(W, W, [(0, hexc("#ff6a5a")), (1, PAL["lantern_dark"])]), slash))
    return down(img, size)


def toast(w=800, h=120):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    m = rrect_mask(W, H, (8 * SS, 8 * SS, W - 8 * SS, H - 14 * SS), 46 * SS)
    img = over(img, shadow(m, 0, 4 * SS, 5 * SS, (10, 4, 20, 140)))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#3a3270", 235)), (1, hexc("#1a163c", 235))]),
                         m))
    rim = ImageChops.subtract(m, erode(m, 3 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold"], 220), rim))
    gl = rrect_mask(W, H, (40 * SS, 14 * SS, W - 40 * SS, H // 2 - 6 * SS), 24 * SS)
    img = over(img, clip(vgradient(W, H, [(0, (255, 255, 255, 60)), (1, (255, 255, 255, 0))]),
                         blur(gl, 3 * SS)))
    return img.resize((w, h), Image.LANCZOS)


def tab(w=420, h=130):
    """A tab face in cream paper with a gold rim, light enough to take a tint (the chosen tab
    is tinted yellow, the other stays white)."""
    W, H = w * SS, h * SS
    img = canvas(W, H)
    r = 48 * SS
    body = rrect_mask(W, H, (8 * SS, 6 * SS, W - 8 * SS, H - 16 * SS), r)
    base = rrect_mask(W, H, (8 * SS, 14 * SS, W - 8 * SS, H - 6 * SS), r)
    img = over(img, shadow(base, 0, 4 * SS, 5 * SS, (20, 8, 30, 130)))
    img = over(img, solid(W, H, hexc("#b9a27a"), base))
    img = over(img, solid(W, H, hexc("#5a3a1a"), dilate(body, 3 * SS)))
    img = over(img, clip(vgradient(W, H, [(0, hexc("#ffffff")), (0.6, hexc("#f7f1e4")),
                                          (1, hexc("#e6dac2"))]), body))
    rim = ImageChops.subtract(body, erode(body, 5 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold"], 230), rim))
    gloss = rrect_mask(W, H, (30 * SS, 16 * SS, W - 30 * SS, H // 2 - 8 * SS), 28 * SS)
    img = over(img, clip(vgradient(W, H, [(0, (255, 255, 255, 170)), (0.6, (255, 255, 255, 0))]),
                         blur(gloss, 3 * SS)))
    return img.resize((w, h), Image.LANCZOS)


def rock(w=840, h=320):
    """The cover of an area not reached yet: a dark veil, a heap of boulders bound by a sacred
    straw rope with paper streamers, and a gold padlock on the rope."""
    W, H = w * SS, h * SS
    rng = rng_for("rock", 7)
    img = solid(W, H, (18, 14, 40, 190), Image.new("L", (W, H), 255))
    # Boulders heaped along the bottom, back row first, each shaded from its upper left.
    from .base import poly_mask
    for y0, count, size in ((H * 0.70, 9, 110), (H * 0.90, 10, 100)):
        for i in range(count):
            cx = (i + 0.5 + rng.uniform(-0.25, 0.25)) * W / count
            cy = y0 + rng.uniform(-10, 10) * SS
            rx = size * SS * rng.uniform(0.8, 1.1) * 0.6
            ry = rx * rng.uniform(0.62, 0.78)
            pts = []
            for k in range(12):
                a = 2 * math.pi * k / 12
                rr = rng.uniform(0.86, 1.0)
                pts.append((cx + math.cos(a) * rx * rr, cy + math.sin(a) * ry * rr))
            m = soften(poly_mask(W, H, pts), 10 * SS)
            img = over(img, shadow(m, 0, 6 * SS, 6 * SS, (5, 3, 15, 150)))
            img = over(img, solid(W, H, hexc("#23253a"), dilate(m, 3 * SS)))
            img = over(img, clip(radial(W, H, cx - rx * 0.4, cy - ry * 0.5, rx * 2.0,
                                        [(0, hexc("#b8bdcc")), (0.55, hexc("#767c90")),
                                         (1, hexc("#3c4055"))]), m))
            moss = ImageChops.multiply(m, ellipse_mask(W, H, (cx - rx * 0.8, cy - ry * 1.05, cx + rx * 0.6,
                                                               cy - ry * 0.45)))
            img = over(img, solid(W, H, (110, 168, 92, 110), blur(moss, 3 * SS)))
    # The straw rope, sagging across, with its twist drawn as dark bands.
    rope = canvas(W, H)
    d = ImageDraw.Draw(rope)
    pts = [(x, H * 0.42 + math.sin(x / W * math.pi) * 26 * SS) for x in range(0, W + 1, 4 * SS)]
    d.line(pts, fill=hexc("#d9b56a"), width=26 * SS)
    for x in range(0, W, 22 * SS):
        y = H * 0.42 + math.sin(x / W * math.pi) * 26 * SS
        d.line([(x, y - 12 * SS), (x + 12 * SS, y + 12 * SS)], fill=hexc("#9c7a3a"), width=5 * SS)
    img = over(img, rope)
    # Zigzag paper streamers hanging from the rope: four folds stepping down to the right.
    paper = canvas(W, H)
    d = ImageDraw.Draw(paper)
    for i in range(1, 6):
        x = i * W / 6
        y = H * 0.42 + math.sin(x / W * math.pi) * 26 * SS + 8 * SS
        for k in range(4):
            left = x - 10 * SS + k * 7 * SS
            top = y + k * 20 * SS
            d.rectangle((left, top, left + 18 * SS, top + 22 * SS), fill=hexc("#fffaf0"))
    img = over(img, shadow(paper.split()[3], 0, 4 * SS, 3 * SS, (10, 5, 20, 140)))
    img = over(img, paper)
    # The padlock: a gold body with a dark keyhole, its shackle over the rope.
    cx, cy = W / 2, H * 0.5
    shackle = ImageChops.subtract(ellipse_mask(W, H, (cx - 44 * SS, cy - 92 * SS, cx + 44 * SS, cy - 4 * SS)),
                                  ellipse_mask(W, H, (cx - 26 * SS, cy - 74 * SS, cx + 26 * SS, cy - 22 * SS)))
    img = over(img, solid(W, H, hexc("#5a3a10"), dilate(shackle, 3 * SS)))
    img = over(img, clip(vgradient(W, H, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), shackle))
    body = rrect_mask(W, H, (cx - 62 * SS, cy - 40 * SS, cx + 62 * SS, cy + 58 * SS), 18 * SS)
    img = over(img, shadow(body, 0, 6 * SS, 6 * SS, (10, 5, 20, 170)))
    img = over(img, solid(W, H, hexc("#5a3a10"), dilate(body, 4 * SS)))
    img = over(img, clip(radial(W, H, cx - 24 * SS, cy - 20 * SS, 120 * SS,
                                [(0, PAL["gold_light"]), (0.6, PAL["gold"]), (1, PAL["gold_dark"])]), body))
    hole = ellipse_mask(W, H, (cx - 12 * SS, cy - 8 * SS, cx + 12 * SS, cy + 16 * SS))
    slot = rrect_mask(W, H, (cx - 5 * SS, cy + 8 * SS, cx + 5 * SS, cy + 38 * SS), 4 * SS)
    img = over(img, solid(W, H, hexc("#2a1d2e"), ImageChops.lighter(hole, slot)))
    img = sparkle(img, cx + 36 * SS, cy - 22 * SS, 10 * SS, (255, 250, 230, 220))
    return img.resize((w, h), Image.LANCZOS)


def pictures():
    """Every UI picture by its file name."""
    return {
        "panel": panel, "button_yes": lambda: button("yes"), "button_no": lambda: button("no"),
        "button": lambda: button("neutral"), "badge": badge, "overlay_dim": overlay_dim,
        "loading_icon": loading_icon, "no_network": no_network, "toast": toast, "tab": tab, "rock": rock,
    }
