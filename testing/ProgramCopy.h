// A copy of the program's folders for a run of its own: every file of data/ and
// resources/ linked one by one, so that what the run saves lands in the copy and
// never in the build.
#pragma once

#include <filesystem>

namespace testfiles {

inline void LinkProgramFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    for (const char* folder : {"data", "resources"}) {
        fs::create_directories(to / folder);
        for (const auto& entry : fs::recursive_directory_iterator(from / folder)) {
            const fs::path target = to / fs::relative(entry.path(), from);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
}

}  // namespace testfiles
