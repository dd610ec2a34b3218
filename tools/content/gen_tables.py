"""Writes the master tables (assets/CsvData/*.csv) and the stage boards (assets/StageData/)."""
import csv
import io
import os
import sys

import boards
from content_data import (BLOCK_FIELDS, BLOCKS, DEBUG_STAGE, EVENT_FIELDS, EVENTS,
                          GENERATE, GENERATE_BY_KEY, GENERATE_FIELDS, ITEM_FIELDS, ITEMS,
                          SLOT_FIELDS, SLOTS, STAGE_FIELDS, STAGES, VICTORY_FIELDS, stage_row)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CSV_DIR = os.path.join(ROOT, "assets", "CsvData")
STAGE_DIR = os.path.join(ROOT, "assets", "StageData")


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


def main():
    os.makedirs(CSV_DIR, exist_ok=True)
    os.makedirs(STAGE_DIR, exist_ok=True)
    write_csv("BlockData", BLOCK_FIELDS, BLOCKS)
    write_csv("BlockSlotData", SLOT_FIELDS, SLOTS)
    write_csv("ItemData", ITEM_FIELDS, ITEMS)
    write_csv("GenerateData", GENERATE_FIELDS,
              [dict(zip(GENERATE_FIELDS, g)) for g in GENERATE])
    plan = STAGES + [DEBUG_STAGE]
    write_csv("StageData", STAGE_FIELDS, [stage_row(s, g, t, b) for s, g, t, b, _ in plan])
    write_csv("VictoryData", VICTORY_FIELDS, [victory_row(s, goals) for s, _, _, _, goals in plan])
    write_csv("StageEventData", EVENT_FIELDS, [dict(zip(EVENT_FIELDS, e)) for e in EVENTS])

    failed = False
    for stage, gen_key, _, _, goals in STAGES:
        board = boards.stage_board(stage)
        problems = boards.validate(stage, board, goals, GENERATE_BY_KEY[gen_key][0])
        for p in problems:
            print(f"stage {stage}: {p}", file=sys.stderr)
            failed = True
        path = os.path.join(STAGE_DIR, stage_row(stage, gen_key, 0, 0)["puzzleDataFile"] + ".txt")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(board.lines()) + "\n")
    if failed:
        sys.exit(1)
    print(f"tables: {CSV_DIR}, boards: {len(STAGES)} in {STAGE_DIR}")


if __name__ == "__main__":
    main()
