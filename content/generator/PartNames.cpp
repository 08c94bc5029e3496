#include "content/generator/PartNames.h"

#include <set>
#include <tuple>

#include "content/generator/ShoeScale.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/model/PartObjectNames.h"

namespace content {

namespace {

namespace names = game::part_names;

class Collector {
public:
    std::vector<PartObject> objects;

    // The first object under a name wins and later ones are dropped whole, even if their kind or
    // part differs. Bare soles can meet this: their names use only the built-in sole's name and
    // the heel's part entry, so two back soles with an equal entry give one object, shaped by the
    // first.
    void Add(PartObject o) {
        auto key = std::make_tuple(o.height, o.groupNode(), o.position, o.name);
        if (!seen_.insert(key).second) return;
        objects.push_back(std::move(o));
    }

private:
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen_;
};

}  // namespace

std::vector<PartObject> FormPartObjects(const Catalogue& cat) {
    Collector c;
    for (const HeelHeight& hh : kHeelHeights) {
        const std::string H(hh.name);
        const bool high = H == game::kHighHeels;
        for (std::string_view kindName : game::kShoeKinds) {
            const std::string kind(kindName);
            const auto& fronts = cat.frontShoes.at(kind);
            const auto& backs = cat.backShoes.at(kind);
            const bool boots = std::string(kind) == "boots";
            // A front upper shows a middle side only when some back upper asks for it.
            bool anyLeft = false, anyRight = false;
            for (auto& b : backs) {
                anyLeft |= b.middleLeft;
                anyRight |= b.middleRight;
            }
            for (const CataloguePart& f : fronts) {
                for (std::size_t i = 0; i < f.parts.size(); ++i) {
                    PartObject o{H,  f.groupName,         "Front", "", PieceKind::FrontUpper,
                                 &f, static_cast<int>(i), f.pointy};
                    if (boots) {
                        o.kind = PieceKind::BootUpper;
                        o.name = names::Boot(f.objectName, H, f.parts[i]);
                    } else {
                        o.name = names::Front(f.objectName, H, f.parts[i]);
                    }
                    c.Add(o);
                }
                if (boots) continue;
                for (int side = 0; side < 2; ++side) {
                    if (!(side ? anyRight : anyLeft)) continue;
                    const bool right = side == 1;
                    c.Add({H, f.groupName, "Middle",
                           names::Side(f.objectName, H, right, f.middleName, true),
                           PieceKind::MiddleInside, &f, 0, f.pointy, right});
                    c.Add({H, f.groupName, "Middle",
                           names::Side(f.objectName, H, right, f.middleName, false),
                           PieceKind::MiddleOut, &f, 0, f.pointy, right});
                }
                if (anyLeft || anyRight)
                    for (std::size_t i = 0; i < f.partsMiddle.size(); ++i)
                        c.Add({H, f.groupName, "Front",
                               names::Front(f.objectName, H, f.partsMiddle[i]),
                               PieceKind::MiddlePiece, &f, static_cast<int>(i), f.pointy});
            }
            for (const CataloguePart& b : backs)
                for (std::size_t i = 0; i < b.parts.size(); ++i)
                    c.Add({H, b.groupName, "Back", names::Back(b.objectName, H, b.parts[i]),
                           PieceKind::BackUpper, &b, static_cast<int>(i)});
        }

        // Catalogue front soles are offered at "HighHeels" only; the lower heights list
        // the two built-in soles, whose platform one has no pieces of its own.
        if (high)
            for (const CataloguePart& s : cat.frontSoles)
                for (std::size_t i = 0; i < s.parts.size(); ++i)
                    for (bool pointy : {false, true})
                        c.Add({H, s.groupName, "Front",
                               names::FrontSole(s.objectName, H, s.parts[i], pointy),
                               PieceKind::PlatformSole, &s, static_cast<int>(i), pointy});

        for (const CataloguePart& b : cat.backSoles)
            for (std::size_t i = 0; i < b.parts.size(); ++i) {
                const int idx = static_cast<int>(i);
                if (high) {
                    c.Add({H, b.groupName, "Back", names::Back(b.objectName, H, b.parts[i]),
                           PieceKind::HeelOnly, &b, idx});
                } else {
                    for (bool pointy : {false, true})
                        c.Add({H, b.groupName, "Back",
                               names::LowSole(b.objectName, H, b.parts[i], pointy),
                               PieceKind::SoleAndHeel, &b, idx, pointy});
                }
                // The sole without platform borrows the heel's part list.
                for (bool pointy : {false, true})
                    c.Add({H, kBuiltInSoleGroup, "Front",
                           names::FrontSole(kBuiltInSoleName, H, b.parts[i], pointy),
                           PieceKind::BareSoleAndHeel, &b, idx, pointy});
            }
    }
    return std::move(c.objects);
}

}  // namespace content
