#!/usr/bin/python3
"""Synthesises the game's sound clips into assets/Sound/se and assets/Sound/bgm (22050 Hz mono
16-bit WAV). Standard library only; every clip has its own fixed seed (from its name), so output
does not depend on which clips are made together.

  gen_sounds.py                  every clip the game uses
  gen_sounds.py NAME...          only these (unknown effect names get a short chime; names that
                                 start with "bgm" become music loops)
  --bgm NAME / --se NAME         force the kind of an extra name
  --out DIR                      another assets root (default: the repository's assets/)
"""

import argparse
import pathlib
import random
import sys
import zlib

# No __pycache__ next to the recipes.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, master, write_wav  # noqa: E402

BASE_SEED = 20240611

SE_NAMES = [
    "op_tvnoise", "common_click", "home_tresure_opening", "home_starget", "home_item_get",
    "home_ep_unlock", "levelclear_clear", "levelclear_failed", "levelclear_starget",
    "levelclear_scoreplus", "levelclear_scoreend", "pz_rocket_add", "pz_bomb_add", "pz_item_combine",
    "pz_turn_aori", "pz_jerry_increase", "pz_gauge_starget", "skillitem_hammer", "skillitem_omamori",
    "skillitem_magatama", "skillitem_jyuzu", "pz_block_break", "pz_block_damage", "pz_bomb",
    "pz_rocket", "pz_swap", "pz_swap_back", "pz_slot_break", "pz_box_break", "pz_balloon_break",
    "pz_stone_break", "pz_boss_damage", "pz_boss_break", "pz_mirror", "pz_cross", "pz_hell",
]
BGM_NAMES = ["bgm_00", "bgm_01", "bgm_02", "bgm_03", "bgm_04", "bgm_05"]


def rng_for(name):
    return random.Random(BASE_SEED ^ zlib.crc32(name.encode("utf-8")))


def make(name, kind, root):
    rng = rng_for(name)
    if kind == "bgm":
        samples = master(music.render(name, rng), peak=0.75, end_fade=False)
    else:
        samples = master(effects.RECIPES.get(name, effects.generic)(rng), peak=0.8, rms=0.2)
    path = root / "Sound" / kind / (name + ".wav")
    write_wav(path, samples)
    known = name in effects.RECIPES or name in music.SONGS
    print("%-24s %-3s %5.2f s%s" % (name, kind, len(samples) / RATE, "" if known else "  (generic)"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*", help="clip names (default: all the game uses)")
    ap.add_argument("--se", action="append", default=[], help="an extra effect name")
    ap.add_argument("--bgm", action="append", default=[], help="an extra music name")
    ap.add_argument("--out", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[2] / "assets")
    args = ap.parse_args()

    jobs = []
    for n in args.names:
        jobs.append((n, "bgm" if n.startswith("bgm") else "se"))
    jobs += [(n, "se") for n in args.se] + [(n, "bgm") for n in args.bgm]
    if not jobs:
        jobs = [(n, "se") for n in SE_NAMES] + [(n, "bgm") for n in BGM_NAMES]
    for name, _ in jobs:
        # Names become file names: keep them plain.
        if not name or any(c in name for c in "/\\.") or name.startswith("-"):
            ap.error("not a clip name: %r" % name)
    for name, kind in jobs:
        make(name, kind, args.out)


if __name__ == "__main__":
    main()
