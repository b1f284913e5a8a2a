/*
 * Turns six constant tables of rows into scene nodes. buildScene() picks a table and hands it to a
 * Builder, which walks the rows from top to bottom, works out each position from the screen
 * geometry and the nodes already built, and records the node under its row number. Because
 * positions are read from live nodes, the row order is part of the data: a row may measure itself
 * against earlier rows and its own size, not against later ones. The caller's options decide about
 * tags, motions, fog, spirits and which nodes join the scenery list.
 */
#include "scenery/SceneBuilders.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <array>
#include <span>
#include <string>

using namespace engine;

namespace {

// ---- Positions as data ------------------------------------------------------------------------------
// A position is a sum of terms over the screen geometry and the rows already built ("y(3) + 0.5 h(3)"),
// so each table row reads like the layout it describes and is evaluated when its node exists.

enum class Q : unsigned char { One, Ox, Oy, W, H, X, Y, Wd, Ht, Overlap };

// One product, k times the quantity q. The row number matters only for X, Y, Wd and Ht, which read
// a built node; the other quantities leave it at 0.
struct Term {
    Q q = Q::One;
    int row = 0;
    float k = 0;
};

// A sum of at most five terms, of which the first count are in use. Equal terms are not merged, so
// y(1) + h(1) - 9 + h(1) takes four of the five places.
struct Expr {
    std::array<Term, 5> terms{};
    int count = 0;

    constexpr Expr() = default;
    // Implicit, like the next constructor, so that plain numbers and single terms can stand in a
    // table expression: a 2 becomes One with k = 2.
    constexpr Expr(float constant) { add({Q::One, 0, constant}); }
    constexpr Expr(Term t) { add(t); }
    constexpr void add(Term t) { terms[count++] = t; } // overflowing a table entry fails to compile
};

constexpr Expr operator+(Expr a, const Expr& b) {
    for (int i = 0; i < b.count; ++i)
        a.add(b.terms[i]);
    return a;
}
// Multiplies every place, used or not; unused ones hold k = 0 and stay that way.
constexpr Expr operator*(float k, Expr a) {
    for (Term& t : a.terms)
        t.k *= k;
    return a;
}
// Adds the negated right side: ox - 0.1f * W holds Ox with k = 1 and W with k = -0.1.
constexpr Expr operator-(const Expr& a, const Expr& b) {
    return a + (-1.0f) * b;
}

constexpr Expr ox = Term{Q::Ox, 0, 1};
constexpr Expr oy = Term{Q::Oy, 0, 1};
constexpr Expr W = Term{Q::W, 0, 1};
constexpr Expr H = Term{Q::H, 0, 1};
// How far an upper panel reaches down over its lower panel, so no seam opens while they scroll.
constexpr Expr overlap = Term{Q::Overlap, 0, 1};
// With a lower panel at y 990 and 1000 high, the upper one starts at 1980; with upperPanelAbutting
// set, eval() counts the overlap as 0 and it starts at 1990.
constexpr float kPanelOverlap = 10;
// Row numbers count from 1. x() and y() give the position of the node's anchor point, which is its
// left or bottom edge only if the row is anchored there.
constexpr Expr x(int n) {
    return Term{Q::X, n, 1};
}
constexpr Expr y(int n) {
    return Term{Q::Y, n, 1};
}
constexpr Expr w(int n) {
    return Term{Q::Wd, n, 1};
}
// Reads the content size, as w() does, and scaling does not change that: a row scaled to 0.6 still
// counts with its full height.
constexpr Expr h(int n) {
    return Term{Q::Ht, n, 1};
}

// ---- Rows -------------------------------------------------------------------------------------------

enum class Kind : unsigned char { LowerPanel, UpperPanel, Picture, Wipe, Spirits, SpecialSpirit };
enum class Motion : unsigned char { None, Fog, Pulse };

constexpr Vec2 kCentre{0.5f, 0.5f};

// One table entry. Each build function reads only the fields of its kind: rotation works on
// panels, flipY, scale, motion and fog on pictures, flipX on pictures and wipes, firstSpirit on
// spirit entries. Setting one on another kind has no effect. The modifiers return a changed copy,
// so they can be chained inside a constexpr table.
struct Row {
    Kind kind = Kind::Picture;
    const char* frame = "";
    Vec2 anchor = kCentre;
    Expr px, py;
    int z = 0;
    int tag = kInvalidTag;
    bool flipX = false, flipY = false;
    float scale = 1;
    float rotation = 0;
    Motion motion = Motion::None;
    // The parent row must stand earlier in the table, and px and py are then measured in the
    // parent's own coordinates.
    int inside = 0;   ///< row number of the parent node; 0 for the scene's parent
    bool fog = false; ///< a fog layer (visibility and list membership follow the options)
    int firstSpirit = 0;

