/*
 * Turns a kind number into a spirit on screen. The number is mapped to the name of a still frame,
 * the frame is looked up in the shared cache, and a sprite is built only if it is found. The idle
 * look is added separately by swingAction, which runs a frame loop beside an endless rotation. The
 * sprite does not remember the kind it was created with, so the caller must pass it again for the
 * idle look and set the tag itself.
 */
#include "play/GameSprite.h"

#include "core/ColorIndex.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

#include <map>

using namespace engine;

namespace {

constexpr int kKinds = 36;
constexpr float kSwingFrameDelay = 0.3f;
constexpr float kSwingSeconds = 1.2f;
constexpr float kSwingDegrees = 10.0f;

// The first seven kinds are the little spirits; their base frames do not follow the colour order.
constexpr const char* kFirstSeven[7] = {"b", "d", "g", "o", "v", "y", "r"};

// Kinds with a five-frame idle animation, by the frame names' common start.
const std::map<int, std::string>& animatedKinds() {
    // Built once, on the first call. Each entry ends in 0 because a single digit is added: kind 10
    // gives g_spirit01_00.png to g_spirit01_04.png.
    static const std::map<int, std::string> table{
        {1, "b_spirit_0"},    {2, "d_spirit_0"},    {3, "g_spirit_0"},    {4, "o_spirit_0"},
        {5, "r_spirit_0"},    {6, "v_spirit_0"},    {7, "y_spirit_0"},    {10, "g_spirit01_0"},
        {12, "r_spirit01_0"}, {13, "v_spirit01_0"}, {14, "y_spirit01_0"}, {18, "o_spirit02_0"},
        {19, "r_spirit02_0"}, {20, "v_spirit02_0"}, {22, "d_spirit03_0"}, {24, "g_spirit03_0"},
        {25, "o_spirit03_0"}, {26, "r_spirit03_0"}, {27, "v_spirit03_0"}, {28, "y_spirit03_0"},
        {30, "d_spirit04_0"}, {32, "o_spirit04_0"}, {33, "r_spirit04_0"}, {35, "y_spirit04_0"},
    };
    return table;
}

} // namespace

std::string GameSprite::baseFrameName(int kind) {
    if (kind >= 1 && kind <= 7) return std::string(kFirstSeven[kind - 1]) + "_spirit_00.png";
    if (kind >= 8 && kind <= 35) {
        // Kinds from 8 on run through the colours row by row: with seven colours, kind 24 is row 2
        // and colour 3, so its name starts with 4_.
        const int row = (kind - 8) / kColorCount; // 0 for "2_", 1 for "3_", ...
        const int colour = (kind - 8) % kColorCount + 1;
        return std::to_string(row + 2) + "_" + colorLetter(colour) + "_renwu.png";
    }
    if (kind == kKinds) return "boss.png";
    return {};
}

std::vector<std::string> GameSprite::animationFrames(int kind) {
    auto it = animatedKinds().find(kind);
    if (it == animatedKinds().end()) return {};
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i)
        names.push_back(it->second + std::to_string(i) + ".png");
    return names;
}

Ptr<GameSprite> GameSprite::create(int kind) {
    const std::string name = baseFrameName(kind);
    if (name.empty()) return nullptr;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("GameSprite: missing frame " + name);
        return nullptr;
    }
    // The handle owns the new object from here, so a failed init releases it on return.
    auto s = Ptr<GameSprite>::adopt(new GameSprite());
    if (!s->init()) return nullptr;
    s->setSpriteFrame(frame);
    return s;
}

void GameSprite::swingAction(int kind) {
    const auto names = animationFrames(kind);
    if (!names.empty()) {
        std::vector<Ptr<SpriteFrame>> frames;
        for (const auto& n : names) {
            SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(n);
            // A missing frame is only logged; its entry is still pushed, so the list keeps its
            // length.
            if (!f) logOnce("missing frame " + n);
            frames.push_back(Ptr<SpriteFrame>::share(f));
        }
        auto frameLoop = RepeatForever::create(Animate::create(Animation::create(frames, kSwingFrameDelay)));
        // The tag lets the frame loop be stopped without the swing, which carries no tag here. One
        // loop lasts 1.5 s, five frames of 0.3 s.
        frameLoop->setTag(kTagFrames);
        runAction(frameLoop);
    }
    runAction(RepeatForever::create(Sequence::create(RotateTo::create(kSwingSeconds, kSwingDegrees),
                                                     RotateTo::create(kSwingSeconds, -kSwingDegrees))));
}
