"""Drawing helpers shared by every picture: palette, gradients, masks, shadows, glows, text.

Sprites are drawn SS times larger and scaled down at the end, which gives clean soft edges.
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


# One palette for the whole game: a warm summer festival at night.
PAL = {
    "night0": hexc("#120f2e"), "night1": hexc("#1e1a45"), "night2": hexc("#33285e"),
    "plum": hexc("#5a2c5e"), "dusk": hexc("#a0466a"), "horizon": hexc("#e07a5f"),
    "lantern": hexc("#e0483a"), "lantern_dark": hexc("#9c2a25"), "vermilion": hexc("#d9442e"),
    "gold": hexc("#f2c14e"), "gold_light": hexc("#ffe29a"), "gold_dark": hexc("#b9862c"),
    "glow": hexc("#ffb45a"), "cream": hexc("#fff4df"), "paper": hexc("#f6e6c8"),
    "sakura": hexc("#f6a6c1"), "sakura_light": hexc("#ffd9e6"), "wood": hexc("#7a4426"),
    "wood_light": hexc("#b3703f"), "ink": hexc("#2a1d2e"), "teal": hexc("#3aa6a0"),
    "indigo": hexc("#2c3a7a"), "white": (255, 255, 255, 255),
}

# The six block colours: distinct in hue and in lightness.
BLOCK_RGB = {
    "red": hexc("#ec4a4f"), "blue": hexc("#3b82e6"), "yellow": hexc("#f7c531"),
    "green": hexc("#3fbf6a"), "purple": hexc("#9d5ce0"), "orange": hexc("#f5862a"),
}


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def lighten(c, t):
    return mix(c, (255, 255, 255, c[3]), t)


def darken(c, t):
    return mix(c, (0, 0, 0, c[3]), t)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def canvas(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def mask(w, h):
    return Image.new("L", (w, h), 0)


def _stop_color(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0)
    return stops[-1][1]


def lut_map(lum, stops):
    """Colours an L image: value 0 takes the first stop, 255 the last."""
    cols = [_stop_color(stops, i / 255) for i in range(256)]
    chans = [lum.point([c[k] for c in cols]) for k in range(4)]
    return Image.merge("RGBA", chans)


def vgradient(w, h, stops):
    col = Image.new("L", (1, 256))
    col.putdata(list(range(256)))
    return lut_map(col, stops).resize((w, h), Image.BILINEAR)


def hgradient(w, h, stops):
    return vgradient(h, w, stops).rotate(90, expand=True).transpose(Image.FLIP_LEFT_RIGHT)


_RADIAL = None


def _radial_base():
    global _RADIAL
    if _RADIAL is None:
        img = Image.new("L", (256, 256))
        img.putdata([min(255, int(math.hypot(x - 127.5, y - 127.5) / 128 * 255))
                     for y in range(256) for x in range(256)])
        _RADIAL = img
    return _RADIAL


def radial_lum(w, h, cx, cy, rx, ry=None):
    """Distance from (cx, cy) scaled so the ellipse of radii (rx, ry) is 255."""
    ry = ry or rx
    out = Image.new("L", (w, h), 255)
    blob = _radial_base().resize((max(1, int(2 * rx)), max(1, int(2 * ry))), Image.BILINEAR)
    out.paste(blob, (int(cx - rx), int(cy - ry)))
    return out


def radial(w, h, cx, cy, rx, stops, ry=None):
    return lut_map(radial_lum(w, h, cx, cy, rx, ry), stops)


def fill_mask(fill, m):
    """fill (RGBA) cut out by the mask m (its alpha multiplied by m)."""
    out = fill.copy()
    out.putalpha(ImageChops.multiply(fill.getchannel("A"), m))
    return out


def solid(w, h, color, m):
    return fill_mask(canvas(w, h, color), m)


def dilate(m, r):
    if r <= 0:
        return m
    return m.filter(ImageFilter.GaussianBlur(r * 0.5)).point(lambda v: 255 if v > 12 else v * 20)


def erode(m, r):
    if r <= 0:
        return m
    inv = ImageChops.invert(m)
    return ImageChops.invert(dilate(inv, r))


def soften(m, r):
    """Rounds the corners of a shape."""
    return m.filter(ImageFilter.GaussianBlur(r)).point(lambda v: 255 if v >= 128 else 0)


def blur(img, r):
    return img.filter(ImageFilter.GaussianBlur(r))


def shadow(m, dx, dy, r, color=(20, 10, 30, 150)):
    w, h = m.size
    sh = Image.new("L", (w, h), 0)
    sh.paste(m, (dx, dy))
    sh = sh.filter(ImageFilter.GaussianBlur(r))
    return fill_mask(canvas(w, h, color), sh)


def glow(m, r, color):
    return fill_mask(canvas(*m.size, color), m.filter(ImageFilter.GaussianBlur(r)))


def over(base, layer, pos=(0, 0)):
    if layer.size == base.size and pos == (0, 0):
        return Image.alpha_composite(base, layer)
    tmp = canvas(*base.size)
    tmp.paste(layer, pos)
    return Image.alpha_composite(base, tmp)


def clip(layer, m):
    """layer limited to the mask m."""
    return fill_mask(layer, m)


def down(img, w, h=None):
    return img.resize((w, h or w), Image.LANCZOS)


def ellipse_mask(w, h, box):
    m = mask(w, h)
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def poly_mask(w, h, pts):
    m = mask(w, h)
    ImageDraw.Draw(m).polygon(pts, fill=255)
    return m


def rrect_mask(w, h, box, r):
    m = mask(w, h)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=r, fill=255)
    return m


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, s, n=180):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s - 1.5 * s))
    return pts


def font(size, bold=True):
    return ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size, index=0)


def text_mask(w, h, text, size, center, bold=True, spacing=0):
    m = mask(w, h)
    d = ImageDraw.Draw(m)
    f = font(size, bold)
    if spacing == 0:
        d.text(center, text, font=f, fill=255, anchor="mm")
        return m
    widths = [d.textlength(ch, font=f) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = center[0] - total / 2
    for ch, cw in zip(text, widths):
        d.text((x + cw / 2, center[1]), ch, font=f, fill=255, anchor="mm")
        x += cw + spacing
    return m


def sparkle(img, cx, cy, r, color=(255, 255, 255, 235)):
    """A four-pointed glint."""
    w, h = img.size
    m = poly_mask(w, h, [(cx, cy - r), (cx + r * 0.18, cy - r * 0.18), (cx + r, cy),
                         (cx + r * 0.18, cy + r * 0.18), (cx, cy + r), (cx - r * 0.18, cy + r * 0.18),
                         (cx - r, cy), (cx - r * 0.18, cy - r * 0.18)])
    img = over(img, glow(m, r * 0.35, with_alpha(color, 160)))
    return over(img, solid(w, h, color, m))


def noise_layer(w, h, rng, amount, color, count, alpha=(20, 90)):
    """Faint specks (paper fibre, star dust)."""
    layer = canvas(w, h)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(0.5, amount)
        d.ellipse((x - r, y - r, x + r, y + r), fill=with_alpha(color, rng.randint(*alpha)))
    return layer


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def rng_for(name, seed):
    return random.Random(f"{seed}:{name}")


def fade_edges(layer, inner=0.62):
    """Fades a layer's alpha out toward its borders, so halos never show a square edge."""
    w, h = layer.size
    lum = radial_lum(w, h, w / 2, h / 2, w / 2, h / 2)
    lo = int(inner * 255)
    vign = lum.point(lambda v: 255 if v <= lo else max(0, int(255 * (255 - v) / (255 - lo))))
    out = layer.copy()
    out.putalpha(ImageChops.multiply(layer.getchannel("A"), vign))
    return out


