/*
 * Converts XML property lists into Value trees and back, leaving the XML syntax itself to pugixml.
 * Reading goes through parseInto, which loads the text, steps inside an optional <plist> wrapper
 * and hands the root to a Reader; its container readers call back into readValue for their
 * children. parsePlist and readPlistDictionary share that path and differ in where the text comes
 * from and which roots they accept. Writing mirrors it: writePlist builds a document and
 * writeValue appends elements recursively. Both directions count container depth from 0 at the
 * root against the same limit, so nesting that can be written can also be read back.
 */
#include "engine/services/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {

// Conversion reports the first fault it meets; parsing stops there so the caller gets one clear reason.
struct Reader {
    std::string error;

    // The result is false in every case, so a caller can record the reason and leave with one
    // return statement.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // Concatenates every text and CDATA child: an escaped string can arrive in several pieces.
    static std::string textOf(const pugi::xml_node& node) {
        // Other kinds of children are skipped, so a comment in the middle does no harm: a<!-- x
        // -->b reads as "ab".
        std::string out;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        return out;
    }

    // The view points into `s`, so the caller has to keep that string alive while using it; the
    // number readers hold it in a local for this reason. Blank text gives an empty view.
    static std::string_view trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return {};
        size_t e = s.find_last_not_of(" \t\r\n");
        // `e` is the index of the last kept character, hence the + 1: "  42 " has b = 2 and e = 3,
        // which gives two characters.
        return std::string_view(s).substr(b, e - b + 1);
    }

    bool readInteger(const pugi::xml_node& node, Value& out) {
        std::string text = textOf(node);
        std::string_view t = trimmed(text);
        // from_chars accepts a leading minus but no plus, so "+7" would be refused without this.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        int64_t v = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be used up: "12abc" stops after two characters and is refused rather
        // than read as 12. A number beyond 64 bits is refused through `ec`.
        if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            return fail("bad <integer> \"" + text + "\"");
        out = Value(v);
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        std::string text = textOf(node);
        std::string_view t = trimmed(text);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double v = 0;
        // from_chars ignores the locale, so the decimal separator is a point on every system. A
        // value too large for a double, such as 1e999, is an error.
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            return fail("bad <real> \"" + text + "\"");
        out = Value(v);
        return true;
    }

    // Keys and values are siblings in the XML, so the loop takes them in pairs: `k` is the key and
    // `v` the next element after it. `out` is assigned only once the whole dictionary has been
    // read.
    bool readDict(const pugi::xml_node& node, int depth, Value& out) {
        ValueMap map;
        for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::strcmp(k.name(), "key") != 0)
                return fail(std::string("<") + k.name() + "> where a <key> belongs");
            // Stray text between a key and its value is passed over; only an element can be the
            // value.
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element)
                v = v.next_sibling();
            std::string key = textOf(k);
            if (!v) return fail("key \"" + key + "\" has no value");
            Value value;
            if (!readValue(v, depth + 1, value)) return false;
            // When a key is repeated, the last value wins.
            map[key] = std::move(value);
            // Continue from the value, so that the loop's own step lands on the next key. Two keys
            // in a row never get this far: the second is taken as the value and readValue refuses
            // <key> as an unknown element.
            k = v;
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, int depth, Value& out) {
        ValueVector vec;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value value;
            // One bad element fails the whole array; the elements read so far are dropped with
            // `vec`.
            if (!readValue(c, depth + 1, value)) return false;
            vec.push_back(std::move(value));
        }
        out = Value(std::move(vec));
        return true;
    }

    // depth counts the containers this value sits in; only containers can exceed the limit.
    bool readValue(const pugi::xml_node& node, int depth, Value& out) {
        std::string_view name = node.name();
        // Tested before descending, which bounds the recursion. The root has depth 0, so with a
        // limit of 256 the deepest container allowed has depth 255; a plain value inside it, at
        // depth 256, is still read.
        if ((name == "dict" || name == "array") && depth >= kMaxPlistDepth)
            return fail("nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        if (name == "dict") return readDict(node, depth, out);
        if (name == "array") return readArray(node, depth, out);
        // Dates and data stay as their raw text: base64 is not decoded, and writeValue would write
        // either back as a <string>.
        if (name == "string" || name == "date" || name == "data") {
            out = Value(textOf(node));
            return true;
        }
        if (name == "integer") return readInteger(node, out);
        if (name == "real") return readReal(node, out);
        if (name == "true" || name == "false") {
            out = Value(name == "true");
            return true;
        }
        return fail("unknown element <" + std::string(name) + ">");
    }
};

