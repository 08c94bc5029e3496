// The XML handling shared by every reader and writer of the game's documents. Reading is
// the engine's strict reader (engine/core/XmlReader.h) under the names the catalogue code
// uses; writing is detached elements the writers build and copy into their trees.
//
// A missing required item or a value that does not parse throws XmlFormatError naming the
// element; XmlDocument::Read turns it into a CatalogueError, "document:line: what".
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/XmlReader.h"

namespace game {

// Something wrong in one element, before the document it came from is known.
using XmlFormatError = engine::XmlNodeError;
// A document that cannot be read: names the document, the line and what is wrong.
using CatalogueError = engine::XmlError;
using XmlDocument = engine::XmlFile;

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

// The strict readers (RequiredInt, ChildBool, ParseFloat, ...) are the engine's.
using namespace engine::xml;

// Shortest text that reads back to the same float, "." separator, "INF"/"-INF"/"NaN".
std::string FormatFloat(float value);
// "True"/"False".
inline const char* FormatBoolCapital(bool value) { return value ? "True" : "False"; }
// "true"/"false".
inline const char* FormatBool(bool value) { return value ? "true" : "false"; }

}  // namespace xml
}  // namespace game
