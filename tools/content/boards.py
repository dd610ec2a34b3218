"""Stage board designs (9 x 9) and the rules every starter board must pass.

A board is drawn as text, top row (y = 8) first, so it reads like the screen. Cells marked "."
are filled by the stage's generation row in the game (1001); the others are placed blocks.
"""
import random

from boards_21_40 import DESIGNS_21_40
from content_data import BLOCK_BY_ID, BOSS_SIZE, E_INCREASE, HELL_STAGES, SEED, SLOT_BY_ID

W = H = 9
RANDOM_ID, EMPTY_ID = 1001, 1000
STONE_ID, HELL_ID = 504, 666

BLOCK_LEGEND = {
    ".": RANDOM_ID, "_": EMPTY_ID,
    "R": 1, "B": 2, "Y": 3, "G": 4, "P": 5, "O": 6,
    "*": 10, "h": 11, "v": 12, "+": 13,
    "1": 14, "2": 15, "3": 16, "4": 17, "5": 18, "6": 19,
    "V": 101, "A": 102, "J": 301, "H": 666,
    "a": 501, "b": 502, "c": 503, "#": 504,
    "r": 505, "u": 506, "y": 507, "g": 508, "p": 509, "o": 510, "w": 511,
    "K": 800, "T": 802,
}
SLOT_LEGEND = {".": -1, "i": 1, "l": 2, "L": 3, "m": 4, "f": 5}


class Board:
    def __init__(self):
        self.block = [[RANDOM_ID] * H for _ in range(W)]
        self.slot = [[-1] * H for _ in range(W)]

    @staticmethod
    def _rows(text):
        rows = [r.strip() for r in text.strip().splitlines()]
        assert len(rows) == H and all(len(r) == W for r in rows), text
        return rows

    def paint_blocks(self, text):
        for row, line in enumerate(self._rows(text)):
            for x, ch in enumerate(line):
                if ch != ".":
                    self.block[x][H - 1 - row] = BLOCK_LEGEND[ch]
        return self

    def paint_slots(self, text):
        for row, line in enumerate(self._rows(text)):
            for x, ch in enumerate(line):
                if ch != ".":
                    self.slot[x][H - 1 - row] = SLOT_LEGEND[ch]
        return self

    def lines(self):
        # The editor's order: x outer, y inner, one line per cell.
        return [f"{x},{y},{self.block[x][y]},{self.slot[x][y]}" for x in range(W) for y in range(H)]


def _plain(bid):
    return 1 <= bid <= 6


def match_cells(block):
    """Cells of placed plain blocks that stand in a line of 3 or a 2 x 2 square."""
    hit = set()
    for x in range(W):
        for y in range(H):
            b = block[x][y]
            if not _plain(b):
                continue
            if x + 2 < W and block[x + 1][y] == b and block[x + 2][y] == b:
                hit |= {(x, y), (x + 1, y), (x + 2, y)}
            if y + 2 < H and block[x][y + 1] == b and block[x][y + 2] == b:
                hit |= {(x, y), (x, y + 1), (x, y + 2)}
            if (x + 1 < W and y + 1 < H and block[x + 1][y] == b and block[x][y + 1] == b
                    and block[x + 1][y + 1] == b):
                hit |= {(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)}
    return hit


def count_moves(block, slot):
    """Swaps of two plain neighbours (on cells that allow swapping) that make a match."""
    def swappable(x, y):
        s = slot[x][y]
        return _plain(block[x][y]) and (s <= 0 or SLOT_BY_ID[s]["isSwap"])

    moves = 0
    for x in range(W):
        for y in range(H):
            for dx, dy in ((1, 0), (0, 1)):
                nx, ny = x + dx, y + dy
                if nx >= W or ny >= H or not swappable(x, y) or not swappable(nx, ny):
                    continue
                if block[x][y] == block[nx][ny]:
                    continue
                block[x][y], block[nx][ny] = block[nx][ny], block[x][y]
                cells = match_cells(block)
                block[x][y], block[nx][ny] = block[nx][ny], block[x][y]
                if (x, y) in cells or (nx, ny) in cells:
                    moves += 1
    return moves


