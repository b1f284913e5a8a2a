/*
 * Builds one static page that puts the engine's widgets side by side for checking by eye: labels,
 * buttons, nine-slice panels, a progress bar, particles, a scrolling table and a render texture.
 * init calls one add method per section, and they place their nodes by distance from the top edge,
 * so moving one section does not move the others. Pictures for the boxes and the bar are computed
 * pixel by pixel, not loaded. The sections share status_, a label made with the menu, which both
 * button presses and touched table cells write to. The scene is also the table's data source and
 * delegate.
 */
#include "app/WidgetsDemoScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/backend/ImageCodec.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr Color3B kInk{51, 50, 130};

/// A rounded box with a darker border: corners and edges differ from the middle, so nine-slice
/// stretching is visible.
Ptr<Texture2D> boxTexture(int size, Color4B fill, Color4B border) {
    Image img;
    img.width = img.height = size;
    // Four bytes per pixel; the cast comes first so that the whole product is computed in size_t.
    img.rgba.resize(size_t(size) * size * 4);
    const float r = size / 4.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Clamping gives the nearest point of a square inset by the corner radius, and d is
            // the distance to it. With size 48 the radius is 12: pixel (0, 0) is about 16.3 away
            // and stays transparent, pixel (24, 0) is 11.5 away and gets the border, and pixel
            // (24, 24) is 0 away and gets the fill. Because d also grows along the straight edges,
            // one test draws both edges and corners, with a border 3 pixels wide.
            const float cx = std::clamp(x + 0.5f, r, size - r), cy = std::clamp(y + 0.5f, r, size - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            Color4B c = d > r ? Color4B(0, 0, 0, 0) : d > r - 3 ? border : fill;
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return Texture2D::createWithImage(img);
}

/// A horizontal gradient bar for the progress display.
Ptr<Texture2D> barTexture(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // The multiplication runs before the integer division, otherwise x / w would be 0 for
            // every column. For a width of 408 the colour goes from (254, 66, 109) in the first
            // column to (105, 205, 208) in the last.
            p[0] = uint8_t(254 - 150 * x / w);
            p[1] = uint8_t(66 + 140 * x / w);
            p[2] = uint8_t(109 + 100 * x / w);
            p[3] = 255;
        }
    return Texture2D::createWithImage(img);
}

Ptr<Label> text(const std::string& s, float size, Color3B color = Color3B::WHITE) {
    Ptr<Label> l = Label::createWithSystemFont(s, "Arial", size);
    l->setColor(color);
    return l;
}

} // namespace

Ptr<WidgetsDemoScene> WidgetsDemoScene::create() {
    return makeInit<WidgetsDemoScene>();
}

bool WidgetsDemoScene::init() {
    if (!Scene::init()) return false;
    const Size vs = Director::getInstance()->getVisibleSize();
    // The background's order of -1 keeps it behind the sections, whatever order they are added in.
    addChild(LayerColor::create(Color4B(207, 253, 242, 255), vs.width, vs.height), -1);
    addLabels();
    // Creates status_, which tableCellTouched also uses, so this section cannot be dropped while
    // the table stays.
    addMenu();
    addPanels();
    addBar();
    addParticles();
    addTable();
    // This section may stop halfway when a picture cannot be made, saved or read; init still
    // succeeds and the rest of the page is shown.
    addRenderTexture();
    return true;
}

