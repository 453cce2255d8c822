// A private folder under the system's temporary folder, removed with all it holds
// when the object goes. ctest runs tests as parallel processes, so every folder
// gets a name of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testfiles {

class TempFolder {
public:
    // tag shows in the folder's name, for whoever finds one left by a crash.
    explicit TempFolder(const std::string& tag = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / ("zirp-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder: " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    // The path of name inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testfiles
