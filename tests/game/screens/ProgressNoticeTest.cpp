// The title's note that progress will not be kept: with a data folder the store cannot use, over no
// button, in both languages, and gone as soon as the store saves again.
#include "ScreenFixture.h"
#include "core/StringMgr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "screens/GameStartUI.h"
#include "support/FaultVfs.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

Rect worldBox(Node* node) {
    const Size s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0)),
               b = node->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void collectButtons(Node* node, std::vector<MenuItem*>& out) {
    if (auto* item = dynamic_cast<MenuItem*>(node)) out.push_back(item);
    for (const auto& child : node->getChildren())
        collectButtons(child.get(), out);
}

std::string textsUnder(Node* node) {
    std::string all;
    if (auto* label = dynamic_cast<Label*>(node)) all += label->getString() + "\n";
    for (const auto& child : node->getChildren())
        all += textsUnder(child.get());
    return all;
}

class ProgressNoticeTest : public ScreenTest {
protected:
    void TearDown() override {
        useDataFolder(engine.writableDir());
        director()->setLanguageCode("en");
        StringMgr::getInstance()->reload();
        ScreenTest::TearDown();
    }
    static void useDataFolder(const std::string& folder) {
        testing::internal::CaptureStderr(); // the store's own line about the folder
        FileUtils::getInstance()->setWritablePath(folder);
        UserDefault::resetInstance();
        (void)UserDefault::getInstance();
        testing::internal::GetCapturedStderr();
    }
    GameStartUI* showTitle() {
        show(GameStartUI::createScene());
        seconds(2); // the logo and the buttons have come in
        return runningLayer<GameStartUI>();
    }
    /// The note when it shows, else null.
    static Node* shownNotice(GameStartUI* title) {
        return title && title->progressNotice && title->progressNotice->isVisible() ? title->progressNotice
                                                                                    : nullptr;
    }
    fs::path scratch() const { return fs::path(engine.writableDir()) / "scratch"; }
};

TEST_F(ProgressNoticeTest, AFolderThatIsAFileShowsTheNoteOverNoButtonInBothLanguages) {
    std::ofstream(scratch()) << "not a folder";
    for (const char* language : {"en", "zh"}) {
        director()->setLanguageCode(language);
        StringMgr::getInstance()->reload();
        useDataFolder(scratch().string() + "/");
        GameStartUI* title = showTitle();
        ASSERT_TRUE(title);
        Node* notice = shownNotice(title);
        ASSERT_TRUE(notice) << language;
        const std::string headline = StringMgr::getInstance()->getValue("ProgressNotKept");
        ASSERT_FALSE(headline.empty()) << language;
        const std::string texts = textsUnder(notice);
        EXPECT_NE(texts.find(headline), std::string::npos) << language << ": " << texts;
        // The reason is the store's own, naming the folder.
        EXPECT_NE(texts.find(scratch().string()), std::string::npos) << texts;

        const Rect box = worldBox(notice);
        const Rect frame(director()->getVisibleOrigin(), director()->getVisibleSize());
        EXPECT_TRUE(frame.containsPoint(box.origin) &&
                    frame.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
            << language;
        std::vector<MenuItem*> buttons;
        collectButtons(title, buttons);
        ASSERT_GE(buttons.size(), 3u);
        for (MenuItem* b : buttons)
            EXPECT_FALSE(worldBox(b).intersectsRect(box)) << language << ": button " << b->getTag();
        // It takes no touch: Play under the same frame still starts a run.
        press(GameStartUI::kTagStart);
        EXPECT_EQ(GameData::getInstance()->menuLocked, 1) << language;
    }
}

TEST_F(ProgressNoticeTest, AReadOnlyFolderShowsTheNote) {
    fs::create_directories(scratch());
    useDataFolder(scratch().string() + "/");
    UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 12);
    UserDefault::resetInstance();
    fs::permissions(scratch(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes to a read-only folder all the same; then the file system plays one.
    std::optional<testsupport::FaultVfs> vfs;
    if (::access(scratch().c_str(), W_OK) == 0) {
        vfs.emplace(scratch().string());
        vfs->setFault(testsupport::FaultVfs::Fault::ReadOnlyFolder);
    }
    struct CloseStoreFirst {
        ~CloseStoreFirst() { UserDefault::resetInstance(); }
    } closeStoreFirst;
    useDataFolder(scratch().string() + "/");
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("TOPSCORE"), 12); // played from the stored values
    EXPECT_TRUE(shownNotice(showTitle()));
    UserDefault::resetInstance();
    fs::permissions(scratch(), fs::perms::owner_all);
}

TEST_F(ProgressNoticeTest, TheNoteComesWithFailingSavesAndGoesWhenTheyWorkAgain) {
    GameStartUI* title = showTitle();
    ASSERT_TRUE(title);
    EXPECT_FALSE(shownNotice(title));
    UserDefault* store = UserDefault::getInstance();
    testsupport::FaultVfs vfs(store->getFilePath());
    // The store goes before the file system it was opened through.
    struct CloseStoreFirst {
        ~CloseStoreFirst() { UserDefault::resetInstance(); }
    } closeStoreFirst;
    useDataFolder(engine.writableDir()); // opened through the faulty file system
    title = showTitle();
    vfs.setFault(testsupport::FaultVfs::Fault::DiskFull);
    testing::internal::CaptureStderr();
    UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 77);
    testing::internal::GetCapturedStderr();
    engine.step();
    EXPECT_TRUE(shownNotice(title));
    vfs.setFault(testsupport::FaultVfs::Fault::None);
    testing::internal::CaptureStderr();
    UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 78);
    testing::internal::GetCapturedStderr();
    engine.step();
    EXPECT_FALSE(shownNotice(title));
}

} // namespace