    constexpr Row flippedX() const {
        Row r = *this;
        r.flipX = true;
        return r;
    }
    constexpr Row flippedY() const {
        Row r = *this;
        r.flipY = true;
        return r;
    }
    constexpr Row scaled(float s) const {
        Row r = *this;
        r.scale = s;
        return r;
    }
    constexpr Row tagged(int t) const {
        Row r = *this;
        r.tag = t;
        return r;
    }
    constexpr Row rotated(float degrees) const {
        Row r = *this;
        r.rotation = degrees;
        return r;
    }
    constexpr Row moving(Motion m) const {
        Row r = *this;
        r.motion = m;
        return r;
    }
    constexpr Row insideRow(int n) const {
        Row r = *this;
        r.inside = n;
        return r;
    }
    // Sets the motion as well as the flag. A picture placed inside a fog row needs neither, since
    // it hangs on a node that has both.
    constexpr Row asFog() const {
        Row r = moving(Motion::Fog);
        r.fog = true;
        return r;
    }
};

constexpr Row pic(const char* frame, Vec2 anchor, Expr px, Expr py, int z) {
    Row r;
    r.frame = frame;
    r.anchor = anchor;
    r.px = px;
    r.py = py;
    r.z = z;
    return r;
}
constexpr Row pic(const char* frame, Expr px, Expr py, int z) {
    return pic(frame, kCentre, px, py, z);
}
constexpr Row panel(Kind kind, const char* frame, Vec2 anchor, Expr px, Expr py, int tag) {
    Row r = pic(frame, anchor, px, py, 0).tagged(tag);
    r.kind = kind;
    return r;
}
constexpr Row lowerPanel(const char* frame, Vec2 anchor, Expr px, Expr py, int tag) {
    return panel(Kind::LowerPanel, frame, anchor, px, py, tag);
}
constexpr Row upperPanel(const char* frame, Vec2 anchor, Expr px, Expr py, int tag) {
    return panel(Kind::UpperPanel, frame, anchor, px, py, tag);
}
// A later flippedX() mirrors the stairs picture; the fill settings of the bar are the same for
// both.
constexpr Row wipe(Expr px, Expr py) {
    Row r = pic("bg6_louti.png", kCentre, px, py, 0);
    r.kind = Kind::Wipe;
    return r;
}
// The number is one below the scene's first spirit: spirits(14) stands for 15 to 21. The entry
// must follow both panel rows, because the callback gets the panels built up to that point.
constexpr Row spirits(int first) {
    Row r;
    r.kind = Kind::Spirits;
    r.firstSpirit = first;
    return r;
}
// Unlike spirits(), this entry takes a row number, so the rows after it count on from it.
constexpr Row specialSpirit(Expr py) {
    Row r;
    r.kind = Kind::SpecialSpirit;
    r.py = py;
    return r;
}

constexpr int kCloud = SceneTags::kCloud;

// ---- The scenes -------------------------------------------------------------------------------------
// Row numbers in comments are the numbers the positions refer to; the spirits entry has no number.

constexpr Row kSceneOne[] = {
    /* 1 */ lowerPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, oy, 149),
    // The first upper panel sits where every later one does: overlapping its lower panel's top.
    /* 2 */ upperPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, y(1) + h(1) - overlap, 150),
    spirits(0),
    /* 3 */ pic("bg1_fangzi01.png", {0, 0}, ox, oy, 2),
    /* 4 */ pic("bg1_fangzi00.png", {1, 0}, ox + W, y(3) + 0.5f * h(3), 2),
    /* 5 */ pic("1_yun.png", ox, y(3) + 0.5f * h(3) + 0.5f * h(5), 1).tagged(kCloud),
    /* 6 */ pic("1_yun.png", ox + W, y(5) + h(5), 1).tagged(kCloud),
    /* 7 */ pic("1_yun.png", ox + 0.5f * W, y(6) + h(6), 1).tagged(kCloud),
    /* 8 */ pic("bg1_yuan.png", {1, 0}, ox + W, y(4) + h(4), 2).flippedX(),
    /* 9 */ pic("bg1_yuan.png", {0, 0}, ox, y(8) + h(8), 2),
    /* 10 */ pic("1_yun.png", ox + 0.25f * w(10), y(9), 1).tagged(kCloud),
    /* 11 */ pic("1_yun.png", ox + W, y(8) + h(8) + 0.25f * h(11), 1).tagged(kCloud),
    /* 12 */ pic("bg1_ring.png", ox + 0.5f * W, y(9) + 1.2f * h(9), 2),
    /* 13 */ pic("bg1_ring.png", x(12) - w(12) + 2, y(9) + 1.2f * h(9), 2).flippedX(),
    /* 14 */ pic("bg1_ring.png", x(12) + w(12) - 2, y(9) + 1.2f * h(9), 2).flippedX(),
    /* 15 */ pic("bg1_ding.jpg", {0, 1}, ox, y(2) + h(2), 0),
    /* 16 */ pic("bg1_ding.jpg", {0, 1}, ox + w(16), y(2) + h(2), 0),
    /* 17 */ pic("1_yun.png", ox + 0.5f * W, y(9) - 0.5f * h(17), 1).tagged(kCloud),
    /* 18 */ pic("bg1_wu00.png", {0.5f, 0}, ox + 0.25f * W, oy, 1).asFog(),
    /* 19 */ pic("bg1_wu00.png", {0.5f, 0}, 0.5f * w(18), h(18) - 0.5f, 1).insideRow(18).flippedY(),
    /* 20 */ pic("bg1_wu01.png", {0.5f, 0}, ox + 0.75f * W, oy, 1).asFog(),
    /* 21 */ pic("bg1_wu01.png", {0.5f, 0}, 0.5f * w(20), h(20) - 0.5f, 1).insideRow(20).flippedY(),
};

