"""Every atlas frame the game names, by atlas, each built by a function of the art modules."""

from PIL import Image

from . import characters as ch
from . import play, scenes, symbols, ui
from .palette import BUTTON_BLUE, BUTTON_GREEN, BUTTON_PINK, BUTTON_YELLOW, CREAM, LETTERS, PAPER, TEXT_INK, TINT

# Which animation frames belong to which spirit kind (the game's swing table).
ANIMATED = {1: "b_spirit", 2: "d_spirit", 3: "g_spirit", 4: "o_spirit", 5: "r_spirit", 6: "v_spirit", 7: "y_spirit",
            10: "g_spirit01", 12: "r_spirit01", 13: "v_spirit01", 14: "y_spirit01", 18: "o_spirit02",
            19: "r_spirit02", 20: "v_spirit02", 22: "d_spirit03", 24: "g_spirit03", 25: "o_spirit03",
            26: "r_spirit03", 27: "v_spirit03", 28: "y_spirit03", 30: "d_spirit04", 32: "o_spirit04",
            33: "r_spirit04", 35: "y_spirit04"}
ROW1_BASE = {"b": 1, "d": 2, "g": 3, "o": 4, "v": 5, "y": 6, "r": 7}


def _scaled(im, k):
    return im.resize((max(1, int(im.size[0] * k)), max(1, int(im.size[1] * k))), Image.LANCZOS)


def _story_monster(k, letter, flip):
    im = _scaled(ch.monster(letter, 1), k).rotate(90, expand=True)  # standing on the ground
    return im.transpose(Image.FLIP_LEFT_RIGHT) if flip else im


def _tinted(im, colour):
    """What the game's tint does to a white frame: each channel multiplied by the colour."""
    from PIL import ImageChops
    r, g, b, a = im.split()
    rgb = ImageChops.multiply(Image.merge("RGB", (r, g, b)), Image.new("RGB", im.size, colour))
    return Image.merge("RGBA", (*rgb.split(), a))


