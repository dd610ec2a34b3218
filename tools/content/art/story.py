"""Pictures of the story screen: the cast as bodies and faces, the text mark, the name plate,
the title card, the settings button, and the particles of the story effects.

A story character is a body picture with a face picture laid on it (the script sets both), so
one body serves every expression. Kao and Girl reuse their drawings beside the board; Pon the
tanuki and Aka the little oni are drawn here in the same way.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from stories import CAST, FACE_BOX, STORY_SCALE

from .base import (PAL, blur, canvas, clip, darken, dilate, down, ellipse_mask, erode, glow,
                   heart_points, hexc, lighten, over, poly_mask, radial, rrect_mask, sakura_mask,
                   shadow, solid, sparkle, star_points, vgradient, with_alpha)
from .chara import (GIRL_FACE, GIRL_IRIS, INK, KAO_FACE, Pen, W, H, K, draw_face, girl_pen,
                    kao_pen)

SS = 2

# ---- Pon, the tanuki

TANUKI_FACE = dict(cx=200, eye_y=206, eye_dx=58, eye_rx=15, eye_ry=20, mouth_y=270, brow_y=166,
                   cheek_y=246, head_top=64)
TANUKI_IRIS = hexc("#d9902a")


def tanuki_pen():
    pen = Pen()
    fur, fur_dark = hexc("#a87448"), hexc("#6a4028")
    cream = hexc("#fbe9cf")
    pen.paint(blur(pen.ell(96, 462, 304, 494), 4 * K), (30, 10, 40, 90))
    # The big bushy ringed tail behind, on the right.
    tail = pen.ell(262, 286, 370, 470).rotate(-38, center=(320 * K, 376 * K), resample=Image.BICUBIC)
    tail = blur(tail, 4 * K).point(lambda v: 255 if v >= 128 else 0)
    pen.body(tail, pen.vgrad([(0.55, lighten(fur, 0.2)), (0.95, fur_dark)]))
    rings = canvas(pen.w, pen.h)
    rd = ImageDraw.Draw(rings)
    ax, ay = math.sin(math.radians(38)), -math.cos(math.radians(38))
    for t in (-46, -4, 38, 80):
        cx, cy = 320 + ax * t, 376 + ay * t
        rd.line([((cx - ay * 90) * K, (cy + ax * 90) * K), ((cx + ay * 90) * K, (cy - ax * 90) * K)],
                fill=darken(fur, 0.45), width=16 * K)
    pen.put(clip(blur(rings, 1.5 * K), tail))
    pen.shade(tail, fur_dark, 10, -8, 8, 110)
    # Feet, the round body with its belly, a small blue happi vest.
    for x in (150, 250):
        m = pen.ell(x - 34, 440, x + 34, 484)
        pen.body(m, fur_dark, drop=False)
    body = pen.ell(88, 270, 312, 476)
    pen.body(body, pen.radial(170, 330, 240, [(0, lighten(fur, 0.25)), (0.7, fur), (1, fur_dark)]))
    belly = ImageChops.multiply(pen.ell(136, 322, 264, 466), body)
    pen.paint(belly, cream)
    pen.shade(belly, hexc("#e8c69a"), 8, -8, 8, 120)
    vest_col = PAL["teal"]
    for s in (-1, 1):
        vest = ImageChops.multiply(pen.poly([(200 + s * 34, 290), (200 + s * 118, 300),
                                             (200 + s * 122, 430), (200 + s * 66, 430)], soft=6), body)
        pen.paint(dilate(vest, 2.5 * K), INK)
        pen.put(clip(pen.vgrad([(0.55, lighten(vest_col, 0.2)), (0.9, darken(vest_col, 0.3))]), vest))
        for y in (330, 370, 410):
            pen.paint(ImageChops.multiply(pen.ell(200 + s * 90 - 7, y - 7, 200 + s * 90 + 7, y + 7), vest),
                      (255, 255, 255, 150))
    pen.shade(body, fur_dark, 12, -8, 10, 90)
    # Paws: the left one waves, the right one holds a round festival fan of leaves.
    for x, y in ((84, 360), (318, 380)):
        m = pen.ell(x - 26, y - 24, x + 26, y + 24)
        pen.body(m, fur_dark, drop=False)
    # Head: round ears, the head, the pale muzzle, the dark mask around the eyes.
    ears = None
    for s in (-1, 1):
        ear = pen.ell(200 + s * 118 - 40, 60, 200 + s * 118 + 40, 140)
        ears = ear if ears is None else ImageChops.lighter(ears, ear)
    head = pen.ell(56, 76, 344, 318)
    whole = ImageChops.lighter(head, ears)
    pen.body(whole, pen.radial(170, 160, 240, [(0, lighten(fur, 0.35)), (0.7, fur), (1, darken(fur, 0.1))]),
             ow=5)
    for s in (-1, 1):
        inner = pen.ell(200 + s * 118 - 22, 80, 200 + s * 118 + 22, 122)
        pen.paint(inner, hexc("#4a2a1c"))
    muzzle = ImageChops.multiply(ImageChops.lighter(pen.ell(112, 196, 288, 318), pen.ell(80, 230, 320, 318)), head)
    pen.paint(muzzle, cream)
    for s in (-1, 1):
        cx = 200 + s * 58
        patch = pen.poly([(cx - s * 44, 178), (cx + s * 34, 176), (cx + s * 44, 214), (cx + s * 18, 238),
                          (cx - s * 30, 236)], soft=10)
        pen.paint(ImageChops.multiply(patch, head), hexc("#5a3826"))
    nose = pen.ell(184, 236, 216, 256)
    pen.body(nose, hexc("#2a1626"), ow=2, drop=False)
    pen.paint(pen.ell(190, 239, 200, 245), (255, 255, 255, 160))
    pen.shade(whole, fur_dark, -14, -14, 10, 100)
    pen.light(head, (96, 92, 232, 180), 90)
    # The leaf he turns himself into things with.
    leaf = pen.poly([(196, 84), (222, 30), (262, 12), (256, 52), (226, 84)], soft=6)
    pen.body(leaf, pen.vgrad([(0.0, hexc("#9ee27a")), (0.2, hexc("#3f9f4a"))]), ow=3.5)
    pen.line([(204, 82), (250, 24)], hexc("#2a6a30"), 2.5)
    pen.face = ImageChops.subtract(head, muzzle)
    return pen


# ---- Aka, the little oni

ONI_FACE = dict(cx=200, eye_y=214, eye_dx=54, eye_rx=17, eye_ry=23, mouth_y=262, brow_y=174,
                cheek_y=248, head_top=64)


def oni_pen():
    pen = Pen()
    skin, skin_dark = hexc("#ef6a5a"), hexc("#a8322e")
    pen.paint(blur(pen.ell(100, 462, 300, 494), 4 * K), (30, 10, 40, 90))
    # Legs and the tiger-striped shorts, a short indigo happi with the sign of the drum.
    for x in (156, 244):
        m = pen.rrect(x - 26, 400, x + 26, 484, 22)
        pen.body(m, skin, drop=False)
        pen.shade(m, skin_dark, 6, -6, 5)
    shorts = pen.rrect(112, 380, 288, 440, 26)
    pen.body(shorts, pen.vgrad([(0.7, hexc("#ffd23f")), (0.9, hexc("#e09a1a"))]))
    stripes = canvas(pen.w, pen.h)
    sd = ImageDraw.Draw(stripes)
    for i in range(7):
        x = 116 + i * 28
        sd.polygon([(x * K, 380 * K), ((x + 12) * K, 380 * K), ((x + 2) * K, 412 * K)], fill=INK)
        sd.polygon([(x * K, 440 * K), ((x + 12) * K, 440 * K), ((x + 8) * K, 414 * K)], fill=INK)
    pen.put(clip(stripes, shorts))
    coat_col = PAL["indigo"]
    coat = pen.poly([(132, 290), (268, 290), (292, 396), (108, 396)], soft=8)
    for s in (-1, 1):
        sleeve = pen.poly([(200 + s * 58, 296), (200 + s * 118, 336), (200 + s * 110, 384),
                           (200 + s * 70, 372)], soft=6)
        coat = ImageChops.lighter(coat, sleeve)
    pen.body(coat, pen.vgrad([(0.55, lighten(coat_col, 0.2)), (0.8, darken(coat_col, 0.3))]))
    chest = ImageChops.multiply(pen.poly([(176, 292), (224, 292), (200, 352)]), coat)
    pen.paint(chest, skin)
    trim = ImageChops.subtract(ImageChops.multiply(dilate(pen.poly([(176, 292), (224, 292), (200, 352)]), 7 * K),
                                                   coat), chest)
    pen.paint(trim, PAL["cream"])
    pen.shade(coat, darken(coat_col, 0.6), 12, -6, 8, 120)
    # Hands; the right one holds a drumstick.
    pen.line([(318, 372), (360, 268)], PAL["wood_light"], 11)
    pen.paint(pen.ell(350, 254, 372, 276), PAL["wood"])
    for x, y in ((84, 368), (318, 372)):
        m = pen.ell(x - 22, y - 20, x + 22, y + 20)
        pen.body(m, skin, drop=False)
        pen.shade(m, skin_dark, 6, -6, 4)
    # Head with pointed ears, curly hair and two little horns.
    ears = None
    for s in (-1, 1):
        ear = pen.poly([(200 + s * 126, 184), (200 + s * 168, 160), (200 + s * 140, 232)], soft=6)
        ears = ear if ears is None else ImageChops.lighter(ears, ear)
    pen.body(ears, skin)
    head = pen.ell(60, 84, 340, 322)
    pen.body(head, pen.radial(170, 170, 230, [(0, lighten(skin, 0.3)), (0.7, skin), (1, darken(skin, 0.1))]),
             ow=5)
    pen.shade(head, skin_dark, -14, -14, 10, 110)
    pen.light(head, (96, 100, 232, 190), 90)
    hair = None
    for i in range(9):
        a = math.radians(200 + i * 17.5)
        x, y = 200 + math.cos(a) * 128, 190 + math.sin(a) * 112
        curl = pen.ell(x - 34, y - 30, x + 34, y + 30)
        hair = curl if hair is None else ImageChops.lighter(hair, curl)
    hair = ImageChops.subtract(hair, pen.ell(92, 150, 308, 330))
    pen.body(hair, pen.radial(190, 90, 160, [(0, hexc("#5a3a6a")), (1, hexc("#2a1a36"))]), ow=4)
    for s in (-1, 1):
        horn = pen.poly([(200 + s * 30, 92), (200 + s * 50, 30), (200 + s * 66, 90)], soft=4)
        pen.body(horn, pen.vgrad([(0.02, hexc("#fffaf0")), (0.18, hexc("#f2d8a8"))]), ow=3.5, drop=False)
    pen.face = head
    return pen


BODIES = {
    "kao": (kao_pen, KAO_FACE, None),
    "girl": (girl_pen, GIRL_FACE, GIRL_IRIS),
    "tanuki": (tanuki_pen, TANUKI_FACE, TANUKI_IRIS),
    "oni": (oni_pen, ONI_FACE, None),
}


def _scaled(img, box=None):
    """A K-times drawing cut to `box` (picture coordinates) and brought to story size."""
    x0, y0, x1, y1 = box or (0, 0, W, H)
    cut = img.crop((x0 * K, y0 * K, x1 * K, y1 * K))
    return cut.resize((round((x1 - x0) * STORY_SCALE), round((y1 - y0) * STORY_SCALE)), Image.LANCZOS)


def body(name):
    make, _, _ = BODIES[name]
    return _scaled(make().img)


def face(name, expr):
    make, anchors, iris = BODIES[name]
    pen = Pen()
    # The gloom of the scared face keeps to the skin, as on the whole picture.
    pen.face = make().face
    draw_face(pen, anchors, expr, iris=iris)
    return _scaled(pen.img, FACE_BOX)


# ---- the story screen's own pieces

def text_mark(size=48):
    S = size * 8
    img = canvas(S, S)
    tri = poly_mask(S, S, [(S * 0.16, S * 0.26), (S * 0.84, S * 0.26), (S * 0.5, S * 0.8)])
    tri = blur(tri, S * 0.03).point(lambda v: 255 if v >= 128 else 0)
    img = over(img, shadow(tri, 0, S // 24, S // 24, (30, 10, 40, 120)))
    img = over(img, solid(S, S, hexc("#7a4a10"), dilate(tri, S // 28)))
    img = over(img, clip(vgradient(S, S, [(0.26, PAL["gold_light"]), (0.8, PAL["gold_dark"])]), tri))
    img = sparkle(img, S * 0.38, S * 0.38, S * 0.1, (255, 255, 240, 230))
    return down(img, size)


def name_plate(w=380, h=96):
    Wd, Hd = w * SS, h * SS
    img = canvas(Wd, Hd)
    m = rrect_mask(Wd, Hd, (6 * SS, 6 * SS, Wd - 6 * SS, Hd - 12 * SS), 36 * SS)
    img = over(img, shadow(m, 0, 4 * SS, 4 * SS, (10, 4, 20, 150)))
    img = over(img, solid(Wd, Hd, hexc("#4a1a10"), dilate(m, 2 * SS)))
    img = over(img, clip(vgradient(Wd, Hd, [(0, hexc("#f06a4a")), (0.5, PAL["vermilion"]),
                                            (1, hexc("#8e2320"))]), m))
    rim = ImageChops.subtract(erode(m, 5 * SS), erode(m, 8 * SS))
    img = over(img, solid(Wd, Hd, with_alpha(PAL["gold_light"], 230), rim))
    gloss = rrect_mask(Wd, Hd, (24 * SS, 12 * SS, Wd - 24 * SS, Hd // 2 - 4 * SS), 20 * SS)
    img = over(img, clip(vgradient(Wd, Hd, [(0, (255, 255, 255, 110)), (1, (255, 255, 255, 0))]),
                         blur(gloss, 2 * SS)))
    return img.resize((w, h), Image.LANCZOS)


def title_card(w=1000, h=320):
    Wd, Hd = w * SS, h * SS
    img = canvas(Wd, Hd)
    cy = Hd // 2
    # Ribbon tails folded behind both ends.
    for s in (-1, 1):
        x_in, x_out = (120 * SS, 16 * SS) if s < 0 else (Wd - 120 * SS, Wd - 16 * SS)
        tail = poly_mask(Wd, Hd, [(x_in, cy - 70 * SS), (x_out, cy - 70 * SS), (x_out + s * -40 * SS, cy),
                                  (x_out, cy + 70 * SS), (x_in, cy + 70 * SS)])
        img = over(img, shadow(tail, 0, 6 * SS, 6 * SS, (10, 4, 20, 120)))
        img = over(img, solid(Wd, Hd, hexc("#10122e"), dilate(tail, 3 * SS)))
        img = over(img, clip(vgradient(Wd, Hd, [(0.3, hexc("#3b4a9a")), (0.75, hexc("#1a1f52"))]), tail))
    band = rrect_mask(Wd, Hd, (70 * SS, cy - 100 * SS, Wd - 70 * SS, cy + 100 * SS), 40 * SS)
    img = over(img, shadow(band, 0, 8 * SS, 8 * SS, (10, 4, 20, 150)))
    img = over(img, clip(vgradient(Wd, Hd, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), band))
    inner = erode(band, 9 * SS)
    img = over(img, clip(vgradient(Wd, Hd, [(0.2, hexc("#3a3a8a")), (0.5, PAL["indigo"]), (0.8, PAL["night1"])]),
                         inner))
    line = ImageChops.subtract(erode(inner, 10 * SS), erode(inner, 13 * SS))
    img = over(img, solid(Wd, Hd, with_alpha(PAL["gold"], 170), line))
    gloss = rrect_mask(Wd, Hd, (110 * SS, cy - 84 * SS, Wd - 110 * SS, cy - 10 * SS), 30 * SS)
    img = over(img, clip(vgradient(Wd, Hd, [(0, (255, 255, 255, 70)), (1, (255, 255, 255, 0))]),
                         blur(gloss, 3 * SS)))
    for cx in (128 * SS, Wd - 128 * SS):
        flower = sakura_mask(Wd, Hd, cx, cy, 34 * SS)
        img = over(img, solid(Wd, Hd, hexc("#7a4a10"), dilate(flower, 3 * SS)))
        img = over(img, clip(radial(Wd, Hd, cx - 6 * SS, cy - 6 * SS, 40 * SS,
                                    [(0, PAL["gold_light"]), (1, PAL["gold"])]), flower))
    for x, y, r in ((220, 70, 10), (780, 250, 9), (330, 252, 7), (690, 64, 8)):
        img = sparkle(img, x * SS, y * SS, r * SS, (255, 246, 210, 220))
    return img.resize((w, h), Image.LANCZOS)


def setting_button(size=100):
    S = size * 4
    c = S // 2
    img = canvas(S, S)
    disc = ellipse_mask(S, S, (16, 16, S - 16, S - 24))
    img = over(img, shadow(disc, 0, 8, 8, (20, 8, 30, 140)))
    img = over(img, clip(vgradient(S, S, [(0, PAL["gold_light"]), (1, PAL["gold_dark"])]), dilate(disc, 8)))
    inner = erode(disc, 14)
    img = over(img, clip(radial(S, S, c, c - 60, 240, [(0, hexc("#4a4290")), (1, PAL["night1"])]), inner))
    gear = ellipse_mask(S, S, (c - 92, c - 96, c + 92, c + 88))
    teeth = poly_mask(S, S, star_points(c, c - 4, 122, 86, n=8, rot=-90))
    gear = ImageChops.lighter(gear, ImageChops.multiply(teeth, ellipse_mask(S, S, (c - 124, c - 128, c + 124, c + 120))))
    gear = ImageChops.subtract(gear, ellipse_mask(S, S, (c - 36, c - 40, c + 36, c + 32)))
    gear = blur(gear, 3).point(lambda v: 255 if v >= 128 else 0)
    img = over(img, solid(S, S, hexc("#1a1238"), dilate(gear, 6)))
    img = over(img, clip(vgradient(S, S, [(0.25, PAL["cream"]), (0.75, PAL["paper"])]), gear))
    cap = ImageChops.multiply(ellipse_mask(S, S, (c - 120, 30, c + 120, c - 20)), erode(inner, 10))
    img = over(img, solid(S, S, (255, 255, 255, 60), blur(cap, 8)))
    return down(img, size)


# ---- particles of the story effects

def spark_star(size=64):
    S = size * 8
    c = S // 2
    img = canvas(S, S)
    star = poly_mask(S, S, star_points(c, c, S * 0.42, S * 0.18, n=5))
    star = blur(star, S * 0.02).point(lambda v: 255 if v >= 128 else 0)
    img = over(img, glow(star, S * 0.06, hexc("#ffd23f", 200)))
    img = over(img, solid(S, S, hexc("#a8701a"), dilate(star, S // 60)))
    img = over(img, clip(radial(S, S, c - S * 0.08, c - S * 0.1, S * 0.4,
                                [(0, hexc("#fffbe0")), (0.5, PAL["gold_light"]), (1, PAL["gold"])]), star))
    return down(img, size)


def heart(size=72):
    S = size * 8
    c = S // 2
    img = canvas(S, S)
    m = poly_mask(S, S, heart_points(c, c + S * 0.04, S * 0.024))
    img = over(img, shadow(m, 0, S // 40, S // 40, (60, 10, 30, 110)))
    img = over(img, solid(S, S, hexc("#8a1a3a"), dilate(m, S // 50)))
    img = over(img, clip(radial(S, S, c - S * 0.12, c - S * 0.12, S * 0.5,
                                [(0, hexc("#ffd0dc")), (0.5, hexc("#ff7aa0")), (1, hexc("#d8385e"))]), m))
    shine = ellipse_mask(S, S, (c - S * 0.3, c - S * 0.28, c - S * 0.1, c - S * 0.12))
    img = over(img, solid(S, S, (255, 255, 255, 190), blur(shine, S // 60)))
    return down(img, size)


def dot(size=32):
    S = size * 8
    c = S // 2
    img = canvas(S, S)
    core = ellipse_mask(S, S, (c - S * 0.16, c - S * 0.16, c + S * 0.16, c + S * 0.16))
    img = over(img, glow(ellipse_mask(S, S, (c - S * 0.3, c - S * 0.3, c + S * 0.3, c + S * 0.3)), S * 0.1,
                         (255, 255, 255, 150)))
    img = over(img, solid(S, S, (255, 255, 255, 255), blur(core, S * 0.03)))
    return down(img, size)


def petal(size=48):
    S = size * 8
    c = S // 2
    img = canvas(S, S)
    m = ellipse_mask(S, S, (c - S * 0.22, c - S * 0.38, c + S * 0.22, c + S * 0.38))
    notch = poly_mask(S, S, [(c - S * 0.08, c - S * 0.4), (c + S * 0.08, c - S * 0.4), (c, c - S * 0.26)])
    m = ImageChops.subtract(m, notch).rotate(-30, resample=Image.BICUBIC)
    img = over(img, solid(S, S, with_alpha(hexc("#c85a80"), 220), dilate(m, S // 70)))
    img = over(img, clip(radial(S, S, c, c + S * 0.2, S * 0.45,
                                [(0, hexc("#fff4f8")), (0.6, PAL["sakura_light"]), (1, PAL["sakura"])]), m))
    return down(img, size)


def foxfire(size=80):
    S = size * 8
    c = S // 2
    img = canvas(S, S)
    flame = poly_mask(S, S, [(c, c - S * 0.4), (c + S * 0.16, c - S * 0.08), (c + S * 0.22, c + S * 0.12),
                             (c, c + S * 0.3), (c - S * 0.22, c + S * 0.12), (c - S * 0.16, c - S * 0.08)])
    flame = ImageChops.lighter(flame, ellipse_mask(S, S, (c - S * 0.22, c - S * 0.1, c + S * 0.22, c + S * 0.3)))
    flame = blur(flame, S * 0.04).point(lambda v: 255 if v >= 128 else 0)
    img = over(img, glow(flame, S * 0.1, hexc("#7ac8ff", 190)))
    img = over(img, clip(radial(S, S, c, c + S * 0.1, S * 0.36,
                                [(0, hexc("#ffffff")), (0.45, hexc("#c8ecff")), (1, hexc("#5aa8ff"))]), flame))
    return down(img, size)


def jobs():
    """(output path, picture name) for every story picture."""
    out = []
    for member in CAST.values():
        pic = member["picture"]
        out.append((f"CharaImage/{pic}_body.png", ("body", pic)))
        for expr in member["faces"]:
            out.append((f"CharaImage/{pic}_{expr}.png", ("face", pic, expr)))
    for name in PIECES:
        out.append((f"ADVImage/{name}.png", ("piece", name)))
    for name in PARTICLES:
        out.append((f"Effect/ADV/{name}.png", ("particle", name)))
    return out


PIECES = {"text_mark": text_mark, "name_plate": name_plate, "title_card": title_card,
          "setting": setting_button}
PARTICLES = {"spark_star": spark_star, "heart": heart, "dot": dot, "petal": petal, "foxfire": foxfire}


def draw(arg):
    kind = arg[0]
    if kind == "body":
        return body(arg[1])
    if kind == "face":
        return face(arg[1], arg[2])
    if kind == "piece":
        return PIECES[arg[1]]()
    return PARTICLES[arg[1]]()
