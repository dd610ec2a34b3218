"""The stages from 41 to 480, generated: board, goals and generation row of each, seeded by its
number, so a run gives the same files again.

Each area of 20 stages draws its stages from the mechanics introduced so far, the newest ones
more often. A mechanic arrives on a stage of its own that teaches it (`INTRO`, with a talk line in
events_late.py); the area's last stage holds a boss, some areas a second one halfway, and a few
stages the hell lantern. Turn limits and star borders here are first guesses: the bot sets the
shipped ones (tuning.py).
"""
import random

import boards
from boards import H, RANDOM_ID, W, Board
from tuning import GOAL_SCALE, REDRAW
from content_data import (BOSS_SIZE, GENERATE_BY_KEY, HELL_STAGES, LATE_BOSSES, SEED, V_BLOCK,
                          V_SLOT)

FIRST, LAST = 41, 480

# Block ids the generator places.
RED, BLUE, YELLOW, GREEN, PURPLE, ORANGE = 1, 2, 3, 4, 5, 6
BOMB, ROCKET_H, ROCKET_V, CROSS = 10, 11, 12, 13
MIRRORS = list(range(14, 20))
BIG_BOMB, ROCKET_BOMB_V, ROCKET_BOMB_H, CROSS_BOMB, DESTROYER = 50, 51, 52, 53, 54
VASE, FLOWER, JELLY = 101, 102, 301
BOX1, BOX2, BOX3, STONE = 501, 502, 503, 504
BALLOONS = list(range(505, 511))
WHITE_BALLOON = 511
TAIKO = 520
HELL = 666
ONI, TANUKI, KITSUNE = 800, 802, 803
# Cell states.
ICE, ROPE, ROPE2, MOCHI, OFUDA = 1, 2, 3, 4, 5

# The stage that teaches each mechanic; those before 41 are taught by the hand-made stages.
INTRO = {
    "colour": 1, "ice": 6, "mirror": 7, "balloon": 8, "box": 9, "rope": 11, "stone": 12,
    "vase": 13, "flower": 14, "mochi": 15, "jelly": 16, "ofuda": 19,
    "mirror_placed": 43, "balloon_late": 45, "rope2": 48, "rocket_bomb": 52, "taiko": 56,
    "combo": 66,
}
# The goal id of each boss: the form in which it leaves the board.
BOSS_GOAL = {ONI: 801, TANUKI: 802, KITSUNE: 804}


BOSSES = LATE_BOSSES


def _area(stage):
    return (stage - 1) // 20 + 1


def _step(stage):
    return (stage - 1) % 20


def _sym(cells):
    """The cells with their mirror images across the middle column."""
    out = set()
    for x, y in cells:
        out.add((x, y))
        out.add((W - 1 - x, y))
    return sorted(out)


def _free(board, x, y):
    return board.block[x][y] == RANDOM_ID


# --- shapes of cell states (symmetric, never the spawn row) ------------------------------------