def _story_block(size, letter):
    """A block as a run shows it: the tinted body, its untinted shine and the colour's symbol."""
    im = _tinted(play.block(), TINT[letter])
    im.alpha_composite(play.block_shine())
    sym = symbols.frame(letter)
    im.alpha_composite(sym, ((play.BLOCK - sym.width) // 2, (play.BLOCK - sym.height) // 2))
    return _scaled(im, size / play.BLOCK)


def _story_special(size, colour, flip):
    """The spiky block that matches nobody, as a run shows it: thorns on the trunk side (the right edge
    unless flipped), everything tinted alike and the shine laid over it."""
    im = _tinted(play.special_block(), colour)
    spikes = _tinted(play.special_spikes(), colour)
    spikes.alpha_composite(play.special_spikes_shine())
    im.alpha_composite(spikes, (play.BLOCK - spikes.width, 0))
    im.alpha_composite(play.special_block_shine())
    if flip:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    return _scaled(im, size / play.BLOCK)


def _story_trunk(w, h):
    return play.trunk(play.TRUNK_W, 600).resize((w, h), Image.LANCZOS)


def roles_action():
    f = {}
    for letter in LETTERS:
        for i in range(8):
            f["%s_renwu_%02d.png" % (letter, i)] = ch.monster(letter, i)
            f["%s_renwu_blink_%02d.png" % (letter, i)] = ch.blink_lids(letter, i)
            f["%s_wudi_mark_%02d.png" % (letter, i)] = ch.invincible_mark(letter, i)
    for i in range(8):
        f["wudi_%02d.png" % i] = ch.monster("g", i, invincible=True)
    f["bb.png"] = ch.holder()
    f["dibu.png"] = ch.base_glow()
    f["rofire.png"] = play.puff()
    f["jichu_00.png"] = play.block()
    f["jichu2_block.png"] = play.special_block()
    f["jichu2.png"] = play.special_spikes()
    f["jichu_fly_block.png"] = play.fly_block()
    f["jichu_fly.png"] = play.fly_wings()
    f["baozha.png"] = play.burst()
    # untinted layers the game lays over the tinted frames of the same name
    f["jichu_00_shine.png"] = play.block_shine()
    f["jichu2_block_shine.png"] = play.special_block_shine()
    f["jichu2_shine.png"] = play.special_spikes_shine()
    f["jichu_fly_block_shine.png"] = play.fly_block_shine()
    f["jichu_fly_shine.png"] = play.fly_wings_shine()
    f["baozha_shine.png"] = play.burst_shine()
    for letter in LETTERS:
        f["symbol_%s.png" % letter] = symbols.frame(letter)
    f["bowen.png"] = play.ripple()
    f["goal_00.png"] = play.goal_badge()
    f["zanting.png"] = play.pause_button()
    f["tree.jpg"] = play.trunk()
    for n in range(1, 9):
        f["flower_%d.png" % n] = play.flower(n)
    f["tab.png"] = play.bubble("Tap the left side\nto swap them")
    f["tab_cn.png"] = play.bubble("点击屏幕左侧\n交换位置")
    f["longpress.png"] = play.bubble("Hold the right side\nto fly out")
    f["longpress_cn.png"] = play.bubble("按住屏幕右侧\n向外飞")
    f["clickhand.png"] = play.hand()
    f["longpresshand.png"] = play.hand(press_rings=True)
    return f


def setpicture():
    f = {}
    f["4_di.png"] = ui.switch_base()
    f["4_card.png"] = ui.soft_card()
    # a pale knob: the game writes a pink "on" and a black "off" on it, both must stand out
    f["4_anniu_00.png"] = ui.button(112, 72, PAPER)
    f["4_anniu_01.png"] = ui.button(112, 72, PAPER, pressed=True)
    f["4_back_00.png"] = ui.round_button(92, BUTTON_BLUE, "back")
    f["4_back_01.png"] = ui.round_button(92, BUTTON_BLUE, "back", pressed=True)
    f["4_guanzhu_00.png"] = ui.button(300, 96, BUTTON_YELLOW)
    f["4_guanzhu_01.png"] = ui.button(300, 96, BUTTON_YELLOW, pressed=True)
    f["5_kuang.png"] = ui.nine_frame()
    f["5_xian.png"] = ui.divider(240)
    f["5_wancheng.png"] = ui.stamp()
    # the cell's white "not yet" text and percent sit on these: a mid-tone fill keeps them readable
    f["5_kuang00.png"] = ui.box(176, 64, fill=(150, 140, 200))
    f["5_kuang01.png"] = ui.box(200, 84, fill=(150, 140, 200), window=(16, 47, 184, 66))
    f["5_tiao.png"] = ui.bar(176, 24)
    f["2_kuang.png"] = ui.panel(560, 124, fill=(255, 251, 240), border=(255, 214, 120), radius=30)
    f["2_tu.png"] = ui.trophy_icon()
    return f


def start_ui():
    f = {}
    f["1_logo.png"] = ui.logo("萌怪爬爬", "Brumblet")
    f["1_logo_en.png"] = ui.logo("Brumblet")
    f["1_logo_en2.png"] = ui.logo("Merry Brumblet", None, holiday=True)
    f["1_begin_en.png"] = ui.button(320, 124, BUTTON_GREEN, "PLAY", 56, icon_kind="play", icon_size=50)
    f["1_begin_cn.png"] = ui.button(320, 124, BUTTON_GREEN, "开始游戏", 50, icon_kind="play", icon_size=50)
    f["1_anniu.png"] = ui.fan_button()
    f["1_kuang1.png"] = ui.fan_panel()
    f["1_set1.png"] = ui.round_button(96, (160, 150, 230), "gear")
    f["1_chengjiu1.png"] = ui.round_button(96, BUTTON_YELLOW, "trophy")
    f["1_shouji.png"] = ui.round_button(96, BUTTON_PINK, "book")
    f["1_paihang1.png"] = ui.round_button(96, BUTTON_GREEN, "podium")
    f["1_tili.png"] = ui.lives_pill()
    f["1_yun.png"] = scenes.cloud(200, 104)
    f["1_jianzu.png"] = ui.skyline()
    f["starburst.png"] = ui.starburst()
    f["7_xin.png"] = ui.heart_icon()
    f["maozi.png"] = ui.santa_hat()
    for n in range(1, 5):
        f["0_%d.png" % n] = ui.story_panel(n, _story_monster, _story_block, _story_special, _story_trunk)
    return f


def sprite_action():
    f = {}
    for kind, prefix in ANIMATED.items():
        for i in range(5):
            f["%s_%02d.png" % (prefix, i)] = ch.spirit(kind, i)
    # row-1 frames are named by letter; each letter's picture is the creature of the kind it is the base of
    for letter, kind in ROW1_BASE.items():
        for i in range(5):
            f["%s_spirit_%02d.png" % (letter, i)] = ch.spirit(kind, i)
    return f


def all_sprite():
    f = {}
    for row in range(4):
        for j, letter in enumerate(LETTERS):
            kind = 8 + row * 7 + j
            f["%d_%s_renwu.png" % (row + 2, letter)] = ch.spirit(kind, 0)
    f["boss.png"] = ch.boss()
    f["6_tree.png"] = play.trunk(play.TRUNK_W, 1100)
    return f


def scene1a():
    return {"bg1.jpg": scenes.panel(),
            "bg1_fangzi01.png": scenes.house(240, 300, (255, 226, 200), (255, 130, 150), 1),
            "bg1_fangzi00.png": scenes.house(220, 340, (214, 230, 255), (120, 150, 230), 2),
            "bg1_yuan.png": scenes.round_garden()}


def scene1b():
    return {"bg1_ring.png": scenes.hoop(), "bg1_ding.jpg": scenes.canopy(),
            "bg1_wu00.png": scenes.fog(), "bg1_wu01.png": scenes.fog().transpose(Image.FLIP_LEFT_RIGHT)}


def scene2a():
    return {"bg2.jpg": scenes.hills_picture(2),
            "bg2_di.png": scenes.ground(scenes.TILE_W, 150, (150, 222, 140), (206, 160, 120), seed=1)}


def scene2b():
    return {"bg2_shu00.png": scenes.bush(), "bg2_tree00.png": scenes.tree(240, 420, (130, 212, 140))}


def scene2c():
    return {"bg2_yun00.png": scenes.cloud(320, 160, 5), "bg2_yun01.png": scenes.cloud_bank()}


def scene3():
    return {"bg3.jpg": scenes.hills_picture(3),
            "bg3_di.png": scenes.ground(scenes.TILE_W, 170, (200, 226, 140), (220, 180, 130), seed=2),
            "bg3_tree.png": scenes.tree(240, 400, (255, 190, 120), island=True),
            "bg3_yu.jpg": scenes.raindrop()}


def scene4():
    return {"bg4_di.jpg": scenes.snow_ground(),
            "bg4_tree.png": scenes.tree(300, 560, (120, 190, 170), round_crown=False, snowy=True),
            "bg4_ring.png": scenes.wreath(), "bg4_xue.png": scenes.snowflake()}


def scene5():
    return {"bg5_di.png": scenes.candy_ground(), "bg5_kuang.png": scenes.portal(), "bg5_xing.png": scenes.meteor(),
            "bg6.jpg": scenes.night_panel(), "bg6_louti.png": scenes.stairs()}


def end_ui():
    f = {}
    f["3_kuang.png"] = ui.panel(520, 560)
    f["3_xian.png"] = ui.divider(420)
    # The game-over and pause buttons are one picture for every language, so they carry icons, not words.
    f["3_again_00.png"] = ui.button(260, 104, BUTTON_GREEN, icon_kind="replay", icon_size=60)
    f["3_again_01.png"] = ui.button(260, 104, BUTTON_GREEN, icon_kind="replay", icon_size=60, pressed=True)
    f["3_share_00.png"] = ui.round_button(104, BUTTON_BLUE, "share")
    f["3_share_01.png"] = ui.round_button(104, BUTTON_BLUE, "share", pressed=True)
    f["3_page_00.png"] = ui.round_button(104, BUTTON_YELLOW, "home")
    f["3_page_01.png"] = ui.round_button(104, BUTTON_YELLOW, "home", pressed=True)
    f["7_delete_00.png"] = ui.round_button(72, BUTTON_PINK, "close")
    f["7_delete_01.png"] = ui.round_button(72, BUTTON_PINK, "close", pressed=True)
    f["7_xian.png"] = ui.divider(400)
    f["8_kuang.png"] = ui.panel(520, 620, border=(200, 180, 250), ribbon=(236, 226, 255))
    f["8_guang.png"] = ui.glow_backdrop()
    f["8_share_00.png"] = ui.button(260, 90, BUTTON_BLUE)
    f["8_share_01.png"] = ui.button(260, 90, BUTTON_BLUE, pressed=True)
    f["frame.png"] = ui.panel(540, 560, border=(255, 200, 140), ribbon=(255, 236, 214))
    f["line.png"] = ui.divider(460)
    # pale, so the orange "revive" caption the game writes on it can be read
    f["button.png"] = ui.button(220, 84, PAPER)
    f["button-click.png"] = ui.button(220, 84, PAPER, pressed=True)
    for key, col, ic in (("continue", BUTTON_GREEN, "play"), ("back", BUTTON_YELLOW, "home"),
                         ("restar", BUTTON_PINK, "replay")):
        f["z-%s.png" % key] = ui.button(320, 96, col, icon_kind=ic, icon_size=56)
        f["z-%s-click.png" % key] = ui.button(320, 96, col, icon_kind=ic, icon_size=56, pressed=True)
    f["share.png"] = ui.share_card(_story_monster)
    return f


ATLASES = [
    ("rolesAction", roles_action), ("setpicture", setpicture), ("startUI", start_ui),
    ("spriteAction", sprite_action), ("scene1A", scene1a), ("scene1B", scene1b), ("scene2A", scene2a),
    ("scene2B", scene2b), ("scene2C", scene2c), ("scene3", scene3), ("scene4", scene4), ("scene5", scene5),
    ("endUI", end_ui), ("allSprite", all_sprite),
]


def shop_ui():
    return {"btn_03.png": ui.button(280, 96, BUTTON_YELLOW),
            "btn_02.png": ui.button(280, 96, (200, 200, 210), pressed=True)}
