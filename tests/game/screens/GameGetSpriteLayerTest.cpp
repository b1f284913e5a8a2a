/*
 * Tests the dialog that presents a spirit, from the moment it appears until it is gone. The
 * fixture shows it in a scene of its own and writes down the two messages that tell what comes
 * next, so a test can press a button, let time pass and compare what was posted. The dialog takes
 * its input from the shared GameData, which therefore has to be filled in before it is created.
 * Other checks look at the saved picture, the share request, the sounds and the title.
 */
#include "screens/GameGetSpriteLayer.h"
#include "support/CallLogs.h"

#include "core/StringMgr.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "game/screens/ScreenFixture.h"
#include "platform/PlatformLinks.h"
#include "play/GameSprite.h"

#include <cstdint>
#include <fstream>

using namespace engine;

namespace {

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that can't be read gives a size of 0 by 0 and fails the comparison in the
    // caller.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores its numbers with the highest byte first: bytes 0, 0, 1, 44 make 256 + 44 = 300.
    // Each byte is widened to 32 bits before the shift, as shifting a promoted int by 24 could run
    // into the sign bit.
    auto be = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 |
               uint32_t{header[at + 3]};
    };
    // The signature and the header chunk's length and type take up 16 bytes; width and height
    // follow, four bytes each.
    return {be(16), be(20)};
}

} // namespace

class GameGetSpriteLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        NotificationCenter* nc = NotificationCenter::getInstance();
        nc->addObserver(this, "MESSAGE_GAMEOVER", [this](Ref*) { posted.push_back("MESSAGE_GAMEOVER"); });
        nc->addObserver(this, "MESSAGE_COLLECTION", [this](Ref*) { posted.push_back("MESSAGE_COLLECTION"); });
    }
    void TearDown() override {
        // The callbacks capture this, so they have to be gone before the fixture is destroyed.
        NotificationCenter::getInstance()->removeAllObservers(this);
        ScreenTest::TearDown();
    }

    GameGetSpriteLayer* showDialog(int kind) {
        GameData::getInstance()->newSpriteKind = kind;
        auto scene = Scene::create();
        auto dialog = GameGetSpriteLayer::create();
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        scene->addChild(dialog);
        show(scene);
        // The scene owns the dialog. A test that looks at it after it has closed must take a Ptr
        // of its own first.
        return dialog.get();
    }

    static Node* spiritOf(GameGetSpriteLayer* dialog) {
        return dialog->getChildByTag(GameGetSpriteLayer::kTagPanel)
            ->getChildByTag(GameGetSpriteLayer::kTagSpirit);
    }

    // The messages in the order they arrived, so a repeated one shows up as a second entry.
    std::vector<std::string> posted;
};

class SpiritKindTest : public GameGetSpriteLayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpiritKindTest, ShowsTheSpiritAndPutsItIntoTheSharePicture) {
    const int kind = GetParam();
    GameGetSpriteLayer* dialog = showDialog(kind);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(effectCount("getSprite.mp3"), 1);
    Node* spirit = spiritOf(dialog);
    ASSERT_TRUE(spirit);
    auto* animated = dynamic_cast<GameSprite*>(spirit);
    const bool special = kind == GameGetSpriteLayer::kSpecialKind;
    EXPECT_EQ(animated == nullptr, special) << "the special spirit is a plain picture";
    EXPECT_EQ(spirit->getNumberOfRunningActions() > 0, !special) << "only ordinary spirits swing";
    EXPECT_FLOAT_EQ(spirit->getScaleX(),
                    special ? GameGetSpriteLayer::kSpecialScale : GameGetSpriteLayer::kSpiritScale);
    // The picture is expected to have the spirit's content size, not the size it is scaled to on
    // screen.
    const Size s = spirit->getContentSize();
    const auto [w, h] = pngSize(engine.writableDir() + "/" + QPlatform::kSharePicture);
    EXPECT_EQ(w, static_cast<uint32_t>(s.width));
    EXPECT_EQ(h, static_cast<uint32_t>(s.height));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpiritKindTest, ::testing::Values(5, 36));

