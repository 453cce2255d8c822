// prefs.raw beside the program and fullscreen.stt in the current folder.
#include <sys/stat.h>

#include <filesystem>

#include "common/Prefs.h"
#include "testing/TestFiles.h"
#include "tests/shell/ShellTestSupport.h"

namespace shelltest {
namespace {

// Each value becomes four bytes, lowest first, whatever the host's byte order. The cast to
// uint32_t lets negative values shift as plain bit patterns: 500 gives F4 01 00 00 and -1 gives FF
// FF FF FF.
std::vector<uint8_t> Le(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return bytes;
}

using SettingsTest = ShellTest;

TEST_F(SettingsTest, NoPrefsFileKeepsDefaultsAndShutdownCreatesSixteenBytes) {
    LoadPrefs();
    EXPECT_EQ(Prefs::volume, 100);
    EXPECT_EQ(Prefs::mode, 0);
    EXPECT_EQ(Prefs::difficulty, 1);
    EXPECT_EQ(Prefs::scoreTab, 0);
    SavePrefs();
    EXPECT_EQ(ReadBytes(Program("prefs.raw")), Le({100, 0, 1, 0}));
    // Saving goes through a temporary file, which must be gone once SavePrefs returns.
    EXPECT_FALSE(Exists(testfiles::SaveTemporaryOf(Program("prefs.raw"))));
}

// One prefs.raw content and what the four fields must hold after loading it; the numbers stand in
// the order the file stores them.
struct PrefsCase {
    const char* what;
    std::vector<uint8_t> file;
    int32_t volume, mode, difficulty, scoreTab;
};

TEST_F(SettingsTest, ReadsUpToSixteenBytesOverTheFieldsAndClampsModeAndDifficulty) {
    // The bytes are 28 00 00 00 02 00. The mode's two missing high bytes keep the zeros of its
    // default, so it reads as 2.
    std::vector<uint8_t> sixBytes = Le({40});
    sixBytes.insert(sixBytes.end(), {2, 0});  // only the low bytes of the mode
    // Fields the file does not reach expect their defaults 100, 0, 1, 0. Mode is held to 0..3 and
    // difficulty to 0..2, while the score tab passes through unchanged.
    const PrefsCase cases[] = {
        {"whole file", Le({50, 2, 0, 3}), 50, 2, 0, 3},
        {"eight bytes: volume and mode only", Le({50, 2}), 50, 2, 1, 0},
        {"six bytes: part of the mode", sixBytes, 40, 2, 1, 0},
        {"empty file", {}, 100, 0, 1, 0},
        {"longer file: the rest is ignored", Le({7, 1, 2, 1, 99}), 7, 1, 2, 1},
        {"difficulty 3", Le({100, 0, 3, 0}), 100, 0, 2, 0},
        {"difficulty 7", Le({100, 0, 7, 0}), 100, 0, 2, 0},
        {"difficulty -1", Le({100, 0, -1, 0}), 100, 0, 0, 0},
        {"mode 4", Le({100, 4, 1, 0}), 100, 3, 1, 0},
        {"mode 9", Le({100, 9, 1, 0}), 100, 3, 1, 0},
        {"mode -1", Le({100, -1, 1, 0}), 100, 0, 1, 0},
        {"volume 500 and tab 9 as they are", Le({500, 0, 1, 9}), 500, 0, 1, 9},
        {"volume far out of range is held where twice it still fits", Le({INT32_MAX, 0, 1, 0}), 1 << 24, 0, 1, 0},
        {"negative volume far out of range", Le({INT32_MIN, 0, 1, 0}), -(1 << 24), 0, 1, 0},
    };
    for (const PrefsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A short file leaves fields untouched, so values from the case before would show through:
        // the empty file expects 100 and 0 right after a case that loaded 40 and 2.
        ResetPrefs();
        WriteBytes(Program("prefs.raw"), c.file);
        LoadPrefs();
        EXPECT_EQ(Prefs::volume, c.volume);
        EXPECT_EQ(Prefs::mode, c.mode);
        EXPECT_EQ(Prefs::difficulty, c.difficulty);
        EXPECT_EQ(Prefs::scoreTab, c.scoreTab);
    }
}

TEST_F(SettingsTest, SavedPrefsReadBackTheSame) {
    Prefs::volume = 5;
    Prefs::mode = 3;
    Prefs::difficulty = 2;
    Prefs::scoreTab = -7;
    SavePrefs();
    // Wipes the values set above, so the matches below can only come from the file.
    ResetPrefs();
    LoadPrefs();
    EXPECT_EQ(Prefs::volume, 5);
    EXPECT_EQ(Prefs::mode, 3);
    EXPECT_EQ(Prefs::difficulty, 2);
    EXPECT_EQ(Prefs::scoreTab, -7);
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFile) {
    const std::vector<uint8_t> old = Le({30, 1, 1, 1});
    WriteBytes(Program("prefs.raw"), old);
    WriteBytes(Current("fullscreen.stt"), {0});
    // The temporary files cannot be made: a folder holds their names.
    std::filesystem::create_directory(testfiles::SaveTemporaryOf(Program("prefs.raw")));
    std::filesystem::create_directory(testfiles::SaveTemporaryOf(Current("fullscreen.stt")));
    Prefs::volume = 90;
    // Both settings now differ from what is on disk, so a write that went through after all would
    // show in the bytes.
    windowed = 1;
    SavePrefs();
    SaveWindowMode();
    EXPECT_EQ(ReadBytes(Program("prefs.raw")), old);
    EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{0});
}

TEST_F(SettingsTest, ReplacingTheFileLeavesAnOpenReaderItsOldBytes) {
    // Written whole and renamed over: a reader holding the old file never sees half of the new.
    WriteBytes(Program("prefs.raw"), Le({30, 1, 1, 1}));
    // Opened before the save, so this handle stays with the old file. The byte is read only after
    // SavePrefs: 30 is the low byte of the old volume, where an overwrite in place could show 90.
    std::FILE* reader = std::fopen(Program("prefs.raw").c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    Prefs::volume = 90;
    SavePrefs();
    uint8_t first = 0;
    ASSERT_EQ(std::fread(&first, 1, 1, reader), 1u);
    std::fclose(reader);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(ReadBytes(Program("prefs.raw"))[0], 90);
}

// The read byte serves twice: it is what windowed must hold after loading and what saving must put
// back.
struct WindowModeCase {
    const char* what;
    std::vector<uint8_t> file;  // empty: no file
    uint8_t read;
};

TEST_F(SettingsTest, WindowModeIsOneByteWrittenBackAsItWasRead) {
    const WindowModeCase cases[] = {
        {"no file: windowed", {}, 1},
        {"0: full screen", {0}, 0},
        {"2 counts as windowed and stays 2", {2}, 2},
        {"extra bytes are ignored", {0, 1, 1}, 0},
    };
    for (const WindowModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends by saving, so a file from the one before may be here. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(Current("fullscreen.stt"));
        if (!c.file.empty()) WriteBytes(Current("fullscreen.stt"), c.file);
        // Starting from 1 means the cases with 0 and 2 pass only if the byte is really taken from
        // the file.
        windowed = 1;
        LoadWindowMode();
        EXPECT_EQ(windowed, c.read);
        SaveWindowMode();
        EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{c.read});
    }
}

TEST_F(SettingsTest, AnotherCurrentFolderHasItsOwnWindowModeButTheSamePrefs) {
    WriteBytes(Current("fullscreen.stt"), {0});
    Prefs::volume = 60;
    SavePrefs();
    const std::string other = Current("other");
    std::filesystem::create_directory(other);
    // The window mode's file is looked up in whatever folder is current at the time, unlike
    // prefs.raw. TearDown goes back to the earlier folder, so nothing is restored here.
    std::filesystem::current_path(other);
    windowed = 1;
    LoadWindowMode();
    EXPECT_EQ(windowed, 1);
    SaveWindowMode();
    EXPECT_EQ(ReadBytes(other + "/fullscreen.stt"), std::vector<uint8_t>{1});
    // Current() builds on the path stored by SetUp, so it still names the first folder, whose 0
    // must survive the save made in the other one.
    EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{0});
    ResetPrefs();
    LoadPrefs();
    EXPECT_EQ(Prefs::volume, 60);
}

}  // namespace
}  // namespace shelltest