// Row 1 stands 10 points below the top of the screen: at 990 if the screen is 1000 high and oy is
// 0. Rows 2 to 4 lay one picture side by side from the centre outwards: with ox = 0, W = 640 and a
// picture 300 wide, their centres are 320, 20 and 620.
constexpr Row kSceneTwo[] = {
    /* 1 */ lowerPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, oy + H - 10, 148),
    /* 2 */ pic("bg2.jpg", {0.5f, 0}, x(1), y(1), 0),
    /* 3 */ pic("bg2.jpg", {0.5f, 0}, x(2) - w(2), y(1), 0),
    /* 4 */ pic("bg2.jpg", {0.5f, 0}, x(2) + w(2), y(1), 0),
    /* 5 */ pic("bg2_di.png", {0, 0}, 0, y(1), 3),
    /* 6 */ pic("bg2_di.png", {0, 0}, x(5) + w(5), y(1), 3).flippedX(),
    /* 7 */ pic("bg2_shu00.png", {0, 0}, ox, y(1) + h(6), 3),
    /* 8 */ pic("bg2_tree00.png", {1, 0}, ox + W, y(1) + h(6), 3),
    /* 9 */ pic("1_yun.png", x(1) - 0.1f * W, y(1) + h(1), 2).tagged(kCloud),
    /* 10 */ upperPanel("bg1.jpg", {0.5f, 0}, x(1), y(1) + h(1) - overlap, 151),
    /* 11 */ pic("bg2_yun01.png", {0, 0.5f}, ox, y(10) + 0.3f * h(10), 0),
    /* 12 */ pic("bg2_yun01.png", {0, 0.5f}, x(11) + w(11), y(10) + 0.3f * h(10), 0),
    /* 13 */ pic("1_yun.png", x(10) + 0.3f * W, y(10) + 0.4f * h(10), 0).tagged(kCloud),
    /* 14 */ pic("1_yun.png", x(10) - 0.3f * W, y(10) + 0.6f * h(10), 0).tagged(kCloud),
    /* 15 */ pic("bg2_yun00.png", x(10), y(10) + 0.8f * h(10), 0).tagged(kCloud),
    spirits(7),
};