struct CloseCase {
    int waiting;
    const char* next;
};

class CloseTest : public GameGetSpriteLayerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingSlidesOutThenNamesWhatComesNextOnce) {
    GameData::getInstance()->newSpriteCount = GetParam().waiting;
    // Closing takes the dialog off its parent, so this reference is what keeps it alive for the
    // getParent() check at the end.
    auto dialog = Ptr<GameGetSpriteLayer>::share(showDialog(3));
    ASSERT_TRUE(dialog);
    seconds(0.3f);
    press(GameGetSpriteLayer::kTagClose);
    // The second press comes during the slide-out and must be ignored: one message and one click
    // sound are expected for both.
    press(GameGetSpriteLayer::kTagClose);
    EXPECT_TRUE(posted.empty()) << "not before the slide-out";
    seconds(0.2f);
    EXPECT_EQ(posted, std::vector<std::string>{GetParam().next});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(effectCount("hit.wav"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseTest,
                         ::testing::Values(CloseCase{1, "MESSAGE_COLLECTION"},
                                           CloseCase{0, "MESSAGE_GAMEOVER"}));

TEST_F(GameGetSpriteLayerTest, TheBackKeyClosesItAsTheCloseButtonDoes) {
    GameData::getInstance()->newSpriteCount = 0;
    auto dialog = Ptr<GameGetSpriteLayer>::share(showDialog(3));
    ASSERT_TRUE(dialog);
    // The key is fed straight to the dispatcher, and the outcome is that of the close button with
    // no spirits waiting.
    director()->getEventDispatcher().keyReleased(KeyCode::Back);
    seconds(0.2f);
    EXPECT_EQ(posted, std::vector<std::string>{"MESSAGE_GAMEOVER"});
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(GameGetSpriteLayerTest, ShareKeepsTheDialogOpen) {
    GameGetSpriteLayer* dialog = showDialog(7);
    ASSERT_TRUE(dialog);
    // Empties the request log, so that what is compared below comes from the share button alone.
    testsupport::takePlatformRequests();
    press(GameGetSpriteLayer::kTagShare);
    const std::string message = StringMgr::getInstance()->getValue("shareGetSpritewenzi") +
                                PlatformLinks::storePage(StringMgr::isChinese());
    const std::vector<QPlatform::Request> expected{
        {"share", {"Brumblet", "Brumblet", message, QPlatform::kSharePicture}}};
    EXPECT_EQ(testsupport::takePlatformRequests(), expected);
    // Longer than the 0.2 seconds in which the closing tests see the dialog go, so a delayed close
    // would be noticed.
    seconds(0.5f);
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_TRUE(posted.empty());
}

TEST_F(GameGetSpriteLayerTest, FromTheCollectionItIsTitledAsYoursAndForgetsThatWhenGone) {
    GameData::getInstance()->spriteDialogFromCollection = 1;
    GameGetSpriteLayer* dialog = showDialog(2);
    ASSERT_TRUE(dialog);
    std::vector<std::string> texts;
    // Gathers the labels directly on the panel. The comparison is with a list of one, so a second
    // label there would fail it too.
    for (const auto& c : dialog->getChildByTag(GameGetSpriteLayer::kTagPanel)->getChildren())
        if (auto* label = dynamic_cast<Label*>(c.get())) texts.push_back(label->getString());
    EXPECT_EQ(texts, std::vector<std::string>{StringMgr::getInstance()->getValue("GetSpriteTitle1")});
    director()->replaceScene(Scene::create());
    // The step lets the scene change take effect and the old scene go; the dialog pointer must not
    // be used after it.
    engine.step();
    EXPECT_EQ(GameData::getInstance()->spriteDialogFromCollection, 0);
}
