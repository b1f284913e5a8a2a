"""Synthesized sound effects and the two music loops, encoded with lame (MP3) or as PCM WAV."""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
EFFECT_PEAK = 10 ** (-3 / 20.0)  # -3 dBFS
MUSIC_PEAK = 10 ** (-9 / 20.0)  # music sits well under the effects


def _t(dur):
    return np.arange(int(dur * SR)) / SR


def _env(n, attack=0.005, release=None, decay=None):
    t = np.arange(n) / SR
    e = np.minimum(1.0, t / max(attack, 1e-4))
    if decay:
        e = e * np.exp(-t / decay)
    if release:
        r = int(release * SR)
        if r > 0:
            e[-r:] *= np.linspace(1, 0, r) ** 2
    return e


def bell(freq, dur, decay=0.35, partials=((1, 1.0), (2.0, 0.45), (3.0, 0.2), (4.2, 0.12)), attack=0.002):
    t = _t(dur)
    s = np.zeros_like(t)
    for mult, amp in partials:
        s += amp * np.sin(2 * math.pi * freq * mult * t) * np.exp(-t / (decay / (1 + 0.6 * (mult - 1))))
    return s * _env(len(t), attack, release=0.01)


def pluck(freq, dur, decay=0.25):
    t = _t(dur)
    s = (np.sin(2 * math.pi * freq * t) + 0.35 * np.sin(4 * math.pi * freq * t) + 0.12 * np.sin(6 * math.pi * freq * t))
    return s * _env(len(t), 0.003, release=0.02, decay=decay)


def pad(freq, dur, attack=0.3):
    t = _t(dur)
    s = np.zeros_like(t)
    for k, a in ((1, 1.0), (2, 0.3), (3, 0.12)):
        for det in (-0.6, 0.6):
            s += a * np.sin(2 * math.pi * (freq * k + det) * t)
    e = np.minimum(1, t / attack) * np.minimum(1, (dur - t) / attack)
    return s * np.clip(e, 0, 1) * 0.25


def _fft_filter(x, lo=None, hi=None):
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    m = np.ones_like(f)
    if lo:
        m *= 1 / (1 + (lo / np.maximum(f, 1)) ** 4)
    if hi:
        m *= 1 / (1 + (f / hi) ** 4)
    return np.fft.irfft(X * m, len(x))


def noise(dur, rng):
    return rng.standard_normal(int(dur * SR))


def sweep_noise(dur, f0, f1, rng, q=2.0):
    """Band-passed noise whose centre glides from f0 to f1 (overlap-added blocks)."""
    n = int(dur * SR)
    src = rng.standard_normal(n + 4096)
    out = np.zeros(n + 4096)
    blk, hop = 2048, 512
    win = np.hanning(blk)
    f = np.fft.rfftfreq(blk, 1.0 / SR)
    for start in range(0, n, hop):
        frac = min(1.0, start / max(1, n))
        fc = f0 * (f1 / f0) ** frac
        bw = fc / q
        resp = np.exp(-0.5 * ((f - fc) / bw) ** 2)
        seg = src[start:start + blk] * win
        out[start:start + blk] += np.fft.irfft(np.fft.rfft(seg) * resp, blk) * win
    return out[:n]


def chirp(f0, f1, dur, shape="exp"):
    t = _t(dur)
    if shape == "exp":
        f = f0 * (f1 / f0) ** (t / dur)
    else:
        f = f0 + (f1 - f0) * t / dur
    return np.sin(2 * math.pi * np.cumsum(f) / SR)


def _place(buf, sig, at, wrap=False):
    i = int(at * SR)
    if wrap:
        idx = (np.arange(len(sig)) + i) % len(buf)
        np.add.at(buf, idx, sig)
    else:
        end = min(len(buf), i + len(sig))
        buf[i:end] += sig[:end - i]


def _norm(x, peak):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def _fade(x, ms_in=2, ms_out=10):
    a, b = int(ms_in * SR / 1000), int(ms_out * SR / 1000)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


# ---------------------------------------------------------------- effects

def plinkchime(k):
    # a major scale from C6 upwards: each eaten block in a row rings one step higher
    steps = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19]
    f = midi(72 + steps[k - 1])
    s = bell(f, 0.6, decay=0.22) + 0.3 * bell(f * 2, 0.6, decay=0.1)
    return _fade(s)


def whoosh(dur, f0, f1, seed, tone=None):
    rng = np.random.default_rng(seed)
    s = sweep_noise(dur, f0, f1, rng, q=1.6)
    t = _t(dur)
    e = np.sin(math.pi * np.clip(t / dur, 0, 1)) ** 1.5
    s = s * e
    if tone:
        s += 0.25 * chirp(tone[0], tone[1], dur) * e
    return _fade(s)