// Rows 6 and 7 are mirrored so that the edges touching row 5 are the same edge of the picture and
// meet without a break. Row 11 starts where the unscaled tree of row 9 ends: with row 1 at 990 and
// a tree 700 high, at 1690.
constexpr Row kSceneThree[] = {
    /* 1 */ lowerPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, oy + H - 10, 147),
    /* 2 */ pic("bg3.jpg", {0.5f, 0}, x(1), y(1), 0),
    /* 3 */ pic("bg3.jpg", {0.5f, 0}, x(2) - w(2), y(1), 0),
    /* 4 */ pic("bg3.jpg", {0.5f, 0}, x(2) + w(2), y(1), 0),
    /* 5 */ pic("bg3_di.png", {0.5f, 0}, x(1), y(1), 0),
    /* 6 */ pic("bg3_di.png", {0.5f, 0}, x(5) - w(5), y(1), 0).flippedX(),
    /* 7 */ pic("bg3_di.png", {0.5f, 0}, x(5) + w(5), y(1), 0).flippedX(),
    /* 8 */ pic("bg3_tree.png", {0.5f, 0}, ox, y(1), 3).scaled(0.6f),
    /* 9 */ pic("bg3_tree.png", {0.5f, 0}, ox + 0.55f * W, y(1), 3),
    /* 10 */ pic("bg3_tree.png", {0.5f, 0}, ox + 0.2f * W, y(1) + 0.9f * H, 3).flippedX(),
    /* 11 */ pic("bg3_tree.png", {0.5f, 0}, ox + 0.8f * W, y(1) + h(9), 3),
    /* 12 */ upperPanel("bg1.jpg", {0.5f, 0}, x(1), y(1) + h(1) - overlap, 157),
    /* 13 */ pic("1_yun.png", x(12) - 0.3f * W, y(12) + 0.5f * h(12), 0).tagged(kCloud),
    /* 14 */ pic("1_yun.png", x(12) + 0.3f * W, y(12) + 0.75f * h(12), 0).tagged(kCloud),
    /* 15 */ pic("1_yun.png", x(12), y(12) + 0.9f * h(12), 0).tagged(kCloud),
    spirits(14),
};

// The trees reach a tenth of the screen width past the edge: with ox = 0 and W = 640, row 4 has
// its right edge at 704 and row 5 its left edge at -64. The rings stand at fractions of the upper
// panel's height, so they spread out if that panel is made taller.
constexpr Row kSceneFour[] = {
    /* 1 */ lowerPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, oy + H - 10, 146),
    /* 2 */ pic("bg4_di.jpg", {0, 0}, ox, y(1), 0),
    /* 3 */ pic("bg4_di.jpg", {0, 0}, x(2) + w(2), y(1), 0).flippedX(),
    /* 4 */ pic("bg4_tree.png", {1, 0}, ox + 1.1f * W, y(1), 3),
    /* 5 */ pic("bg4_tree.png", {0, 0}, ox - 0.1f * W, y(1) + 0.2f * H, 3).flippedX().scaled(0.8f),
    /* 6 */ upperPanel("bg1.jpg", {0.5f, 0}, x(1), y(1) + h(1) - overlap, 153),
    /* 7 */ pic("bg4_tree.png", {1, 0}, ox + 1.1f * W, y(6), 3).scaled(0.8f),
    /* 8 */ pic("bg4_ring.png", ox + 0.2f * W, y(6) + 0.2f * h(6), 3).scaled(0.6f),
    /* 9 */ pic("bg4_ring.png", ox + 0.2f * W, y(6) + 0.4f * h(6), 3),
    /* 10 */ pic("bg4_ring.png", ox + 0.6f * W, y(6) + 0.6f * h(6), 2).scaled(0.8f),
    /* 11 */ pic("bg4_ring.png", ox + 0.2f * W, y(6) + 0.8f * h(6), 3).scaled(0.4f),
    spirits(21),
};

