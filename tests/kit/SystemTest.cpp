// Where the game's files live, the precise clock, boxes, links and the logger.
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "KitTestSupport.h"
#include "kit/KLogger.h"
#include "kit/KSystem.h"

namespace {

class SystemTest : public testing::Test {
protected:
    void SetUp() override { Headless::Reset(); }
    void TearDown() override { Headless::Reset(); }
};

TEST_F(SystemTest, MakePathBuildsBesideTheProgram) {
    Headless::SetProgramFolder("/games/zirp");
    KSystem::FindProgramFolder();
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"data\\menu.tga", "/games/zirp/data/menu.tga"},
        {"/data/s60", "/games/zirp/data/s60"},
        {"\\data\\smil", "/games/zirp/data/smil"},
        {":prefs.raw", "/games/zirp/prefs.raw"},
        {"data/audio\\click.wav", "/games/zirp/data/audio/click.wav"},
        {"//twice", "/games/zirp//twice"},  // only one leading character is dropped
        {"", "/games/zirp/"},
    };
    for (const auto& c : cases) EXPECT_STREQ(KSystem::MakePath(c.name), c.path) << c.name;

    const char* first = KSystem::MakePath("data\\a");
    const char* second = KSystem::MakePath("data\\b");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "/games/zirp/data/b");

    // a backslash in the folder's own name is part of that name
    Headless::SetProgramFolder("/home/me/odd\\name");
    KSystem::FindProgramFolder();
    EXPECT_STREQ(KSystem::MakePath("data\\menu.tga"), "/home/me/odd\\name/data/menu.tga");
}

TEST_F(SystemTest, MakePathTakesDeepFoldersAndRefusesToCutAPath) {
    std::string deep = "/" + std::string(300, 'd');
    Headless::SetProgramFolder(deep);
    KSystem::FindProgramFolder();
    EXPECT_EQ(std::string(KSystem::MakePath("data\\menu.tga")), deep + "/data/menu.tga");
    // a path cut short would open some other file: it names none instead
    std::string tooLong(PATH_MAX, 'x');
    EXPECT_STREQ(KSystem::MakePath(tooLong.c_str()), "");
}

// The game run from a folder laid out as a build folder, as an installed prefix, or as
// a build folder it may not write to: where its data and the player's files are.
TEST_F(SystemTest, PlayersFilesStayInTheBuildFolderAndGoPerUserWhenInstalled) {
    namespace fs = std::filesystem;
    testfiles::TempFolder dir{"places"};
    const std::string home = dir.File("home");
    Headless::SetUserDataHome(home);
    struct Case {
        const char* layout;
        std::string program, data;  // data: the folder holding data/
        bool readOnly, installed;
    } cases[] = {
        {"build folder", dir.File("build/bin"), dir.File("build/bin"), false, false},
        {"installed", dir.File("prefix/bin"), dir.File("prefix/bin/") + ZIRP_INSTALLED_DATA_FROM_PROGRAM, false, true},
        {"read-only build folder", dir.File("copy/bin"), dir.File("copy/bin"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fs::create_directories(c.program);
        fs::create_directories(c.data + "/data");
        if (c.readOnly) {
            fs::permissions(c.program, fs::perms::owner_read | fs::perms::owner_exec);
            // root writes anywhere: a folder it may not write to does not exist for it
            if (access(c.program.c_str(), W_OK) == 0) continue;
        }
        Headless::SetProgramFolder(c.program);
        KSystem::FindProgramFolder();
        EXPECT_EQ(KSystem::IsInstalled(), c.installed);
        EXPECT_EQ(std::string(KSystem::MakePath("data\\menu.tga")), fs::canonical(c.data).string() + "/data/menu.tga");
        const std::string prefs = KSystem::MakeUserPath("prefs.raw");
        const std::string table = KSystem::MakeUserPath("data\\s60");
        const std::string windowChoice = KSystem::MakeStartFolderPath("fullscreen.stt");
        if (c.installed) {
            EXPECT_EQ(prefs, home + "/zirp/prefs.raw");
            EXPECT_EQ(table, home + "/zirp/data/s60");
            EXPECT_TRUE(fs::is_directory(home + "/zirp/data"));  // made, so the table can be saved
            EXPECT_EQ(windowChoice, home + "/zirp/fullscreen.stt");
        } else {
            EXPECT_EQ(prefs, c.program + "/prefs.raw");
            EXPECT_EQ(table, c.program + "/data/s60");
            EXPECT_EQ(windowChoice, "fullscreen.stt");  // the folder the game started from
        }
        fs::permissions(c.program, fs::perms::owner_all);
        fs::remove_all(home);
    }
}

TEST_F(SystemTest, PreciseMillisecondsCountOnAcrossTheCounterWrap) {
    KSystem::InitPreciseTimer();
    const struct {
        uint64_t counterUs;
        uint32_t ms;
    } cases[] = {
        {0, 0},
        {1999, 1},
        {(uint64_t(1) << 32) + 5000, uint32_t(((uint64_t(1) << 32) + 5000) / 1000)},  // past 32 bits of counter
        {(uint64_t(1) << 32) * 1000 + 7000, 7},                     // the milliseconds themselves wrap at 2^32
        {uint64_t(1) << 60, uint32_t((uint64_t(1) << 60) / 1000)},  // x 1000 would overflow 64 bits
    };
    for (const auto& c : cases) {
        Headless::SetClockUs(c.counterUs);
        EXPECT_EQ(KSystem::GetPreciseMilliseconds(), c.ms) << c.counterUs;
    }
    Headless::SetClockUs(12345678);
    EXPECT_EQ(KSystem::GetMilliseconds(), 12345u);
}

TEST_F(SystemTest, ErrorBoxAndLinksReachThePlatformUnchanged) {
    KSystem::ErrorBox("Caption first", "then the text");
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(Headless::MessageBoxes()[0].caption, "Caption first");
    EXPECT_EQ(Headless::MessageBoxes()[0].text, "then the text");
    const char* link = "mailto:someone@example.org?subject=\"a b\"; rm -rf x";
    EXPECT_TRUE(KSystem::OpenLink(link));
    ASSERT_EQ(Headless::OpenedLinks().size(), 1u);
    EXPECT_EQ(Headless::OpenedLinks()[0], link);
}

TEST_F(SystemTest, LoggerWritesFourFilesOnlyWhenOn) {
    testfiles::TempFolder dir{"kit"};
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const char* names[] = {"infos.log", "errors.log", "fatals.log", "debug.log"};
    {
        KLogger off(false);
        off.LogError("nothing");
        EXPECT_FALSE(off.IsOn());
    }
    for (const char* name : names) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    kittest::WriteBytes("infos.log", std::vector<uint8_t>(50, 'o'));  // a last run's log is cut, not added to
    {
        KLogger on(true);
        EXPECT_TRUE(on.IsOn());
        on.LogInfo("i");
        on.LogError("ee");
        on.LogFatal("fff");
        on.LogDebug("dddd");
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(std::filesystem::exists(names[i])) << names[i];
        EXPECT_EQ(std::filesystem::file_size(names[i]), uintmax_t(i + 1)) << names[i];
    }
    std::filesystem::current_path(previous);
}

}  // namespace