def fill_colours(board, colours, rng, min_moves):
    """Replaces every random cell with a placed colour: no match at start, enough moves."""
    targets = [(x, y) for x in range(W) for y in range(H) if board.block[x][y] == RANDOM_ID]
    for _ in range(500):
        trial = [col[:] for col in board.block]
        ok = True
        for x, y in targets:
            choices = colours[:]
            rng.shuffle(choices)
            for c in choices:
                trial[x][y] = c
                if not match_cells(trial):
                    break
            else:
                ok = False
                break
        if ok and count_moves(trial, board.slot) >= min_moves:
            board.block = trial
            return board
    raise RuntimeError("no colour fill found")


def stage_board(stage):
    rng = random.Random(SEED * 1000 + stage)
    b = Board()
    design = DESIGNS.get(stage)
    if design:
        blocks, slots = design
        if blocks:
            b.paint_blocks(blocks)
        if slots:
            b.paint_slots(slots)
    if stage in FULLY_PLACED:
        colours, moves = FULLY_PLACED[stage]
        fill_colours(b, colours, rng, moves)
    return b


def validate(stage, board, goals, gen_list):
    """Problems of one board against its goals; an empty list means the board is sound."""
    problems = []
    if match_cells(board.block):
        problems.append("placed blocks already form a match")
    for x in range(W):
        for y in range(H):
            bid, sid = board.block[x][y], board.slot[x][y]
            if bid < 1000 and bid not in BLOCK_BY_ID:
                problems.append(f"({x},{y}) unknown block {bid}")
            if sid > 0 and sid not in SLOT_BY_ID:
                problems.append(f"({x},{y}) unknown slot {sid}")
            if y == H - 1 and bid < 1000 and not BLOCK_BY_ID[bid]["isFall"]:
                problems.append(f"({x},{y}) a block that never falls sits in the spawn row")
            if y == H - 1 and sid > 0 and not SLOT_BY_ID[sid]["isFall"]:
                problems.append(f"({x},{y}) a no-fall state sits in the spawn row")
    problems += _check_bosses(board)
    problems += _check_refill(board)
    hell = sum(1 for x in range(W) for y in range(H) if board.block[x][y] == HELL_ID)
    if stage in HELL_STAGES and hell != 1:
        problems.append(f"a hell stage needs one Hell block, not {hell}")
    elif stage not in HELL_STAGES and hell:
        problems.append("a Hell block outside the hell stages")
    flat = [(board.block[x][y], board.slot[x][y]) for x in range(W) for y in range(H)]
    for target, gid, count in goals:
        if target == 2:
            have = sum(1 for _, s in flat if s == gid)
            if count > have:
                problems.append(f"slot goal {gid} x{count} but only {have} placed")
        elif target == 1:
            problems += _check_block_goal(gid, count, flat, gen_list)
    return problems


def _check_block_goal(gid, count, flat, gen_list):
    row = BLOCK_BY_ID.get(gid)
    if row is None:
        return [f"goal names unknown block {gid}"]
    if 1 <= gid <= 6 or gid in gen_list:
        return []
    if row["blockEffect"] == E_INCREASE:  # the goal follows the number on the board
        have = sum(1 for b, _ in flat if b == gid)
        return [] if count == have else [f"spreading goal {gid} x{count} but {have} placed"]
    if row["effectTiming"] == 3:  # counted on every neighbouring match, stays on the board
        return [] if any(b == gid for b, _ in flat) else [f"goal {gid} but none placed"]
    family = {gid}
    changed = True
    while changed:  # every form that ends as gid when it leaves the board
        changed = False
        for r in BLOCK_BY_ID.values():
            if r["downGradeID"] in family and r["blockID"] not in family:
                family.add(r["blockID"])
                changed = True
    bosses = [f for f in family if f in BOSS_SIZE]
    have = sum(1 for b, _ in flat if b in family)
    if bosses:  # a boss fills w x h cells but leaves the board once
        w, h = BOSS_SIZE[bosses[0]]
        have //= w * h
    return [] if count <= have else [f"block goal {gid} x{count} but only {have} placed"]


