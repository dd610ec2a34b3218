"""The two characters beside the board, Kao and Girl, one 400 x 500 picture per face state.

Kao is the festival's fox-eared mascot in a happi coat; Girl wears a yukata with a sakura
hairpin. Both share one set of expressions (FACE_STATES in content_data), drawn from parts.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (PAL, blur, canvas, clip, darken, dilate, ellipse_mask, erode, fade_edges, glow,
                   hexc, lighten, over, poly_mask, radial, rrect_mask, sakura_mask, shadow,
                   solid, sparkle, text_mask, vgradient, with_alpha)

K = 3  # drawn three times larger, then scaled down
W, H = 400, 500
INK = hexc("#3a2030")


class Pen:
    """A K-times canvas addressed in picture coordinates."""

    def __init__(self, w=W, h=H):
        self.w, self.h = w * K, h * K
        self.img = canvas(self.w, self.h)

    def pt(self, pts):
        return [(x * K, y * K) for x, y in pts]

    def ell(self, x0, y0, x1, y1):
        return ellipse_mask(self.w, self.h, (x0 * K, y0 * K, x1 * K, y1 * K))

    def poly(self, pts, soft=0):
        m = poly_mask(self.w, self.h, self.pt(pts))
        return blur(m, soft * K).point(lambda v: 255 if v >= 128 else 0) if soft else m

    def rrect(self, x0, y0, x1, y1, r):
        return rrect_mask(self.w, self.h, (x0 * K, y0 * K, x1 * K, y1 * K), r * K)

    def put(self, layer):
        self.img = over(self.img, layer)

    def paint(self, m, col):
        self.put(solid(self.w, self.h, col, m))

    def body(self, m, fill, outline=INK, ow=4.5, drop=True):
        """A shape with a soft drop shadow, an ink outline and a fill (colour or picture)."""
        if drop:
            self.put(shadow(m, 0, 5 * K, 5 * K, (30, 10, 40, 90)))
        self.paint(dilate(m, ow * K), outline)
        self.put(clip(fill if isinstance(fill, Image.Image) else
                      canvas(self.w, self.h, fill), m))

    def shade(self, m, col, dx=-10, dy=-12, soft=6, alpha=110):
        """Cel shade on the side away from the light (top left)."""
        lit = m.transform(m.size, Image.AFFINE, (1, 0, dx * K, 0, 1, dy * K))
        band = ImageChops.subtract(m, lit)
        self.paint(ImageChops.multiply(blur(band, soft * K), m), with_alpha(col, alpha))

    def light(self, m, box, alpha=120):
        cap = ImageChops.multiply(self.ell(*box), erode(m, 6 * K))
        self.paint(blur(cap, 6 * K), (255, 255, 255, alpha))

    def radial(self, cx, cy, r, stops, ry=None):
        return radial(self.w, self.h, cx * K, cy * K, r * K, stops, ry=ry * K if ry else None)

    def vgrad(self, stops):
        return vgradient(self.w, self.h, stops)

    def line(self, pts, col, width):
        layer = canvas(self.w, self.h)
        ImageDraw.Draw(layer).line(self.pt(pts), fill=col, width=int(width * K), joint="curve")
        for x, y in (pts[0], pts[-1]):  # round caps
            r = width * K / 2
            ImageDraw.Draw(layer).ellipse((x * K - r, y * K - r, x * K + r, y * K + r), fill=col)
        self.put(layer)

    def arc(self, box, a0, a1, col, width):
        pts = []
        x0, y0, x1, y1 = box
        cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        for i in range(25):
            a = math.radians(a0 + (a1 - a0) * i / 24)
            pts.append((cx + math.cos(a) * rx, cy + math.sin(a) * ry))
        self.line(pts, col, width)

    def result(self):
        return self.img.resize((self.w // K, self.h // K), Image.LANCZOS)


# ---- faces

EXPRESSIONS = {
    "rest": dict(eyes="open", mouth="smile", brows="neutral", extras=["blush"]),
    "talk": dict(eyes="open", mouth="open_smile", brows="up", extras=["blush"]),
    "surprised": dict(eyes="wide", mouth="o", brows="high", extras=["exclaim"]),
    "wink": dict(eyes="wink", mouth="open_smile", brows="neutral", extras=["blush", "sparkle"]),
    "determined": dict(eyes="angry", mouth="grit", brows="angry", extras=["fire"]),
    "worried": dict(eyes="open", mouth="wavy", brows="worried", extras=["sweat"]),
    "laugh": dict(eyes="happy", mouth="laugh", brows="up", extras=["blush", "notes"]),
    "sad": dict(eyes="teary", mouth="frown", brows="worried", extras=["tears"]),
    "scared": dict(eyes="tiny", mouth="shout", brows="worried", extras=["gloom", "sweat"]),
    "sly": dict(eyes="half", mouth="cat", brows="sly", extras=["blush"]),
    "hell": dict(eyes="hell", mouth="fangs", brows="angry", extras=[]),
}


def draw_face(pen, f, expr, iris=None):
    """f: anchors (cx, eye_y, eye_dx, eye_rx, eye_ry, mouth_y, brow_y, cheek_y, head_top)."""
    e = EXPRESSIONS[expr]
    cx, ey, dx, rx, ry = f["cx"], f["eye_y"], f["eye_dx"], f["eye_rx"], f["eye_ry"]
    if "blush" in e["extras"] or expr == "laugh":
        a = 150 if expr == "laugh" else 110
        for s in (-1, 1):
            bx = cx + s * (dx + rx + 14)
            pen.paint(blur(pen.ell(bx - 24, f["cheek_y"] - 11, bx + 24, f["cheek_y"] + 11), 5 * K),
                      (255, 110, 140, a))
    for s in (-1, 1):
        kind = e["eyes"]
        if kind == "wink" and s == 1:
            kind = "happy"
        elif kind == "wink":
            kind = "open"
        _eye(pen, cx + s * dx, ey, rx, ry, kind, s, iris)
    _brows(pen, cx, f["brow_y"], dx, rx, e["brows"])
    _mouth(pen, cx, f["mouth_y"], e["mouth"])
    _extras(pen, f, e["extras"])


def _eye(pen, x, y, rx, ry, kind, side, iris):
    dark = hexc("#2a1626")
    if kind in ("open", "angry", "half", "teary"):
        m = pen.ell(x - rx, y - ry, x + rx, y + ry)
        if kind == "angry":  # lids slanting down toward the nose
            m = ImageChops.subtract(m, pen.poly([(x - rx * 1.6, y - ry * 1.4),
                                                 (x + rx * 1.6, y - ry * 1.4),
                                                 (x + rx * 1.6, y - ry * (0.1 if side < 0 else 0.75)),
                                                 (x - rx * 1.6, y - ry * (0.75 if side < 0 else 0.1))]))
        if kind == "half":
            m = ImageChops.subtract(m, pen.poly([(x - rx * 2, y - ry * 2), (x + rx * 2, y - ry * 2),
                                                 (x + rx * 2, y - ry * 0.15),
                                                 (x - rx * 2, y - ry * 0.15)]))
        if iris:
            pen.paint(m, dark)
            inner = pen.ell(x - rx * 0.78, y - ry * 0.6, x + rx * 0.78, y + ry * 0.92)
            pen.put(clip(pen.radial(x, y + ry * 0.45, ry * 1.1,
                                    [(0, lighten(iris, 0.55)), (0.6, iris), (1, darken(iris, 0.5))]),
                         ImageChops.multiply(inner, m)))
            pen.paint(ImageChops.multiply(pen.ell(x - rx * 0.38, y - ry * 0.2, x + rx * 0.38,
                                                  y + ry * 0.5), m), dark)
        else:
            pen.put(clip(pen.radial(x, y - ry * 0.3, ry * 1.4,
                                    [(0, hexc("#4a2c44")), (1, dark)]), m))
        hl = pen.ell(x - rx * 0.62, y - ry * 0.62, x - rx * 0.02, y - ry * 0.02)
        if kind != "half":
            pen.paint(ImageChops.multiply(hl, m), (255, 255, 255, 250))
        pen.paint(ImageChops.multiply(pen.ell(x + rx * 0.15, y + ry * 0.3, x + rx * 0.5,
                                              y + ry * 0.62), m), (255, 255, 255, 200))
        if iris:  # upper lashes
            top = y - ry * (0.15 if kind == "half" else 0.95)
            pen.line([(x - rx * 1.15, top + ry * 0.25), (x - rx * 0.4, top - ry * 0.08),
                      (x + rx * 0.4, top - ry * 0.08), (x + rx * 1.2, top + ry * 0.2)], dark, 4)
            pen.line([(x + side * rx * 1.05, top + ry * 0.18), (x + side * rx * 1.45, top - ry * 0.1)],
                     dark, 3)
        if kind == "half":
            pen.line([(x - rx * 1.2, y - ry * 0.15), (x + rx * 1.2, y - ry * 0.15)], dark, 4)
        if kind == "teary":
            pool = ImageChops.subtract(pen.ell(x - rx, y, x + rx, y + ry * 1.05),
                                       pen.ell(x - rx, y - ry * 0.3, x + rx, y + ry * 0.7))
            pen.paint(ImageChops.multiply(pool, m), (150, 210, 255, 220))
            for hx, hy, r in ((x + rx * 0.35, y - ry * 0.45, rx * 0.22), (x - rx * 0.35, y + ry * 0.3, rx * 0.16)):
                pen.paint(pen.ell(hx - r, hy - r, hx + r, hy + r), (255, 255, 255, 240))
    elif kind == "wide":
        m = pen.ell(x - rx * 1.15, y - ry * 1.1, x + rx * 1.15, y + ry * 1.1)
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, hexc("#fffaf4"))
        p = pen.ell(x - rx * 0.42, y - rx * 0.42, x + rx * 0.42, y + rx * 0.42)
        pen.put(clip(pen.radial(x, y, rx * 0.5, [(0, (iris and lighten(iris, 0.3)) or hexc("#4a2c44")),
                                               (1, dark)]), p))
        pen.paint(pen.ell(x - rx * 0.3, y - rx * 0.32, x - rx * 0.05, y - rx * 0.07), (255, 255, 255, 255))
    elif kind == "tiny":
        m = pen.ell(x - rx * 1.1, y - ry * 1.05, x + rx * 1.1, y + ry * 1.05)
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, hexc("#f4f8ff"))
        r = rx * 0.24
        pen.paint(pen.ell(x - r, y - r + ry * 0.1, x + r, y + r + ry * 0.1), dark)
    elif kind == "happy":
        pen.arc((x - rx * 1.1, y - ry * 0.55, x + rx * 1.1, y + ry * 0.9), 200, 340, dark, 5.5)
    elif kind == "hell":
        m = pen.poly([(x - rx * 1.2, y - ry * (0.7 if side > 0 else 0.05)),
                      (x + rx * 1.2, y - ry * (0.05 if side > 0 else 0.7)),
                      (x + rx * 0.9, y + ry * 0.6), (x - rx * 0.9, y + ry * 0.6)], soft=3)
        pen.put(glow(m, 8 * K, hexc("#ffcc33", 230)))
        pen.paint(dilate(m, 3 * K), dark)
        pen.put(clip(pen.radial(x, y, rx * 1.3, [(0, hexc("#fffbd0")), (1, hexc("#ffb020"))]), m))
        pen.paint(ImageChops.multiply(pen.ell(x - rx * 0.16, y - ry * 0.6, x + rx * 0.16, y + ry * 0.6), m),
                  dark)


def _brows(pen, cx, by, dx, rx, kind):
    col = hexc("#4a2a36")
    for s in (-1, 1):
        x = cx + s * dx
        inner, outer = x - s * rx * 0.9, x + s * rx * 1.1
        if kind == "neutral":
            pts = [(inner, by + 2), (x, by - 3), (outer, by + 1)]
        elif kind == "up":
            pts = [(inner, by - 3), (x, by - 9), (outer, by - 4)]
        elif kind == "high":
            pts = [(inner, by - 10), (x, by - 18), (outer, by - 11)]
        elif kind == "angry":
            pts = [(inner, by + 9), (x, by + 1), (outer, by - 6)]
        elif kind == "worried":
            pts = [(inner, by - 8), (x, by - 2), (outer, by + 5)]
        elif kind == "sly":
            pts = ([(inner, by + 3), (x, by - 1), (outer, by + 2)] if s < 0 else
                   [(inner, by - 2), (x, by - 11), (outer, by - 8)])
        else:
            return
        pen.line(pts, col, 5)


def _mouth(pen, cx, my, kind):
    dark, red, tongue = hexc("#2a1626"), hexc("#9a2a3a"), hexc("#ff8a9a")
    if kind == "smile":
        pen.arc((cx - 18, my - 14, cx + 18, my + 8), 25, 155, dark, 4.5)
    elif kind in ("open_smile", "laugh"):
        w, h = (24, 22) if kind == "open_smile" else (32, 32)
        m = ImageChops.multiply(pen.ell(cx - w, my - h, cx + w, my + h),
                                pen.poly([(cx - w - 2, my - 2), (cx + w + 2, my - 2),
                                          (cx + w + 2, my + h + 2), (cx - w - 2, my + h + 2)]))
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, red)
        pen.paint(ImageChops.multiply(pen.ell(cx - w * 0.6, my + h * 0.35, cx + w * 0.6, my + h * 1.3), m),
                  tongue)
    elif kind == "o":
        m = pen.ell(cx - 11, my - 10, cx + 11, my + 14)
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, red)
    elif kind == "shout":
        m = pen.poly([(cx - 20, my - 6), (cx - 8, my - 12), (cx + 8, my - 12), (cx + 20, my - 6),
                      (cx + 14, my + 18), (cx - 14, my + 18)], soft=2)
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, red)
        pen.paint(ImageChops.multiply(pen.ell(cx - 10, my + 6, cx + 10, my + 24), m), tongue)
    elif kind == "grit":
        m = pen.rrect(cx - 22, my - 7, cx + 22, my + 9, 7)
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, hexc("#fffaf2"))
        pen.line([(cx - 20, my + 1), (cx + 20, my + 1)], with_alpha(dark, 180), 2)
    elif kind == "wavy":
        pts = [(cx - 20 + i * 5, my + (3 if i % 2 else -3)) for i in range(9)]
        pen.line(pts, dark, 4)
    elif kind == "frown":
        pen.arc((cx - 16, my - 2, cx + 16, my + 18), 205, 335, dark, 4.5)
    elif kind == "cat":
        pen.arc((cx - 18, my - 8, cx, my + 6), 20, 160, dark, 4.5)
        pen.arc((cx, my - 8, cx + 18, my + 6), 20, 160, dark, 4.5)
    elif kind == "fangs":
        m = ImageChops.multiply(pen.ell(cx - 34, my - 18, cx + 34, my + 24),
                                pen.poly([(cx - 40, my - 4), (cx + 40, my - 4), (cx + 40, my + 30),
                                          (cx - 40, my + 30)]))
        pen.paint(dilate(m, 3 * K), dark)
        pen.paint(m, hexc("#4a0a1a"))
        for s in (-1, 1):
            pen.paint(pen.poly([(cx + s * 22, my - 4), (cx + s * 10, my - 4), (cx + s * 16, my + 12)]),
                      hexc("#fffaf2"))


def _extras(pen, f, extras):
    cx, top = f["cx"], f["head_top"]
    if "sparkle" in extras:
        pen.img = sparkle(pen.img, (cx + 130) * K, (top + 40) * K, 18 * K, (255, 240, 160, 240))
        pen.img = sparkle(pen.img, (cx + 160) * K, (top + 95) * K, 10 * K, (255, 255, 255, 230))
    if "exclaim" in extras:
        x, y = cx + 140, top + 20
        bar = pen.poly([(x - 8, y), (x + 8, y), (x + 4, y + 48), (x - 4, y + 48)], soft=2)
        dot = pen.ell(x - 7, y + 56, x + 7, y + 70)
        m = ImageChops.lighter(bar, dot)
        pen.paint(dilate(m, 4 * K), INK)
        pen.paint(m, hexc("#ffd23a"))
    if "sweat" in extras:
        x, y = cx + f["eye_dx"] + 60, f["eye_y"] - 34
        m = ImageChops.lighter(pen.ell(x - 11, y, x + 11, y + 24),
                               pen.poly([(x - 9, y + 8), (x, y - 18), (x + 9, y + 8)]))
        pen.paint(dilate(m, 3 * K), hexc("#2a5a9a"))
        pen.put(clip(pen.vgrad([(0, hexc("#dff2ff")), (1, hexc("#7ac0ff"))]), m))
    if "tears" in extras:
        for s in (-1, 1):
            x = cx + s * (f["eye_dx"] + f["eye_rx"] * 0.6)
            y = f["eye_y"] + f["eye_ry"] + 6
            m = ImageChops.lighter(pen.ell(x - 7, y + 10, x + 7, y + 26),
                                   pen.poly([(x - 6, y + 16), (x, y), (x + 6, y + 16)]))
            pen.paint(m, (140, 205, 255, 230))
    if "gloom" in extras and getattr(pen, "face", None) is not None:
        y0 = f["brow_y"] - 40
        tint = pen.vgrad([(y0 / H, (80, 100, 200, 110)), ((f["eye_y"] + 10) / H, (80, 100, 200, 0))])
        pen.put(clip(tint, pen.face))
        lines = canvas(pen.w, pen.h)
        for i in range(5):
            x = cx - 64 + i * 32
            ImageDraw.Draw(lines).line([(x * K, y0 * K), (x * K, (y0 + 26 + (i % 2) * 10) * K)],
                                       fill=(70, 80, 180, 170), width=3 * K)
        pen.put(clip(lines, pen.face))
    if "notes" in extras:
        for x, y, s in ((cx + 135, top + 30, 1.0), (cx - 150, top + 60, 0.8)):
            head = pen.ell(x - 12 * s, y + 28 * s, x + 8 * s, y + 42 * s)
            stem = pen.poly([(x + 4 * s, y + 34 * s), (x + 8 * s, y + 34 * s), (x + 8 * s, y),
                             (x + 4 * s, y)])
            flag = pen.poly([(x + 8 * s, y), (x + 24 * s, y + 10 * s), (x + 24 * s, y + 18 * s),
                             (x + 8 * s, y + 8 * s)])
            m = ImageChops.lighter(ImageChops.lighter(head, stem), flag)
            pen.paint(dilate(m, 3 * K), INK)
            pen.paint(m, hexc("#ff7aa8"))
    if "fire" in extras:
        x, y = cx + 145, top + 50
        m = pen.poly([(x - 20, y + 30), (x - 16, y), (x - 6, y + 12), (x, y - 22), (x + 8, y + 6),
                      (x + 18, y - 6), (x + 22, y + 30), (x, y + 44)], soft=3)
        pen.put(glow(m, 6 * K, hexc("#ff9a3a", 200)))
        pen.put(clip(pen.vgrad([(0, hexc("#fff07a")), (1, hexc("#ff5a2a"))]), m))


# ---- Kao

KAO_FACE = dict(cx=200, eye_y=212, eye_dx=52, eye_rx=16, eye_ry=23, mouth_y=256, brow_y=176,
                cheek_y=246, head_top=70)


def kao(expr, hell=False):
    pen = kao_pen(hell)
    draw_face(pen, KAO_FACE, "hell" if hell else expr)
    return pen.result()


def kao_pen(hell=False):
    """Kao without the face: the pen, with `pen.face` the skin the face is drawn on."""
    pen = Pen()
    skin = hexc("#e8574a") if hell else hexc("#fff3e0")
    skin_dark = hexc("#8e1e2a") if hell else hexc("#e9b98a")
    if hell:
        aura = ImageChops.lighter(pen.ell(40, 40, 360, 480), pen.ell(80, 0, 320, 200))
        pen.put(fade_edges(glow(aura, 24 * K, hexc("#b03cff", 150)), 0.3))
        for i in range(7):
            x = 60 + i * 47
            pen.put(glow(pen.poly([(x - 30, 470), (x, 300 + (i % 3) * 40), (x + 30, 470)], soft=6),
                         10 * K, hexc("#ff5a2a", 120)))
    pen.paint(blur(pen.ell(105, 462, 295, 494), 4 * K), (30, 10, 40, 90))
    # Feet and the happi coat.
    for x in (148, 252):
        m = pen.ell(x - 30, 440, x + 30, 482)
        pen.body(m, skin, drop=False)
        pen.shade(m, skin_dark, 0, -8)
    coat_col = hexc("#2c3a7a") if hell else PAL["vermilion"]
    coat = pen.poly([(128, 300), (272, 300), (300, 462), (100, 462)], soft=8)
    for s in (-1, 1):  # sleeves held slightly out
        sleeve = pen.poly([(200 + s * 60, 305), (200 + s * 122, 352), (200 + s * 118, 412),
                           (200 + s * 72, 400)], soft=6)
        coat = ImageChops.lighter(coat, sleeve)
    pen.body(coat, pen.vgrad([(0.55, lighten(coat_col, 0.15)), (0.95, darken(coat_col, 0.3))]))
    pen.shade(coat, darken(coat_col, 0.6), 12, -6, 8, 120)
    # Hemp-leaf pattern on the coat, faint.
    pat = canvas(pen.w, pen.h)
    pd = ImageDraw.Draw(pat)
    for gy in range(300, 470, 26):
        for gx in range(90, 320, 30):
            ox = gx + (15 if (gy // 26) % 2 else 0)
            pd.line([(ox * K, gy * K), ((ox + 15) * K, (gy + 13) * K), ((ox + 30) * K, gy * K)],
                    fill=(255, 255, 255, 40), width=2 * K)
    pen.put(clip(pat, coat))
    band = pen.poly([(178, 300), (198, 300), (158, 462), (132, 462)])
    band2 = pen.poly([(202, 300), (222, 300), (268, 462), (242, 462)])
    bands = ImageChops.multiply(ImageChops.lighter(band, band2), coat)
    pen.paint(bands, hexc("#fff4df"))
    obi = ImageChops.multiply(pen.rrect(90, 412, 310, 432, 4), coat)
    pen.paint(obi, hexc("#1e1a45") if not hell else hexc("#120610"))
    # Hands; the right one holds a round paper fan.
    fan_c = (340, 346)
    pen.line([(306, 398), fan_c], hexc("#7a4426"), 7)
    fan = pen.ell(fan_c[0] - 46, fan_c[1] - 48, fan_c[0] + 46, fan_c[1] + 44)
    pen.body(fan, hexc("#fff6e6"), ow=4)
    for i in range(9):
        a = math.radians(200 + i * 20)
        pen.line([fan_c, (fan_c[0] + math.cos(a) * 46, fan_c[1] + math.sin(a) * 46)],
                 (200, 160, 120, 120), 1.5)
    sun = pen.ell(fan_c[0] - 24, fan_c[1] - 24, fan_c[0] + 24, fan_c[1] + 24)
    pen.paint(sun, hexc("#8a1ab0") if hell else PAL["lantern"])
    pen.paint(text_mask(pen.w, pen.h, "祭", 28 * K, (fan_c[0] * K, (fan_c[1] - 2) * K)), hexc("#fff6e6"))
    for x, y in ((86, 404), (312, 398)):
        m = pen.ell(x - 22, y - 20, x + 22, y + 20)
        pen.body(m, skin, drop=False)
        pen.shade(m, skin_dark, 6, -6, 4)
    # Head with fox ears.
    ears = None
    for s in (-1, 1):
        ear = pen.poly([(200 + s * 58, 106), (200 + s * 132, 28), (200 + s * 146, 40),
                        (200 + s * 140, 140)], soft=8)
        ears = ear if ears is None else ImageChops.lighter(ears, ear)
    head = pen.ell(52, 78, 348, 330)
    whole = ImageChops.lighter(head, ears)
    pen.body(whole, pen.radial(170, 170, 230, [(0, lighten(skin, 0.4)), (0.7, skin),
                                               (1, darken(skin, 0.08))]), ow=5)
    pen.shade(whole, skin_dark, -14, -14, 10, 120)
    for s in (-1, 1):
        inner = pen.poly([(200 + s * 76, 102), (200 + s * 126, 48), (200 + s * 130, 112)], soft=5)
        pen.paint(inner, hexc("#5a1030") if hell else hexc("#ffb0c0"))
    pen.light(head, (90, 96, 230, 190), 110)
    pen.face = head
    if hell:
        for s in (-1, 1):
            horn = pen.poly([(200 + s * 34, 96), (200 + s * 50, 26), (200 + s * 62, 22),
                             (200 + s * 60, 100)], soft=3)
            pen.body(horn, pen.vgrad([(0.0, hexc("#fff3c0")), (0.1, PAL["gold"]),
                                      (0.2, PAL["gold_dark"])]), ow=3.5, drop=False)
        tail = pen.poly([(300, 440), (360, 420), (372, 380), (388, 392), (372, 436), (304, 460)], soft=3)
        pen.body(tail, hexc("#1a0a12"), drop=False)
    else:
        # A twisted festival headband with its knot on the side.
        hb = ImageChops.multiply(pen.ell(40, 112, 360, 250), head)
        hb = ImageChops.subtract(hb, pen.ell(36, 134, 364, 290))
        pen.paint(dilate(hb, 2.5 * K), INK)
        twist = canvas(pen.w, pen.h)
        td = ImageDraw.Draw(twist)
        for i in range(16):
            x = 56 + i * 19
            td.line([(x * K, 118 * K), ((x + 14) * K, 150 * K)], fill=PAL["lantern"], width=7 * K)
        pen.put(clip(canvas(pen.w, pen.h, hexc("#fffaf0")), hb))
        pen.put(clip(twist, hb))
        knot = pen.ell(300, 120, 336, 152)
        for ang, ln in ((-20, 48), (25, 44)):
            a = math.radians(ang)
            pen.line([(322, 138), (322 + math.cos(a) * ln, 138 + math.sin(a) * ln + 10)], INK, 14)
            pen.line([(322, 138), (322 + math.cos(a) * ln, 138 + math.sin(a) * ln + 10)],
                     hexc("#fffaf0"), 8)
        pen.body(knot, hexc("#fffaf0"), ow=3, drop=False)
        pen.paint(ImageChops.multiply(pen.ell(306, 128, 330, 146), knot), with_alpha(PAL["lantern"], 200))
        pen.face = ImageChops.subtract(head, dilate(hb, 3 * K))
    return pen


# ---- Girl

GIRL_FACE = dict(cx=200, eye_y=200, eye_dx=54, eye_rx=21, eye_ry=28, mouth_y=252, brow_y=158,
                 cheek_y=236, head_top=40)
HAIR = hexc("#3a2230")
GIRL_IRIS = hexc("#a0562a")


def girl(expr):
    pen = girl_pen()
    draw_face(pen, GIRL_FACE, expr, iris=GIRL_IRIS)
    return pen.result()


def girl_pen():
    """Girl without the face, as kao_pen."""
    pen = Pen()
    skin, skin_dark = hexc("#ffe6d4"), hexc("#f0b49a")
    hair_fill = pen.radial(170, 120, 260, [(0, hexc("#6a4050")), (0.6, HAIR), (1, darken(HAIR, 0.3))])
    # Back hair, then the yukata, then the head over them.
    back = ImageChops.lighter(pen.ell(48, 50, 352, 330), pen.rrect(60, 170, 340, 360, 60))
    pen.body(back, hair_fill)
    yk = hexc("#2c3a7a")
    robe = pen.poly([(124, 296), (276, 296), (318, 500), (82, 500)], soft=6)
    for s in (-1, 1):
        sleeve = pen.poly([(200 + s * 62, 300), (200 + s * 128, 340), (200 + s * 136, 470),
                           (200 + s * 78, 470)], soft=10)
        robe = ImageChops.lighter(robe, sleeve)
    pen.body(robe, pen.vgrad([(0.6, lighten(yk, 0.2)), (1, darken(yk, 0.35))]))
    pen.shade(robe, darken(yk, 0.6), 12, -6, 8, 120)
    flowers = canvas(pen.w, pen.h)
    for fx, fy, r in ((100, 360, 16), (150, 470, 13), (290, 350, 15), (258, 452, 17), (330, 430, 12),
                      (70, 450, 12), (205, 480, 10)):
        flowers = over(flowers, solid(pen.w, pen.h, (255, 236, 244, 220),
                                      sakura_mask(pen.w, pen.h, fx * K, fy * K, r * K)))
    pen.put(clip(flowers, robe))
    collar = pen.poly([(170, 296), (230, 296), (200, 370)])
    pen.paint(ImageChops.multiply(dilate(collar, 3 * K), robe), hexc("#fff4df"))
    pen.paint(ImageChops.multiply(pen.poly([(186, 296), (214, 296), (200, 340)]), robe), skin)
    obi = ImageChops.multiply(pen.rrect(96, 392, 304, 436, 6), robe)
    pen.put(clip(pen.vgrad([(0.78, hexc("#f0665a")), (0.9, PAL["lantern_dark"])]), obi))
    pen.paint(ImageChops.multiply(pen.rrect(96, 410, 304, 417, 3), obi), PAL["gold"])
    # Hands together at the obi, with a goldfish bag on a string.
    pen.line([(200, 404), (236, 440)], hexc("#e0483a"), 3)
    bag = ImageChops.lighter(pen.ell(206, 430, 268, 492), pen.poly([(226, 440), (236, 420), (248, 440)]))
    pen.put(shadow(bag, 0, 3 * K, 3 * K, (20, 10, 40, 70)))
    pen.paint(dilate(bag, 2 * K), (120, 170, 220, 180))
    pen.paint(bag, (210, 236, 255, 120))
    pen.paint(ImageChops.multiply(pen.rrect(200, 458, 276, 500, 10), bag), (120, 190, 255, 120))
    fish = ImageChops.lighter(pen.ell(226, 462, 250, 478), pen.poly([(248, 470), (262, 460), (262, 480)]))
    pen.paint(fish, hexc("#ff6a2a"))
    pen.paint(blur(pen.ell(214, 440, 226, 470), 2 * K), (255, 255, 255, 150))
    for x in (186, 214):
        m = pen.ell(x - 18, 390, x + 18, 422)
        pen.body(m, skin, drop=False)
    # Face, bangs, side locks and the bun with its hairpin.
    face = pen.ell(78, 66, 322, 304)
    pen.body(face, pen.radial(180, 180, 200, [(0, lighten(skin, 0.5)), (0.75, skin),
                                              (1, darken(skin, 0.05))]), ow=4)
    pen.shade(face, skin_dark, 10, -10, 10, 70)
    bun = pen.ell(154, 8, 246, 90)
    pen.body(bun, hair_fill)
    pen.light(bun, (172, 14, 220, 44), 70)
    bang = ImageChops.multiply(pen.ell(68, 40, 332, 260), pen.rrect(40, 30, 360, 122, 1))
    for i, x in enumerate((106, 140, 176, 214, 250, 286)):
        tip = 160 if i % 2 else 150
        lean = (x - 200) * 0.12
        bang = ImageChops.lighter(bang, pen.poly([(x - 26, 100), (x + 26, 100), (x + lean, tip)], soft=7))
    for s in (-1, 1):
        lock = pen.poly([(200 + s * 124, 120), (200 + s * 140, 200), (200 + s * 132, 320),
                         (200 + s * 112, 330), (200 + s * 104, 200)], soft=6)
        bang = ImageChops.lighter(bang, lock)
    pen.body(bang, hair_fill, ow=4, drop=False)
    pen.put(shadow(bang, 0, 6 * K, 6 * K, (150, 60, 70, 60)))
    shine = ImageChops.multiply(ImageChops.subtract(pen.ell(96, 64, 304, 150), pen.ell(104, 76, 296, 166)),
                                bang)
    pen.paint(blur(shine, 2 * K), (255, 220, 240, 110))
    pen.face = ImageChops.subtract(face, dilate(bang, 3 * K))
    pin = (250, 40)
    for i, (dx, dy) in enumerate(((0, 0), (24, 18))):
        x, y = pin[0] + dx, pin[1] + dy
        fl = sakura_mask(pen.w, pen.h, x * K, y * K, (22 - i * 6) * K)
        pen.paint(dilate(fl, 3 * K), hexc("#a02a50"))
        pen.put(clip(pen.radial(x, y, 24, [(0, hexc("#ffffff")), (0.5, PAL["sakura_light"]),
                                           (1, PAL["sakura"])]), fl))
        pen.paint(pen.ell(x - 4, y - 4, x + 4, y + 4), PAL["gold"])
    pen.line([(262, 52), (280, 84), (282, 108)], PAL["gold"], 2.5)
    for y in (92, 112):
        pen.paint(pen.ell(276, y - 5, 288, y + 5), hexc("#e0483a"))
    return pen


def picture(chara, state):
    from content_data import FACE_STATES
    expr = FACE_STATES[state]
    return kao(expr) if chara == "Kao" else girl(expr)