// Row 6 begins halfway up row 5: with y(2) = 990, h(2) = 200 and h(5) = 400, row 5 stands at 1190
// and row 6 at 1390. Both are anchored at the bottom edge, so the pulse moves their top and leaves
// the foot in place.
constexpr Row kSceneFive[] = {
    /* 1 */ lowerPanel("bg1.jpg", {0.5f, 0}, ox + 0.5f * W, oy + H - 10, 145),
    /* 2 */ pic("bg5_di.png", {0.5f, 0}, x(1), y(1), 0),
    /* 3 */ pic("bg5_di.png", {0.5f, 0}, x(2) - w(2), y(1), 0),
    /* 4 */ pic("bg5_di.png", {0.5f, 0}, x(2) + w(2), y(1), 0),
    /* 5 */ pic("bg5_kuang.png", {0.5f, 0}, ox + 0.5f * W, y(2) + h(2), 3).moving(Motion::Pulse),
    /* 6 */ pic("bg5_kuang.png", {0.5f, 0}, ox + 0.5f * W, y(5) + 0.5f * h(5), 3).moving(Motion::Pulse),
    /* 7 */ upperPanel("bg1.jpg", {0.5f, 0}, x(1), y(1) + h(1) - overlap, 154),
    spirits(28),
};

// The upper panel is turned upside down about its bottom-left corner, so it is placed by its top-right
// corner; the stairs on it are measured from that corner. They stand at the centre of the screen like the
// lower panel's: the lower panel's width added to the centre would put them wholly off screen.
constexpr Row kSceneSix[] = {
    /* 1 */ lowerPanel("bg6.jpg", {0, 0}, ox, oy + H - 15, SceneTags::kSixLowerPanel),
    /* 2 */ wipe(ox + 0.5f * W, y(1) + 0.25f * h(1)),
    /* 3 */ wipe(ox + 0.5f * W, y(1) + 0.75f * h(1)).flippedX(),
    /* 4 */
    upperPanel("bg6.jpg", {0, 0}, ox + w(1), y(1) + h(1) - 9 + h(1), SceneTags::kSixUpperPanel).rotated(180),
    /* 5 */ specialSpirit(y(4) + 0.3f * h(4) - h(1)),
    /* 6 */ wipe(ox + 0.5f * W, y(4) + 0.25f * h(4) - h(1)),
    /* 7 */ wipe(ox + 0.5f * W, y(4) + 0.75f * h(4) - h(1)).flippedX(),
};

// With tinted false the panel keeps the colours of its picture and panelTint is not applied. The
// span only refers to its rows, which must therefore be static.
struct SceneTable {
    std::span<const Row> rows;
    bool tinted;
    Color3B panelTint;
};

// Indexed by scene number minus 1; both public functions check the range first.
const SceneTable kScenes[6] = {
    {kSceneOne, true, {207, 253, 242}},   {kSceneTwo, true, {222, 253, 207}},
    {kSceneThree, true, {253, 250, 207}}, {kSceneFour, true, {253, 217, 217}},
    {kSceneFive, true, {253, 217, 238}},  {kSceneSix, false, {}},
};
// The untinted night panel of scene 6 is this colour all over.
constexpr Color3B kNightSky{104, 96, 176};

// ---- Building ---------------------------------------------------------------------------------------

class Builder {
public:
    // Keeps references to the table and the options, so both must outlive the builder. The screen
    // geometry is read once and shared by all rows.
    Builder(const SceneTable& table, const SceneBuildOptions& options) : table_(table), options_(options) {
        Director* d = Director::getInstance();
        size_ = d->getVisibleSize();
        origin_ = d->getVisibleOrigin();
    }

    // Spirit entries are skipped before a number is given out: in scene 1 the entry after
    // spirits(0) is the fourth in the table but row 3.
    BuiltScene run() {
        for (const Row& row : table_.rows) {
            if (row.kind == Kind::Spirits) {
                if (options_.placeSpirits) options_.placeSpirits(row.firstSpirit, built_.lower, built_.upper);
                continue;
            }
            built_.nodes.push_back(nullptr); // the row's number is reserved even when it builds nothing
            built_.nodes.back() = buildRow(row);
        }
        return built_;
    }

private:
    // Null for 0, for a row not reached yet and for a row that built nothing.
    Node* rowNode(int n) const {
        return n >= 1 && n <= static_cast<int>(built_.nodes.size()) ? built_.nodes[n - 1] : nullptr;
    }

