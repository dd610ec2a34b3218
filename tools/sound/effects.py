"""Recipes for the sound effects: one function per clip name, each returning samples."""

import math

from synth import (RATE, add_into, bandpass, env_adsr, env_perc, fade_head, fade_tail, fm_bell,
                   gain, highpass, lowpass, mul, noise, note_hz, silence, tone)


def ping(midi, seconds, shape="sine", decay=8.0, attack=0.003):
    t = tone(note_hz(midi), seconds, shape)
    return mul(t, env_perc(len(t), attack, decay))


def bell(midi, seconds, ratio=3.5, index=2.0, decay=4.0):
    return fm_bell(note_hz(midi), seconds, ratio, index, decay)


def arpeggio(notes, step, tail, maker, g=1.0):
    total = step * (len(notes) - 1) + tail
    out = silence(total)
    for i, m in enumerate(notes):
        add_into(out, maker(m), i * step, g)
    return out


def sparkle(rng, seconds, count, low=84, high=97, g=0.25):
    """Tiny high bells scattered over the clip."""
    out = silence(seconds)
    for _ in range(count):
        at = rng.uniform(0, seconds * 0.7)
        m = rng.choice([n for n in range(low, high) if n % 12 in (0, 2, 4, 7, 9)])
        add_into(out, bell(m, 0.35, ratio=2.0, index=0.6, decay=9.0), at, g)
    return out


def hit(rng, seconds, low, high, decay, g=1.0):
    """Filtered noise struck once: cracks, pops, crunches."""
    n = noise(seconds, rng)
    n = bandpass(n, low, high)
    return gain(mul(n, env_perc(len(n), 0.001, decay)), g)


def thump(start_hz, end_hz, seconds, decay):
    t = tone(start_hz, seconds, "sine", freq_end=end_hz)
    return mul(t, env_perc(len(t), 0.002, decay))


def mix(seconds, *layers):
    """layers: (samples, start seconds, gain)."""
    out = silence(seconds)
    for samples, at, g in layers:
        add_into(out, samples, at, g)
    return out


# ---- the game's clips

def op_tvnoise(rng):
    # Static of an old TV: bright hiss whose loudness flutters, a faint mains hum under it.
    seconds = 2.0
    n = bandpass(noise(seconds, rng), 900, 7000)
    flutter = []
    level = 0.7
    for i in range(len(n)):
        if i % 441 == 0:
            level = 0.55 + 0.45 * rng.random()
        flutter.append(level)
    n = mul(n, flutter)
    hum = gain(tone(60, seconds, "soft_saw"), 0.06)
    out = [a + b for a, b in zip(n, hum)]
    fade_head(out, 0.05)
    fade_tail(out, 0.35)
    return out


def common_click(rng):
    return mix(0.1, (ping(88, 0.1, "sine", decay=60), 0, 0.8), (hit(rng, 0.02, 2000, 8000, 200), 0, 0.3))


def home_tresure_opening(rng):
    rise = arpeggio([67, 71, 74, 79, 83, 86], 0.09, 0.6, lambda m: bell(m, 0.6, 2.0, 1.5, 5.0))
    swell = mul(tone(note_hz(55), 1.3, "triangle"), env_adsr(int(1.3 * RATE), 0.4, 0.3, 0.6, 0.5))
    return mix(1.3, (rise, 0, 0.6), (swell, 0, 0.2), (sparkle(rng, 1.3, 10), 0.4, 0.8))


def home_starget(rng):
    return mix(0.7, (bell(88, 0.6, 2.0, 1.2, 6), 0, 0.6), (bell(95, 0.55, 2.0, 1.2, 6), 0.1, 0.6),
               (sparkle(rng, 0.6, 5, 88, 97), 0.05, 0.7))


def home_item_get(rng):
    return arpeggio([72, 76, 79, 84], 0.08, 0.45, lambda m: ping(m, 0.45, "triangle", decay=7), 0.6)