def click():
    rng = np.random.default_rng(5)
    t = _t(0.045)
    s = np.sin(2 * math.pi * 1800 * t) * np.exp(-t / 0.008) + 0.4 * _fft_filter(noise(0.045, rng), lo=2000) * np.exp(-t / 0.004)
    return _fade(s, 0, 5)


def death_hit():
    rng = np.random.default_rng(11)
    t = _t(0.6)
    thud = np.sin(2 * math.pi * np.cumsum(140 * np.exp(-t / 0.08) + 45) / SR) * np.exp(-t / 0.18)
    crunch = _fft_filter(noise(0.6, rng), lo=300, hi=3000) * np.exp(-t / 0.06)
    boing = 0.3 * chirp(600, 180, 0.6) * np.exp(-t / 0.2)
    return _fade(thud + 0.5 * crunch + boing)


def fall():
    t = _t(0.9)
    f = 1100 * (180 / 1100) ** (t / 0.9)
    vib = 1 + 0.02 * np.sin(2 * math.pi * 7 * t)
    # a falling slide whistle that fades as it drops, so a pure tone is not louder than the other effects
    s = np.sin(2 * math.pi * np.cumsum(f * vib) / SR) * np.minimum(1, (0.9 - t) / 0.3) * np.exp(-t / 0.3)
    return _fade(s + 0.2 * np.sin(2 * math.pi * np.cumsum(2 * f * vib) / SR))


def arpeggio(notes, gap, dur_each, decay=0.25, tail=0.4):
    total = gap * (len(notes) - 1) + dur_each + tail
    buf = np.zeros(int(total * SR))
    for i, n in enumerate(notes):
        _place(buf, bell(midi(n), dur_each + tail, decay=decay), i * gap)
    return _fade(buf)


def hit_sprite():
    rng = np.random.default_rng(3)
    s = arpeggio([84, 88, 91, 96], 0.05, 0.15, decay=0.12, tail=0.2)
    sp = _fft_filter(noise(len(s) / SR, rng), lo=6000) * np.exp(-np.arange(len(s)) / SR / 0.1) * 0.15
    return _fade(s + sp)


def achievement():
    s = arpeggio([72, 76, 79, 84], 0.09, 0.2, decay=0.3, tail=0.6)
    chord = np.zeros_like(s)
    for n in (72, 76, 79, 84):
        _place(chord, bell(midi(n), 0.9, decay=0.4), 0.36)
    return _fade(s + 0.5 * chord)


def get_sprite():
    rng = np.random.default_rng(9)
    s = arpeggio([79, 83, 86, 91, 95, 98], 0.07, 0.2, decay=0.25, tail=0.7)
    t = np.arange(len(s)) / SR
    shimmer = sweep_noise(len(s) / SR, 3000, 9000, rng, q=3) * np.sin(math.pi * t / t[-1]) * 0.25
    return _fade(s + shimmer)


def new_high_score():
    notes = [(67, 0.0), (72, 0.12), (76, 0.24), (79, 0.36), (84, 0.6)]
    buf = np.zeros(int(1.8 * SR))
    for n, at in notes:
        _place(buf, pluck(midi(n), 0.5, 0.2) + 0.5 * bell(midi(n), 0.5, 0.2), at)
    for n in (72, 76, 79, 84):
        _place(buf, pad(midi(n), 1.1, attack=0.05) * 1.4, 0.6)
    return _fade(buf)


def use_heart():
    t = _t(0.5)
    pop = np.sin(2 * math.pi * np.cumsum(300 + 900 * (t / 0.5)) / SR) * np.exp(-t / 0.06)
    arp = arpeggio([88, 93], 0.08, 0.12, decay=0.12, tail=0.2)
    out = np.zeros(max(len(t), len(arp)))
    out[:len(t)] += pop
    out[:len(arp)] += 0.6 * arp
    return _fade(out)


def boost():
    rng = np.random.default_rng(21)
    t = _t(1.1)
    rise = chirp(200, 1600, 1.1) * np.minimum(1, t / 0.05) * np.minimum(1, (1.1 - t) / 0.25)
    whs = sweep_noise(1.1, 400, 6000, rng, q=1.5) * np.sin(math.pi * t / 1.1)
    trem = 0.7 + 0.3 * np.sin(2 * math.pi * 14 * t)
    return _fade((0.6 * rise + 0.6 * whs) * trem)