void WidgetsDemoScene::addLabels() {
    const Size vs = Director::getInstance()->getVisibleSize();
    auto title = text("Brumblet widgets", 44, kInk);
    title->setPosition(vs.width / 2, vs.height - 40);
    addChild(title);
    // Checks glyphs outside the Latin range in a label that asks for Arial.
    auto chinese = text("教程结束 · 新纪录 · 游戏健康提醒", 34, Color3B(254, 52, 103));
    chinese->setPosition(vs.width / 2, vs.height - 90);
    addChild(chinese);
    // The same text in one area three times shows the alignments against a visible area.
    const TextHAlignment aligns[3] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    const TextVAlignment valigns[3] = {TextVAlignment::Top, TextVAlignment::Center, TextVAlignment::Bottom};
    const char* names[3] = {"left / top", "centre / centre", "right / bottom"};
    for (int i = 0; i < 3; ++i) {
        const Size area(200, 70);
        auto back = LayerColor::create(Color4B(255, 255, 255, 160), area.width, area.height);
        // Boxes start at x = 20, 235 and 450; at 200 wide that leaves a gap of 15 between them.
        back->setPosition(20 + i * 215.0f, vs.height - 200);
        addChild(back);
        auto l = Label::createWithSystemFont(names[i], "Arial", 22, area, aligns[i], valigns[i]);
        l->setColor(kInk);
        // With its anchor at the lower left corner the label's area covers the backing box
        // exactly, so any offset of the text comes from its alignment.
        l->setAnchorPoint(Vec2(0, 0));
        back->addChild(l);
    }
    // Tests two kinds of line break in one label: those forced by the 640 width and the explicit
    // newline before the Chinese sentence.
    auto wrapped =
        Label::createWithSystemFont("Word wrap: this sentence is longer than its text area, so it breaks "
                                    "into lines.\n今日游戏时间已达上限，为了您的健康，我们将强制关闭游戏。",
                                    "Arial", 22, Size(640, 0), TextHAlignment::Center);
    wrapped->setColor(kInk);
    wrapped->setPosition(vs.width / 2, vs.height - 250);
    addChild(wrapped);
}

void WidgetsDemoScene::addMenu() {
    const Size vs = Director::getInstance()->getVisibleSize();
    auto normal = boxTexture(48, Color4B(255, 139, 25, 255), Color4B(150, 70, 0, 255));
    auto pressed = boxTexture(48, Color4B(150, 70, 0, 255), Color4B(80, 30, 0, 255));
    auto disabled = boxTexture(48, Color4B(180, 180, 180, 255), Color4B(120, 120, 120, 255));
    status_ = text("Menu: press a button", 24, kInk);
    status_->setPosition(vs.width / 2, vs.height - 330);
    addChild(status_);
    auto menu = Menu::create();
    // With the menu at the origin, the item positions below are plain scene coordinates.
    menu->setPosition(0, 0);
    const char* captions[3] = {"Play", "Share", "Off"};
    for (int i = 0; i < 3; ++i) {
        // Runs once per button state, because a node can have only one parent: each state needs
        // its own sprite and its own caption, while the textures are shared by all the buttons.
        // The inner rectangle cuts the 48-pixel picture into thirds, and the 12-pixel rounding
        // fits inside the 16-pixel corners, so stretching to 180x64 does not distort it. The
        // caption sits at half that size.
        auto makeImage = [&](Texture2D* t) {
            auto s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 48, 48)),
                                                         Rect(16, 16, 16, 16));
            s->setPreferredSize(Size(180, 64));
            auto caption = text(captions[i], 28);
            caption->setPosition(90, 32);
            s->addChild(caption);
            return s;
        };
        auto item = MenuItemSprite::create(
            makeImage(normal), makeImage(pressed), makeImage(disabled), [this](MenuItem* sender) {
                // One counter serves all the items; the tag, read when the press happens, tells
                // which item it was.
                ++presses_;
                status_->setString("Menu: pressed item " + std::to_string(sender->getTag()) + " (" +
                                   std::to_string(presses_) + " presses)");
            });
        item->setTag(i + 1);
        // Items stand at -215, 0 and +215 from the centre, which leaves 35 between buttons 180
        // wide.
        item->setPosition(vs.width / 2 + (i - 1) * 215.0f, vs.height - 385);
        // The last item is disabled to show the third picture; its callback should not run.
        if (i == 2) item->setEnabled(false);
        menu->addItem(item);
    }
    addChild(menu);
}