def home_ep_unlock(rng):
    chord = mix(1.1, *[(mul(tone(note_hz(m), 1.1, "triangle"), env_adsr(int(1.1 * RATE), 0.25, 0.3, 0.5, 0.5)), 0, 0.25)
                       for m in (60, 64, 67, 72)])
    return mix(1.1, (chord, 0, 1.0), (bell(84, 0.8, 3.0, 1.8, 4), 0.25, 0.5), (bell(91, 0.7, 3.0, 1.8, 4), 0.4, 0.4))


def levelclear_clear(rng):
    lead = arpeggio([72, 76, 79], 0.13, 0.3, lambda m: ping(m, 0.3, "soft_square", decay=6), 0.45)
    final = silence(1.1)
    for m in (72, 76, 79, 84):
        t = tone(note_hz(m), 1.1, "soft_square", vibrato=0.004)
        add_into(final, mul(t, env_adsr(len(t), 0.01, 0.2, 0.6, 0.6)), 0, 0.18)
    return mix(1.5, (lead, 0, 1.0), (final, 0.39, 1.0), (sparkle(rng, 1.0, 6), 0.45, 0.6))


def levelclear_failed(rng):
    out = silence(1.4)
    for i, m in enumerate((67, 63, 60)):
        length = 0.3 if i < 2 else 0.8
        t = tone(note_hz(m), length, "triangle", freq_end=note_hz(m) * (0.97 if i == 2 else 1.0))
        add_into(out, mul(t, env_adsr(len(t), 0.01, 0.1, 0.7, 0.25 if i < 2 else 0.6)), i * 0.3, 0.6)
    return out


def levelclear_starget(rng):
    return mix(0.6, (bell(91, 0.55, 2.0, 1.0, 7), 0, 0.6), (sparkle(rng, 0.5, 5, 88, 97), 0.02, 0.7))


def levelclear_scoreplus(rng):
    return ping(93, 0.1, "sine", decay=45)


def levelclear_scoreend(rng):
    return mix(0.55, (bell(84, 0.55, 3.0, 1.5, 6), 0, 0.6), (bell(79, 0.5, 3.0, 1.5, 6), 0, 0.35))


def pz_rocket_add(rng):
    sweep = tone(note_hz(60), 0.5, "triangle", freq_end=note_hz(84))
    sweep = mul(sweep, env_adsr(len(sweep), 0.02, 0.2, 0.6, 0.15))
    whoosh = bandpass(noise(0.5, rng), 600, 3000)
    whoosh = mul(whoosh, env_adsr(len(whoosh), 0.2, 0.1, 0.7, 0.2))
    return mix(0.6, (sweep, 0, 0.5), (whoosh, 0, 0.3), (bell(88, 0.3, 2, 1, 10), 0.45, 0.3))


def pz_bomb_add(rng):
    bloop = thump(note_hz(48), note_hz(36), 0.35, 8)
    fuse = hit(rng, 0.4, 3000, 9000, 6, 0.25)
    return mix(0.6, (bloop, 0, 0.8), (fuse, 0.1, 1.0), (ping(72, 0.3, "triangle", decay=10), 0.05, 0.3))


def pz_item_combine(rng):
    a = tone(note_hz(60), 0.45, "sine", freq_end=note_hz(72), vibrato=0.01, vib_rate=12)
    b = tone(note_hz(84), 0.45, "sine", freq_end=note_hz(72), vibrato=0.01, vib_rate=12)
    e = env_adsr(len(a), 0.05, 0.2, 0.7, 0.1)
    return mix(0.9, (mul(a, e), 0, 0.35), (mul(b, e), 0, 0.35), (bell(84, 0.45, 2, 1.5, 6), 0.42, 0.5),
               (sparkle(rng, 0.45, 4), 0.42, 0.6))


def pz_turn_aori(rng):
    # Few moves left: two alternating tones, urgent but soft.
    out = silence(0.9)
    for i in range(4):
        m = 81 if i % 2 == 0 else 76
        add_into(out, ping(m, 0.2, "soft_square", decay=12), i * 0.2, 0.35)
    return out


