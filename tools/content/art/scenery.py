"""Pieces of festival scenery that the full-screen pictures are built from."""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (PAL, blur, canvas, clip, darken, dilate, ellipse_mask, fade_edges, glow, hexc,
                   lighten, mask, mix, over, poly_mask, radial, rrect_mask, shadow, solid,
                   text_mask, vgradient, with_alpha)

W, H = 1080, 1920


def paste(base, sprite, x, y):
    """Composites sprite with its centre at (x, y), cropping at the borders."""
    sx, sy = int(x - sprite.width / 2), int(y - sprite.height / 2)
    l, t = max(0, sx), max(0, sy)
    r, b = min(base.width, sx + sprite.width), min(base.height, sy + sprite.height)
    if r <= l or b <= t:
        return
    base.alpha_composite(sprite.crop((l - sx, t - sy, r - sx, b - sy)), (l, t))


def aa_mask(w, h, draw, scale=2):
    """A mask drawn at scale times the size by draw(ImageDraw, scale), then scaled down."""
    m = Image.new("L", (w * scale, h * scale), 0)
    draw(ImageDraw.Draw(m), scale)
    return m.resize((w, h), Image.LANCZOS)


def stars(img, rng, count, y_max, w=W):
    layer = canvas(img.width, img.height)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, 1) ** 1.6 * y_max
        r = rng.choice([0.8, 1.0, 1.2, 1.6, 2.2, 2.8])
        a = int(rng.randint(120, 255) * (1 - 0.6 * y / y_max))
        col = rng.choice([(255, 255, 255), (255, 240, 210), (210, 225, 255)])
        d.ellipse((x - r, y - r, x + r, y + r), fill=col + (a,))
    img = over(img, blur(layer, 3))
    return over(img, layer)


def moon(img, cx, cy, r, col=hexc("#fff1c8"), halo=hexc("#ffe9b0")):
    w, h = img.size
    img = over(img, radial(w, h, cx, cy, r * 5, [(0, with_alpha(halo, 110)),
                                                 (0.25, with_alpha(halo, 40)),
                                                 (1, with_alpha(halo, 0))]))
    disc = ellipse_mask(w, h, (cx - r, cy - r, cx + r, cy + r))
    img = over(img, clip(radial(w, h, cx - r * 0.3, cy - r * 0.3, r * 1.6,
                                [(0, lighten(col, 0.5)), (0.6, col), (1, darken(col, 0.12))]), disc))
    spots = canvas(w, h)
    d = ImageDraw.Draw(spots)
    for dx, dy, rr in ((0.3, -0.2, 0.22), (-0.35, 0.25, 0.16), (0.1, 0.45, 0.12), (-0.2, -0.4, 0.1)):
        x, y = cx + dx * r, cy + dy * r
        d.ellipse((x - rr * r, y - rr * r, x + rr * r, y + rr * r), fill=with_alpha(darken(col, 0.3), 40))
    return over(img, clip(blur(spots, 3), disc))


_LANTERN_CACHE = {}