void WidgetsDemoScene::addPanels() {
    const Size vs = Director::getInstance()->getVisibleSize();
    auto tex = boxTexture(48, Color4B(103, 177, 247, 255), Color4B(30, 60, 140, 255));
    const Size sizes[3] = {Size(60, 60), Size(160, 90), Size(300, 130)};
    float x = 20;
    for (const Size& s : sizes) {
        // Unlike the buttons, the panels pass no inner rectangle, so the sprite's default division
        // is what gets tested here.
        auto panel = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 48, 48)));
        panel->setPreferredSize(s);
        // Anchoring at the top left lines up the upper edges although the heights differ.
        panel->setAnchorPoint(Vec2(0, 1));
        panel->setPosition(x, vs.height - 440);
        addChild(panel);
        auto caption = text(std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)), 14);
        // Children are placed from the panel's lower left corner whatever its anchor is, so half
        // the size is the centre.
        caption->setPosition(s.width / 2, s.height / 2);
        panel->addChild(caption);
        // Advances by the panel's own width plus a gap of 20: the panels start at x = 20, 100 and
        // 280.
        x += s.width + 20;
    }
}

void WidgetsDemoScene::addBar() {
    const Size vs = Director::getInstance()->getVisibleSize();
    auto frame = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(
        boxTexture(24, Color4B(255, 255, 255, 255), Color4B(51, 50, 130, 255)), Rect(0, 0, 24, 24)));
    frame->setPreferredSize(Size(420, 40));
    frame->setPosition(vs.width / 2 - 60, vs.height - 620);
    addChild(frame);
    // The bar is 408x28 inside a frame of 420x40, so 6 pixels of frame stay visible on each side.
    // It is added after the frame and so drawn over it.
    auto bar = ProgressTimer::create(Sprite::createWithTexture(barTexture(408, 28)));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint at the left and a change rate of 1 across and 0 upwards make the bar grow from
    // left to right at full height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(frame->getPosition());
    addChild(bar);
    // The second progress-to starts from a full bar, so it refills from empty at once.
    bar->runAction(
        RepeatForever::create(Sequence::create(ProgressTo::create(3, 100), ProgressTo::create(0, 100))));
    auto caption = text("bar", 24, kInk);
    caption->setPosition(vs.width / 2 + 200, vs.height - 620);
    addChild(caption);
}

void WidgetsDemoScene::addParticles() {
    const Size vs = Director::getInstance()->getVisibleSize();
    // One from a particle file when the assets have it, one set up in code and tinted.
    auto fromFile = ParticleSystem::create("menuEf.plist");
    fromFile->setPosition(vs.width * 0.82f, vs.height - 760);
    addChild(fromFile, 2);
    auto fountain = ParticleSystem::createWithTotalParticles(150);
    // At 60 particles a second and a life of at most 2 seconds, no more than about 120 are alive
    // together, so the limit of 150 does not interrupt the stream.
    fountain->setEmissionRate(60);
    fountain->setLife(1.6f);
    fountain->setLifeVar(0.4f);
    fountain->setAngle(90);
    fountain->setAngleVar(25);
    fountain->setSpeed(170);
    fountain->setSpeedVar(40);
    // Gravity pulls against the upward speed: a particle starting straight up at 170 climbs about
    // 80 units in 0.94 seconds and then falls for the rest of its life.
    fountain->setGravity(Vec2(0, -180));
    fountain->setStartSize(30);
    fountain->setStartSizeVar(8);
    fountain->setEndSize(8);
    // Start and end colours are both white and differ only in alpha, so the hue comes from
    // setColor and the particles fade out as they age.
    fountain->setStartColor({1, 1, 1, 1});
    fountain->setEndColor({1, 1, 1, 0});
    // Added onto the nearly white background, the purple would wash out.
    fountain->setBlendAdditive(false);
    fountain->setColor(Color3B(182, 57, 219));
    fountain->setPosition(vs.width * 0.82f, vs.height - 1000);
    addChild(fountain, 2);
}

