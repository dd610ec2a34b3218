"""Music loops: a chord progression, a generated melody in an A A' B A form, bass, pad, an
optional arpeggio and light drums. Looping tracks wrap their tails into the start, so the loop
point is seamless."""

from synth import (RATE, add_into, bandpass, env_adsr, env_perc, fade_head, fade_tail, fm_bell,
                   lowpass, mul, noise, note_hz, silence, tone)

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]

# Each song: key root (MIDI), scale, tempo, bars, one chord (scale degree) per bar, sounds.
SONGS = {
    # Title: slow, a little mysterious, then it opens up; plays once and fades.
    "bgm_00": dict(root=57, scale=MINOR, bpm=78, bars=8, chords=[0, 5, 2, 6, 0, 3, 4, 4],
                   lead="bell", arp=True, drums="none", loop=False),
    # Home: cheerful and relaxed.
    "bgm_01": dict(root=60, scale=MAJOR, bpm=110, bars=16, chords=[0, 4, 5, 3],
                   lead="triangle", arp=True, drums="light", loop=True),
    # Stages: bright, a bit busier each.
    "bgm_02": dict(root=65, scale=MAJOR, bpm=120, bars=16, chords=[0, 5, 3, 4],
                   lead="soft_square", arp=False, drums="pop", loop=True),
    "bgm_03": dict(root=62, scale=DORIAN, bpm=96, bars=12, chords=[0, 3, 0, 6],
                   lead="triangle", arp=True, drums="light", loop=True),
    "bgm_04": dict(root=67, scale=MAJOR, bpm=128, bars=16, chords=[0, 3, 4, 0, 5, 3, 1, 4],
                   lead="soft_square", arp=True, drums="pop", loop=True),
    # Boss: minor, driving, still soft-edged.
    "bgm_05": dict(root=64, scale=MINOR, bpm=144, bars=16, chords=[0, 5, 6, 4],
                   lead="soft_saw", arp=True, drums="drive", loop=True),
}

# Rhythms of one bar: (start beat, length in beats).
RHYTHMS = [
    [(0, 1), (1, 1), (2, 1.5), (3.5, 0.5)],
    [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 2), (2, 1), (3, 1)],
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2)],
]


