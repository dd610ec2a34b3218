"""Small synthesis kit for the sound generator: oscillators, envelopes, filters, mixing, WAV output.

Every function works on plain lists of floats at RATE samples per second, -1..1.
"""

import math
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * max(1, int(seconds * RATE))


def note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def env_adsr(n, attack, decay, sustain, release):
    """An envelope of n samples: attack, decay to sustain, hold, release at the end (seconds)."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1 - (1 - sustain) * (i - a) / d
        else:
            v = sustain
        left = n - i
        if left < r:
            v *= left / r
        out.append(v)
    return out


def env_perc(n, attack, decay_rate):
    """A struck envelope: a short attack, then an exponential decay (decay_rate per second)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        v = i / a if i < a else math.exp(-decay_rate * (i - a) / RATE)
        # The last few milliseconds go to zero so that nothing clicks.
        tail = n - i
        if tail < 64:
            v *= tail / 64
        out.append(v)
    return out


def tone(freq, seconds, shape="sine", freq_end=None, vibrato=0.0, vib_rate=5.5, phase=0.0):
    """An oscillator; freq glides exponentially to freq_end when given."""
    n = max(1, int(seconds * RATE))
    out = []
    ph = phase
    ratio = (freq_end / freq) if freq_end else 1.0
    for i in range(n):
        t = i / RATE
        f = freq * (ratio ** (i / n)) if freq_end else freq
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        ph += f / RATE
        x = ph % 1.0
        if shape == "sine":
            v = math.sin(TAU * x)
        elif shape == "triangle":
            v = 4 * x - 1 if x < 0.5 else 3 - 4 * x
        elif shape == "soft_square":
            # A few odd harmonics: square-like without the buzz.
            s = TAU * x
            v = (math.sin(s) + math.sin(3 * s) / 3 + math.sin(5 * s) / 5) * 0.8
        elif shape == "soft_saw":
            s = TAU * x
            v = (math.sin(s) + math.sin(2 * s) / 2 + math.sin(3 * s) / 3 + math.sin(4 * s) / 4) * 0.6
        else:
            raise ValueError(shape)
        out.append(v)
    return out


def fm_bell(freq, seconds, ratio=3.5, index=2.0, decay=4.0):
    """Two-operator FM: a bell or chime whose brightness fades with its loudness."""
    n = max(1, int(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-decay * t)
        mod = index * e * math.sin(TAU * freq * ratio * t)
        out.append(math.sin(TAU * freq * t + mod) * e)
    fade_tail(out, 0.01)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(max(1, int(seconds * RATE)))]


def lowpass(x, cutoff, cutoff_end=None):
    """One-pole low-pass; the cutoff may sweep (exponentially) to cutoff_end."""
    out = []
    y = 0.0
    n = len(x)
    ratio = (cutoff_end / cutoff) if cutoff_end else 1.0
    for i, v in enumerate(x):
        c = cutoff * (ratio ** (i / n)) if cutoff_end else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def gain(x, g):
    return [v * g for v in x]


def add_into(dst, src, start_seconds=0.0, g=1.0, wrap=False):
    """Mixes src into dst at a time offset; with wrap, what passes the end comes in at the start
    (seamless music loops)."""
    start = int(start_seconds * RATE)
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * g


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def fade_tail(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[len(x) - n + i] *= 1 - (i + 1) / n


def fade_head(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[i] *= i / n


def master(x, peak=0.8, rms=None, end_fade=True):
    """Normalises to a peak (or, when that is quieter, to an RMS loudness so that long tones do
    not drown short hits), rounds the loudest edges with a gentle soft clip, and fades the last
    few milliseconds so that no clip ends on a click (not for loops: their end runs into their
    start)."""
    m = max((abs(v) for v in x), default=0.0)
    if m <= 0:
        return x
    g = peak / m
    if rms:
        r = math.sqrt(sum(v * v for v in x) / len(x))
        g = min(g, rms / r)
    out = [math.tanh(v * g * 1.2) / math.tanh(1.2) for v in x]
    if end_fade:
        fade_tail(out, 0.01)
    return out


def write_wav(path, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    ints = [int(max(-1.0, min(1.0, v)) * 32767) for v in samples]
    frames = struct.pack("<%dh" % len(ints), *ints)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