void WidgetsDemoScene::addTable() {
    const Size vs = Director::getInstance()->getVisibleSize();
    auto frame = LayerColor::create(Color4B(51, 50, 130, 255), 324, 364);
    // The frame is 4 larger than the table and starts 2 lower and further left, which leaves an
    // even border of 2.
    frame->setPosition(18, vs.height - 1058);
    addChild(frame);
    auto table = TableView::create(this, Size(320, 360));
    table->setTableDelegate(this);
    table->setPosition(20, vs.height - 1056);
    addChild(table);
    // Cells must be loaded before the offset is changed, since the scroll range comes from their
    // number and size.
    table->reloadData();
    // The view holds exactly six cells of 60, so a shift of 130, two cells and 10 more, leaves
    // cells cut at the edges and makes the clipping visible.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 130));
}

int WidgetsDemoScene::numberOfCellsInTableView(TableView*) {
    return 20;
}

Size WidgetsDemoScene::cellSizeForTable(TableView*) {
    return Size(320, 60);
}

Ptr<TableViewCell> WidgetsDemoScene::tableCellAtIndex(TableView* table, int idx) {
    // The table may hand back a cell that has scrolled out of view; a null result means there is
    // none to reuse and a new one is made.
    auto cell = Ptr<TableViewCell>::share(table->dequeueCell());
    if (!cell) cell = TableViewCell::create();
    // A reused cell still carries the shade and caption of its former row, which would show
    // through under the new ones.
    cell->removeAllChildren();
    const Color4B shade = idx % 2 ? Color4B(230, 240, 255, 255) : Color4B(255, 255, 255, 255);
    // The shade is 58 high in a cell of 60, which leaves a thin line between rows; the label's y
    // of 29 is its middle.
    cell->addChild(LayerColor::create(shade, 320, 58));
    auto l = text("Cell " + std::to_string(idx), 26, kInk);
    l->setAnchorPoint(Vec2(0, 0.5f));
    l->setPosition(16, 29);
    cell->addChild(l);
    return cell;
}

void WidgetsDemoScene::tableCellTouched(TableView*, TableViewCell* cell) {
    status_->setString("Table: touched cell " + std::to_string(cell->getIdx()));
}

void WidgetsDemoScene::addRenderTexture() {
    const Size vs = Director::getInstance()->getVisibleSize();
    // A small card drawn into a render texture; its "up" is marked by the text and a bar on top.
    auto card = LayerColor::create(Color4B(255, 139, 25, 255), 150, 110);
    auto top = LayerColor::create(Color4B(51, 50, 130, 255), 150, 25);
    top->setPosition(0, 85);
    card->addChild(top);
    auto l = text("UP ↑", 30);
    l->setPosition(75, 50);
    card->addChild(l);
    // The texture has the card's size, so the card fills it without a margin. The card itself is
    // never added to the scene and is seen only through this capture.
    auto rt = RenderTexture::create(150, 110);
    if (!rt) return;
    rt->captureNode(card);
    rt->setPosition(vs.width * 0.6f, vs.height - 1110);
    addChild(rt);
    auto c1 = text("render texture", 18, kInk);
    c1->setPosition(vs.width * 0.6f, vs.height - 1180);
    addChild(c1);
    // The saved file, read back from the writable directory, must look the same.
    if (!rt->saveToFile("widgets-demo.png")) return;
    // saveToFile was given a bare name, so the full path is put together here to read the same
    // file back.
    const auto bytes = FileUtils::getInstance()->getContents(FileUtils::getInstance()->getWritablePath() +
                                                             "widgets-demo.png");
    if (!bytes) return;
    auto reloaded =
        Sprite::createWithTexture(Texture2D::createWithImage(decodeImage(*bytes, ImageUse::Texture)));
    // Placed at the same height as the render texture, so a flipped or recoloured copy stands out
    // at once.
    reloaded->setPosition(vs.width * 0.85f, vs.height - 1110);
    addChild(reloaded);
    auto c2 = text("saved PNG", 18, kInk);
    c2->setPosition(vs.width * 0.85f, vs.height - 1180);
    addChild(c2);
}