def lantern_sprite(lw, lh, body=PAL["lantern"], mark=None, lit=True):
    key = (lw, lh, body, mark, lit)
    if key in _LANTERN_CACHE:
        return _LANTERN_CACHE[key]
    s = 3
    pw, ph = int(lw * 2.6) * s, int(lh * 2.0) * s
    cx, cy = pw // 2, ph // 2
    bw, bh = lw * s, lh * s
    img = canvas(pw, ph)
    m = ellipse_mask(pw, ph, (cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2))
    if lit:
        img = over(img, fade_edges(glow(dilate(m, bw * 0.2), bw * 0.45, with_alpha(PAL["glow"], 190)),
                                   0.4))
    img = over(img, solid(pw, ph, darken(body, 0.6), dilate(m, 2 * s)))
    core = lighten(body, 0.75) if lit else lighten(body, 0.2)
    img = over(img, clip(radial(pw, ph, cx, cy, bw * 0.62, [(0, hexc("#fff6d0") if lit else core),
                                                             (0.35, lighten(body, 0.35) if lit else body),
                                                             (1, darken(body, 0.25))], ry=bh * 0.62), m))
    ribs = canvas(pw, ph)
    d = ImageDraw.Draw(ribs)
    n = 7
    for i in range(1, n):
        y = cy - bh / 2 + bh * i / n
        d.line((0, y, pw, y), fill=with_alpha(darken(body, 0.5), 90), width=max(1, s))
    img = over(img, clip(ribs, m))
    if mark:
        t = text_mask(pw, ph, mark, int(bh * 0.42), (cx, cy))
        img = over(img, solid(pw, ph, with_alpha(hexc("#2a1010"), 200), t))
    for y0, y1 in ((cy - bh / 2 - bh * 0.07, cy - bh / 2 + bh * 0.05),
                   (cy + bh / 2 - bh * 0.05, cy + bh / 2 + bh * 0.07)):
        cap = rrect_mask(pw, ph, (cx - bw * 0.3, y0, cx + bw * 0.3, y1), 2 * s)
        img = over(img, solid(pw, ph, hexc("#1e1418"), cap))
    tassel = poly_mask(pw, ph, [(cx - bw * 0.06, cy + bh / 2 + bh * 0.07), (cx + bw * 0.06, cy + bh / 2 + bh * 0.07),
                               (cx + bw * 0.1, cy + bh / 2 + bh * 0.3), (cx - bw * 0.1, cy + bh / 2 + bh * 0.3)])
    img = over(img, solid(pw, ph, darken(body, 0.3), tassel))
    out = img.resize((pw // s, ph // s), Image.LANCZOS)
    _LANTERN_CACHE[key] = out
    return out


def catenary(p0, p1, sag, n=40):
    (x0, y0), (x1, y1) = p0, p1
    return [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)) for t in
            (i / n for i in range(n + 1))]


def lantern_string(img, p0, p1, sag, count, lw, lh, colours, marks=None, rope=hexc("#1a1020")):
    pts = catenary(p0, p1, sag, 80)
    d = ImageDraw.Draw(img)
    d.line(pts, fill=rope, width=3, joint="curve")
    for i in range(count):
        t = (i + 0.5) / count
        x = p0[0] + (p1[0] - p0[0]) * t
        y = p0[1] + (p1[1] - p0[1]) * t + sag * 4 * t * (1 - t)
        d.line((x, y, x, y + lh * 0.25), fill=rope, width=2)
        mark = marks[i % len(marks)] if marks else None
        paste(img, lantern_sprite(lw, lh, colours[i % len(colours)], mark), x, y + lh * 0.25 + lh / 2)
    return img


def torii_masks(w, h, cx, base_y, width, height):
    """The gate's whole shape and its top beam (kasagi) alone."""
    def beam_points(X, top, Wd, Ht):
        pts = []
        for i in range(41):
            t = i / 40
            x = X - Wd / 2 + Wd * t
            y = top + Ht * 0.06 * (1 - (2 * t - 1) ** 2) - Ht * 0.045 * abs(2 * t - 1) ** 4
            pts.append((x, y))
        return pts + [(x, y + Ht * 0.075) for x, y in reversed(pts)]

    def draw_all(d, s):
        X, B, Wd, Ht = cx * s, base_y * s, width * s, height * s
        pil = Wd * 0.085
        for side in (-1, 1):
            px = X + side * Wd * 0.34
            d.polygon([(px - pil * 0.55, B - Ht * 0.86), (px + pil * 0.55, B - Ht * 0.86),
                       (px + pil * 0.7, B), (px - pil * 0.7, B)], fill=255)
            d.rectangle((px - pil * 0.9, B - Ht * 0.05, px + pil * 0.9, B), fill=255)
        top = B - Ht
        d.polygon(beam_points(X, top, Wd, Ht), fill=255)
        d.rectangle((X - Wd * 0.44, top + Ht * 0.15, X + Wd * 0.44, top + Ht * 0.21), fill=255)
        d.rectangle((X - Wd * 0.47, top + Ht * 0.31, X + Wd * 0.47, top + Ht * 0.365), fill=255)
        d.rectangle((X - Wd * 0.035, top + Ht * 0.1, X + Wd * 0.035, top + Ht * 0.33), fill=255)

    def draw_beam(d, s):
        d.polygon(beam_points(cx * s, (base_y - height) * s, width * s, height * s), fill=255)

    return aa_mask(w, h, draw_all), aa_mask(w, h, draw_beam)


