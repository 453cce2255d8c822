// The generator makes the same bytes every time, and the files the build put
// beside the program are exactly what it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/art/ArtFiles.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;
using namespace arttest;

namespace {

// Keys are paths relative to root, so trees made in different folders compare by name. Folders get
// no entry of their own.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadAll(entry.path().string());
    return files;
}

fs::path RunGenerator(const testfiles::TempFolder& folder, const std::string& tag) {
    fs::path out = folder.Path() / tag;
    std::string command = std::string("'") + ZIRP_ARTGEN_PATH + "' '" + out.string() + "' '" + ZIRP_HELP_SOURCE + "'";
    // A fatal assertion needs a void function, so a failed run is only recorded here and the
    // caller goes on with whatever tree was written.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

TEST(ArtGenerator, SameBytesTwiceAndSameAsTheBuild) {
    testfiles::TempFolder folder("art");
    auto a = Tree(RunGenerator(folder, "first")), b = Tree(RunGenerator(folder, "second"));
    // Without this floor, two empty trees would compare equal and the test would pass on nothing.
    ASSERT_GT(a.size(), 40u);
    ASSERT_EQ(a.size(), b.size());
    // With equal counts, finding each name of a in b proves both hold the same names, so no pass
    // the other way is needed.
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
    }
    for (const auto& [name, bytes] : a) {
        std::vector<uint8_t> built = ReadAll(BinDir() + "/" + name);
        EXPECT_TRUE(bytes == built) << name << " in the build differs from a fresh run";
    }
}

}  // namespace
