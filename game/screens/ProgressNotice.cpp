#include "screens/ProgressNotice.h"

#include "core/StringMgr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kHeadlineSize = 30, kReasonSize = 21, kPadding = 12, kGap = 6;
// The outline ink of the pictures, translucent: the title shows through, and white text stays readable
// on every sky.
constexpr Color4B kPanelColor{74, 58, 96, 200};

} // namespace

Ptr<Node> createProgressNotice(const std::string& reason, Vec2 centre, float width) {
    const float textWidth = width - 2 * kPadding;
    auto headline = Label::createWithSystemFont(StringMgr::getInstance()->getValue("ProgressNotKept"), kFont,
                                                kHeadlineSize, Size(textWidth, 0), TextHAlignment::Center);
    // The reason names the file and the system's words; it is the same line the terminal shows.
    auto detail =
        Label::createWithSystemFont(reason, kFont, kReasonSize, Size(textWidth, 0), TextHAlignment::Center);
    if (!headline || !detail) return nullptr;
    const float hh = headline->getContentSize().height, dh = detail->getContentSize().height;
    const float height = 2 * kPadding + hh + kGap + dh;
    auto panel = LayerColor::create(kPanelColor, width, height);
    if (!panel) return nullptr;
    panel->setPosition(centre.x - 0.5f * width, centre.y - 0.5f * height);
    headline->setPosition(0.5f * width, height - kPadding - 0.5f * hh);
    detail->setPosition(0.5f * width, kPadding + 0.5f * dh);
    panel->addChild(headline);
    panel->addChild(detail);
    return panel;
}
