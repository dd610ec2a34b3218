"""The planned difficulty curve: the greedy bot's clear rate each stage should show, and the band
it may lie in. The first two areas are easy; from the third on each area is a saw-tooth that
starts gently and ends with its hardest stages (the boss last), and each area starts and ends a
little lower than the one before. No band reaches under 25%.
"""

FIRST_EASY = 40
STAGES_PER_AREA = 20
FLOOR = 0.25
HALF_BAND = 0.15


def target(stage):
    """The planned clear rate of a stage (0..1)."""
    if stage <= FIRST_EASY or stage > 480:
        return 0.95
    area = (stage - 1) // STAGES_PER_AREA + 1          # 3 .. 24
    step = (stage - 1) % STAGES_PER_AREA               # 0 .. 19
    late = (area - 3) / 21.0                           # 0 at area 3, 1 at area 24
    start = 0.88 - 0.18 * late
    end = 0.55 - 0.17 * late
    return start + (end - start) * step / (STAGES_PER_AREA - 1)


def band(stage):
    """(low, high) of the clear rate a stage may show."""
    if stage <= FIRST_EASY or stage > 480:
        return 0.90, 1.0
    t = target(stage)
    return max(FLOOR, t - HALF_BAND), min(1.0, t + HALF_BAND)


def write_csv(path, stages):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("stage,target,low,high\n")
        for s in stages:
            low, high = band(s)
            f.write(f"{s},{target(s):.3f},{low:.3f},{high:.3f}\n")
