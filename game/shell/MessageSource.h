// MessageSource: where the alert and the popup take their texts: the numbered messages
// and the log-in prompt of the current language. The language component provides them;
// the menus read them through this interface, so the shell needs no localisation code.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The English texts of the numbered messages, the fallback for any message a language
// document does not have.
// Entry 6 is reserved; 7 and 8 are the questions asked before a design is deleted and
// before the game is left.
inline constexpr std::array<std::string_view, 9> kEnglishMessages = {
    "SUCCESSFULLY LOGING",
    "IMAGE POSTED",
    "NO VIDEO",
    "REMOVE ALL?",
    "NO MORE MONEY",
    "NO SPACE AROUND CURRENT ACCESSORY",
    "",
    "DELETE THIS DESIGN?",
    "DO YOU WANT TO EXIT?"};
inline constexpr int kRemoveAllMessage = 3;
inline constexpr int kDeleteDesignMessage = 7;
inline constexpr int kExitMessage = 8;
inline constexpr std::string_view kEnglishLogIn = "LOG IN";
// The popup over an exported 3D file, before the place it went to.
inline constexpr std::string_view kEnglishExportSaved = "3D FILE SAVED TO";

class MessageSource {
public:
    virtual ~MessageSource() = default;
    virtual const std::vector<std::string>& Messages() const = 0;
    virtual std::string LogInText() const = 0;
    virtual std::string ExportSavedText() const { return std::string(kEnglishExportSaved); }
};

}  // namespace game
