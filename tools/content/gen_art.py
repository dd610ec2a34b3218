"""Draws every picture the starter content needs (PIL only), at its display size.

Blocks, cell states and items are drawn for every fileName of the tables in content_data.py,
backgrounds for every backGroundFile, plus the title, cover and UI pictures.
"""
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import blocks, items, scenes, slots, title, ui  # noqa: E402
from art.base import save  # noqa: E402
from content_data import BLOCKS, CELL_TILES, ITEMS, SLOTS, background_names  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def jobs():
    """(output path, drawing function name, argument) for every picture."""
    out = []
    for row in BLOCKS:
        out.append((f"Blocks/{row['fileName']}.png", "block", row["blockID"]))
    for name in CELL_TILES + [s["fileName"] for s in SLOTS]:
        out.append((f"Slots/{name}.png", "slot", name))
    for it in ITEMS:
        out.append((f"ItemImage/{it['fileName']}.png", "item", it["fileName"]))
    missing = set(background_names()) - set(scenes.BACKGROUNDS)
    if missing:
        raise SystemExit(f"no drawing for backgrounds {sorted(missing)}")
    for name in background_names():
        out.append((f"Background/{name}.png", "background", name))
    for name in scenes.COVERS:
        out.append((f"Cover/{name}.png", "cover", name))
    out += [("Title/title_bg.png", "title", "bg"), ("Title/title_logo.png", "title", "logo"),
            ("Title/tap_prompt.png", "title", "tap")]
    for name in ui.pictures():
        out.append((f"UI/{name}.png", "ui", name))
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
        img = scenes.BACKGROUNDS[arg]()
    elif kind == "cover":
        img = scenes.COVERS[arg]()
    elif kind == "title":
        img = {"bg": scenes.title_bg, "logo": title.title_logo, "tap": title.tap_prompt}[arg]()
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
