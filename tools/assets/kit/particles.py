"""The six particle effects (property lists) and their textures in image/."""

import math
import os

from PIL import Image

from . import plist
from .draw import Canvas, soft_glow
from .imageio import save_png
from .plist import Real


def _tex_spark():
    c = Canvas(32, 32)
    c.paste_image(soft_glow(32, 32, (255, 255, 255), inner=0.8, power=1.8), 0, 0)
    c.star(16, 16, 15, 3, 4, (255, 255, 255), rot=0)
    return c.result()


def _tex_star():
    # a grey rim that the tint darkens: a star of any colour keeps an edge on pale skies and boards
    c = Canvas(32, 32)
    g = c.layer()
    g.star(16, 17, 13.5, 6, 5, (255, 255, 255))
    c.paste(g.outlined(1.6, (150, 150, 160, 255)))
    return c.result()


def _tex_glow():
    return soft_glow(64, 64, (255, 255, 255), inner=1.0, power=1.6)


def _tex_confetti():
    c = Canvas(14, 22)
    c.rrect(1, 1, 13, 21, 3, (255, 255, 255))
    return c.result()


def _tex_heart():
    c = Canvas(40, 40)
    c.heart(20, 21, 36, (255, 255, 255))
    return c.result()


TEXTURES = {"particle_spark.png": _tex_spark, "particle_star.png": _tex_star, "particle_glow.png": _tex_glow,
            "particle_confetti.png": _tex_confetti, "particle_heart.png": _tex_heart}


def _effect(**kw):
    d = {"maxParticles": 50, "duration": -1.0, "emissionRate": 10.0, "life": 1.0, "lifeVariance": 0.0,
         "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0, "gravityX": 0.0,
         "gravityY": 0.0, "radialAccel": 0.0, "radialAccelVariance": 0.0, "tangentialAccel": 0.0,
         "tangentialAccelVariance": 0.0, "startSize": 10.0, "startSizeVariance": 0.0, "endSize": -1.0,
         "endSizeVariance": 0.0, "startColor": [1.0, 1.0, 1.0, 1.0], "startColorVariance": [0.0, 0.0, 0.0, 0.0],
         "endColor": [1.0, 1.0, 1.0, 0.0], "endColorVariance": [0.0, 0.0, 0.0, 0.0], "startSpin": 0.0,
         "startSpinVariance": 0.0, "endSpin": 0.0, "endSpinVariance": 0.0, "sourcePositionVarianceX": 0.0,
         "sourcePositionVarianceY": 0.0, "texture": "particle_spark.png", "additive": True,
         "positionType": "free"}
    for k, v in kw.items():
        if k not in d:
            raise KeyError(k)
        d[k] = v
    out = {}
    for k, v in d.items():
        if isinstance(v, bool) or isinstance(v, str):
            out[k] = v
        elif k == "maxParticles":
            out[k] = int(v)
        elif isinstance(v, list):
            out[k] = [Real(x) for x in v]
        else:
            out[k] = Real(v)
    return out


