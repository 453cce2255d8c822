// The presses and releases a platform hears, turned into what the game's polls see.
#include "kit/platform/shared/InputLatch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Runs a script of words on a fresh latch of inputs a..z and returns what its polls
// answered, one digit each: "+a" the device presses a, "-a" releases it, "a?" polls a,
// "a!" asks whether a press of a that was seen is still held, "|" shows a frame.
std::string RunScript(const std::string& script) {
    InputLatch latch(26);
    std::istringstream words(script);
    std::string word, answers;
    while (words >> word) {
        if (word == "|") {
            latch.NextFrame();
        } else if (word[0] == '+' || word[0] == '-') {
            latch.Change(word[1] - 'a', word[0] == '+');
        } else if (word[1] == '?') {
            answers += latch.Poll(word[0] - 'a') ? '1' : '0';
        } else {
            answers += latch.SeenPressHeld(word[0] - 'a') ? '1' : '0';
        }
    }
    return answers;
}

TEST(InputLatch, EveryPressIsSeenOnceAndInItsOrder) {
    const struct {
        const char* what;
        const char* script;
        const char* answers;
    } cases[] = {
        {"a tap between two polls is held at the next, once", "a? | +a -a a? a? a?", "0100"},
        {"two taps between two polls are two presses", "a? | +a -a +a -a a? a? a? a?", "01010"},
        {"a held key is held until its release", "a? | +a a? a? | a? -a a?", "01110"},
        {"a release waits only for its press to be seen", "a? | +a a? -a a?", "010"},
        {"a key never polled holds nothing up", "a? | +s +a -a -s a? | a?", "010"},
        {"a tap of a key never polled is gone", "+a -a a?", "0"},
        // Typing faster than the frames: the game takes one key a frame.
        {"watched keys typed between frames come one a frame",
         "a? b? c? | +a -a +b -b +c -c a? b? c? | a? b? c? | a? b? c? | a? b? c?", "000 100 010 001 000"},
        {"a release is not held up by another key's waiting press", "a? b? | +a a? +b -a a? b? | b?", "00 1 00 1"},
        {"a key the game stopped polling no longer holds its release", "a? | | | +a -a | a?", "00"},
        {"a key the game stopped polling no longer holds later presses", "a? b? | +a a? -a +a | b? | b? | +b b?",
         "00 1 0 0 1"},
        // The wait for a release: the press that came while waiting is the next poll's.
        {"a wait sees only the press already seen", "a? | +a a? a! -a a! +a a! a? | a?", "0 11 0 01 1"},
        {"a press never polled is not waited on", "a? | +a a! a?", "001"},
    };
    for (const auto& c : cases) {
        std::string expected = c.answers;
        std::erase(expected, ' ');  // spaces only group the answers by frame
        EXPECT_EQ(RunScript(c.script), expected) << c.what << ": " << c.script;
    }
}

TEST(InputLatch, ForgottenKeysStayUpUntilPressedAgain) {
    InputLatch latch(4);
    latch.Change(1, true);
    latch.Change(2, true);
    ASSERT_TRUE(latch.Poll(1));
    latch.Forget(0, 2);
    EXPECT_FALSE(latch.Poll(1));
    EXPECT_FALSE(latch.DeviceHeld(1));
    EXPECT_TRUE(latch.Poll(2)) << "outside the range forgotten";
    latch.Change(1, false);  // the release of the key forgotten is no news
    latch.NextFrame();
    EXPECT_FALSE(latch.Poll(1));
    latch.Change(1, true);
    EXPECT_TRUE(latch.Poll(1));
}

TEST(InputLatch, AGameThatNeverPollsDoesNotPileUpNews) {
    InputLatch latch(2);
    ASSERT_FALSE(latch.Poll(0));
    // The key is watched and each press waits for its poll: more news than the latch
    // keeps, the oldest taken as they were.
    for (int i = 0; i < 2000; ++i) latch.Change(0, i % 2 == 0);
    latch.Change(1, true);
    EXPECT_TRUE(latch.DeviceHeld(1));
    // Every news kept is still taken in order, and the last word stands.
    std::string answers;
    for (int frame = 0; frame < 400; ++frame, latch.NextFrame()) answers += latch.Poll(0) ? '1' : '0';
    EXPECT_NE(answers.find('1'), std::string::npos);
    EXPECT_FALSE(latch.Poll(0));
    EXPECT_TRUE(latch.Poll(1));
}

TEST(InputLatch, InputsOutsideTheRangeAreNeverHeld) {
    InputLatch latch(3);
    for (int input : {-1, 3, 1000}) {
        latch.Change(input, true);
        EXPECT_FALSE(latch.Poll(input)) << input;
        EXPECT_FALSE(latch.SeenPressHeld(input)) << input;
        EXPECT_FALSE(latch.DeviceHeld(input)) << input;
    }
}

}  // namespace