def degree_midi(song, degree):
    scale = song["scale"]
    return song["root"] + 12 * (degree // 7) + scale[degree % 7]


def chord_degrees(chord):
    return {chord % 7, (chord + 2) % 7, (chord + 4) % 7}


def make_phrase(song, rng, bars_chords, start_degree):
    """Notes (bar offset, beat, beats, degree) for a few bars; strong beats land on chord tones."""
    notes = []
    d = start_degree
    for b, chord in enumerate(bars_chords):
        tones = chord_degrees(chord)
        rhythm = rng.choice(RHYTHMS)
        for beat, length in rhythm:
            if beat in (0, 2):
                # The nearest chord tone, keeping the line smooth.
                choices = [x for x in range(d - 3, d + 4) if x % 7 in tones]
                d = min(choices, key=lambda x: (abs(x - d), rng.random()))
            else:
                d += rng.choice([-2, -1, -1, 1, 1, 2])
            d = max(7, min(16, d))
            notes.append((b, beat, length, d))
    # Phrases end at rest on the chord's root.
    last = bars_chords[-1]
    b, beat, length, d = notes[-1]
    root = min((x for x in range(7, 17) if x % 7 == last % 7), key=lambda x: abs(x - d))
    notes[-1] = (b, beat, length, root)
    return notes


def lead_note(song, midi, seconds):
    shape = song["lead"]
    if shape == "bell":
        return fm_bell(note_hz(midi), seconds + 0.6, ratio=2.0, index=1.2, decay=3.0)
    t = tone(note_hz(midi), seconds + 0.08, shape, vibrato=0.004, vib_rate=5.0)
    return mul(t, env_adsr(len(t), 0.012, 0.12, 0.7, 0.1))


def drum_hits(rng):
    kick_t = tone(120, 0.25, "sine", freq_end=45)
    kick = mul(kick_t, env_perc(len(kick_t), 0.002, 14))
    snare_n = bandpass(noise(0.18, rng), 800, 6000)
    snare = mul(snare_n, env_perc(len(snare_n), 0.001, 22))
    hat_n = bandpass(noise(0.05, rng), 6000, 10000)
    hat = mul(hat_n, env_perc(len(hat_n), 0.001, 70))
    return kick, snare, hat


def render_song(song, rng):
    beat = 60.0 / song["bpm"]
    bar = 4 * beat
    bars = song["bars"]
    total = bars * bar
    loop = song["loop"]
    out = silence(total)
    chords = [song["chords"][i % len(song["chords"])] for i in range(bars)]

    # Pad: the chord held through each bar, soft attack.
    for i, c in enumerate(chords):
        for deg in (c, c + 2, c + 4):
            t = tone(note_hz(degree_midi(song, deg)), bar + 0.3, "triangle")
            add_into(out, mul(t, env_adsr(len(t), 0.25, 0.3, 0.7, 0.35)), i * bar, 0.07, wrap=loop)

    # Bass: the root on the beats the style asks for.
    bass_beats = {"none": [0, 2], "light": [0, 2, 3.5], "pop": [0, 1.5, 2, 3], "drive": [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]}
    for i, c in enumerate(chords):
        midi = degree_midi(song, c) - 24
        steps = bass_beats[song["drums"]]
        for k, b in enumerate(steps):
            length = (steps[k + 1] if k + 1 < len(steps) else 4) - b
            t = tone(note_hz(midi), length * beat, "sine")
            t2 = tone(note_hz(midi + 12), length * beat, "sine")
            n = [a + 0.3 * v for a, v in zip(t, t2)]
            add_into(out, mul(n, env_adsr(len(n), 0.005, 0.15, 0.6, 0.05)), i * bar + b * beat, 0.28, wrap=loop)

    # Arpeggio: chord tones in eighths, an octave up, quiet.
    if song["arp"]:
        for i, c in enumerate(chords):
            seq = [c + 7, c + 9, c + 11, c + 14]
            for k in range(8):
                midi = degree_midi(song, seq[k % 4 if k < 4 else 3 - k % 4])
                add_into(out, fm_bell(note_hz(midi), 0.5, ratio=2.0, index=0.6, decay=7.0),
                         i * bar + k * beat / 2, 0.05, wrap=loop)

    # Melody: phrase A, A varied, B, A again.
    phrase_bars = 4
    a = make_phrase(song, rng, chords[0:phrase_bars], 11)
    form = []
    for p in range(bars // phrase_bars):
        part = chords[p * phrase_bars:(p + 1) * phrase_bars]
        if p % 4 in (0, 3):
            form.append(a)
        elif p % 4 == 1:
            varied = make_phrase(song, rng, part, 11)
            form.append(a[:len(a) // 2] + [n for n in varied if n[0] >= phrase_bars // 2])
        else:
            form.append(make_phrase(song, rng, part, 13))
    for p, phrase in enumerate(form):
        for b, bt, length, d in phrase:
            at = (p * phrase_bars + b) * bar + bt * beat
            add_into(out, lead_note(song, degree_midi(song, d), length * beat * 0.92), at, 0.26, wrap=loop)

    # Drums.
    if song["drums"] != "none":
        kick, snare, hat = drum_hits(rng)
        patterns = {
            "light": ([0, 2.5], [], [0.5, 1.5, 2.5, 3.5]),
            "pop": ([0, 2], [1, 3], [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]),
            "drive": ([0, 1, 2, 3], [1, 3], [0.5, 1.5, 2.5, 3.5]),
        }
        kicks, snares, hats = patterns[song["drums"]]
        for i in range(bars):
            for b in kicks:
                add_into(out, kick, i * bar + b * beat, 0.4, wrap=loop)
            for b in snares:
                add_into(out, snare, i * bar + b * beat, 0.14, wrap=loop)
            for b in hats:
                add_into(out, hat, i * bar + b * beat, 0.07, wrap=loop)

    out = lowpass(out, 7000)
    if not loop:
        fade_head(out, 1.0)
        fade_tail(out, 3.0)
    return out


def generic_song(rng):
    """For music names without a recipe."""
    scale = rng.choice([MAJOR, MAJOR, DORIAN, MINOR])
    progressions = [[0, 4, 5, 3], [0, 5, 3, 4], [0, 3, 4, 0], [0, 6, 5, 4]]
    return dict(root=rng.randint(57, 67), scale=scale, bpm=rng.choice([96, 104, 112, 120]), bars=12,
                chords=rng.choice(progressions), lead=rng.choice(["triangle", "soft_square"]),
                arp=True, drums=rng.choice(["light", "pop"]), loop=True)


def render(name, rng):
    song = SONGS.get(name) or generic_song(rng)
    return render_song(song, rng)