def firework(seed, whistle_dur, boom_at):
    rng = np.random.default_rng(seed)
    total = boom_at + 1.6
    buf = np.zeros(int(total * SR))
    tw = _t(whistle_dur)
    whistle = chirp(900, 2600, whistle_dur) * np.minimum(1, tw / 0.05) * 0.25
    _place(buf, whistle + 0.15 * sweep_noise(whistle_dur, 2000, 5000, rng) * np.minimum(1, tw / 0.05), 0.0)
    tb = _t(1.2)
    boom = _fft_filter(noise(1.2, rng), hi=900) * np.exp(-tb / 0.25) * 1.6
    boom += np.sin(2 * math.pi * np.cumsum(90 * np.exp(-tb / 0.2) + 40) / SR) * np.exp(-tb / 0.3)
    _place(buf, boom, boom_at)
    for k in range(40):
        at = boom_at + 0.15 + rng.random() * 1.2
        c = _fft_filter(noise(0.02, rng), lo=2500) * np.exp(-_t(0.02) / 0.004) * (0.6 * rng.random() + 0.2)
        _place(buf, c, at)
    return _fade(buf)


def jingle_bells(dur, rng):
    buf = np.zeros(int(dur * SR))
    for k in range(int(dur * 8)):
        at = k / 8.0 + rng.random() * 0.02
        b = bell(2637 * (1 + 0.02 * rng.standard_normal()), 0.25, decay=0.05, partials=((1, 1), (1.5, 0.6), (2.7, 0.4)))
        _place(buf, b * (0.5 + 0.5 * rng.random()), at)
    return buf


def santa(tmp):
    """A jolly shout: espeak-ng's voice, slowed and deepened, over sleigh bells."""
    path = os.path.join(tmp, "santa.wav")
    subprocess.run(["espeak-ng", "-v", "en-us+m3", "-p", "18", "-s", "120", "-a", "180", "-w", path,
                    "Ho ho ho! Merry Christmas!"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with wave.open(path, "rb") as w:
        sr = w.getframerate()
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(np.float64) / 32768
    # resample to 44.1 kHz and a little lower (deeper, jollier)
    factor = SR / sr * 1.12
    n = int(len(raw) * factor)
    voice = np.interp(np.arange(n) / factor, np.arange(len(raw)), raw)
    voice = _fft_filter(voice, lo=90, hi=6000)
    rng = np.random.default_rng(42)
    buf = np.zeros(n + int(0.6 * SR))
    buf[:n] += voice / (np.max(np.abs(voice)) + 1e-9)
    buf += 0.18 * jingle_bells(len(buf) / SR, rng)[:len(buf)]
    return _fade(buf)


# ---------------------------------------------------------------- music loops

def _drum_kit(rng):
    kick_t = _t(0.3)
    kick = np.sin(2 * math.pi * np.cumsum(120 * np.exp(-kick_t / 0.04) + 45) / SR) * np.exp(-kick_t / 0.12)
    hat = _fft_filter(noise(0.06, rng), lo=7000) * np.exp(-_t(0.06) / 0.015)
    snare = (_fft_filter(noise(0.2, rng), lo=1200, hi=8000) * np.exp(-_t(0.2) / 0.05) +
             0.4 * np.sin(2 * math.pi * 190 * _t(0.2)) * np.exp(-_t(0.2) / 0.04))
    return kick, hat, snare


def play_loop():
    """Bright 120 bpm loop: 16 bars of 4/4 = exactly 32 s; every note tail wraps to the start."""
    bpm, bars = 120, 16
    beat = 60.0 / bpm
    total = bars * 4 * beat
    buf = np.zeros(int(round(total * SR)))
    rng = np.random.default_rng(1234)
    # C  Am  F  G  |  C  Em  F  G
    prog = [(60, [0, 4, 7]), (57, [0, 3, 7]), (53, [0, 4, 7]), (55, [0, 4, 7]),
            (60, [0, 4, 7]), (52, [0, 3, 7]), (53, [0, 4, 7]), (55, [0, 4, 7])]
    kick, hat, snare = _drum_kit(rng)
    penta = [0, 2, 4, 7, 9]
    for bar in range(bars):
        root, chord = prog[bar % 8]
        t0 = bar * 4 * beat
        for n in chord:
            _place(buf, pad(midi(root + n), 4 * beat, attack=0.08) * 0.35, t0, wrap=True)
        for b8 in range(8):
            bass_note = root - 12 + (7 if b8 in (3, 7) else 0)
            if b8 % 2 == 0 or b8 in (3, 7):
                _place(buf, pluck(midi(bass_note), 0.4, 0.18) * 0.6, t0 + b8 * beat / 2, wrap=True)
        for b in range(4):
            _place(buf, kick * 0.8, t0 + b * beat, wrap=True) if b in (0, 2) else _place(buf, snare * 0.35, t0 + b * beat, wrap=True)
        for b8 in range(8):
            _place(buf, hat * (0.25 if b8 % 2 else 0.15), t0 + b8 * beat / 2, wrap=True)
        # melody: chord tones on the strong eighths, pentatonic passing notes, rests in the last bar of 4
        for b8 in range(8):
            if bar % 4 == 3 and b8 >= 4:
                continue
            if rng.random() < (0.85 if b8 % 2 == 0 else 0.45):
                if b8 % 2 == 0:
                    n = 72 + ((root - 60) % 12) + chord[rng.integers(0, 3)]
                else:
                    n = 72 + penta[rng.integers(0, 5)]
                n = n if n <= 86 else n - 12
                _place(buf, (bell(midi(n), 0.5, decay=0.18) * 0.55 + pluck(midi(n), 0.5, 0.15) * 0.3),
                       t0 + b8 * beat / 2, wrap=True)
    return buf


def menu_loop():
    """Calm 90 bpm loop: 12 bars of 4/4 = exactly 32 s; arpeggiated bells over a soft pad."""
    bpm, bars = 90, 12
    beat = 60.0 / bpm
    total = bars * 4 * beat
    buf = np.zeros(int(round(total * SR)))
    rng = np.random.default_rng(77)
    prog = [(53, [0, 4, 7, 11]), (52, [0, 3, 7, 10]), (50, [0, 3, 7, 10]), (48, [0, 4, 7, 11])]
    shaker = _fft_filter(noise(0.08, rng), lo=5000) * np.exp(-_t(0.08) / 0.03)
    for bar in range(bars):
        root, chord = prog[bar % 4]
        t0 = bar * 4 * beat
        for n in chord:
            _place(buf, pad(midi(root + 12 + n), 4 * beat, attack=0.6) * 0.35, t0, wrap=True)
        _place(buf, pluck(midi(root - 12), 2 * beat, 0.6) * 0.5, t0, wrap=True)
        _place(buf, pluck(midi(root - 5), 2 * beat, 0.6) * 0.35, t0 + 2 * beat, wrap=True)
        order = [0, 1, 2, 3, 2, 1, 2, 3]
        for k in range(8):
            n = root + 24 + chord[order[k]]
            _place(buf, bell(midi(n), 1.0, decay=0.35) * (0.45 if k % 2 == 0 else 0.3), t0 + k * beat / 2, wrap=True)
        for k in range(8):
            _place(buf, shaker * (0.12 if k % 2 else 0.07), t0 + k * beat / 2 + 0.01, wrap=True)
        if bar % 2 == 1:
            n = root + 36 + chord[rng.integers(0, 4)]
            _place(buf, bell(midi(n), 1.5, decay=0.5) * 0.35, t0 + 3 * beat, wrap=True)
    return buf


# ---------------------------------------------------------------- writing

def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_mp3(path, x, tmp, bitrate=96):
    src = os.path.join(tmp, os.path.basename(path) + ".wav")
    write_wav(src, x)
    # no ID3 tag, no replay-gain scan: the output depends only on the samples
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), "-q", "2",
                    "--resample", "44.1", src, path], check=True)
    os.remove(src)