def pz_jerry_increase(rng):
    t = tone(note_hz(55), 0.5, "sine", freq_end=note_hz(67), vibrato=0.06, vib_rate=14)
    return mul(t, env_adsr(len(t), 0.02, 0.2, 0.6, 0.2))


def pz_gauge_starget(rng):
    gliss = arpeggio([72, 74, 76, 79, 81, 84], 0.05, 0.2, lambda m: ping(m, 0.2, "triangle", decay=14), 0.4)
    return mix(0.8, (gliss, 0, 1.0), (bell(91, 0.5, 2, 1.2, 6), 0.3, 0.5))


def skillitem_hammer(rng):
    clang = fm_bell(note_hz(74), 0.45, ratio=1.41, index=3.0, decay=9)
    return mix(0.5, (thump(120, 50, 0.3, 14), 0, 0.9), (hit(rng, 0.1, 200, 2500, 40), 0, 0.5), (clang, 0.01, 0.35))


def skillitem_omamori(rng):
    out = silence(1.1)
    for i, m in enumerate((79, 83, 86, 91)):
        add_into(out, bell(m, 0.8, 2.0, 1.0, 4), i * 0.07, 0.3)
    pad = mul(tone(note_hz(67), 1.1, "sine"), env_adsr(int(1.1 * RATE), 0.3, 0.2, 0.6, 0.5))
    add_into(out, pad, 0, 0.2)
    return out


def skillitem_magatama(rng):
    low = fm_bell(note_hz(62), 1.0, ratio=1.5, index=1.5, decay=3)
    glow = tone(note_hz(74), 1.0, "sine", vibrato=0.01, vib_rate=4)
    glow = mul(glow, env_adsr(len(glow), 0.3, 0.2, 0.6, 0.4))
    return mix(1.0, (low, 0, 0.55), (glow, 0, 0.25), (sparkle(rng, 0.9, 4, 86, 98), 0.2, 0.5))


def skillitem_jyuzu(rng):
    # Prayer beads: a quick rattle of small wooden clicks.
    out = silence(0.8)
    at = 0.0
    for _ in range(9):
        click = hit(rng, 0.04, 1500, 5000, 90, 0.6)
        add_into(out, click, at)
        add_into(out, ping(rng.choice([88, 91, 93]), 0.05, "sine", decay=80), at, 0.2)
        at += rng.uniform(0.045, 0.08)
    fade_tail(out, 0.1)
    return out


def pz_block_break(rng):
    return mix(0.25, (hit(rng, 0.2, 500, 5000, 22), 0, 0.7), (thump(600, 250, 0.15, 25), 0, 0.5))


def pz_block_damage(rng):
    return mix(0.2, (hit(rng, 0.12, 300, 2000, 35), 0, 0.6), (thump(300, 200, 0.12, 30), 0, 0.4))


def pz_bomb(rng):
    boom = lowpass(noise(0.9, rng), 1800, 200)
    boom = mul(boom, env_perc(len(boom), 0.003, 5))
    return mix(0.9, (boom, 0, 1.0), (thump(90, 35, 0.6, 6), 0, 0.9))


def pz_rocket(rng):
    n = noise(0.7, rng)
    sweep = highpass(lowpass(n, 800, 6000), 300)
    sweep = mul(sweep, env_adsr(len(sweep), 0.05, 0.2, 0.6, 0.3))
    return mix(0.7, (sweep, 0, 0.8), (tone(note_hz(72), 0.5, "sine", freq_end=note_hz(96)), 0, 0.06))


def pz_swap(rng):
    t = tone(note_hz(72), 0.15, "triangle", freq_end=note_hz(79))
    return mul(t, env_perc(len(t), 0.003, 18))


def pz_swap_back(rng):
    up = tone(note_hz(72), 0.1, "triangle", freq_end=note_hz(77))
    down = tone(note_hz(77), 0.12, "triangle", freq_end=note_hz(68))
    t = up + down
    return mul(t, env_adsr(len(t), 0.003, 0.05, 0.6, 0.06))


