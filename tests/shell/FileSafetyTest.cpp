// The player's files against what the outside world puts in their place: files that
// cannot be read, links, FIFOs and folders, saves that fail, and saves killed midway.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <random>
#include <thread>

#include "testing/TestFiles.h"
#include "kit/FileAccess.h"
#include "kit/KControls.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "common/GameFiles.h"
#include "common/Prefs.h"
#include "shell/Shell.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/KitKeys.h"

namespace fs = std::filesystem;

namespace shelltest {
namespace {

constexpr uid_t kNobody = 65534;

// Names left beside the game's files while they are written.
std::vector<std::string> TemporaryFilesUnder(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name.ends_with(".new")) left.push_back(entry.path().string());
    }
    return left;
}

class FileSafetyTest : public ShellTest {
protected:
    // What the game does with its files from start to shutdown, in a child process
    // (as another user when asked and when this one is root, whom permissions do not
    // stop). Returns the shutdown's report of failed saves.
    std::string LoadAndSaveEverything(bool asOtherUser) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            if (asOtherUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
            LoadPrefs();
            LoadHighScores();
            SavePrefs();
            SaveHighScores();
            const std::string report = TakeFailedSavesReport();
            const bool written = write(pipeEnds[1], report.data(), report.size()) == ssize_t(report.size());
            _exit(written ? 0 : 3);
        }
        close(pipeEnds[1]);
        std::string report;
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
        close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return report;
    }
    // Lets another user work in the program folder (the fixture's folders are private).
    void OpenFoldersToEveryone() {
        chmod(fs::path(programFolder).parent_path().c_str(), 0755);
        chmod(programFolder.c_str(), 0777);
        chmod(Program("data").c_str(), 0777);
    }
};

std::vector<uint8_t> MarkedTable(uint8_t mark) {
    std::vector<uint8_t> bytes(324, mark);
    for (int entry = 0; entry < 9; ++entry) bytes[size_t(entry) * 36 + 31] = 0;  // names end in their field
    return bytes;
}

TEST_F(FileSafetyTest, AFileThatCouldNotBeReadIsKeptAndItsSaveIsReported) {
    enum class Kind { NoPermission, Fifo, Folder };
    struct Case {
        const char* file;
        Kind kind;
    } cases[] = {
        {"prefs.raw", Kind::NoPermission}, {"data/s60", Kind::NoPermission}, {"prefs.raw", Kind::Fifo},
        {"data/smil", Kind::Fifo},         {"prefs.raw", Kind::Folder},      {"data/srelx", Kind::Folder},
    };
    const std::vector<uint8_t> held = MarkedTable('h');
    OpenFoldersToEveryone();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const char* name : {"prefs.raw", "data/s60", "data/s5mn", "data/smil", "data/srelx"})
            fs::remove_all(Program(name));
        const std::string path = Program(c.file);
        if (c.kind == Kind::NoPermission) {
            WriteBytes(path, held);
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
        } else if (c.kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
        } else {
            ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
        }
        // A FIFO must not stop the load: this returns at once.
        const std::string report = LoadAndSaveEverything(c.kind == Kind::NoPermission);
        EXPECT_NE(report.find(path + ": not replaced"), std::string::npos) << report;

        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        if (c.kind == Kind::NoPermission) {
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, 0u);
            EXPECT_EQ(ReadBytes(path), held);
        } else {
            EXPECT_EQ(c.kind == Kind::Fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode), true);
        }
        // The rest of the save goes on as usual.
        if (std::string(c.file) != "prefs.raw") {
            EXPECT_EQ(ReadBytes(Program("prefs.raw")).size(), 16u);
        }
        EXPECT_EQ(ReadBytes(Program("data/s5mn")).size(), 324u);
        EXPECT_TRUE(TemporaryFilesUnder(programFolder).empty());
    }
}

