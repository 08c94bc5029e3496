#include "engine/core/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/TextValues.h"

namespace engine {

namespace {

std::string Located(std::string_view file, int line, const std::string& what) {
    std::string text(file);
    if (line > 0) text += ":" + std::to_string(line);
    return text + ": " + what;
}

[[noreturn]] void BadValue(std::string_view text, pugi::xml_node where, const char* what,
                           const char* kind) {
    throw XmlNodeError(where, std::string(what) + " \"" + std::string(text) + "\" is not " + kind);
}

}  // namespace

XmlError::XmlError(std::string_view file, int line, const std::string& what)
    : std::runtime_error(Located(file, line, what)), file_(file), line_(line), problem_(what) {}

XmlNodeError::XmlNodeError(pugi::xml_node where, const std::string& what)
    : std::runtime_error(xml::Describe(where) + ": " + what), offset_(where.offset_debug()) {}

XmlNodeError::XmlNodeError(std::ptrdiff_t offset, const std::string& what)
    : std::runtime_error(what), offset_(offset) {}

std::unique_ptr<XmlFile> XmlFile::Parse(std::string file, std::string text, unsigned options) {
    auto doc = std::unique_ptr<XmlFile>(new XmlFile());
    doc->file_ = std::move(file);
    doc->text_ = std::move(text);
    for (std::size_t i = 0; i < doc->text_.size(); ++i)
        if (doc->text_[i] == '\n') doc->newlines_.push_back(i);
    const pugi::xml_parse_result result =
        doc->tree_.load_buffer(doc->text_.data(), doc->text_.size(), options, pugi::encoding_utf8);
    if (!result)
        throw XmlError(doc->file_, doc->LineOf(result.offset),
                       std::string("malformed XML: ") + result.description());
    if (!doc->root()) throw XmlError(doc->file_, 0, "no root element");
    return doc;
}

std::unique_ptr<XmlFile> XmlFile::Load(const std::string& path, unsigned options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XmlError(path, 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, std::move(text).str(), options);
}

int XmlFile::LineOf(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto it =
        std::upper_bound(newlines_.begin(), newlines_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - newlines_.begin()) + 1;
}

void XmlFile::Fail(const pugi::xml_node& node, const std::string& what) const {
    throw XmlError(file_, LineOf(node), what);
}

namespace xml {

std::string Describe(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    return path.empty() ? "document" : "\"" + path + "\"";
}

pugi::xml_node RequiredChild(pugi::xml_node node, const char* name) {
    pugi::xml_node child = node.child(name);
    if (!child) throw XmlNodeError(node, std::string("missing element \"") + name + "\"");
    return child;
}

std::string RequiredText(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) throw XmlNodeError(node, std::string("missing attribute \"") + attribute + "\"");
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
    int value = 0;
    if (!ReadInt(text, value)) BadValue(text, where, what, "an integer");
    return value;
}

bool ParseBool(std::string_view text, pugi::xml_node where, const char* what) {
    const std::string_view s = TrimBlanks(text);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (EqualsIgnoreCase(s, "false")) return false;
    BadValue(text, where, what, "true or false");
}

float ParseFloat(std::string_view text, pugi::xml_node where, const char* what) {
    std::string_view s = TrimBlanks(text);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    float value = 0;
    if (!ReadFloat(s, value)) BadValue(text, where, what, "a number");
    return value;
}

}  // namespace xml
}  // namespace engine