EFFECTS = {
    # soft sparkle rising from a spirit; moves with it
    "eup.plist": _effect(maxParticles=24, emissionRate=9.0, life=1.3, lifeVariance=0.4, angle=90.0,
                         angleVariance=25.0, speed=34.0, speedVariance=12.0, startSize=16.0, startSizeVariance=6.0,
                         endSize=4.0, startColor=[1.0, 0.98, 0.8, 0.95], startColorVariance=[0.0, 0.05, 0.2, 0.05],
                         endColor=[1.0, 1.0, 1.0, 0.0], startSpinVariance=45.0, endSpin=90.0,
                         sourcePositionVarianceX=16.0, sourcePositionVarianceY=8.0, texture="particle_spark.png",
                         positionType="relative"),
    # one firework burst
    # blended normally in strong hues: added light would wash out to white on the pale skies
    "caiPao.plist": _effect(maxParticles=140, duration=0.12, emissionRate=1200.0, life=1.3, lifeVariance=0.4,
                            angle=90.0, angleVariance=180.0, speed=300.0, speedVariance=90.0, gravityY=-220.0,
                            radialAccel=-60.0, startSize=26.0, startSizeVariance=8.0, endSize=8.0,
                            startColor=[0.75, 0.45, 0.55, 1.0], startColorVariance=[0.25, 0.35, 0.4, 0.0],
                            endColor=[0.9, 0.5, 0.3, 0.0], endColorVariance=[0.1, 0.3, 0.3, 0.0],
                            startSpinVariance=180.0, endSpin=360.0, endSpinVariance=180.0,
                            texture="particle_star.png", additive=False),
    # gentle glow rising from the bottom of the title
    "menuEf.plist": _effect(maxParticles=48, emissionRate=10.0, life=4.5, lifeVariance=1.0, angle=90.0,
                            angleVariance=8.0, speed=140.0, speedVariance=40.0, startSize=46.0,
                            startSizeVariance=20.0, endSize=12.0, endSizeVariance=6.0,
                            startColor=[1.0, 1.0, 1.0, 0.45], startColorVariance=[0.0, 0.1, 0.05, 0.15],
                            endColor=[1.0, 0.9, 1.0, 0.0], sourcePositionVarianceX=360.0,
                            texture="particle_glow.png"),
    # festive confetti under the holiday logo
    "sugar.plist": _effect(maxParticles=90, duration=3.0, emissionRate=40.0, life=2.8, lifeVariance=0.6,
                           angle=270.0, angleVariance=70.0, speed=110.0, speedVariance=50.0, gravityY=-90.0,
                           tangentialAccelVariance=30.0, startSize=16.0, startSizeVariance=5.0, endSize=-1.0,
                           startColor=[0.85, 0.55, 0.7, 1.0], startColorVariance=[0.15, 0.45, 0.3, 0.0],
                           endColor=[0.85, 0.55, 0.7, 0.0], endColorVariance=[0.15, 0.45, 0.3, 0.0],
                           startSpinVariance=180.0, endSpin=540.0, endSpinVariance=360.0,
                           sourcePositionVarianceX=180.0, sourcePositionVarianceY=10.0,
                           texture="particle_confetti.png", additive=False),
    # hearts bursting when a run starts
    "heartFly.plist": _effect(maxParticles=36, duration=0.2, emissionRate=180.0, life=1.1, lifeVariance=0.3,
                              angle=90.0, angleVariance=180.0, speed=230.0, speedVariance=70.0, gravityY=-160.0,
                              startSize=38.0, startSizeVariance=12.0, endSize=12.0,
                              startColor=[1.0, 0.42, 0.58, 1.0], startColorVariance=[0.0, 0.2, 0.15, 0.0],
                              endColor=[1.0, 0.7, 0.8, 0.0], startSpinVariance=25.0, endSpinVariance=60.0,
                              texture="particle_heart.png", additive=False),
    # golden fountain for a new best (the game shows it at scale 0.3, hence the large numbers), rising
    # from behind the game-over board and fading before gravity brings the stars back.
    # Blended normally: added onto the cream game-over board, gold stars turn white and read as holes.
    "NewHighScore.plist": _effect(maxParticles=200, emissionRate=90.0, life=1.9, lifeVariance=0.4, angle=90.0,
                                  angleVariance=38.0, speed=900.0, speedVariance=200.0, gravityY=-300.0,
                                  startSize=50.0, startSizeVariance=14.0, endSize=120.0, endSizeVariance=30.0,
                                  startColor=[1.0, 0.82, 0.25, 1.0], startColorVariance=[0.0, 0.12, 0.2, 0.0],
                                  endColor=[1.0, 0.45, 0.6, 0.0], startSpinVariance=180.0, endSpin=360.0,
                                  endSpinVariance=180.0, sourcePositionVarianceX=60.0,
                                  texture="particle_star.png", additive=False),
}


def write(res_dir, image_dir):
    for name, fn in TEXTURES.items():
        save_png(fn(), os.path.join(image_dir, name))
    for name, d in EFFECTS.items():
        plist.write(os.path.join(res_dir, name), d)
