/*
 * Checks that property-list XML turns into a tree of Value objects and back, and that unreadable
 * input gives a null Value, an empty map or an empty string instead of a partial result. The
 * in-memory tests pass text to parsePlist and judge both the returned Value and the flag it sets;
 * wrap() supplies the XML header and the plist element. The writer tests run a ValueMap through
 * writePlist and, where it succeeds, parse the text again. The file tests go through the shared
 * FileUtils search paths, which their fixture redirects to a temporary directory and must put back
 * afterwards.
 */
#include "engine/services/PlistReader.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Puts one integer inside depth arrays: a depth of 2 gives
// <array><array><integer>7</integer></array></array> inside the plist element. The 7 lets a caller
// prove that it reached the innermost level.
std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<array>";
    s += "<integer>7</integer>";
    for (int i = 0; i < depth; ++i)
        s += "</array>";
    return wrap(s);
}

} // namespace

TEST(PlistReaderTest, ReadsEveryTypeAndNesting) {
    bool ok = false;
    Value v = parsePlist(wrap(R"(<dict>
        <key>name</key><string>Brumblet &amp; co</string>
        <key>spaces</key><string>   </string>
        <key>empty</key><string/>
        <key>count</key><integer>-42</integer>
        <key>big</key><integer>9000000000</integer>
        <key>ratio</key><real>0.125</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2024-02-29T12:00:00Z</date>
        <key>blob</key><data>AAEC</data>
        <key>frames</key><array>
            <dict><key>rect</key><string>{{0,0},{8,8}}</string></dict>
            <array><integer>1</integer><real>2.5</real></array>
        </array>
    </dict>)"),
                         &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(v.getType(), Value::Type::Map);
    const ValueMap& m = v.asValueMap();
    EXPECT_EQ(valueAt(m, "name").asString(), "Brumblet & co");
    EXPECT_EQ(valueAt(m, "spaces").asString(), "   ");
    // A self-closed string element must still be a String value; a null here would make the key
    // look as if it had no value.
    EXPECT_EQ(valueAt(m, "empty").getType(), Value::Type::String);
    EXPECT_EQ(valueAt(m, "count").getType(), Value::Type::Integer);
    EXPECT_EQ(valueAt(m, "count").asInt(), -42);
    // 9000000000 does not fit in 32 bits, so the value is compared as text, which shows every
    // digit was kept.
    EXPECT_EQ(valueAt(m, "big").asString(), "9000000000");
    EXPECT_EQ(valueAt(m, "ratio").getType(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(valueAt(m, "ratio").asDouble(), 0.125);
    EXPECT_EQ(valueAt(m, "yes").getType(), Value::Type::Boolean);
    EXPECT_TRUE(valueAt(m, "yes").asBool());
    EXPECT_FALSE(valueAt(m, "no").asBool());
    EXPECT_EQ(valueAt(m, "when").asString(), "2024-02-29T12:00:00Z");
    EXPECT_EQ(valueAt(m, "blob").asString(), "AAEC");
    const ValueVector& frames = valueAt(m, "frames").asValueVector();
    ASSERT_EQ(frames.size(), 2u);
    // Braces and commas have no meaning to the parser, so the rectangle must arrive as the same
    // plain string.
    EXPECT_EQ(valueAt(frames[0].asValueMap(), "rect").asString(), "{{0,0},{8,8}}");
    ASSERT_EQ(frames[1].asValueVector().size(), 2u);
    EXPECT_EQ(frames[1].asValueVector()[0].asInt(), 1);
    EXPECT_DOUBLE_EQ(frames[1].asValueVector()[1].asDouble(), 2.5);
}

TEST(PlistReaderTest, AcceptsABareRootWithoutThePlistWrapper) {
    bool ok = false;
    Value v = parsePlist("<array><string>a</string></array>", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(v.asValueVector().size(), 1u);
    EXPECT_EQ(v.asValueVector()[0].asString(), "a");
}

TEST(PlistReaderTest, MalformedInputGivesNoValue) {
    // The label goes into each failure message, since all cases share the same two checks.
    struct Case {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        {"not XML", "this is not a property list"},
        {"unclosed element", wrap("<dict><key>a</key><string>x</dict>")},
        {"empty input", ""},
        {"empty plist", wrap("")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>x</string></dict>")},
        {"unknown element", wrap("<dict><key>a</key><colour>red</colour></dict>")},
        {"integer with junk", wrap("<integer>12x</integer>")},
        {"empty integer", wrap("<integer></integer>")},
        {"integer overflow", wrap("<integer>99999999999999999999</integer>")},
        {"real that is text", wrap("<real>half</real>")},
        {"fault deep inside", wrap("<dict><key>a</key><array><dict><key>b</key><integer>z</integer></dict>"
                                   "</array></dict>")},
    };
    for (const auto& c : cases) {
        // The flag starts as true, so a parser that returned without setting it would fail the
        // check below.
        bool ok = true;
        Value v = parsePlist(c.xml, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(v.isNull()) << c.what;
    }
}

TEST(PlistReaderTest, DepthGuardRejectsDeepNestingWithoutOverflowingTheStack) {
    bool ok = false;
    // Exactly kMaxPlistDepth arrays must still be accepted; the loop further down tries one more
    // than that.
    Value v = parsePlist(nestedArrays(kMaxPlistDepth), &ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < kMaxPlistDepth; ++i) {
        ASSERT_EQ(v.getType(), Value::Type::Vector) << i;
        // The child is copied out first because it lives inside v. Assigning it to v directly
        // would replace the container while its own element is still being read.
        Value inner = v.asValueVector().at(0);
        v = inner;
    }
    EXPECT_EQ(v.asInt(), 7);

    // The first depth pins the limit to the exact level, one past what was accepted above. The
    // second is large enough that unguarded recursion could exhaust the stack and end the whole
    // test program.
    for (int depth : {kMaxPlistDepth + 1, 200000}) {
        ok = true;
        testing::internal::CaptureStderr();
        Value deep = parsePlist(nestedArrays(depth), &ok);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << depth;
        EXPECT_TRUE(deep.isNull()) << depth;
        EXPECT_NE(err.find("nested deeper"), std::string::npos) << err;
    }
}

TEST(PlistReaderTest, WriterRoundTrips) {
    ValueMap inner{{"x", Value(3)}, {"list", Value(ValueVector{Value("a"), Value(false), Value(-0.5)})}};
    // The text mixes the characters that XML reserves, both kinds of quote and multi-byte UTF-8,
    // so both escaping and encoding have to survive the trip.
    ValueMap m{{"text", Value("<&> \"quoted\" 'single' \xe4\xbd\xa0\xe5\xa5\xbd")},
               {"spaces", Value("  ")},
               {"int", Value(int64_t{-9000000000})},
               {"real", Value(0.1)},
               {"on", Value(true)},
               {"nested", Value(inner)},
               {"nothing", Value()}};
    std::string xml = writePlist(m);
    EXPECT_NE(xml.find("<!DOCTYPE plist"), std::string::npos);
    bool ok = false;
    Value back = parsePlist(xml, &ok);
    ASSERT_TRUE(ok) << xml;
    const ValueMap& r = back.asValueMap();
    EXPECT_EQ(r.size(), m.size() - 1); // the None value is left out
    EXPECT_EQ(valueAt(r, "text").asString(), valueAt(m, "text").asString());
    EXPECT_EQ(valueAt(r, "spaces").asString(), "  ");
    EXPECT_EQ(valueAt(r, "int").asString(), "-9000000000");
    // The comparison is exact on purpose: 0.1 has no finite binary form, so the writer must print
    // enough digits for the very same double to be read back.
    EXPECT_EQ(valueAt(r, "real").asDouble(), 0.1);
    EXPECT_EQ(valueAt(r, "on").getType(), Value::Type::Boolean);
    const ValueMap& n = valueAt(r, "nested").asValueMap();
    EXPECT_EQ(valueAt(n, "x").asInt(), 3);
    const ValueVector& list = valueAt(n, "list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].getType(), Value::Type::Boolean);
    EXPECT_DOUBLE_EQ(list[2].asDouble(), -0.5);
    // Writing the parsed map again must give identical text, so neither the order of the keys nor
    // the number format may drift between two saves.
    EXPECT_EQ(writePlist(r), xml);
}

TEST(PlistReaderTest, WriterRefusesTooDeepNesting) {
    Value v = Value(ValueMap{});
    // Each pass wraps the previous map in a new one under the key "a". Starting from one empty
    // map, the loop ends with kMaxPlistDepth + 6 maps inside each other, past the limit.
    for (int i = 0; i < kMaxPlistDepth + 5; ++i)
        v = Value(ValueMap{{"a", v}});
    EXPECT_EQ(writePlist(v.asValueMap()), "");
}

class PlistFileTest : public testing::Test {
protected:
    // The process id in the directory name keeps test programs running at the same time out of
    // each other's files. The old search paths are saved before they are replaced, because
    // FileUtils is shared by the whole process.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brumblet-plist-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        saved_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir_.string()});
    }
    // The search paths are restored before the directory they pointed to is deleted.
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(saved_);
        fs::remove_all(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
    std::vector<std::string> saved_;
};

TEST_F(PlistFileTest, ReadsADictionaryThroughTheSearchPaths) {
    write("atlas.plist",
          wrap("<dict><key>metadata</key><dict><key>textureFileName</key><string>a.png</string>"
               "</dict></dict>"));
    // Only the bare file name is passed, so the file can be found only through the search path set
    // by the fixture.
    ValueMap m = readPlistDictionary("atlas.plist");
    EXPECT_EQ(valueAt(valueAt(m, "metadata").asValueMap(), "textureFileName").asString(), "a.png");
}

TEST_F(PlistFileTest, BadFilesGiveAnEmptyMapAndOneLineNamingThem) {
    write("broken.plist", wrap("<dict><key>a</key>"));
    // This file is well-formed, but its root is an array, which cannot be returned as a
    // dictionary.
    write("list.plist", wrap("<array/>"));
    for (const char* name : {"absent.plist", "broken.plist", "list.plist"}) {
        testing::internal::CaptureStderr();
        ValueMap m = readPlistDictionary(name);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(m.empty()) << name;
        EXPECT_NE(err.find(name), std::string::npos) << err;
        // Counting line breaks catches a failure that is reported twice, for example once by the
        // parser and once by the file reader.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}