    // Adds up k times the value of each used term. A term whose row has no node counts as 0, so a
    // picture that could not be created shifts those measured on it instead of stopping the build.
    // Example: y(3) + 0.5 h(3) + 0.5 h(5) with 0, 400 and 100 gives 250, which puts the lower edge
    // of the centred row 5 at 200, half the height of row 3.
    float eval(const Expr& e) const {
        double sum = 0;
        for (int i = 0; i < e.count; ++i) {
            const Term& t = e.terms[i];
            Node* n = rowNode(t.row);
            double v = 0;
            switch (t.q) {
            case Q::One:
                v = 1;
                break;
            case Q::Ox:
                v = origin_.x;
                break;
            case Q::Oy:
                v = origin_.y;
                break;
            case Q::W:
                v = size_.width;
                break;
            case Q::H:
                v = size_.height;
                break;
            case Q::X:
                v = n ? n->getPositionX() : 0;
                break;
            case Q::Y:
                v = n ? n->getPositionY() : 0;
                break;
            case Q::Wd:
                v = n ? n->getContentSize().width : 0;
                break;
            case Q::Ht:
                v = n ? n->getContentSize().height : 0;
                break;
            case Q::Overlap:
                v = options_.upperPanelAbutting ? 0 : kPanelOverlap;
                break;
            }
            sum += t.k * v;
        }
        return static_cast<float>(sum);
    }

    Node* buildRow(const Row& row) {
        // If the parent row built nothing, the rows inside it are left out too.
        Node* parent = row.inside ? rowNode(row.inside) : options_.parent;
        if (!parent) return nullptr;
        switch (row.kind) {
        case Kind::LowerPanel:
        case Kind::UpperPanel:
            return buildPanel(row, parent);
        case Kind::Picture:
            return buildPicture(row, parent);
        case Kind::Wipe:
            return buildWipe(row, parent);
        case Kind::SpecialSpirit:
            // The builder only records what the callback returns under the row's number; it
            // neither attaches the node to the parent nor adds it to the scenery list.
            return options_.placeSpecialSpirit ? options_.placeSpecialSpirit(eval(row.py)) : nullptr;
        // run() handles these entries before it gets here.
        case Kind::Spirits:
            break;
        }
        return nullptr;
    }

    Node* buildPanel(const Row& row, Node* parent) {
        const bool lower = row.kind == Kind::LowerPanel;
        auto node = Scale9Sprite::create(row.frame);
        if (!node) return nullptr;
        // A panel is stretched to the visible screen, so h() of a panel row is the screen's
        // height, not the picture's.
        node->setPreferredSize(
            Size(size_.width, size_.height + (lower ? 0 : options_.upperPanelExtraHeight)));
        if (table_.tinted) node->setColor(table_.panelTint);
        // The turn is about the anchor. With a screen of 640 by 1000 and its origin at 0, scene
        // 6's upper panel is placed at (640, 2976) and, turned by 180 degrees, covers y 1976 to
        // 2976. The lower panel ends at 1985, so they overlap by 9 points.
        node->setRotation(row.rotation);
        node->setAnchorPoint(row.anchor);
        built_.nodes.back() = node.get();
        // Rows measured on the lower panel follow the replaced y: with 0 and a height of 1000,
        // scene 2's upper panel stands at 990.
        const float py = lower && options_.lowerPanelY ? *options_.lowerPanelY : eval(row.py);
        node->setPosition(Vec2(eval(row.px), py));
        // Only the lower panel can lose its tag; the upper one keeps it under every option.
        parent->addChild(node, row.z, lower && !options_.tagLowerPanel ? kInvalidTag : row.tag);
        joinScenery(node.get());
        (lower ? built_.lower : built_.upper) = node.get();
        return node.get();
    }

