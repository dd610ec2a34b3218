"""Writes the master tables (assets/CsvData/*.csv, the clear rewards included), the stage boards (assets/StageData/), the
missing localisation rows (appended to the hand-written LocalizeData.csv) and the gimmick
descriptions (assets/Gimmick/<name>/gimmick.json)."""
import csv
import io
import json
import os
import re
import sys

import boards
import stages_late
import tuning
from content_data import (BLOCK_FIELDS, BLOCKS, DEBUG_STAGE, EVENT_FIELDS, EVENTS, G_TUTORIAL,
                          GENERATE, GENERATE_BY_KEY, GENERATE_FIELDS, GIMMICKS, ITEM_FIELDS, ITEMS,
                          PAGE_SIZE, REWARD_FIELDS, SHOP, SHOP_FIELDS, SLOT_FIELDS, SLOTS, STAGE_FIELDS, STAGES,
                          TEXT_PIECES, VICTORY_FIELDS, reward_rows, stage_row)
from events_late import EVENTS_LATE, LOCALIZE_LATE, REPLACED_EVENTS
from texts import LOCALIZE
from texts_home import LOCALIZE_HOME

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CSV_DIR = os.path.join(ROOT, "assets", "CsvData")
STAGE_DIR = os.path.join(ROOT, "assets", "StageData")
GIMMICK_DIR = os.path.join(ROOT, "assets", "Gimmick")


def cell(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (list, tuple)):
        return ";".join(str(v) for v in value)
    if isinstance(value, float):
        return repr(value)
    return str(value)


def write_csv(name, fields, rows):
    buf = io.StringIO()
    out = csv.writer(buf, lineterminator="\n", quoting=csv.QUOTE_MINIMAL)
    out.writerow(fields)
    for row in rows:
        out.writerow([cell(row[f]) for f in fields])
    with open(os.path.join(CSV_DIR, name + ".csv"), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())


def victory_row(stage, goals):
    row = {"stageID": stage}
    for i in range(4):
        target, gid, count = goals[i] if i < len(goals) else (0, 0, 0)
        row[f"target{i + 1}"], row[f"id_{i + 1}"], row[f"count_{i + 1}"] = target, gid, count
    return row


def append_localize(rows=LOCALIZE + LOCALIZE_HOME + LOCALIZE_LATE):
    """Adds the rows (texts.LOCALIZE unless given) whose key the file lacks, at its end; returns
    how many."""
    path = os.path.join(CSV_DIR, "LocalizeData.csv")
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    have = {row["Key"] for row in csv.DictReader(io.StringIO(text))}
    buf = io.StringIO()
    out = csv.writer(buf, lineterminator="\n", quoting=csv.QUOTE_MINIMAL)
    added = 0
    for key, ja, en in rows:
        if key not in have:
            out.writerow([key, ja.replace("\n", "\\n"), en.replace("\n", "\\n")])
            added += 1
    if added:
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text if text.endswith("\n") else text + "\n")
            f.write(buf.getvalue())
    return added


def gimmick_description(name, g):
    """What a gimmick template needs: its kind, sound, wait, pictures and pages."""
    pages = [f"page_{i}" for i in range(1, g["pages"] + 1)]
    pictures = [p for p, _ in g["pieces"]]
    english = {p: p + "_en" for p in pictures if p in TEXT_PIECES}
    if g["type"] == G_TUTORIAL:
        english.update({p: p + "_en" for p in pages})
    sizes = {p: list(size) for p, size in g["pieces"]}
    sizes.update({p: list(PAGE_SIZE) for p in pages})
    return {"name": name, "gimmickType": g["type"], "fileNameSE": g["se"],
            "waitTime": g["wait"], "pictures": pictures, "pages": pages, "english": english,
            "sizes": sizes}


def write_gimmicks():
    for name, g in GIMMICKS.items():
        folder = os.path.join(GIMMICK_DIR, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "gimmick.json"), "w", encoding="utf-8", newline="") as f:
            text = json.dumps(gimmick_description(name, g), ensure_ascii=False, indent=2)
            # Sizes on one line each: [w, h].
            text = re.sub(r"\[\s+(\d+),\s+(\d+)\s+\]", r"[\1, \2]", text)
            f.write(text + "\n")


def stage_plan():
    """The plan rows of every stage (1-40 by hand, 41-480 generated, then the debug row), the
    bot-tuned turns and borders applied, and the board of each stage."""
    late = stages_late.generate()
    plan, stage_boards = [], {}
    for row in STAGES:
        plan.append(row)
        stage_boards[row[0]] = boards.stage_board(row[0])
    for stage in sorted(late):
        row, board, _ = late[stage]
        plan.append(row)
        stage_boards[stage] = board
    tuned = []
    for stage, gen_key, turns, star, goals in plan:
        tuned.append((stage, gen_key, tuning.TURNS.get(stage, turns), tuning.STAR_BORDER.get(stage, star), goals))
    return tuned + [DEBUG_STAGE], stage_boards


def all_events():
    """The talk lines of every stage in stage order (lines of one stage keep their order)."""
    early = [(e[0], e[1], e[2], REPLACED_EVENTS.get(e[3], e[3])) + tuple(e[4:]) for e in EVENTS]
    return sorted(early + EVENTS_LATE, key=lambda e: e[0])


def main():
    os.makedirs(CSV_DIR, exist_ok=True)
    os.makedirs(STAGE_DIR, exist_ok=True)
    write_csv("BlockData", BLOCK_FIELDS, BLOCKS)
    write_csv("BlockSlotData", SLOT_FIELDS, SLOTS)
    write_csv("ItemData", ITEM_FIELDS, ITEMS)
    write_csv("ShopData", SHOP_FIELDS, SHOP)
    write_csv("GenerateData", GENERATE_FIELDS,
              [dict(zip(GENERATE_FIELDS, g)) for g in GENERATE])
    plan, stage_boards = stage_plan()
    stage_rows = [stage_row(s, g, t, b) for s, g, t, b, _ in plan]
    write_csv("StageData", STAGE_FIELDS, stage_rows)
    write_csv("RewardData", REWARD_FIELDS, reward_rows(stage_rows))
    write_csv("VictoryData", VICTORY_FIELDS, [victory_row(s, goals) for s, _, _, _, goals in plan])
    write_csv("StageEventData", EVENT_FIELDS, [dict(zip(EVENT_FIELDS, e)) for e in all_events()])

    failed = False
    for stage, gen_key, _, _, goals in plan:
        if stage == DEBUG_STAGE[0]:
            continue
        board = stage_boards[stage]
        problems = boards.validate(stage, board, goals, GENERATE_BY_KEY[gen_key][0])
        for p in problems:
            print(f"stage {stage}: {p}", file=sys.stderr)
            failed = True
        path = os.path.join(STAGE_DIR, stage_row(stage, gen_key, 0, 0)["puzzleDataFile"] + ".txt")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(board.lines()) + "\n")
    if failed:
        sys.exit(1)
    added = append_localize()
    write_gimmicks()
    print(f"tables: {CSV_DIR}, boards: {len(stage_boards)} in {STAGE_DIR}, "
          f"localisation rows added: {added}, gimmicks: {len(GIMMICKS)}")


if __name__ == "__main__":
    main()
