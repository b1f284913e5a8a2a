// The play scene's part of the achievements: the counter snapshots, the ladder checks during the run and
// at its end, and the banner that announces an achievement the moment it is earned.
#include "achievements/AchievementBanner.h"
#include "achievements/AchievementLadder.h"
#include "core/GameData.h"
#include "core/Sounds.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

const Color3B kBannerInk(51, 50, 130);

int stored(const char* key) {
    return UserDefault::getInstance()->getIntegerForKey(key, 0);
}

} // namespace

void GameScene::saveAcheBeforeGame() {
    acheTopScore = stored(kKeyTopScore);
    acheAllScore = stored(kKeyAllScoreAdd);
    acheDeathCount = stored(kKeyDeathCount);
    acheCollision = stored(kKeyCollision);
}

void GameScene::AcheActionOutAndIn() {
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();

    // Idle, the banner lies just above the top edge; an announcement slides it down into view.
    acheBanner = Sprite::createWithSpriteFrameName("2_kuang.png");
    acheBanner->setAnchorPoint(Vec2(0.5f, 0));
    acheBanner->setPosition(o.x + 0.5f * vs.width, o.y + vs.height);
    addChild(acheBanner, kAcheBannerZOrder);
    const Size bs = acheBanner->getContentSize();

    auto icon = Sprite::createWithSpriteFrameName("2_tu.png");
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition(0.15f * bs.width, 0.5f * bs.height);
    acheBanner->addChild(icon);

    const float fontSize = StringMgr::isChinese() ? kAcheFontSizeChinese : kAcheFontSizeOther;
    auto label = Label::createWithSystemFont("", "Arial", fontSize, Size(0.7f * bs.width, bs.height),
                                             TextHAlignment::Left, TextVAlignment::Center);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setColor(kBannerInk);
    label->setPosition(0.3f * bs.width, 0.5f * bs.height);
    acheBanner->addChild(label);
    acheBannerLabel = label.get();
}

void GameScene::acheCheck() {
    // Each ladder announces at most one rung a frame; the snapshot then jumps to the counter, so rungs
    // skipped in one jump count as complete without an announcement of their own.
    const int score = GameData::getInstance()->score;
    const int scoreRung = kScoreLadder.nextRung(acheTopScore);
    if (scoreRung >= 0 && score >= kScoreLadder.thresholdOf(scoreRung)) {
        AcheAction(scoreRung + 1);
        acheTopScore = score;
    }

    const int collection = stored(kKeyCollision);
    const int collectionRung = kCollectionLadder.nextRung(acheCollision);
    if (collectionRung >= 0 && collection >= kCollectionLadder.thresholdOf(collectionRung)) {
        AcheAction(collectionRung + 1);
        acheCollision = collection;
    }
}

void GameScene::acheCheck2() {
    // The snapshots stay as the run began: a revived run that dies again judges the same rungs again.
    for (const auto& [ladder, snapshot] :
         {std::pair{&kTotalScoreLadder, acheAllScore}, std::pair{&kDeathLadder, acheDeathCount}}) {
        const int rung = ladder->nextRung(snapshot);
        if (rung >= 0 && stored(ladder->counterKey) >= ladder->thresholdOf(rung)) AcheAction(rung + 1);
    }
}

void GameScene::AcheAction(int n) {
    const int achievement = n - 1;
    if (achievement < 0 || achievement >= kAchievementCount) {
        log("GameScene: no achievement to announce for " + std::to_string(n));
        return;
    }
    playSounds("Achievement.mp3");
    if (!acheBanner || !acheBannerLabel) return;

    // A second announcement during a slide only changes the text; the banner goes on with its slide.
    if (!acheBanner->getActionByTag(kAcheSlideTag)) {
        const Vec2 at = acheBanner->getPosition();
        const float drop = acheBanner->getContentSize().height;
        auto slide =
            Sequence::create(MoveTo::create(kAcheSlideInSeconds, Vec2(at.x, at.y - drop)),
                             DelayTime::create(kAcheShowSeconds), MoveTo::create(kAcheSlideOutSeconds, at));
        slide->setTag(kAcheSlideTag);
        acheBanner->runAction(slide);
    }
    StringMgr* strings = StringMgr::getInstance();
    acheBannerLabel->setString(strings->getValue("NewAcheTitle") + "\u201C" +
                               strings->getValue("Ache" + std::to_string(achievement)) + "\u201D");
}

void GameScene::disPlayAcheFinish() {
    if (stored(kKeyNewGuide) != 1) AcheAction(1);
}