def pz_slot_break(rng):
    ring = fm_bell(note_hz(91), 0.3, ratio=1.5, index=1.0, decay=12)
    return mix(0.32, (hit(rng, 0.2, 3000, 10000, 25), 0, 0.6), (ring, 0, 0.35))


def pz_box_break(rng):
    knock = thump(220, 140, 0.2, 20)
    return mix(0.36, (hit(rng, 0.3, 400, 2500, 16), 0, 0.7), (knock, 0, 0.6),
               (hit(rng, 0.15, 600, 3000, 30), 0.08, 0.4))


def pz_balloon_break(rng):
    return mix(0.25, (hit(rng, 0.2, 800, 9000, 40), 0, 0.9), (thump(400, 120, 0.1, 30), 0, 0.3))


def pz_stone_break(rng):
    out = silence(0.42)
    for _ in range(7):
        add_into(out, hit(rng, 0.12, 150, 1500, 30, 0.6), rng.uniform(0, 0.25))
    add_into(out, thump(150, 70, 0.25, 12), 0, 0.5)
    return out


def pz_boss_damage(rng):
    growl = tone(110, 0.35, "soft_saw", freq_end=80)
    growl = mul(growl, env_perc(len(growl), 0.005, 9))
    return mix(0.42, (thump(140, 45, 0.4, 9), 0, 0.9), (hit(rng, 0.15, 300, 3000, 25), 0, 0.5), (growl, 0, 0.25))


def pz_boss_break(rng):
    rumble = lowpass(noise(1.3, rng), 900, 150)
    rumble = mul(rumble, env_perc(len(rumble), 0.01, 2.6))
    fall = tone(note_hz(60), 1.0, "triangle", freq_end=note_hz(36))
    fall = mul(fall, env_adsr(len(fall), 0.01, 0.3, 0.5, 0.5))
    out = mix(1.35, (rumble, 0, 0.9), (thump(100, 35, 0.8, 4), 0, 0.8), (fall, 0.05, 0.25))
    for _ in range(6):
        add_into(out, hit(rng, 0.15, 300, 2500, 25, 0.35), rng.uniform(0.05, 0.8))
    return out


def pz_mirror(rng):
    out = silence(0.75)
    for i, m in enumerate((79, 83, 86, 91, 95)):
        add_into(out, bell(m, 0.4, 1.5, 0.8, 8), i * 0.06, 0.28)
    shimmer = highpass(noise(0.5, rng), 6000)
    add_into(out, mul(shimmer, env_adsr(len(shimmer), 0.1, 0.1, 0.5, 0.3)), 0, 0.12)
    return out


def pz_cross(rng):
    a = tone(note_hz(96), 0.3, "soft_square", freq_end=note_hz(72))
    b = tone(note_hz(91), 0.3, "soft_square", freq_end=note_hz(67))
    return mix(0.5, (mul(a, env_perc(len(a), 0.002, 10)), 0, 0.3), (mul(b, env_perc(len(b), 0.002, 10)), 0.1, 0.3))


def pz_hell(rng):
    seconds = 1.5
    out = silence(seconds)
    for m in (40, 47, 52, 55):
        t = tone(note_hz(m), seconds, "soft_saw", vibrato=0.003, vib_rate=3)
        e = env_adsr(len(t), 0.3, 0.3, 0.7, 0.6)
        trem = [1 - 0.35 * (0.5 + 0.5 * math.sin(math.tau * 6 * i / RATE)) for i in range(len(t))]
        add_into(out, mul(mul(t, e), trem), 0, 0.2)
    return lowpass(out, 2500)


def generic(rng):
    """For names without a recipe: a short chime from a pentatonic scale."""
    scale = [72, 74, 76, 79, 81, 84, 86, 88]
    notes = [rng.choice(scale) for _ in range(rng.randint(2, 3))]
    return arpeggio(notes, rng.uniform(0.06, 0.12), 0.45, lambda m: bell(m, 0.45, 2.0, 1.2, 6.5), 0.5)


RECIPES = {name: fn for name, fn in globals().items()
           if callable(fn) and (name.startswith(("op_", "common_", "home_", "levelclear_", "pz_", "skillitem_")))}
