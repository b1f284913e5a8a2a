"""Colours shared by every picture: the seven game colours and the pastel accents."""

# Tints of the colour index (the game multiplies white frames by these).
TINT = {
    "b": (103, 177, 247),
    "d": (115, 103, 247),
    "g": (63, 208, 200),
    "o": (255, 139, 25),
    "r": (254, 66, 109),
    "v": (182, 57, 219),
    "y": (0, 0, 0),
}
LETTERS = "bdgorvy"

# Body colours of drawn (untinted) characters: the tint itself so a monster matches its blocks;
# colour 7 tints black, so its monster is a soft charcoal.
BODY = dict(TINT)
BODY["y"] = (62, 58, 76)

CREAM = (255, 249, 236)
PAPER = (255, 253, 248)
INK_RGB = (74, 58, 96)
TEXT_INK = (51, 50, 130)
PINK = (255, 150, 180)
BLUSH = (255, 140, 170)
GOLD = (255, 206, 84)
LEAF = (120, 206, 140)
SKY = (190, 230, 255)
LILAC = (200, 180, 250)
MINT = (170, 236, 210)
PEACH = (255, 200, 160)
BUTTON_GREEN = (120, 214, 140)
BUTTON_PINK = (255, 120, 160)
BUTTON_BLUE = (110, 180, 250)
BUTTON_YELLOW = (255, 210, 90)
BARK = (186, 128, 96)
