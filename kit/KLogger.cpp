// The kit's four log files; a logger made switched off opens and writes nothing.
#include "kit/KLogger.h"

namespace {
const char* const kLogFileNames[4] = {"infos.log", "errors.log", "fatals.log", "debug.log"};
}

KLogger::KLogger(bool on) {
    if (!on) {
        return;
    }
    for (int channel = 0; channel < 4; ++channel) {
        files_[channel] = std::fopen(kLogFileNames[channel], "w");
    }
}

KLogger::~KLogger() {
    for (std::FILE*& file : files_) {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
}

void KLogger::LogInfo(const char* text) { Write(0, text); }
void KLogger::LogError(const char* text) { Write(1, text); }
void KLogger::LogFatal(const char* text) { Write(2, text); }
void KLogger::LogDebug(const char* text) { Write(3, text); }

void KLogger::Write(int channel, const char* text) {
    std::FILE* file = files_[channel];
    if (file == nullptr || text == nullptr) {
        return;
    }
    std::fputs(text, file);
    // A log is read after a crash: nothing may wait in the buffer.
    std::fflush(file);
}
