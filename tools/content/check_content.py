"""Checks the generated content against itself: every name a table uses has its file."""
import csv
import json
import os
import sys

from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

EXPECTED_SIZE = {"Background": (1080, 1920), "Cover": (1080, 1920), "ItemImage": (160, 160),
                 "Slots": (120, 120), "Chara": (400, 500)}
BOSS_ATLAS = "PuzzleImage/PuzzleBlockBossAtlas"
FACE_STATES = range(1, 11)


def rows(name):
    with open(os.path.join(ASSETS, "CsvData", name + ".csv"), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def read_board(name):
    """{(x, y): blockID} of a board file."""
    cells = {}
    with open(os.path.join(ASSETS, "StageData", name + ".txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip():
                x, y, bid, _ = (int(v) for v in line.split(","))
                cells[(x, y)] = bid
    return cells


def boss_groups(cells):
    """Connected groups of one boss id: (id, width, height, is a full rectangle)."""
    seen, out = set(), []
    for start, bid in sorted(cells.items()):
        if not 800 <= bid <= 999 or start in seen:
            continue
        group, todo = set(), [start]
        while todo:
            c = todo.pop()
            if c in group or cells.get(c) != bid:
                continue
            group.add(c)
            todo += [(c[0] + 1, c[1]), (c[0] - 1, c[1]), (c[0], c[1] + 1), (c[0], c[1] - 1)]
        seen |= group
        xs, ys = [c[0] for c in group], [c[1] for c in group]
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        out.append((bid, w, h, len(group) == w * h))
    return out


def backend_rates():
    """The reward exchange's rate names in the backend's master data."""
    with open(os.path.join(ASSETS, "Backend", "master.json"), encoding="utf-8") as f:
        master = json.load(f)
    return {r["name"] for ns in master["exchangeNamespaces"] if ns["name"] == "Reward"
            for r in ns["rates"]}


def check_rewards(texts):
    """Every stage's reward key has rows; every row's item exists and its name has a rate; the
    boxes' and the daily bonus's names have rates too."""
    problems = []
    rates = backend_rates()
    items = {int(r["id"]) for r in rows("ItemData")}
    rewards = rows("RewardData")
    keys = {r["rewardKey"] for r in rewards}
    for r in rows("StageData"):
        if r["clearRewardKey"] and r["clearRewardKey"] not in keys:
            problems.append(f"stage {r['stageID']}: reward key {r['clearRewardKey']} has no rows")
    for r in rewards:
        if int(r["itemID"]) not in items:
            problems.append(f"reward {r['rewardKey']}: unknown item {r['itemID']}")
        if r["rewardNamespaceName"] not in rates:
            problems.append(f"reward {r['rewardKey']}: no backend rate {r['rewardNamespaceName']}")
    words = ["hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"]
    for name in ["Reward_coin25", "Reward_coin30", "Reward_coin50", "Reward_life1", "ResetClearStar",
                 "ResetMainStage"] + [f"Reward_{w}1" for w in words]:
        if name not in rates:
            problems.append(f"the home rewards need the backend rate {name}")
    for n in range(1, 25):
        if f"AREA_{n:02d}" not in texts:
            problems.append(f"map page {n}: no localisation row AREA_{n:02d}")
    return problems


def check_home_pictures(need_png):
    """The home hub's pictures (art/home.py) and a map picture per page of 20 stages."""
    from art import home
    problems = []
    for path, size in home.SIZES.items():
        folder, name = path.rsplit("/", 1)
        need_png(folder, name, size)
    return problems


def main():
    problems = []

    def need_png(folder, name, want=None):
        path = os.path.join(ASSETS, folder, name + ".png")
        if not os.path.isfile(path):
            problems.append(f"missing {folder}/{name}.png")
            return None
        with Image.open(path) as im:
            if im.mode != "RGBA":
                problems.append(f"{folder}/{name}.png is {im.mode}, not RGBA")
            want = want or EXPECTED_SIZE.get(folder.split("/")[0])
            if want and im.size != want:
                problems.append(f"{folder}/{name}.png is {im.size}, expected {want}")
            return im.size

    blocks = rows("BlockData")
    ids = {int(r["blockID"]) for r in blocks}
    for r in blocks:
        need_png("Blocks", r["fileName"])
        down = int(r["downGradeID"])
        if down != -1 and down not in ids:
            problems.append(f"block {r['blockID']} down-grades to unknown {down}")
        if int(r["hitPoint"]) < 1:
            problems.append(f"block {r['blockID']} has no hit points")
    slots = rows("BlockSlotData")
    slot_ids = {int(r["id"]) for r in slots}
    for r in slots:
        need_png("Slots", r["fileName"])
    for r in rows("ItemData"):
        need_png("ItemImage", r["fileName"])
    gen = {r["key"]: r for r in rows("GenerateData")}
    for key, r in gen.items():
        ids_list = [int(v) for v in r["list"].split(";")]
        weights = [int(v) for v in r["perList"].split(";")]
        if len(ids_list) != len(weights) or sum(weights) != 100:
            problems.append(f"generation {key}: ids and weights do not pair up to 100")
        problems += [f"generation {key}: unknown block {i}" for i in ids_list if i not in ids]
    goals = {int(r["stageID"]): r for r in rows("VictoryData")}
    for r in rows("StageData"):
        sid = int(r["stageID"])
        need_png("Background", r["backGroundFile"])
        if r["generateDataKey"] not in gen:
            problems.append(f"stage {sid}: unknown generation {r['generateDataKey']}")
        if not os.path.isfile(os.path.join(ASSETS, "StageData", r["puzzleDataFile"] + ".txt")):
            problems.append(f"stage {sid}: missing board {r['puzzleDataFile']}.txt")
        if int(r["starBorder"]) <= 0:
            problems.append(f"stage {sid}: star border must be positive")
        g = goals.get(sid)
        if g is None or all(g[f"target{i}"] == "0" for i in range(1, 5)):
            problems.append(f"stage {sid}: no goal")
            continue
        for i in range(1, 5):
            target, gid = int(g[f"target{i}"]), int(g[f"id_{i}"])
            if (target == 1 and gid not in ids) or (target == 2 and gid not in slot_ids):
                problems.append(f"stage {sid}: goal {i} names unknown id {gid}")
    by_id = {int(r["blockID"]): r for r in blocks}
    hell_stages = []
    for r in rows("StageData"):
        if not os.path.isfile(os.path.join(ASSETS, "StageData", r["puzzleDataFile"] + ".txt")):
            continue
        cells = read_board(r["puzzleDataFile"])
        if any(by_id.get(b, {}).get("blockEffect") == "12" for b in cells.values()):
            hell_stages.append(r["stageID"])
        for bid, w, h, full in boss_groups(cells):
            if not full:
                problems.append(f"stage {r['stageID']}: boss {bid} is not a rectangle")
            row = by_id.get(bid)
            size = row and need_png(BOSS_ATLAS, row["fileName"])
            # The picture is cut into w x h equal pieces at run time.
            if size and (size[0] % w or size[1] % h):
                problems.append(f"{BOSS_ATLAS}/{row['fileName']}.png {size} does not divide by {w}x{h}")
    texts = {r["Key"] for r in rows("LocalizeData")}
    for key in sorted({r["stageNameKey"] for r in rows("StageData")} - texts):
        problems.append(f"stage name key {key} has no localisation row")
    gimmick_se = set()
    gimmicks_seen = {"None"}
    for r in rows("StageEventData"):
        if r["localizeKey"] not in texts:
            problems.append(f"event {r['stageID']}: no localisation row {r['localizeKey']}")
        for n in FACE_STATES:
            need_png(f"Chara/{r['charaName']}", f"A{n}")
        name = r["gimmickName"]
        if name in gimmicks_seen:
            continue
        gimmicks_seen.add(name)
        path = os.path.join(ASSETS, "Gimmick", name, "gimmick.json")
        if not os.path.isfile(path):
            problems.append(f"event {r['stageID']}: unknown gimmick {name}")
    gimmick_dir = os.path.join(ASSETS, "Gimmick")
    # The hell switch plays "Gimmick_Kao2Hell" whatever the events name.
    on_disk = set(os.listdir(gimmick_dir)) if os.path.isdir(gimmick_dir) else set()
    for name in sorted(on_disk | {"Gimmick_Kao2Hell"}):
        path = os.path.join(ASSETS, "Gimmick", name, "gimmick.json")
        if not os.path.isfile(path):
            problems.append(f"missing Gimmick/{name}/gimmick.json")
            continue
        with open(path, encoding="utf-8") as f:
            g = json.load(f)
        gimmick_se.add(g["fileNameSE"])
        for pic in g["pictures"] + g["pages"]:
            size = tuple(g["sizes"].get(pic, ())) or None
            need_png(f"Gimmick/{name}", pic, size)
            if pic in g["english"]:
                need_png(f"Gimmick/{name}", g["english"][pic], size)
    problems += check_rewards(texts)
    problems += check_home_pictures(need_png)
    print(f"stages with a Hell block: {' '.join(hell_stages) or 'none'}")
    for n in range(1, 4):
        need_png("Cover", f"cover_{n:02d}")
    for name in ("title_bg", "title_logo"):
        need_png("Title", name)
    for name in ("panel", "button_yes", "button_no", "button", "badge", "overlay_dim",
                 "loading_icon", "no_network", "toast"):
        need_png("UI", name)
    mine = ("CsvData", "StageData", "Background", "Cover", "Title", "UI", "Blocks", "Slots",
            "ItemImage", "Chara", "Gimmick", "PuzzleImage")
    sounds = sorted({r[k] for r in blocks for k in ("breakSEName", "damageSEName") if r[k]}
                    | {r["breakSEName"] for r in slots if r["breakSEName"]} | gimmick_se)
    music = sorted({r["bgm_file"] for r in rows("StageData")})
    for folder, names in (("se", sounds), ("bgm", music)):
        have = {os.path.splitext(f)[0] for f in os.listdir(os.path.join(ASSETS, "Sound", folder))} \
            if os.path.isdir(os.path.join(ASSETS, "Sound", folder)) else set()
        print(f"{folder} used by the tables: {' '.join(names)}")
        todo = [n for n in names if n not in have]
        if todo:
            print(f"  not yet under Sound/{folder}: {' '.join(todo)}")
    total = sum(os.path.getsize(os.path.join(d, f)) for m in mine
                for d, _, fs in os.walk(os.path.join(ASSETS, m)) for f in fs)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"content check: {len(problems)} problems, content {total / 1e6:.1f} MB")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