    Node* buildPicture(const Row& row, Node* parent) {
        auto node = Sprite::createWithSpriteFrameName(row.frame);
        if (!node) return nullptr;
        node->setFlippedX(row.flipX);
        node->setFlippedY(row.flipY);
        if (row.scale != 1) node->setScale(row.scale);
        node->setAnchorPoint(row.anchor);
        built_.nodes.back() = node.get(); // a row may be placed by its own size
        node->setPosition(Vec2(eval(row.px), eval(row.py)));
        if (row.fog) node->setVisible(options_.fogVisible);
        parent->addChild(node, row.z, row.tag);
        // Must come after the position is set, because the fog motion takes the current position
        // as its home.
        if (options_.startMotions) startMotion(node.get(), row.motion);
        // A node inside another is carried along by its parent; in the list it would be moved a
        // second time.
        if (!row.inside && (!row.fog || options_.fogInScenery)) joinScenery(node.get());
        return node.get();
    }

    Node* buildWipe(const Row& row, Node* parent) {
        auto stairs = Sprite::createWithSpriteFrameName(row.frame);
        if (!stairs) return nullptr;
        stairs->setFlippedX(row.flipX);
        auto bar = ProgressTimer::create(stairs.get());
        if (!bar) return nullptr;
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint(Vec2(0, 0));
        // The bar grows along x only, starting at the left edge set by the midpoint; its height is
        // full throughout.
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setAnchorPoint(row.anchor);
        built_.nodes.back() = bar.get();
        bar->setPosition(Vec2(eval(row.px), eval(row.py)));
        parent->addChild(bar, row.z, row.tag);
        if (options_.startMotions) {
            // The second, instant fill starts from an already full bar, which begins it again from 0.
            bar->runAction(RepeatForever::create(
                Sequence::create(ProgressTo::create(6, 100), ProgressTo::create(0, 100)).get()));
        } else {
            // A bar shows only its filled share, so one that stands still has to be full for the
            // stairs to be seen.
            bar->setPercentage(100);
        }
        joinScenery(bar.get());
        return bar.get();
    }

    // Both motions end their cycle at scale 1, so a row with another scale would lose it. The rows
    // that move leave their scale at 1.
    void startMotion(Node* node, Motion motion) const {
        switch (motion) {
        case Motion::None:
            return;
        case Motion::Fog: {
            const Vec2 home = node->getPosition();
            // Two loops run side by side: the width cycle takes 2 + 1 + 1.6 + 1 = 5.6 seconds and
            // the drift below 10, so they start together again only after 140 seconds.
            node->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(2, 0.5f, 1), ScaleTo::create(1, 0.8f, 1),
                                 ScaleTo::create(1.6f, 0.6f, 1), ScaleTo::create(1, 1.0f, 1))
                    .get()));
            // Drifts down by 0.3 of the screen height, 300 points on a screen 1000 high, and back.
            // Both targets are fixed positions, so the cycle ends at home even if something else
            // moved the node meanwhile.
            node->runAction(RepeatForever::create(
                Sequence::create(MoveTo::create(5, Vec2(home.x, home.y - 0.3f * size_.height)),
                                 MoveTo::create(5, home))
                    .get()));
            return;
        }
        case Motion::Pulse:
            // Squeezes the height to 0.8 and lets it grow back, 4 seconds in all; the width stays
            // at 1.
            node->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(2, 1, 0.8f), ScaleTo::create(2, 1)).get()));
            return;
        }
    }

    // The list receives a Ptr, while BuiltScene carries plain pointers that keep no node alive by
    // themselves.
    void joinScenery(Node* node) const {
        if (options_.scenery) options_.scenery->push_back(Ptr<Node>::share(node));
    }

    const SceneTable& table_;
    const SceneBuildOptions& options_;
    Size size_;
    Vec2 origin_;
    BuiltScene built_;
};

} // namespace

Color3B sceneSkyColor(int scene) {
    if (scene < 1 || scene > 6) return kScenes[0].panelTint;
    const SceneTable& table = kScenes[scene - 1];
    // The sky panels are white pictures, so their tint is the colour the player sees.
    return table.tinted ? table.panelTint : kNightSky;
}

// After a refused call both panel pointers are null and nodes is empty, so a caller has to check
// before using them.
BuiltScene buildScene(int scene, const SceneBuildOptions& options) {
    if (scene < 1 || scene > 6 || !options.parent) {
        log("buildScene: no scene " + std::to_string(scene) + (options.parent ? "" : " (no parent)"));
        return {};
    }
    return Builder(kScenes[scene - 1], options).run();
}