bool parseInto(std::string_view xml, Value& out, std::string& error) {
    pugi::xml_document doc;
    // Keep a string made only of spaces: by default such text would be dropped and read back as "".
    pugi::xml_parse_result res =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) {
        error = std::string("XML error at offset ") + std::to_string(res.offset) + ": " + res.description();
        return false;
    }
    // The first element of the document; the XML declaration and the doctype are passed over.
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    // The wrapper is optional: a bare <dict> at the top is read the same way. Inside <plist> only
    // the first element counts.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node inner = root.first_child();
        while (inner && inner.type() != pugi::node_element)
            inner = inner.next_sibling();
        if (!inner) {
            error = "empty <plist>";
            return false;
        }
        root = inner;
    }
    Reader reader;
    if (!reader.readValue(root, 0, out)) {
        error = reader.error;
        out = Value();
        return false;
    }
    return true;
}

// Appends `v` as a new child of `parent`. False means only that the nesting is too deep; elements
// appended before that stay in the document, so the caller must throw it away.
bool writeValue(pugi::xml_node parent, const Value& v, int depth) {
    bool container = v.getType() == Value::Type::Map || v.getType() == Value::Type::Vector;
    if (container && depth >= kMaxPlistDepth) return false;
    switch (v.getType()) {
    case Value::Type::String:
        parent.append_child("string").text().set(v.asString().c_str());
        return true;
    case Value::Type::Integer:
        parent.append_child("integer").text().set(v.asString().c_str());
        return true;
    case Value::Type::Real: {
        // Shortest text that reads back to the same double.
        char buf[64];
        // The longest such text has 24 characters (-1.7976931348623157e+308), so the buffer cannot
        // run out. to_chars writes no terminator, which is why the string is built up to r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, v.asDouble());
        parent.append_child("real").text().set(std::string(buf, r.ptr).c_str());
        return true;
    }
    case Value::Type::Boolean:
        parent.append_child(v.asBool() ? "true" : "false");
        return true;
    case Value::Type::Map: {
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, value] : v.asValueMap()) {
            // Skipped together with its key: a key left without a value would make the result
            // unreadable for readDict.
            if (value.isNull()) continue;
            dict.append_child("key").text().set(key.c_str());
            if (!writeValue(dict, value, depth + 1)) return false;
        }
        return true;
    }
    case Value::Type::Vector: {
        pugi::xml_node array = parent.append_child("array");
        for (const auto& value : v.asValueVector()) {
            // Leaving out an element moves the later ones forward: 1, None, 2 comes back as two
            // elements.
            if (value.isNull()) continue;
            if (!writeValue(array, value, depth + 1)) return false;
        }
        return true;
    }
    case Value::Type::None:
        return true;
    }
    return true;
}

} // namespace

// Any kind of root is accepted here, not just a dictionary.
Value parsePlist(std::string_view xml, bool* ok) {
    Value out;
    std::string error;
    bool good = parseInto(xml, out, error);
    if (!good) log("plist: " + error);
    if (ok) *ok = good;
    return out;
}

// Every failure gives the same empty map as a valid empty dictionary; only the log tells them
// apart.
ValueMap readPlistDictionary(const std::string& assetName) {
    std::optional<std::string> contents = FileUtils::getInstance()->getContents(assetName);
    if (!contents) {
        log("plist " + assetName + ": missing or unreadable");
        return {};
    }
    Value out;
    std::string error;
    if (!parseInto(*contents, out, error)) {
        log("plist " + assetName + ": " + error);
        return {};
    }
    // An array or a plain value at the root parses well, so it has to be turned away here.
    if (out.getType() != Value::Type::Map) {
        log("plist " + assetName + ": the root is not a <dict>");
        return {};
    }
    return out.asValueMap();
}

std::string writePlist(const ValueMap& dict) {
    pugi::xml_document doc;
    // Nodes are saved in the order they are appended, so the declaration and the doctype must come
    // before the root element.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    if (!writeValue(plist, Value(dict), 0)) {
        log("plist: cannot write a dictionary nested deeper than " + std::to_string(kMaxPlistDepth) +
            " levels");
        return {};
    }
    std::ostringstream out;
    // Indentation goes between elements and not into those holding text, so strings read back
    // unchanged.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace engine