def torii(img, cx, base_y, width, height, lit=True, col=PAL["vermilion"]):
    w, h = img.size
    m, beam = torii_masks(w, h, cx, base_y, width, height)
    if not lit:
        img = over(img, solid(w, h, col, m))
        return over(img, solid(w, h, darken(col, 0.5), beam))
    img = over(img, shadow(m, 6, 10, 10, (10, 4, 20, 120)))
    shade = vgradient(w, h, [(0, lighten(col, 0.25)), (0.6, col), (1, darken(col, 0.45))])
    img = over(img, clip(shade, m))
    side = canvas(w, h)
    ImageDraw.Draw(side).rectangle((cx, 0, w, h), fill=(20, 0, 20, 70))
    img = over(img, clip(side, m))
    # The black roof of the top beam, with a thin lit edge under it.
    lower = beam.transform(beam.size, Image.AFFINE, (1, 0, 0, 0, 1, -height * 0.045))
    roof = ImageChops.subtract(beam, lower)
    img = over(img, solid(w, h, hexc("#1c1218"), roof))
    return over(img, solid(w, h, with_alpha(lighten(col, 0.5), 160),
                           ImageChops.subtract(ImageChops.multiply(dilate(roof, 3), beam), roof)))


def ridge(rng, base_y, amp, rough, w=W, step=12):
    """A smooth random skyline as a polygon down to the bottom."""
    pts, y = [], base_y
    vel = 0
    for x in range(-step, w + 2 * step, step):
        vel = vel * 0.85 + rng.uniform(-rough, rough)
        y = base_y + amp * math.sin(x / w * math.pi * rng.uniform(1.4, 1.6)) + vel * 3
        pts.append((x, y))
    return pts + [(w + step, 4000), (-step, 4000)]


def hills(img, rng, base_y, amp, rough, top_col, bottom_col):
    w, h = img.size
    m = poly_mask(w, h, ridge(rng, base_y, amp, rough, w))
    m = blur(m, 1)
    return over(img, clip(vgradient(w, h, [(base_y / h - 0.05, top_col), (1, bottom_col)]), m))


def petal_sprite(size, angle, col=PAL["sakura"]):
    s = 4
    p = canvas(size * s, size * s)
    c = size * s / 2
    m = ellipse_mask(size * s, size * s, (c - c * 0.45, c - c * 0.9, c + c * 0.45, c + c * 0.9))
    notch = poly_mask(size * s, size * s, [(c - c * 0.15, c - c * 0.95), (c, c - c * 0.6),
                                           (c + c * 0.15, c - c * 0.95)])
    m = ImageChops.subtract(m, notch)
    p = over(p, clip(vgradient(size * s, size * s, [(0, lighten(col, 0.6)), (1, col)]), m))
    return p.rotate(angle, resample=Image.BICUBIC).resize((size, size), Image.LANCZOS)


def petals(img, rng, count, y0=0, y1=H, size=(14, 30), col=PAL["sakura"]):
    for _ in range(count):
        sp = petal_sprite(rng.randint(*size), rng.uniform(0, 360), col)
        if rng.random() < 0.35:
            sp = blur(sp, 1.5)
        paste(img, sp, rng.uniform(0, img.width), rng.uniform(y0, y1))
    return img


