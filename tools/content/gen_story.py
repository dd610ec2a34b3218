"""Writes the stories: one script per chapter and the ending (assets/ADVData/<id>.txt), the album
table (assets/CsvData/AlbumData.csv) and the missing localisation rows of their texts (appended
to LocalizeData.csv, as gen_tables.py does), then checks that every name a script uses exists.

The script format: one command a line, fields cut at ",", the keyword first (see stories.py for
the steps a chapter is written in, and the story player for the commands).
"""
import csv
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen_tables import CSV_DIR, append_localize, write_csv  # noqa: E402
from stories import CAST, CHAPTERS, ENDING, face_offset  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
ADV_DIR = os.path.join(ASSETS, "ADVData")

ALBUM_FIELDS = ["id", "titleNameKey", "summaryKey", "advFileName", "releaseStageLevel"]
EFFECTS = {"eff_sparkle", "eff_hearts", "eff_firework", "eff_petals", "eff_foxfire", "eff_confetti"}
# The screen's own words.
SCREEN_TEXTS = [
    ("ADV_SKIP", "スキップ", "Skip"),
    ("ALBUM_TITLE", "ストーリーアルバム", "Story Album"),
    ("ALBUM_PLAY", "みる", "Play"),
    ("ALBUM_CLOSE", "とじる", "Close"),
]
# Seconds: a character fades in or out, a glide between positions.
FADE, MOVE = 0.4, 0.5
DIM = "0.72,0.72,0.8,1"
FRONT, BACK = 5, 0


def key_of(chapter, suffix):
    return f"ADV_{chapter['id'].replace('adv_', '').upper()}_{suffix}"


def script(chapter):
    """The chapter's command lines and its localisation rows."""
    lines, texts = [], []
    fx, fy = face_offset()
    present, faces = {}, {}
    speaker = [None]
    n = [0]

    def text_key(ja, en):
        n[0] += 1
        key = key_of(chapter, f"{n[0]:02d}")
        texts.append((key, ja, en))
        return key

    def face(slot, expr):
        if faces.get(slot) != expr:
            lines.append(f"CHFACE,{slot},{CAST[present[slot]]['picture']}_{expr},{fx},{fy}")
            faces[slot] = expr

    def light(slot):
        # With more than one on stage the speaker stands in front, the others a little darker.
        if speaker[0] == slot or len(present) < 2:
            return
        for s in sorted(present):
            lines.append(f"CHCOLOR,{s},1,1,1,1" if s == slot else f"CHCOLOR,{s},{DIM}")
            lines.append(f"CHSORT,{s},{FRONT if s == slot else BACK}")
        speaker[0] = slot

    title = key_of(chapter, "TITLE")
    texts.append((title,) + chapter["title"])
    texts.append((key_of(chapter, "SUM"),) + chapter["summary"])
    lines += ["TEXTDISP,False", f"BGSET,{chapter['bg']}", "BGFADE,True,1", f"BGM,{chapter['bgm']}", "WAIT,1",
              f"TITLE,{title}", "TEXTDISP,True"]
    for step in chapter["steps"]:
        kind = step[0]
        if kind == "enter":
            _, slot, who, pos, expr = step
            present[slot] = who
            faces.pop(slot, None)
            speaker[0] = None
            lines.append(f"CHSET,{slot},{CAST[who]['picture']}_body,{pos}")
            face(slot, expr)
            lines += [f"CHFADE,{slot},True,{FADE}", f"WAIT,{FADE}"]
        elif kind == "say":
            _, slot, expr, ja, en = step
            face(slot, expr)
            light(slot)
            lines.append(f"TEXT,{CAST[present[slot]]['key']},{text_key(ja, en)}")
        elif kind == "tell":
            lines.append(f"TEXT,,{text_key(step[1], step[2])}")
        elif kind == "move":
            lines += [f"CHMOVE,{step[1]},{step[2]}", f"WAIT,{MOVE}"]
        elif kind == "shake":
            lines.append(f"CHSHAKE,{step[1]},1,0.5")
        elif kind == "quake":
            lines.append("BGSHAKE,1,0.5")
        elif kind == "exit":
            slot = step[1]
            lines += [f"CHFADE,{slot},False,{FADE}", f"WAIT,{FADE}", f"CHDEL,{slot}"]
            present.pop(slot, None)
            speaker[0] = None
        elif kind == "fx":
            lines.append(f"EFFECT,{step[1]},{step[2]},{step[3]}")
        elif kind == "se":
            lines.append(f"SE,{step[1]}")
        elif kind == "vive":
            lines.append(f"VIVE,{step[1]}")
        elif kind == "wait":
            lines.append(f"WAIT,{step[1]}")
        else:
            raise SystemExit(f"{chapter['id']}: unknown step {step!r}")
    for slot in sorted(present):
        lines.append(f"CHFADE,{slot},False,{FADE}")
    lines += ["TEXTDISP,False", "BGFADE,False,1", "WAIT,1", "END"]
    return lines, texts


def album_row(number, chapter, level):
    return {"id": str(number), "titleNameKey": key_of(chapter, "TITLE"), "summaryKey": key_of(chapter, "SUM"),
            "advFileName": chapter["id"], "releaseStageLevel": level}


def check(stories):
    """Every picture, effect, sound and text key a script names must exist."""
    problems = []
    with open(os.path.join(CSV_DIR, "LocalizeData.csv"), encoding="utf-8", newline="") as f:
        keys = {row["Key"] for row in csv.DictReader(f)}

    def need(folder, name, exts):
        if not any(os.path.isfile(os.path.join(ASSETS, folder, name + e)) for e in exts):
            problems.append(f"missing {folder}/{name}")

    for chapter, lines in stories:
        for line in lines:
            f = line.split(",")
            if f[0] in ("CHSET", "CHIMG", "CHFACE"):
                need("CharaImage", f[2], [".png"])
            elif f[0] == "BGSET":
                need("Background", f[1], [".png"])
            elif f[0] == "BGM":
                need("Sound/bgm", f[1], [".wav", ".ogg"])
            elif f[0] == "SE":
                need("Sound/se", f[1], [".wav", ".ogg"])
            elif f[0] == "EFFECT" and f[1] not in EFFECTS:
                problems.append(f"{chapter['id']}: no effect {f[1]}")
            elif f[0] in ("TEXT", "TITLE"):
                for k in f[1:]:
                    if k and k not in keys:
                        problems.append(f"{chapter['id']}: no text {k}")
    problems = list(dict.fromkeys(problems))
    for p in problems:
        print(p, file=sys.stderr)
    return problems


def main():
    os.makedirs(ADV_DIR, exist_ok=True)
    texts = list(SCREEN_TEXTS) + [(m["key"], m["ja"], m["en"]) for m in CAST.values()]
    stories = []
    for chapter in CHAPTERS + [ENDING]:
        lines, rows = script(chapter)
        texts += rows
        stories.append((chapter, lines))
        with open(os.path.join(ADV_DIR, chapter["id"] + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines) + "\n")
    rows = [album_row(i + 1, c, c["stage"] - 1) for i, c in enumerate(CHAPTERS)]
    rows.append(album_row(len(CHAPTERS) + 1, ENDING, ENDING["stage"]))
    write_csv("AlbumData", ALBUM_FIELDS, rows)
    added = append_localize(texts)
    problems = check(stories)
    print(f"stories: {len(stories)} in {ADV_DIR}, album rows: {len(rows)}, localisation rows added: {added}, "
          f"problems: {len(problems)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
