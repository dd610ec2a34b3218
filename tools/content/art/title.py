"""The game's logo and the title screen's tap prompt."""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (PAL, canvas, clip, dilate, ellipse_mask, erode, fade_edges, font, glow, hexc,
                   mask, over, poly_mask, radial, sakura_mask, shadow, solid, sparkle, text_mask,
                   vgradient, with_alpha)

SS = 2
GAME_NAME = "Kao Puzzle"
SUBTITLE = "カオのおまつりパズル"


def _letters_mask(w, h, text, size, cx, cy, bounce, tilt):
    """Each letter placed on its own, bobbing and tilting a little, for a playful line."""
    f = font(size)
    probe = ImageDraw.Draw(mask(1, 1))
    widths = [probe.textlength(ch, font=f) for ch in text]
    total = sum(widths) - size * 0.04 * (len(text) - 1)
    x = cx - total / 2
    m = mask(w, h)
    for i, (ch, cw) in enumerate(zip(text, widths)):
        if ch != " ":
            lm = mask(w, h)
            y = cy + math.sin(i * 1.3) * bounce
            ImageDraw.Draw(lm).text((x + cw / 2, y), ch, font=f, fill=255, anchor="mm")
            lm = lm.rotate((-1) ** i * tilt, center=(x + cw / 2, y), resample=Image.BICUBIC)
            m = ImageChops.lighter(m, lm)
        x += cw - size * 0.04
    return m


def title_logo(w=900, h=400):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    img = over(img, fade_edges(radial(W, H, W / 2, H * 0.42, W * 0.48,
                                      [(0, with_alpha(PAL["glow"], 150)), (1, with_alpha(PAL["glow"], 0))],
                                      ry=H * 0.4), 0.5))
    # The ribbon under the name, with folded ends.
    ry0, ry1 = H * 0.66, H * 0.9
    ribbon = poly_mask(W, H, [(W * 0.16, ry0), (W * 0.84, ry0), (W * 0.86, ry1), (W * 0.14, ry1)])
    ends = [poly_mask(W, H, [(W * 0.04, ry0 + 30 * SS), (W * 0.2, ry0 + 30 * SS), (W * 0.2, ry1 + 26 * SS),
                             (W * 0.04, ry1 + 26 * SS), (W * 0.09, (ry0 + ry1) / 2 + 28 * SS)]),
            poly_mask(W, H, [(W * 0.96, ry0 + 30 * SS), (W * 0.8, ry0 + 30 * SS), (W * 0.8, ry1 + 26 * SS),
                             (W * 0.96, ry1 + 26 * SS), (W * 0.91, (ry0 + ry1) / 2 + 28 * SS)])]
    for e in ends:
        img = over(img, shadow(e, 0, 6 * SS, 6 * SS))
        img = over(img, solid(W, H, hexc("#5a1414"), dilate(e, 4 * SS)))
        img = over(img, clip(vgradient(W, H, [(0, hexc("#b02a24")), (1, hexc("#7a1a18"))]), e))
    img = over(img, shadow(ribbon, 0, 8 * SS, 8 * SS))
    img = over(img, solid(W, H, hexc("#5a1414"), dilate(ribbon, 4 * SS)))
    img = over(img, clip(vgradient(W, H, [(ry0 / H, hexc("#f0604a")), (ry1 / H, hexc("#b02a24"))]),
                         ribbon))
    edge = ImageChops.subtract(erode(ribbon, 6 * SS), erode(ribbon, 9 * SS))
    img = over(img, solid(W, H, with_alpha(PAL["gold_light"], 220), edge))
    sub = text_mask(W, H, SUBTITLE, 44 * SS, (W / 2, (ry0 + ry1) / 2 - 2 * SS), spacing=4 * SS)
    img = over(img, solid(W, H, hexc("#5a1414"), dilate(sub, 4 * SS)))
    img = over(img, solid(W, H, PAL["cream"], sub))
    # The name.
    name = _letters_mask(W, H, GAME_NAME, 168 * SS, W / 2, H * 0.36, 10 * SS, 4)
    img = over(img, shadow(dilate(name, 16 * SS), 0, 12 * SS, 10 * SS, (30, 8, 30, 170)))
    img = over(img, solid(W, H, hexc("#3a1030"), dilate(name, 16 * SS)))
    img = over(img, solid(W, H, PAL["cream"], dilate(name, 7 * SS)))
    img = over(img, clip(vgradient(W, H, [(0.12, hexc("#fff3b0")), (0.3, PAL["gold"]),
                                          (0.48, hexc("#f58a2a")), (0.56, hexc("#e0483a"))]), name))
    shine = ImageChops.multiply(name, vgradient(W, H, [(0.1, (0, 0, 0, 200)), (0.26, (0, 0, 0, 0))])
                                .getchannel("A"))
    img = over(img, solid(W, H, (255, 255, 255, 150), shine))
    for x, y, r in ((W * 0.08, H * 0.18, 46 * SS), (W * 0.93, H * 0.56, 38 * SS)):
        f = sakura_mask(W, H, x, y, r, rot=-70)
        img = over(img, shadow(f, 0, 5 * SS, 5 * SS))
        img = over(img, solid(W, H, hexc("#a03050"), dilate(f, 4 * SS)))
        img = over(img, clip(radial(W, H, x, y, r, [(0, hexc("#fff0f5")), (1, PAL["sakura"])]), f))
        img = over(img, solid(W, H, PAL["gold"], ellipse_mask(W, H, (x - r * 0.16, y - r * 0.16,
                                                                     x + r * 0.16, y + r * 0.16))))
    for x, y, r in ((W * 0.2, H * 0.08, 26 * SS), (W * 0.8, H * 0.1, 32 * SS), (W * 0.62, H * 0.58, 18 * SS)):
        img = sparkle(img, x, y, r)
    return img.resize((w, h), Image.LANCZOS)


def tap_prompt(w=720, h=150):
    W, H = w * SS, h * SS
    img = canvas(W, H)
    big = text_mask(W, H, "タップしてスタート", 58 * SS, (W / 2, H * 0.38), spacing=3 * SS)
    small = text_mask(W, H, "TAP TO START", 30 * SS, (W / 2, H * 0.8), spacing=8 * SS)
    both = ImageChops.lighter(big, small)
    img = over(img, glow(dilate(both, 10 * SS), 14 * SS, with_alpha(PAL["glow"], 150)))
    img = over(img, solid(W, H, hexc("#3a1030"), dilate(both, 6 * SS)))
    img = over(img, clip(vgradient(W, H, [(0.15, PAL["white"]), (0.6, PAL["gold_light"])]), big))
    img = over(img, solid(W, H, PAL["cream"], small))
    return img.resize((w, h), Image.LANCZOS)
