// The one strict XML reader: every document the engine, the game and the content tools
// read goes through it, so every fault is told the same way, "file:line: what is wrong".
//
// XmlFile parses a whole document and remembers its name and text, so any element can be
// turned back into its line. The readers of single elements (xml::Required..., Parse...)
// know no document: they throw XmlNodeError holding the element, and XmlFile::Read turns
// that into an XmlError with the document's name and the element's line.
//
// Integers are decimal with an optional sign, floats use "." whatever the device language,
// booleans are "true"/"false" in any letter case; blanks around a value are ignored.
// Used by the scene loader, the animation reader, the game's catalogue and design files
// and the content generators.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine {

// A document that cannot be read: "file:line: what" (no line when none applies).
class XmlError : public std::runtime_error {
public:
    XmlError(std::string_view file, int line, const std::string& what);
    XmlError(std::string_view file, const std::string& what) : XmlError(file, 0, what) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    // What is wrong, without the file and line.
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    int line_;
    std::string problem_;
};

// Something wrong in one element, before the document it came from is known. The text
// names the element's path ("shoes/soles/frontSole: ...").
class XmlNodeError : public std::runtime_error {
public:
    XmlNodeError(pugi::xml_node where, const std::string& what);
    // As above, with `what` already naming the element.
    XmlNodeError(std::ptrdiff_t offset, const std::string& what);
    std::ptrdiff_t offset() const { return offset_; }

private:
    std::ptrdiff_t offset_;
};

class XmlFile {
public:
    // Parses `text`, named `file` in errors; throws XmlError with the line of the fault
    // when it is malformed or has no root element.
    static std::unique_ptr<XmlFile> Parse(std::string file, std::string text,
                                          unsigned options = pugi::parse_default);
    // Reads and parses the file at `path`; throws XmlError when it cannot be read.
    static std::unique_ptr<XmlFile> Load(const std::string& path,
                                         unsigned options = pugi::parse_default);

    const std::string& file() const { return file_; }
    pugi::xml_node root() const { return tree_.document_element(); }
    // 1-based line of a byte offset or an element of this document; 0 when unknown.
    int LineOf(std::ptrdiff_t offset) const;
    int LineOf(const pugi::xml_node& node) const { return LineOf(node.offset_debug()); }

    // Throws XmlError at the line of `node`.
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const;
    // An XmlNodeError from a reader of this document, told with this file and its line.
    XmlError Locate(const XmlNodeError& e) const {
        return XmlError(file_, LineOf(e.offset()), e.what());
    }

    // Runs `reader` on the root; an XmlNodeError it throws comes out as an XmlError.
    template <class F>
    decltype(auto) Read(F&& reader) const {
        try {
            return reader(root());
        } catch (const XmlNodeError& e) {
            throw Locate(e);
        }
    }

private:
    XmlFile() = default;
    std::string file_;
    std::string text_;
    std::vector<std::size_t> newlines_;
    pugi::xml_document tree_;
};

namespace xml {

// "a/b/c" from the root element down to `node`, quoted; "document" above the root.
std::string Describe(pugi::xml_node node);

// First child of that name; throws when there is none.
pugi::xml_node RequiredChild(pugi::xml_node node, const char* name);
// Attribute text; throws when the attribute is missing.
std::string RequiredText(pugi::xml_node node, const char* attribute);
int RequiredInt(pugi::xml_node node, const char* attribute);
bool RequiredBool(pugi::xml_node node, const char* attribute);
float RequiredFloat(pugi::xml_node node, const char* attribute);
// As RequiredFloat, and throws for nan and the infinities: for values that place things.
float RequiredFiniteFloat(pugi::xml_node node, const char* attribute);
// The text of the first child element of that name, as a value.
int ChildInt(pugi::xml_node node, const char* child);
bool ChildBool(pugi::xml_node node, const char* child);
float ChildFloat(pugi::xml_node node, const char* child);

// Value parsing; `where` and `what` name the value in the error.
int ParseInt(std::string_view text, pugi::xml_node where, const char* what);
bool ParseBool(std::string_view text, pugi::xml_node where, const char* what);
float ParseFloat(std::string_view text, pugi::xml_node where, const char* what);

}  // namespace xml
}  // namespace engine
