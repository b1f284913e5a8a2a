"""The two string tables. A line break inside a value is the two characters backslash and n."""

from . import plist

EN = {
    "NewAcheTitle": "New achievement: ",
    "Ache0": "First Climb", "Ache1": "Warming Up", "Ache2": "Good Grip", "Ache3": "High Climber",
    "Ache4": "Treetop Hero", "Ache5": "Cloud Walker", "Ache6": "Star Chaser", "Ache7": "Busy Bee",
    "Ache8": "Tree Lover", "Ache9": "Sky Regular", "Ache10": "Tree Legend", "Ache11": "Never Give Up",
    "Ache12": "Unstoppable", "Ache13": "Spirit Friend", "Ache14": "Spirit Keeper", "Ache15": "Spirit Guardian",
    "Ache16": "Spirit Master", "Ache17": "Spirit Sage", "Ache18": "Secret Spirit",
    "Ache0Wenzi": "Finish the tutorial",
    "AChe1Wenzi1": "Reach a best score of ",
    "AChe1Wenzi2": " points",
    "Ache7Wenzi": "Score a total of ",
    "Ache11Wenzi1": "Fall off the tree ",
    "Ache11Wenzi2": " times",
    "Ache13Wenzi1": "Collect ",
    "Ache13Wenzi2": " spirits",
    "NoFinish": "Not yet",
    "Score": "Score",
    "BestScore": "Best",
    "shareEndwenzi": "I climbed to %d points in Brumblet! Can you beat me?",
    "Sounds": "Music",
    "SoundsEffect": "Sound",
    "Open": "On",
    "Off": "Off",
    "CareAbout": "Follow us",
    "Help": "Tutorial",
    "ReLifeTitle": "Second Chance!",
    "ReLifeWenZi": "Share Brumblet with a friend\\nand your monsters climb on!",
    "Relife": "Revive",
    "NoLife": "No thanks",
    "shareHelpwenzi": "Help my monsters climb on in Brumblet!",
    "GetSpriteTitle": "New Spirit!",
    "GetSpriteTitle1": "My Spirit",
    "Share": "Share",
    "shareGetSpritewenzi": "I found a new spirit in Brumblet! Come and collect them all!",
    "NewRecord": "NEW BEST",
    "GuideEnd": "Tutorial done!",
    "GuideGotIt": "Got it",
    "GuideAgain": "Once more",
    "TimeLimitTitle": "Time for a break",
    "TimeLimitText": "You have played as long as today allows.\\nFor your health, the game will close now.\\n\\n"
                     "Play in moderation, enjoy a healthy life.",
    "TimeLimitOk": "OK",
    "ProgressNotKept": "Your progress will not be saved",
}

CN = {
    "NewAcheTitle": "获得新成就：",
    "Ache0": "初次攀爬", "Ache1": "热身完毕", "Ache2": "抓得真稳", "Ache3": "攀爬高手",
    "Ache4": "树顶英雄", "Ache5": "云端漫步", "Ache6": "追星达人", "Ache7": "勤劳小蜜蜂",
    "Ache8": "大树之友", "Ache9": "天空常客", "Ache10": "大树传说", "Ache11": "永不放弃",
    "Ache12": "势不可挡", "Ache13": "精灵之友", "Ache14": "精灵守护者", "Ache15": "精灵卫士",
    "Ache16": "精灵大师", "Ache17": "精灵贤者", "Ache18": "神秘精灵",
    "Ache0Wenzi": "完成新手教程",
    "AChe1Wenzi1": "最高分达到",
    "AChe1Wenzi2": "分",
    "Ache7Wenzi": "累计得分达到",
    "Ache11Wenzi1": "累计掉落",
    "Ache11Wenzi2": "次",
    "Ache13Wenzi1": "收集",
    "Ache13Wenzi2": "个精灵",
    "NoFinish": "未完成",
    "Score": "得分",
    "BestScore": "最高分",
    "shareEndwenzi": "我在萌怪爬爬里爬到了%d分，你能超过我吗？",
    "Sounds": "音乐",
    "SoundsEffect": "音效",
    "Open": "开",
    "Off": "关",
    "CareAbout": "关注我们",
    "Help": "新手教程",
    "ReLifeTitle": "复活机会",
    "ReLifeWenZi": "分享游戏给好友\\n小怪物就能继续爬！",
    "Relife": "复活",
    "NoLife": "放弃",
    "shareHelpwenzi": "快来萌怪爬爬，帮我的小怪物复活吧！",
    "GetSpriteTitle": "获得新精灵！",
    "GetSpriteTitle1": "我的精灵",
    "Share": "分享",
    "shareGetSpritewenzi": "我在萌怪爬爬里发现了新精灵！快来一起收集吧！",
    "NewRecord": "新纪录",
    "GuideEnd": "教程结束",
    "GuideGotIt": "懂了",
    "GuideAgain": "没懂",
    "TimeLimitTitle": "游戏健康提醒",
    "TimeLimitText": "今日游戏时间已达上限，为了您的健康，\\n\\n我们将强制关闭游戏。\\n\\n理性游戏，享受健康生活",
    "TimeLimitOk": "知道了",
    "ProgressNotKept": "游戏进度将无法保存",
}

KEYS = (["NewAcheTitle"] + ["Ache%d" % i for i in range(19)] +
        ["Ache0Wenzi", "AChe1Wenzi1", "AChe1Wenzi2", "Ache7Wenzi", "Ache11Wenzi1", "Ache11Wenzi2", "Ache13Wenzi1",
         "Ache13Wenzi2", "NoFinish", "Score", "BestScore", "shareEndwenzi", "Sounds", "SoundsEffect", "Open", "Off",
         "CareAbout", "Help", "ReLifeTitle", "ReLifeWenZi", "Relife", "NoLife", "shareHelpwenzi", "GetSpriteTitle",
         "GetSpriteTitle1", "Share", "shareGetSpritewenzi", "NewRecord", "GuideEnd", "GuideGotIt", "GuideAgain",
         "TimeLimitTitle", "TimeLimitText", "TimeLimitOk", "ProgressNotKept"])


def write(res_dir):
    import os
    for name, table in (("string_en.plist", EN), ("string_cn.plist", CN)):
        missing = [k for k in KEYS if k not in table]
        if missing:
            raise SystemExit("%s lacks %s" % (name, missing))
        for k, v in table.items():
            if "%" in v and (k != "shareEndwenzi" or v.count("%") != 1 or "%d" not in v):
                raise SystemExit("%s: %s may hold only the one %%d of the score" % (name, k))
        plist.write(os.path.join(res_dir, name), {k: table[k] for k in KEYS})