def sakura_mask(w, h, cx, cy, r, rot=-90):
    """A five-petalled cherry blossom with the notched petal tips."""
    m = mask(w, h)
    for i in range(5):
        a = math.radians(rot + i * 72)
        px, py = cx + math.cos(a) * r * 0.54, cy + math.sin(a) * r * 0.54
        petal = Image.new("L", (w, h), 0)
        ImageDraw.Draw(petal).ellipse((px - r * 0.3, py - r * 0.47, px + r * 0.3, py + r * 0.47),
                                      fill=255)
        petal = petal.rotate(-(rot + i * 72) - 90, center=(px, py), resample=Image.BICUBIC)
        m = ImageChops.lighter(m, petal)
        tx, ty = cx + math.cos(a) * r * 1.02, cy + math.sin(a) * r * 1.02
        nx, ny = -math.sin(a), math.cos(a)
        notch = [(tx + nx * r * 0.1, ty + ny * r * 0.1), (tx - nx * r * 0.1, ty - ny * r * 0.1),
                 (cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86)]
        m = ImageChops.subtract(m, poly_mask(w, h, notch))
    return ImageChops.lighter(m, ellipse_mask(w, h, (cx - r * 0.22, cy - r * 0.22,
                                                     cx + r * 0.22, cy + r * 0.22)))