def blossom_branch(img, rng, start, angle, length, depth=5, width=26):
    """A cherry branch drawn from start, with blossom clusters at its tips."""
    w, h = img.size
    wood = mask(w * 2, h * 2)
    d = ImageDraw.Draw(wood)
    tips = []

    def grow(x, y, a, L, wd, k):
        x2, y2 = x + math.cos(a) * L, y + math.sin(a) * L
        mx, my = (x + x2) / 2 + rng.uniform(-L, L) * 0.12, (y + y2) / 2 + rng.uniform(-L, L) * 0.12
        d.line([(x * 2, y * 2), (mx * 2, my * 2), (x2 * 2, y2 * 2)], fill=255, width=int(wd * 2),
               joint="curve")
        if k == 0:
            tips.append((x2, y2))
            return
        tips.append((mx, my))
        for da in (-0.5, 0.45) if k > 1 else (-0.6, 0.0, 0.6):
            grow(x2, y2, a + da + rng.uniform(-0.2, 0.2), L * rng.uniform(0.6, 0.78),
                 max(2, wd * 0.62), k - 1)

    grow(start[0], start[1], angle, length, width, depth)
    wood = wood.resize((w, h), Image.LANCZOS)
    img = over(img, solid(w, h, hexc("#2a1420"), wood))
    bloom = canvas(w, h)
    bd = ImageDraw.Draw(bloom)
    for x, y in tips:
        for _ in range(rng.randint(6, 12)):
            bx, by = x + rng.gauss(0, 26), y + rng.gauss(0, 20)
            r = rng.uniform(9, 22)
            col = mix(PAL["sakura"], PAL["sakura_light"], rng.random())
            bd.ellipse((bx - r, by - r, bx + r, by + r), fill=with_alpha(col, rng.randint(170, 240)))
    img = over(img, glow(bloom.getchannel("A"), 18, with_alpha(PAL["sakura_light"], 110)))
    img = over(img, bloom)
    dots = canvas(w, h)
    dd = ImageDraw.Draw(dots)
    for x, y in tips:
        for _ in range(4):
            bx, by = x + rng.gauss(0, 20), y + rng.gauss(0, 16)
            dd.ellipse((bx - 3, by - 3, bx + 3, by + 3), fill=hexc("#c23c6a", 200))
    return over(img, dots)