def effects(tmp):
    fx = {}
    for k in range(1, 13):
        fx["Plinkchime_%d.mp3" % k] = plinkchime(k)
    fx["move.mp3"] = whoosh(0.28, 600, 3500, 1)
    fx["fly.mp3"] = whoosh(0.45, 400, 5000, 2, tone=(300, 700))
    fx["fly2.mp3"] = whoosh(0.6, 300, 6000, 3, tone=(400, 1400))
    fx["deathHit.mp3"] = death_hit()
    fx["fall.mp3"] = fall()
    fx["hitSprite.mp3"] = hit_sprite()
    fx["Achievement.mp3"] = achievement()
    fx["getSprite.mp3"] = get_sprite()
    fx["newHighScore.mp3"] = new_high_score()
    fx["useHeart.mp3"] = use_heart()
    fx["sfx-boost03.mp3"] = boost()
    fx["fireworks_01.mp3"] = firework(31, 0.5, 0.5)
    fx["fireworks_02.mp3"] = firework(32, 0.35, 0.35)
    fx["fireworks_03.mp3"] = firework(33, 0.65, 0.65)
    fx["santaclausshoutmerry.mp3"] = santa(tmp)
    return fx


def write_all(sound_dir):
    with tempfile.TemporaryDirectory() as tmp:
        for name, x in effects(tmp).items():
            write_mp3(os.path.join(sound_dir, name), _norm(x, EFFECT_PEAK), tmp)
        write_wav(os.path.join(sound_dir, "hit.wav"), _norm(click(), EFFECT_PEAK))
        for name, x in (("bgSound.mp3", _fade(play_loop(), 4, 4)), ("menu.mp3", _fade(menu_loop(), 4, 4))):
            write_mp3(os.path.join(sound_dir, name), _norm(x, MUSIC_PEAK), tmp, bitrate=112)
