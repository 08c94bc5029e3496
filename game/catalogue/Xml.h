// The XML handling shared by every reader and writer of the game's documents: parsed
// documents that remember their name and text (for line numbers in errors), detached
// elements for the writers, and strict readers of required attributes and values.
//
// Integers are decimal with an optional sign, floats use "." whatever the device
// language, booleans are "true"/"false" in any letter case. A missing required item or a
// value that does not parse throws XmlFormatError naming the element; InDocument turns it
// into a CatalogueError naming the document and the line.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// Something wrong in one element, before the document it came from is known.
class XmlFormatError : public std::runtime_error {
public:
    XmlFormatError(pugi::xml_node where, const std::string& what);
    std::ptrdiff_t offset() const { return offset_; }

private:
    std::ptrdiff_t offset_;
};

// A document that cannot be read: names the document and what is wrong.
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(std::string_view document, const std::string& what);
};

class XmlDocument {
public:
    // Parses `text`; throws CatalogueError with the line of the fault when malformed or
    // without a root element.
    static std::unique_ptr<XmlDocument> Parse(std::string name, std::string text);

    const std::string& name() const { return name_; }
    pugi::xml_node root() const { return tree_.document_element(); }
    int LineOf(std::ptrdiff_t offset) const;

    // Runs a reader on this document; its XmlFormatError comes out as a CatalogueError
    // with the document name and line.
    template <class F>
    decltype(auto) Read(F&& reader) const {
        try {
            return reader(root());
        } catch (const XmlFormatError& e) {
            throw CatalogueError(name_,
                                 "line " + std::to_string(LineOf(e.offset())) + ": " + e.what());
        }
    }

private:
    std::string name_;
    std::string text_;
    pugi::xml_document tree_;
};

// An element of no document yet: writers build one, callers copy it into their tree.
class XElement {
public:
    explicit XElement(const char* name);
    pugi::xml_node node() const { return node_; }
    pugi::xml_node* operator->() const { return &node_; }
    // Appends a copy of this element to `parent`, returning the copy.
    pugi::xml_node AppendTo(pugi::xml_node parent) const { return parent.append_copy(node_); }
    // The element as indented XML text with a declaration, as the game writes files.
    std::string ToDocumentText() const;

private:
    std::unique_ptr<pugi::xml_document> doc_;
    mutable pugi::xml_node node_;  // a handle; writing through it changes doc_
};

namespace xml {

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

// Shortest text that reads back to the same float, "." separator, "INF"/"-INF"/"NaN".
std::string FormatFloat(float value);
// "True"/"False".
inline const char* FormatBoolCapital(bool value) { return value ? "True" : "False"; }
// "true"/"false".
inline const char* FormatBool(bool value) { return value ? "true" : "false"; }

}  // namespace xml
}  // namespace game