def firework(img, rng, cx, cy, r, col, rays=44):
    w, h = img.size
    layer = canvas(w, h)
    d = ImageDraw.Draw(layer)
    for ring, (count, reach, tint) in enumerate(((rays, 1.0, 0.0), (rays // 2, 0.55, 0.6))):
        for i in range(count):
            a = 2 * math.pi * (i + 0.5 * ring) / count + rng.uniform(-0.04, 0.04)
            rr = r * reach * rng.uniform(0.88, 1.04)
            prev = None
            for k in range(18):
                t = (k + 1) / 18
                x = cx + math.cos(a) * rr * t
                y = cy + math.sin(a) * rr * t + (t ** 3) * r * 0.12
                if prev and t > 0.3:
                    c = mix(lighten(col, 0.8), lighten(col, tint), t)
                    d.line([prev, (x, y)], fill=with_alpha(c, int(255 * (t - 0.3) / 0.7)),
                           width=max(1, int(1 + 3 * t)))
                prev = (x, y)
            tip = 3.5 if ring == 0 else 2.5
            d.ellipse((prev[0] - tip, prev[1] - tip, prev[0] + tip, prev[1] + tip),
                      fill=(255, 255, 240, 255))
    for _ in range(60):
        a, t = rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.15)
        x, y = cx + math.cos(a) * r * t, cy + math.sin(a) * r * t + t ** 3 * r * 0.14
        d.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=with_alpha(lighten(col, 0.6), 200))
    img = over(img, radial(w, h, cx, cy, r * 1.4, [(0, with_alpha(col, 90)), (0.5, with_alpha(col, 30)),
                                                   (1, with_alpha(col, 0))]))
    img = over(img, blur(layer, 7))
    img = over(img, layer)
    return img


def reflect(img, y0, depth, tint=hexc("#0c1030", 140)):
    """Mirrors the picture above y0 into water below it."""
    src = img.crop((0, int(y0 - depth), img.width, int(y0))).transpose(Image.FLIP_TOP_BOTTOM)
    src = blur(src, 6)
    ripple = canvas(src.width, src.height)
    d = ImageDraw.Draw(ripple)
    for y in range(0, src.height, 7):
        d.line((0, y, src.width, y), fill=(0, 0, 0, 60), width=2)
    src = over(src, ripple)
    src = over(src, canvas(src.width, src.height, tint))
    fade = vgradient(src.width, src.height, [(0, (0, 0, 0, 230)), (1, (0, 0, 0, 90))])
    src.putalpha(ImageChops.multiply(src.getchannel("A"), fade.getchannel("A")))
    img.alpha_composite(src, (0, int(y0)))
    return img


def bokeh(img, rng, count, y0, y1, cols, rmin=10, rmax=40):
    layer = canvas(img.width, img.height)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y, r = rng.uniform(0, img.width), rng.uniform(y0, y1), rng.uniform(rmin, rmax)
        d.ellipse((x - r, y - r, x + r, y + r), fill=with_alpha(rng.choice(cols), rng.randint(30, 90)))
    return over(img, blur(layer, 4))


def onibi(img, cx, cy, size, col=hexc("#b45aff")):
    w, h = img.size
    m = aa_mask(w, h, lambda d, s: (d.ellipse(((cx - size * 0.5) * s, (cy - size * 0.5) * s,
                                               (cx + size * 0.5) * s, (cy + size * 0.5) * s), fill=255),
                                    d.polygon([((cx - size * 0.48) * s, cy * s),
                                               ((cx + size * 0.05) * s, (cy - size * 1.6) * s),
                                               ((cx + size * 0.48) * s, cy * s)], fill=255)))
    img = over(img, glow(dilate(m, size * 0.3), size * 0.6, with_alpha(col, 200)))
    img = over(img, clip(radial(w, h, cx, cy, size * 1.2, [(0, hexc("#ffffff")),
                                                           (0.4, lighten(col, 0.5)),
                                                           (1, col)]), m))
    return img


def fog(img, y, height, alpha=90, col=(220, 200, 255)):
    w, h = img.size
    band = canvas(w, h)
    ImageDraw.Draw(band).rectangle((0, y - height / 2, w, y + height / 2), fill=col + (alpha,))
    return over(img, blur(band, height * 0.4))


def stall(img, x, base_y, w, h, awning, sign, rng):
    """A festival food stall (yatai) seen from the front, lit from inside."""
    W_, H_ = img.size
    body = rrect_mask(W_, H_, (x, base_y - h * 0.62, x + w, base_y), 6)
    img = over(img, clip(vgradient(W_, H_, [(0, hexc("#5a3020")), (1, hexc("#2a140c"))]), body))
    inside = rrect_mask(W_, H_, (x + w * 0.06, base_y - h * 0.58, x + w * 0.94, base_y - h * 0.22), 4)
    img = over(img, clip(vgradient(W_, H_, [(0, hexc("#ffd98a")), (1, hexc("#e0803a"))]), inside))
    img = over(img, glow(inside, 40, with_alpha(PAL["glow"], 150)))
    counter = rrect_mask(W_, H_, (x - w * 0.02, base_y - h * 0.24, x + w * 1.02, base_y - h * 0.16), 3)
    img = over(img, solid(W_, H_, hexc("#7a4426"), counter))
    stripes = canvas(W_, H_)
    sd = ImageDraw.Draw(stripes)
    n = 8
    top = base_y - h
    for i in range(n):
        sx = x - w * 0.04 + (w * 1.08) * i / n
        sd.rectangle((sx, top, sx + w * 1.08 / n, top + h * 0.3), fill=awning[i % 2])
        sd.pieslice((sx, top + h * 0.3 - w * 1.08 / n / 2, sx + w * 1.08 / n,
                     top + h * 0.3 + w * 1.08 / n / 2), 0, 180, fill=awning[i % 2])
    img = over(img, shadow(stripes.getchannel("A"), 0, 6, 6))
    img = over(img, stripes)
    shade = vgradient(W_, H_, [(top / H_, (0, 0, 0, 0)), ((top + h * 0.35) / H_, (0, 0, 0, 70))])
    img = over(img, clip(shade, stripes.getchannel("A")))
    board = rrect_mask(W_, H_, (x + w * 0.2, top - h * 0.2, x + w * 0.8, top + h * 0.02), 8)
    img = over(img, solid(W_, H_, hexc("#2a1410"), dilate(board, 3)))
    img = over(img, clip(vgradient(W_, H_, [(0, PAL["cream"]), (1, PAL["paper"])]), board))
    t = text_mask(W_, H_, sign, int(h * 0.14), (x + w / 2, top - h * 0.09))
    img = over(img, solid(W_, H_, hexc("#a0261c"), t))
    for lx in (x + w * 0.08, x + w * 0.92):
        paste(img, lantern_sprite(int(w * 0.12), int(w * 0.16), PAL["lantern"]), lx, top + h * 0.42)
    return img