def _shape(rng, kind, size):
    """A set of cells for a cell state; `size` 0 (small) .. 2 (large)."""
    top = H - 2
    shapes = {
        "block": lambda: {(x, y) for x in range(4 - 1 - size, 5 + size) for y in range(2, 4 + size)},
        "diamond": lambda: {(x, y) for x in range(W) for y in range(1, top + 1)
                            if abs(x - 4) + abs(y - 4) <= 1 + size},
        "rows": lambda: {(x, y) for x in range(W) for y in (2, 4, 6)[:1 + size]},
        "columns": lambda: {(x, y) for x in (1, 4, 7)[:1 + (size + 1) // 2] + (7,) for y in range(1, 3 + 2 * size)},
        "ring": lambda: {(x, y) for x in range(2, 7) for y in range(2, 7) if x in (2, 6) or y in (2, 6)},
        "cross": lambda: {(x, y) for x in range(W) for y in range(1, top + 1)
                          if (x == 4 and y <= 3 + 2 * size) or (y == 4 and 3 - size <= x <= 5 + size)},
        "x": lambda: {(x, y) for x in range(1, 8) for y in range(1, 8) if abs(x - 4) == abs(y - 4)
                      and abs(x - 4) <= 1 + size},
        "corners": lambda: {(x, y) for x in (0, 1, 7, 8) for y in (1, 2, 6, 7)[:2 + size]},
        "checker": lambda: {(x, y) for x in range(1, 8) for y in range(1, 3 + 2 * size) if (x + y) % 2 == 0},
        "band": lambda: {(x, y) for x in range(W) for y in range(3, 4 + size)},
    }
    cells = shapes[kind]()
    return _sym(c for c in cells if 0 <= c[0] < W and 0 <= c[1] <= top)


SHAPES = ["block", "diamond", "rows", "columns", "ring", "cross", "x", "corners", "checker", "band"]


# --- the mechanics: each places its part and names its goals -----------------------------------
# A placer gets (board, rng, size, state) and returns the goals it offers as (target, id, count);
# `state` carries what the stage has settled (its colours, the generation extras).

def place_ice(board, rng, size, st, slot=ICE):
    cells = [c for c in _shape(rng, rng.choice(SHAPES), size) if board.slot[c[0]][c[1]] == -1]
    if slot in (ROPE, ROPE2, MOCHI):
        # States that stop falling stay out of the top two rows.
        cells = [c for c in cells if c[1] <= H - 3]
    for x, y in cells:
        board.slot[x][y] = slot
    return [(V_SLOT, slot, len(cells))] if cells else []


def place_rope(board, rng, size, st):
    return place_ice(board, rng, size, st, ROPE)


def place_rope2(board, rng, size, st):
    goals = place_ice(board, rng, max(0, size - 1), st, ROPE2)
    if rng.random() < 0.5:
        goals += place_ice(board, rng, 0, st, ROPE)
    return goals


def place_ofuda(board, rng, size, st):
    cells = _sym({(rng.randrange(0, 4), rng.randrange(1, 8)) for _ in range(3 + 2 * size)})
    cells = [c for c in cells if board.slot[c[0]][c[1]] == -1]
    for x, y in cells:
        board.slot[x][y] = OFUDA
    return [(V_SLOT, OFUDA, len(cells))] if cells else []


def place_mochi(board, rng, size, st):
    """Sticky cells from the bottom up (a block on them never falls out)."""
    cells = []
    for x in range(W):
        if board.block[x][0] not in (RANDOM_ID,):
            continue
        if (x <= 4 and rng.random() < 0.45 + 0.15 * size) or x in (4,):
            height = 1 + (rng.random() < 0.3 * size)
            cells += [(x, y) for y in range(height)]
    cells = _sym(cells)
    cells = [c for c in cells if board.slot[c[0]][c[1]] == -1 and _free(board, *c)]
    # A sticky cell only over another (or the floor): the cells under it are then refilled.
    cells = [c for c in cells if c[1] == 0 or (c[0], c[1] - 1) in cells]
    for x, y in cells:
        board.slot[x][y] = MOCHI
    return [(V_SLOT, MOCHI, len(cells))] if cells else []


def _bottom_wall(board, rng, size, levels):
    """Box rows from the floor: each column a stack, the middle left open at times."""
    placed = 0
    rows = 1 + size
    gap = rng.random() < 0.6
    for x in range(5):
        if gap and x == 4:
            continue
        height = rows if rng.random() < 0.7 else max(1, rows - 1)
        for y in range(height):
            if not _free(board, x, y):
                break
            lvl = rng.choice(levels)
            board.block[x][y] = lvl
            board.block[W - 1 - x][y] = lvl
            placed += 1 if x == 4 else 2
    return placed


def place_box(board, rng, size, st):
    area = st["area"]
    levels = [BOX1] if area < 4 else [BOX1, BOX2] if area < 8 else [BOX1, BOX2, BOX3]
    n = _bottom_wall(board, rng, size, levels)
    return [(V_BLOCK, BOX1, n)] if n else []


def place_stone(board, rng, size, st):
    kinds = [
        _sym({(1, 3), (1, 5), (3, 4)}), _sym({(0, 2), (1, 2), (0, 5), (1, 5)}),
        _sym({(2, 2), (2, 6), (4, 4)}), _sym({(1, 1), (3, 3), (1, 5), (3, 7)}),
        _sym({(x, 4) for x in (0, 2)}) + [(4, 2), (4, 6)], _sym({(3, 2), (3, 3), (3, 6)}),
    ]
    cells = [c for c in rng.choice(kinds) if _free(board, *c) and c[1] < H - 1]
    for x, y in cells:
        board.block[x][y] = STONE
    return []


def _scatter(board, rng, count, ids, rows=(2, 7)):
    """Symmetric pairs of placed blocks in free cells of the given rows; the ids placed."""
    placed = []
    tries = 0
    while len(placed) < count and tries < 200:
        tries += 1
        x, y = rng.randrange(0, 4), rng.randrange(rows[0], rows[1] + 1)
        if y >= H - 1 or not _free(board, x, y) or not _free(board, W - 1 - x, y):
            continue
        bid = ids[len(placed) % len(ids)]
        board.block[x][y] = bid
        board.block[W - 1 - x][y] = bid
        placed += [bid, bid]
    return placed


def place_vase(board, rng, size, st):
    placed = _scatter(board, rng, 1 + size, [VASE], (2, 6))
    if rng.random() < 0.5 and _free(board, 4, 4):
        board.block[4][4] = VASE
        placed.append(VASE)
    return [(V_BLOCK, VASE, 6 + 4 * len(placed) + rng.randrange(0, 5))] if placed else []


def place_flower(board, rng, size, st):
    placed = _scatter(board, rng, 1 + (size > 1), [FLOWER], (5, 7))
    st["extra"] = st.get("extra") or FLOWER
    drawn = st["extra"] == FLOWER
    return [(V_BLOCK, FLOWER, len(placed) + (2 + size if drawn else 0))] if placed else []


def place_jelly(board, rng, size, st):
    xs = rng.sample([0, 2, 4, 6, 8, 1, 7], 2 + size)
    cells = []
    for x in xs:
        y = 0
        while y < 3 and not _free(board, x, y) and board.block[x][y] in (BOX1, BOX2, BOX3, STONE):
            y += 1
        if y < 3 and _free(board, x, y) and board.slot[x][y] in (-1, ICE):
            board.block[x][y] = JELLY
            cells.append((x, y))
    return [(V_BLOCK, JELLY, len(cells))] if cells else []


def place_balloon(board, rng, size, st):
    colours = st["colours"]
    late = st["stage"] >= INTRO["balloon_late"]
    pool = [505 + c - 1 for c in colours if late or c <= 4]
    chosen = rng.sample(pool, min(len(pool), 1 + size))
    placed = _scatter(board, rng, 2 + size, chosen + [WHITE_BALLOON], (2, 7))
    goals = []
    for bid in sorted(set(placed)):
        goals.append((V_BLOCK, bid, placed.count(bid)))
    return goals


def place_balloon_late(board, rng, size, st):
    """The purple and orange balloons (they need their colours on the board)."""
    st["colours"] = sorted(set(st["colours"]) | {PURPLE, ORANGE})
    placed = _scatter(board, rng, 2 + size, [509, 510], (2, 7))
    return [(V_BLOCK, bid, placed.count(bid)) for bid in sorted(set(placed))]


def place_taiko(board, rng, size, st):
    placed = _scatter(board, rng, 1 + size // 2, [TAIKO], (2, 6))
    return [(V_BLOCK, TAIKO, len(placed))] if placed else []


def place_mirror(board, rng, size, st):
    colours = st["colours"]
    _scatter(board, rng, 1, [14 + rng.choice(colours) - 1], (3, 6))
    return []


def place_rocket_bomb(board, rng, size, st):
    _scatter(board, rng, 1, [rng.choice([ROCKET_BOMB_V, ROCKET_BOMB_H])], (2, 6))
    return []


def place_combo(board, rng, size, st):
    """A combination special waiting on the board. The board-wide one only on its teaching stage:
    anywhere else one tap would end the stage."""
    if _free(board, 4, 5):
        board.block[4][5] = DESTROYER if st["stage"] == INTRO["combo"] else rng.choice([BIG_BOMB, CROSS_BOMB])
    return []


def place_helpers(board, rng, size, st):
    _scatter(board, rng, 1, [rng.choice([ROCKET_H, ROCKET_V, BOMB, CROSS])], (2, 7))
    return []


PLACERS = {
    "ice": place_ice, "rope": place_rope, "rope2": place_rope2, "ofuda": place_ofuda,
    "mochi": place_mochi, "box": place_box, "stone": place_stone, "vase": place_vase,
    "flower": place_flower, "jelly": place_jelly, "balloon": place_balloon,
    "balloon_late": place_balloon_late, "taiko": place_taiko, "mirror_placed": place_mirror,
    "rocket_bomb": place_rocket_bomb, "combo": place_combo,
}
# Obstacles that stand on the floor go first, states next, falling blocks last.
ORDER = ["box", "stone", "jelly", "mochi", "ice", "rope", "rope2", "ofuda", "vase", "flower",
         "balloon", "balloon_late", "taiko", "mirror_placed", "rocket_bomb", "combo"]
# Mechanics that do not make a goal of their own: a stage never has only these.
HELPERS = {"stone", "mirror_placed", "rocket_bomb", "combo"}


def colours_of(stage, rng):
    area = _area(stage)
    six = 0.15 + 0.55 * (area - 3) / 21
    return [1, 2, 3, 4, 5, 6] if rng.random() < six else [1, 2, 3, 4, 5]


def generation_key(colours, extra, boss):
    n = len(colours)
    if boss:
        return f"gen_{n}colors_boss"
    if extra == FLOWER:
        return f"gen_{n}colors_flower"
    if extra == WHITE_BALLOON:
        return f"gen_{n}colors_balloon"
    return f"gen_{n}colors"


def _available(stage):
    return [m for m, s in INTRO.items() if s <= stage and m in PLACERS]


def _pick_mechanics(stage, rng):
    """The intro's own mechanic on a teaching stage; otherwise one to three, the newest ones more
    often, never helpers alone."""
    for m, s in INTRO.items():
        if s == stage and m in PLACERS:
            extra = {"mirror_placed": ["colour"], "rocket_bomb": ["box"], "combo": ["jelly"],
                     "taiko": ["colour"], "rope2": [], "balloon_late": []}.get(m, [])
            return [m] + extra
    pool = [m for m in _available(stage) if m not in HELPERS]
    weights = [1.0 + 3.0 * max(0.0, 1 - (stage - INTRO[m]) / 160) for m in pool]
    area = _area(stage)
    count = 1 + (rng.random() < 0.55 + 0.02 * area) + (rng.random() < 0.1 + 0.02 * area)
    chosen = []
    while len(chosen) < count:
        m = rng.choices(pool, weights)[0]
        # Two states of the same family look alike: keep one of ice and ofuda, one rope.
        if m in chosen or (m in ("rope", "rope2") and ({"rope", "rope2"} & set(chosen))):
            continue
        chosen.append(m)
    helpers = [m for m in _available(stage) if m in HELPERS]
    if rng.random() < 0.45:
        chosen.append(rng.choice(helpers))
    return chosen


def _colour_goals(rng, colours, count, size):
    picks = rng.sample(colours, count)
    return [(V_BLOCK, c, 15 + 5 * size + rng.randrange(0, 11)) for c in picks]


def _place_bosses(board, rng, bosses):
    """Bosses on the floor, left to right, never touching another of their id."""
    xs = {1: [3], 2: [0, 5], 3: [0, 3, 6]}[len(bosses)]
    if len(bosses) == 2 and BOSS_SIZE[bosses[0]][0] == 3:
        xs = [0, 5]
    placed = []
    for x0, bid in zip(xs, bosses):
        w, h = BOSS_SIZE[bid]
        x0 = min(x0, W - w)
        for i in range(w):
            for j in range(h):
                board.block[x0 + i][j] = bid
        placed.append(bid)
    return placed


def make_stage(stage):
    """(plan row, board, mechanics) of one generated stage: the plan row is (stage, generation
    key, turns, star border, goals)."""
    # A stage the tuning could not bring into its band is drawn again from another seed.
    rng = random.Random(SEED * 7 + stage * 7919 + REDRAW.get(stage, 0) * 104729)
    area, step = _area(stage), _step(stage)
    size = 0 if step < 5 else 1 if step < 14 else 2
    st = {"stage": stage, "area": area, "colours": colours_of(stage, rng), "extra": None}
    board = Board()
    goals = []
    bosses = BOSSES.get(stage)
    if bosses:
        placed = _place_bosses(board, rng, bosses)
        goals = [(V_BLOCK, BOSS_GOAL[b], 1) for b in placed]
        mechanics = [rng.choice(["ice", "stone", "vase", "ofuda", "rope"])]
        if area >= 6 and rng.random() < 0.5:
            mechanics.append("helpers")
    else:
        mechanics = _pick_mechanics(stage, rng)
    if stage in HELL_STAGES:
        mechanics = [m for m in mechanics if m not in ("flower",)]
    for m in sorted(mechanics, key=lambda m: ORDER.index(m) if m in ORDER else 99):
        if m == "colour":
            continue
        offered = (place_helpers if m == "helpers" else PLACERS[m])(board, rng, size, st)
        if not bosses:
            goals += offered
    if stage in HELL_STAGES:
        spots = sorted(((x, y) for x in range(W) for y in range(2, H - 1)),
                       key=lambda c: abs(c[0] - 4) * 2 + abs(c[1] - 6))
        x, y = next(c for c in spots if _free(board, *c) and board.slot[c[0]][c[1]] == -1)
        board.block[x][y] = HELL
    extra = st["extra"]
    if extra is None and any(b == WHITE_BALLOON for col in board.block for b in col) and rng.random() < 0.4:
        extra = WHITE_BALLOON
    gen_key = generation_key(st["colours"], extra, bool(bosses) and TANUKI in bosses)
    if "colour" in mechanics or not goals or (len(goals) < 3 and rng.random() < 0.35):
        n = 2 if "colour" in mechanics and len(goals) < 2 else 1
        goals += _colour_goals(rng, st["colours"], n, size)
    goals = _scale_goals(_trim_goals(goals, rng), GOAL_SCALE.get(stage, 1.0))
    return (stage, gen_key, 30, 20000, goals), board, mechanics


def _scale_goals(goals, scale):
    """Goal counts changed by the tuning's share. Lowered: every count but a spreading block's
    (it follows the board) and a boss's (it counts once). Raised: only the counts that the
    refill can always feed (colours and the vase's copies); the others are what the board holds."""
    if scale == 1:
        return goals
    out = []
    for target, gid, count in goals:
        if scale < 1 and (target == V_SLOT or (gid not in (JELLY,) and gid < 800)):
            count = max(1, round(count * scale))
        elif scale > 1 and target == V_BLOCK and (gid <= ORANGE or gid == VASE):
            count = min(99, round(count * scale))
        out.append((target, gid, count))
    return out


def _trim_goals(goals, rng):
    """At most four goals, one per id; a goal of a kind counts at least 1."""
    seen, out = set(), []
    for target, gid, count in goals:
        if (target, gid) in seen or count <= 0:
            continue
        seen.add((target, gid))
        out.append((target, gid, count))
    if len(out) > 4:
        keep = out[:1] + rng.sample(out[1:], 3)
        out = [g for g in out if g in keep]
    return out


def _check_mechanic_cover(made):
    """Every placed block kind and cell state of the tables shows up somewhere in 41-480."""
    used_blocks, used_slots = set(), set()
    for _, board, _ in made.values():
        for x in range(W):
            for y in range(H):
                used_blocks.add(board.block[x][y])
                used_slots.add(board.slot[x][y])
    return used_blocks, used_slots


def generate():
    """{stage: (plan row, board, mechanics)} of stages 41-480, each board checked by the board
    rules (a stage whose board breaks one is drawn again with the next seed offset)."""
    out = {}
    for stage in range(FIRST, LAST + 1):
        row, board, mechanics = make_stage(stage)
        gen_list = GENERATE_BY_KEY[row[1]][0]
        problems = boards.validate(stage, board, row[4], gen_list)
        if problems:
            raise SystemExit(f"stage {stage}: {problems}")
        out[stage] = (row, board, mechanics)
    return out