def _check_bosses(board):
    problems, seen = [], set()
    for x in range(W):
        for y in range(H):
            bid = board.block[x][y]
            if bid not in BOSS_SIZE or (x, y) in seen:
                continue
            w, h = BOSS_SIZE[bid]
            cells = {(x + i, y + j) for i in range(w) for j in range(h)}
            if any(cx >= W or cy >= H - 1 or board.block[cx][cy] != bid for cx, cy in cells):
                problems.append(f"boss {bid} at ({x},{y}) is not a full {w}x{h} rectangle")
            # Touching cells of one id would form a single boss.
            rim = {(cx + dx, cy + dy) for cx, cy in cells
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - cells
            if any(0 <= rx < W and 0 <= ry < H and board.block[rx][ry] == bid for rx, ry in rim):
                problems.append(f"boss {bid} at ({x},{y}) touches another of its id")
            seen |= cells
    return problems


def _blocks_fall(bid):
    return bid >= 1000 or bid == STONE_ID or BLOCK_BY_ID[bid]["isFall"]


def _check_refill(board):
    """Cells under a block that never falls are never refilled, so only such blocks go there."""
    problems = []
    for x in range(W):
        for y in range(1, H):
            bid = board.block[x][y]
            if bid < 1000 and not _blocks_fall(bid):
                under = [board.block[x][k] for k in range(y)]
                if any(b >= 1000 or BLOCK_BY_ID[b]["isFall"] for b in under):
                    problems.append(f"({x},{y}) block {bid} never falls but cells under it refill")
    return problems


FOUR = [1, 2, 3, 4]

# Stages whose random cells are replaced by placed colours: (colours, minimum number of moves).
FULLY_PLACED = {1: (FOUR, 8), 2: (FOUR, 6)}

DESIGNS = {
    3: ("""
        .........
        .........
        .........
        .........
        ..h...v..
        .........
        .........
        .........
        .........""", None),
    4: ("""
        .........
        .........
        ......*..
        .........
        .........
        .........
        ..*......
        .........
        .........""", None),
    5: ("""
        .........
        .........
        .h.......
        .........
        ....+....
        .........
        .......v.
        .........
        .........""", None),
    6: (None, """
        .........
        .........
        .........
        ...iii...
        ...iii...
        ...iii...
        .........
        .........
        ........."""),
    7: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        ....1....
        .........""", """
        .........
        .i.....i.
        ..i...i..
        ...i.i...
        ....i....
        ...i.i...
        ..i...i..
        .i.....i.
        ........."""),
    8: ("""
        .........
        .r.....u.
        ...w.w...
        .w.....w.
        ...y.r...
        .w.....w.
        ...w.w...
        .u.....y.
        .........""", None),
    9: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        aa.aaa.aa
        aaaaaaaaa""", None),
    10: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        ..b...b..
        .bbb.bbb.
        cbcacacbc""", """
        .........
        .........
        .........
        .........
        .........
        iiiiiiiii
        .........
        .........
        ........."""),
    11: (None, """
        .........
        .........
        .........
        .l.....l.
        ..l...l..
        ...lll...
        ..l...l..
        .l.....l.
        ........."""),
    12: ("""
        .........
        .........
        .........
        .#.....#.
        .........
        ....#....
        .........
        .#.....#.
        ##.....##""", None),
    13: ("""
        .........
        .........
        ..V...V..
        .........
        .........
        ....V....
        .........
        .V.....V.
        .........""", None),
    14: ("""
        .........
        .A..A..A.
        .........
        ....A....
        .........
        .........
        .........
        .........
        .........""", None),
    15: (None, """
        .........
        .........
        .........
        ...iii...
        ..iiiii..
        ...iii...
        .........
        mm.....mm
        mmm...mmm"""),
    16: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        J...J...J""", None),
    17: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        aa.....aa
        aaab.baaa""", """
        .........
        .........
        .........
        .........
        .........
        ..l.l.l..
        ...l.l...
        .........
        ........."""),
    18: ("""
        .........
        .w.....w.
        ....#....
        .#.w.w.#.
        .........
        .w.#.#.w.
        .........
        ....w....
        .........""", None),
    19: ("""
        .........
        .........
        .........
        .........
        ....V....
        .........
        .........
        ....V....
        .........""", """
        .........
        f.......f
        ..iiiii..
        ..i...i..
        ..i...i..
        ..i...i..
        ..iiiii..
        f.......f
        ........."""),
    20: ("""
        .........
        .........
        .........
        .........
        .........
        .........
        .........
        ...KKK...
        ...KKK...""", None),
}

DESIGNS.update(DESIGNS_21_40)
