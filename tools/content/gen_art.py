"""Draws every picture the starter content needs (PIL only), at its display size.

Blocks, cell states and items are drawn for every fileName of the tables in content_data.py,
backgrounds for every backGroundFile, the boss atlas for every boss row, a picture per
character and face state, the gimmick pieces and tutorial pages, plus the title, cover, UI and
home pictures (the header, map pages, boxes, cards and buttons), the pieces the break effects
are made of, and the story screen's cast, pieces and effect particles.
"""
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import (blocks, chara, effects, gimmicks, home, items, scenes, scenes_areas, scenes_late, shop,  # noqa: E402
                 slots, story, title, ui)
from art.base import save  # noqa: E402
from content_data import (BLOCKS, CELL_TILES, CHARACTERS, FACE_STATES, GIMMICKS, ITEMS,  # noqa: E402
                          SLOTS, TEXT_PIECES, background_names)

BACKGROUNDS = {**scenes.BACKGROUNDS, **scenes_late.BACKGROUNDS, **scenes_areas.BACKGROUNDS}
# The boss atlas is a folder: one whole picture per boss row, named by its fileName.
BOSS_ATLAS = "PuzzleImage/PuzzleBlockBossAtlas"

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def gimmick_pictures(name, g):
    """Picture names of one gimmick: its pieces (and their English twins) and its pages."""
    out = []
    for piece, _ in g["pieces"]:
        out.append(piece)
        if piece in TEXT_PIECES:
            out.append(piece + "_en")
    for n in range(1, g["pages"] + 1):
        out += [f"page_{n}", f"page_{n}_en"]
    return out


def jobs():
    """(output path, drawing function name, argument) for every picture."""
    out = []
    for row in BLOCKS:
        out.append((f"Blocks/{row['fileName']}.png", "block", row["blockID"]))
    for name in CELL_TILES + [s["fileName"] for s in SLOTS]:
        out.append((f"Slots/{name}.png", "slot", name))
    for it in ITEMS:
        out.append((f"ItemImage/{it['fileName']}.png", "item", it["fileName"]))
    for row in BLOCKS:
        if 800 <= row["blockID"] <= 999:
            out.append((f"{BOSS_ATLAS}/{row['fileName']}.png", "block", row["blockID"]))
    missing = set(background_names()) - set(BACKGROUNDS)
    if missing:
        raise SystemExit(f"no drawing for backgrounds {sorted(missing)}")
    for name in background_names():
        out.append((f"Background/{name}.png", "background", name))
    for name in CHARACTERS:
        for state in FACE_STATES:
            out.append((f"Chara/{name}/A{state}.png", "chara", (name, state)))
    for name, g in GIMMICKS.items():
        for part in gimmick_pictures(name, g):
            out.append((f"Gimmick/{name}/{part}.png", "gimmick", (name, part)))
    for name in scenes.COVERS:
        out.append((f"Cover/{name}.png", "cover", name))
    out += [("Title/title_bg.png", "title", "bg"), ("Title/title_logo.png", "title", "logo"),
            ("Title/tap_prompt.png", "title", "tap")]
    for name in ui.pictures():
        out.append((f"UI/{name}.png", "ui", name))
    for path in home.pictures():
        out.append((f"{path}.png", "home", path))
    for name in effects.pictures():
        out.append((f"Effect/{name}.png", "effect", name))
    out += [(path, "story", arg) for path, arg in story.jobs()]
    for path in shop.pictures():
        out.append((f"{path}.png", "shop", path))
    return out


def draw(job):
    path, kind, arg = job
    from content_data import BLOCK_BY_ID
    if kind == "block":
        img = blocks.sprite_for(BLOCK_BY_ID[arg])
    elif kind == "slot":
        img = slots.sprite_for(arg)
    elif kind == "item":
        img = items.sprite_for(arg)
    elif kind == "background":
        img = BACKGROUNDS[arg]()
    elif kind == "chara":
        img = chara.picture(*arg)
    elif kind == "gimmick":
        img = gimmicks.piece(*arg)
    elif kind == "cover":
        img = scenes.COVERS[arg]()
    elif kind == "story":
        img = story.draw(arg)
    elif kind == "title":
        img = {"bg": scenes.title_bg, "logo": title.title_logo, "tap": title.tap_prompt}[arg]()
    elif kind == "home":
        img = home.pictures()[arg]()
    elif kind == "effect":
        img = effects.pictures()[arg]()
    elif kind == "shop":
        img = shop.pictures()[arg]()
    else:
        img = ui.pictures()[arg]()
    save(img.convert("RGBA"), os.path.join(ASSETS, path))
    return path


def main():
    todo = jobs()
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        for path in pool.imap_unordered(draw, todo):
            pass
    print(f"pictures: {len(todo)} under {ASSETS}")


if __name__ == "__main__":
    main()
