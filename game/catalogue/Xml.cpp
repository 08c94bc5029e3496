#include "game/catalogue/Xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/TextValues.h"

namespace game {

namespace {

std::string Describe(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    return path.empty() ? "document" : "\"" + path + "\"";
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void BadValue(std::string_view text, pugi::xml_node where, const char* what,
                           const char* kind) {
    throw XmlFormatError(where,
                         std::string(what) + " \"" + std::string(text) + "\" is not " + kind);
}

// from_chars takes no leading "+".
std::string_view SkipPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

}  // namespace

XmlFormatError::XmlFormatError(pugi::xml_node where, const std::string& what)
    : std::runtime_error(Describe(where) + ": " + what), offset_(where.offset_debug()) {}

CatalogueError::CatalogueError(std::string_view document, const std::string& what)
    : std::runtime_error("\"" + std::string(document) + "\": " + what) {}

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string name, std::string text) {
    auto doc = std::unique_ptr<XmlDocument>(new XmlDocument());
    doc->name_ = std::move(name);
    doc->text_ = std::move(text);
    const pugi::xml_parse_result result = doc->tree_.load_buffer(
        doc->text_.data(), doc->text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw CatalogueError(doc->name_, "malformed XML at line " +
                                             std::to_string(doc->LineOf(result.offset)) + ": " +
                                             result.description());
    if (!doc->root()) throw CatalogueError(doc->name_, "no root element");
    return doc;
}

int XmlDocument::LineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, text_.size());
    return 1 + static_cast<int>(std::count(text_.begin(), end, '\n'));
}

XElement::XElement(const char* name) : doc_(std::make_unique<pugi::xml_document>()) {
    node_ = doc_->append_child(name);
}

std::string XElement::ToDocumentText() const {
    std::ostringstream out;
    doc_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out).str();
}

namespace xml {

pugi::xml_node RequiredChild(pugi::xml_node node, const char* name) {
    pugi::xml_node child = node.child(name);
    if (!child) throw XmlFormatError(node, std::string("missing element \"") + name + "\"");
    return child;
}

std::string RequiredText(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) throw XmlFormatError(node, std::string("missing attribute \"") + attribute + "\"");
    return a.value();
}

int RequiredInt(pugi::xml_node node, const char* attribute) {
    return ParseInt(RequiredText(node, attribute), node, attribute);
}

bool RequiredBool(pugi::xml_node node, const char* attribute) {
    return ParseBool(RequiredText(node, attribute), node, attribute);
}

float RequiredFloat(pugi::xml_node node, const char* attribute) {
    return ParseFloat(RequiredText(node, attribute), node, attribute);
}

float RequiredFiniteFloat(pugi::xml_node node, const char* attribute) {
    const std::string text = RequiredText(node, attribute);
    const float value = ParseFloat(text, node, attribute);
    if (!std::isfinite(value)) BadValue(text, node, attribute, "a finite number");
    return value;
}

int ChildInt(pugi::xml_node node, const char* child) {
    pugi::xml_node c = RequiredChild(node, child);
    return ParseInt(c.child_value(), c, child);
}

bool ChildBool(pugi::xml_node node, const char* child) {
    pugi::xml_node c = RequiredChild(node, child);
    return ParseBool(c.child_value(), c, child);
}

float ChildFloat(pugi::xml_node node, const char* child) {
    pugi::xml_node c = RequiredChild(node, child);
    return ParseFloat(c.child_value(), c, child);
}

int ParseInt(std::string_view text, pugi::xml_node where, const char* what) {
    const std::string_view s = SkipPlus(Trim(text));
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        BadValue(text, where, what, "an integer");
    return value;
}

bool ParseBool(std::string_view text, pugi::xml_node where, const char* what) {
    const std::string_view s = Trim(text);
    auto equals = [s](std::string_view word) {
        return s.size() == word.size() &&
               std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    BadValue(text, where, what, "true or false");
}

float ParseFloat(std::string_view text, pugi::xml_node where, const char* what) {
    const std::string_view s = SkipPlus(Trim(text));
    float value = 0;
    if (!engine::ReadFloat(s, value)) BadValue(text, where, what, "a number");
    return value;
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return engine::ShortestText(value);
}

}  // namespace xml
}  // namespace game