TEST_F(FileSafetyTest, SavesGoThroughSymbolicLinksToTheRealFile) {
    const std::string elsewhere = fs::path(programFolder).parent_path().string() + "/elsewhere";
    fs::create_directories(elsewhere + "/deeper");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string real;                                        // the file finally named
    } cases[] = {
        {"absolute", {{Program("prefs.raw"), elsewhere + "/prefs"}}, elsewhere + "/prefs"},
        {"relative", {{Program("prefs.raw"), "../elsewhere/prefs"}}, elsewhere + "/prefs"},
        {"chain",
         {{Program("prefs.raw"), "../elsewhere/hop"}, {elsewhere + "/hop", "deeper/prefs"}},
         elsewhere + "/deeper/prefs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Program("prefs.raw"));
        for (const auto& [link, target] : c.links) {
            fs::remove(link);
            fs::create_symlink(target, link);
        }
        WriteBytes(c.real, {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
        LoadPrefs();
        EXPECT_EQ(Prefs::volume, 40);
        Prefs::volume = 70;
        SavePrefs();
        EXPECT_TRUE(fs::is_symlink(Program("prefs.raw")));
        EXPECT_EQ(ReadBytes(c.real), (std::vector<uint8_t>{70, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(TemporaryFilesUnder(programFolder).empty());
        EXPECT_TRUE(TemporaryFilesUnder(elsewhere).empty());
        EXPECT_TRUE(FailedSaves().empty());
        fs::remove(c.real);
    }
    // A link whose file does not exist yet: the save makes the file it names.
    fs::remove(Program("data/s60"));
    fs::create_symlink(elsewhere + "/s60", Program("data/s60"));
    SaveHighScores();
    EXPECT_TRUE(fs::is_symlink(Program("data/s60")));
    EXPECT_EQ(ReadBytes(elsewhere + "/s60").size(), 324u);
}

TEST_F(FileSafetyTest, AFailedSaveIsToldOnceAtShutdownAndTheOldFileStays) {
    const std::vector<uint8_t> old = MarkedTable('o');
    WriteBytes(Program("data/s60"), old);
    // The new table cannot be made beside the old one.
    fs::create_directory(testfiles::SaveTemporaryOf(Program("data/s60")));
    Headless::SetPresentHook([](int presents) {
        if (presents >= 3) testkeys::SetKitKey(KKey::Escape, true);
    });
    EXPECT_EQ(RunZirp(), 0);
    Headless::SetPresentHook(nullptr);
    EXPECT_EQ(ReadBytes(Program("data/s60")), old);
    EXPECT_EQ(ReadBytes(Program("data/s5mn")).size(), 324u);
    int told = 0;
    for (const auto& box : Headless::MessageBoxes()) {
        if (box.caption != "Zirp could not save") continue;
        ++told;
        EXPECT_NE(box.text.find(Program("data/s60") + ": its new copy " +
                                testfiles::SaveTemporaryOf(Program("data/s60")) + " cannot be made: Is a directory"),
                  std::string::npos)
            << box.text;
        EXPECT_EQ(box.text.find("s5mn"), std::string::npos) << box.text;
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(FailedSaves().empty());  // told once, then forgotten
}

// Saves killed at any moment leave the old file or the new one, whole; what they
// leave at the temporary names is gone after the next save.
TEST_F(FileSafetyTest, SavesKilledMidwayLeaveWholeFilesAndTheNextSaveClearsUp) {
    const std::vector<uint8_t> tableA = MarkedTable('a'), tableB = MarkedTable('b');
    WriteBytes(Program("data/s60"), tableA);
    std::mt19937 random(12);
    int leftovers = 0;
    pid_t child = 0;
    for (int round = 0; round < 60; ++round) {
        child = fork();
        if (child == 0) {
            for (uint8_t turn = 0;; ++turn) {
                HighScoreTable table;
                DecodeHighScoreTable((turn % 2 ? tableB : tableA).data(), 324, table);
                SaveHighScoreFile(table, "data\\s60");
                Prefs::volume = turn;
                SavePrefs();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::vector<uint8_t> now = ReadBytes(Program("data/s60"));
        ASSERT_TRUE(now == tableA || now == tableB) << "round " << round;
        const size_t prefsBytes = ReadBytes(Program("prefs.raw")).size();
        ASSERT_TRUE(prefsBytes == 0 || prefsBytes == 16) << "round " << round;
        leftovers += int(TemporaryFilesUnder(programFolder).size());
    }
    // A leftover that the kills may or may not have made: one of each, for certain,
    // beside a live process's own, which stays.
    WriteBytes(testfiles::SaveTemporaryOf(Program("prefs.raw"), child), {1, 2, 3});
    WriteBytes(testfiles::SaveTemporaryOf(Program("data/s5mn"), child), {4, 5, 6});
    const std::string live = testfiles::SaveTemporaryOf(Program("data/s5mn"), getppid());
    WriteBytes(live, {7});
    SavePrefs();
    SaveHighScores();
    EXPECT_EQ(TemporaryFilesUnder(programFolder), std::vector<std::string>{live});
    EXPECT_EQ(ReadBytes(Program("prefs.raw")).size(), 16u);
    EXPECT_EQ(ReadBytes(Program("data/s5mn")).size(), 324u);
    RecordProperty("temporary files left by kills", leftovers);
    std::printf("%d temporary files left by 60 killed saves\n", leftovers);
}

// Starts a game process that waits for the start signal, then runs work; it ends
// with 0 when every save succeeded and says on stderr which failed otherwise.
pid_t StartGame(const int (&startSignal)[2], const std::function<void()>& work) {
    const pid_t child = fork();
    if (child != 0) return child;
    close(startSignal[1]);
    char go;
    if (read(startSignal[0], &go, 1) < 0) _exit(2);  // the parent closing its end starts everyone
    work();
    const std::string report = TakeFailedSavesReport();
    _exit(report.empty() ? 0 : 1);
}

// Without reaping it: EndedWell still finds its status.
bool StillRunning(pid_t game) {
    siginfo_t info = {};
    return waitid(P_PID, id_t(game), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool EndedWell(pid_t game) {
    int status = 0;
    return waitpid(game, &status, 0) == game && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two games quitting at once, over and over: neither is told a save failed, and a
// reader never finds a file shorter than its whole size.
TEST_F(FileSafetyTest, TwoGamesSavingAtOnceNeverFailNorShowAPartFile) {
    const std::vector<std::pair<std::string, size_t>> files = {{Program("prefs.raw"), 16},
                                                               {Program("data/s60"), 324},
                                                               {Program("data/srelx"), 324},
                                                               {Current("fullscreen.stt"), 1}};
    LoadPrefs();
    SavePrefs();
    SaveHighScores();
    SaveWindowMode();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t games[2];
    for (int g = 0; g < 2; ++g) {
        games[g] = StartGame(start, [g] {
            LoadPrefs();
            LoadHighScores();
            for (int round = 0; round < 150; ++round) {
                Prefs::volume = g * 1000 + round;
                SaveHighScores();
                SavePrefs();
                SaveWindowMode();
            }
        });
    }
    close(start[0]);
    close(start[1]);
    std::vector<std::string> partFiles;
    int looks = 0;
    for (bool running = true; running; ++looks) {
        running = false;
        for (pid_t game : games) running = running || StillRunning(game);
        for (const auto& [path, size] : files) {
            const size_t seen = ReadBytes(path).size();
            if (seen != size) partFiles.push_back(path + ": " + std::to_string(seen) + " bytes");
        }
    }
    EXPECT_TRUE(EndedWell(games[0]));
    EXPECT_TRUE(EndedWell(games[1]));
    EXPECT_EQ(partFiles, std::vector<std::string>{});
    EXPECT_GT(looks, 10);  // the files were read while the games saved, not once after
    EXPECT_EQ(TemporaryFilesUnder(programFolder), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFilesUnder(currentFolder), std::vector<std::string>{});
    const uint32_t volume = GetLittleEndian(ReadBytes(Program("prefs.raw")).data());
    EXPECT_TRUE(volume == 149 || volume == 1149) << volume;  // one game's last, whole
}

// Both games win a place and quit together: the table keeps both, once each.
TEST_F(FileSafetyTest, TwoGamesQuittingTogetherKeepBothTheirPlaces) {
    const HighScoreTable before = highScoreTables[3];  // what both games start from
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        fs::remove(Program("data/srelx"));
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t games[2];
        const char* names[2] = {"first", "second"};
        for (int g = 0; g < 2; ++g) {
            games[g] = StartGame(start, [&, g] {
                LoadHighScores();
                PlayState::mode = GameMode::Relaxed;
                Prefs::difficulty = 1;
                PlayState::result = 5000u + uint32_t(g);
                PlayState::nameEntered = false;
                InsertHighScore(names[g]);
                SaveHighScores();
            });
        }
        close(start[0]);
        close(start[1]);
        EXPECT_TRUE(EndedWell(games[0]));
        EXPECT_TRUE(EndedWell(games[1]));
        HighScoreTable table;
        const std::vector<uint8_t> bytes = ReadBytes(Program("data/srelx"));
        ASSERT_EQ(bytes.size(), 324u);
        DecodeHighScoreTable(bytes.data(), bytes.size(), table);
        char first[kHighScoreNameBytes + 1], second[kHighScoreNameBytes + 1], third[kHighScoreNameBytes + 1];
        CopyEntryName(table.entries[3], first);
        CopyEntryName(table.entries[4], second);
        CopyEntryName(table.entries[5], third);
        EXPECT_STREQ(first, "second");
        EXPECT_EQ(table.entries[3].score, 5001u);
        EXPECT_STREQ(second, "first");
        EXPECT_EQ(table.entries[4].score, 5000u);
        EXPECT_STREQ(third, before.entries[3].name);  // the old first place
        EXPECT_EQ(table.entries[5].score, before.entries[3].score);
        EXPECT_EQ(std::memcmp(&table.entries[0], &before.entries[0], 3 * sizeof(HighScoreEntry)), 0);
    }
}

}  // namespace
}  // namespace shelltest
