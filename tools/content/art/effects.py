"""The pieces the break effects are made of: sparks, shards, rings, glows, streaks, petals,
smoke, wood chips, stars and drops.

The game tints every piece by multiplying it with the broken block's colour (or the effect's
own), so the pieces are drawn in warm whites and light greys: their shading and outlines survive
the tint, and a white piece takes the tint exactly.
"""
import math

from PIL import Image, ImageChops, ImageDraw

from .base import (SS, blur, canvas, clip, dilate, down, ellipse_mask, erode, glow, mask, over,
                   poly_mask, radial, radial_lum, rng_for, solid, star_points,
                   vgradient, with_alpha)

WHITE = (255, 255, 255, 255)
LIGHT = (236, 236, 240, 255)
MID = (196, 196, 206, 255)
SHADE = (150, 150, 164, 255)
EDGE = (110, 110, 126, 255)


def spark(size=96):
    """A four-pointed glint with a soft halo."""
    W = size * SS
    c = W / 2
    img = glow(ellipse_mask(W, W, (c - W * 0.16, c - W * 0.16, c + W * 0.16, c + W * 0.16)), W * 0.1,
               (255, 255, 255, 150))
    r = W * 0.47
    ray = poly_mask(W, W, [(c, c - r), (c + r * 0.12, c - r * 0.12), (c + r, c), (c + r * 0.12, c + r * 0.12),
                           (c, c + r), (c - r * 0.12, c + r * 0.12), (c - r, c), (c - r * 0.12, c - r * 0.12)])
    img = over(img, solid(W, W, LIGHT, ray))
    core = ellipse_mask(W, W, (c - W * 0.07, c - W * 0.07, c + W * 0.07, c + W * 0.07))
    img = over(img, solid(W, W, WHITE, blur(core, W * 0.02)))
    return down(img, size)


def shard(size=64):
    """A broken piece of a block: two facets, light and shaded, with a thin dark edge."""
    W = size * SS
    pts = [(W * 0.50, W * 0.06), (W * 0.86, W * 0.38), (W * 0.66, W * 0.92), (W * 0.18, W * 0.70)]
    whole = poly_mask(W, W, pts)
    img = solid(W, W, EDGE, dilate(whole, W * 0.04))
    img = over(img, solid(W, W, MID, whole))
    lit = poly_mask(W, W, [pts[0], pts[1], (W * 0.48, W * 0.52), pts[3]])
    img = over(img, clip(vgradient(W, W, [(0, WHITE), (1, LIGHT)]), ImageChops.multiply(lit, whole)))
    dark = poly_mask(W, W, [(W * 0.48, W * 0.52), pts[1], pts[2]])
    img = over(img, solid(W, W, SHADE, ImageChops.multiply(dark, whole)))
    gleam = poly_mask(W, W, [(W * 0.46, W * 0.16), (W * 0.58, W * 0.22), (W * 0.30, W * 0.56), (W * 0.24, W * 0.52)])
    img = over(img, solid(W, W, (255, 255, 255, 200), blur(gleam, W * 0.015)))
    return down(img, size)


def ring(size=256):
    """A shock ring: a bright band with a glow inside and out."""
    W = size * SS
    c = W / 2
    lum = radial_lum(W, W, c, c, W * 0.48)
    band = lum.point(lambda v: max(0, 255 - abs(v - 222) * 16))
    halo = lum.point(lambda v: max(0, 150 - abs(v - 215) * 4) if v < 250 else 0)
    img = solid(W, W, (255, 255, 255, 170), halo)
    img = over(img, solid(W, W, LIGHT, band))
    inner = lum.point(lambda v: int(60 * (v / 222) ** 3) if v < 222 else 0)
    img = over(img, solid(W, W, WHITE, inner))
    return down(img, size)


def glow_ball(size=128):
    """A soft round light: flashes and fire cores."""
    W = size * SS
    c = W / 2
    return down(radial(W, W, c, c, W * 0.49, [(0, WHITE), (0.25, (255, 255, 255, 220)),
                                              (0.6, (255, 255, 255, 80)), (1, (255, 255, 255, 0))]), size)


def streak(w=256, h=48):
    """A light streak along x: a white-hot core in a glow, tapering at both ends."""
    W, H = w * SS, h * SS
    body = mask(W, H)
    d = ImageDraw.Draw(body)
    d.polygon([(W * 0.02, H / 2), (W * 0.14, H * 0.38), (W * 0.86, H * 0.38), (W * 0.98, H / 2), (W * 0.86, H * 0.62),
               (W * 0.14, H * 0.62)], fill=255)
    img = glow(body, H * 0.12, (255, 255, 255, 190))
    img = over(img, solid(W, H, LIGHT, blur(body, H * 0.06)))
    core = mask(W, H)
    ImageDraw.Draw(core).polygon([(W * 0.05, H / 2), (W * 0.2, H * 0.45), (W * 0.8, H * 0.45), (W * 0.95, H / 2),
                                  (W * 0.8, H * 0.55), (W * 0.2, H * 0.55)], fill=255)
    img = over(img, solid(W, H, WHITE, blur(core, H * 0.03)))
    return img.resize((w, h), Image.LANCZOS)


