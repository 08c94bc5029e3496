#include "game/catalogue/Xml.h"

#include <cmath>
#include <sstream>

#include "engine/core/TextValues.h"

namespace game {

// The document is on the heap so that node_ stays valid when the XElement is moved.
XElement::XElement(const char* name) : doc_(std::make_unique<pugi::xml_document>()) {
    node_ = doc_->append_child(name);
}

std::string XElement::ToDocumentText() const {
    std::ostringstream out;
    doc_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out).str();
}

namespace xml {

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return engine::ShortestText(value);
}

}  // namespace xml
}  // namespace game
