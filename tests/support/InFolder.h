// InFolder: the working folder moved for a scope. Plays write their pictures relative to
// the build folder, as `heelcraft --headless --script` run from there does.
#pragma once

#include <filesystem>

namespace testing_support {

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

}  // namespace testing_support