def petal(size=64):
    """One sakura petal, notched at the tip, shaded toward its base."""
    W = size * SS
    m = ellipse_mask(W, W, (W * 0.2, W * 0.06, W * 0.8, W * 0.66))
    m = ImageChops.lighter(m, poly_mask(W, W, [(W * 0.23, W * 0.46), (W * 0.77, W * 0.46), (W * 0.5, W * 0.94)]))
    m = ImageChops.subtract(m, poly_mask(W, W, [(W * 0.42, W * 0.04), (W * 0.58, W * 0.04), (W * 0.5, W * 0.17)]))
    m = blur(m, W * 0.01).point(lambda v: 255 if v >= 128 else 0)
    img = solid(W, W, EDGE, dilate(m, W * 0.03))
    img = over(img, clip(vgradient(W, W, [(0, WHITE), (0.55, LIGHT), (1, SHADE)]), m))
    vein = mask(W, W)
    ImageDraw.Draw(vein).line([(W * 0.5, W * 0.3), (W * 0.5, W * 0.85)], fill=150, width=int(W * 0.025))
    img = over(img, solid(W, W, with_alpha(SHADE, 160), ImageChops.multiply(blur(vein, W * 0.01), m)))
    return down(img, size)


def smoke(size=128):
    """A puff of smoke: overlapping soft lobes, lit from above."""
    W = size * SS
    rng = rng_for("smoke", 3)
    m = mask(W, W)
    for _ in range(7):
        r = rng.uniform(0.16, 0.26) * W
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.05, 0.2) * W
        cx, cy = W / 2 + math.cos(a) * d, W / 2 + math.sin(a) * d
        m = ImageChops.lighter(m, ellipse_mask(W, W, (cx - r, cy - r, cx + r, cy + r)))
    m = blur(m, W * 0.03)
    img = clip(vgradient(W, W, [(0, WHITE), (0.5, LIGHT), (1, SHADE)]), m)
    edge = ImageChops.subtract(m, erode(m, W * 0.05))
    img = over(img, solid(W, W, with_alpha(MID, 120), blur(edge, W * 0.02)))
    fade = radial_lum(W, W, W / 2, W / 2, W * 0.5).point(lambda v: max(0, 255 - max(0, v - 150) * 2))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), fade))
    return down(img, size)


def chip(size=64):
    """A splinter of a wooden box: a plank piece with grain and a dark outline."""
    W = size * SS
    pts = [(W * 0.14, W * 0.40), (W * 0.78, W * 0.26), (W * 0.90, W * 0.48), (W * 0.64, W * 0.62),
           (W * 0.22, W * 0.66)]
    m = poly_mask(W, W, pts)
    img = solid(W, W, EDGE, dilate(m, W * 0.04))
    img = over(img, clip(vgradient(W, W, [(0, WHITE), (1, MID)]), m))
    grain = mask(W, W)
    d = ImageDraw.Draw(grain)
    for k, y in enumerate((0.42, 0.5, 0.58)):
        d.line([(W * 0.2, W * (y + 0.02)), (W * 0.8, W * (y - 0.08 + k * 0.02))], fill=200, width=int(W * 0.02))
    img = over(img, solid(W, W, with_alpha(SHADE, 200), ImageChops.multiply(grain, m)))
    return down(img, size)


def star(size=64):
    """A small five-pointed star with a bright centre and a darker rim."""
    W = size * SS
    c = W / 2
    m = poly_mask(W, W, star_points(c, c, W * 0.46, W * 0.2))
    img = glow(m, W * 0.06, (255, 255, 255, 150))
    img = over(img, solid(W, W, MID, dilate(m, W * 0.02)))
    img = over(img, clip(radial(W, W, c, c * 0.9, W * 0.4, [(0, WHITE), (1, LIGHT)]), erode(m, W * 0.03)))
    return down(img, size)


def drop(size=64):
    """A drop of jelly or water: round below, pointed above, with a highlight."""
    W = size * SS
    m = ellipse_mask(W, W, (W * 0.22, W * 0.34, W * 0.78, W * 0.9))
    m = ImageChops.lighter(m, poly_mask(W, W, [(W * 0.5, W * 0.06), (W * 0.76, W * 0.55), (W * 0.24, W * 0.55)]))
    img = solid(W, W, EDGE, dilate(m, W * 0.03))
    img = over(img, clip(radial(W, W, W * 0.42, W * 0.5, W * 0.5, [(0, WHITE), (0.6, LIGHT), (1, SHADE)]), m))
    hi = ellipse_mask(W, W, (W * 0.34, W * 0.46, W * 0.46, W * 0.62))
    img = over(img, solid(W, W, WHITE, blur(hi, W * 0.015)))
    return down(img, size)


def pictures():
    """Every effect piece by its file name (under Effect/)."""
    return {
        "fx_spark": spark, "fx_shard": shard, "fx_ring": ring, "fx_glow": glow_ball, "fx_streak": streak,
        "fx_petal": petal, "fx_smoke": smoke, "fx_chip": chip, "fx_star": star, "fx_drop": drop,
    }
