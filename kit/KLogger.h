// The kit's log files: four channels, opened only when switched on.
#pragma once

#include <cstdio>

class KLogger {
public:
    explicit KLogger(bool on);  // on: creates infos.log, errors.log, fatals.log, debug.log
    ~KLogger();
    void LogInfo(const char* text);
    void LogError(const char* text);
    void LogFatal(const char* text);
    void LogDebug(const char* text);
    bool IsOn() const { return files_[0] != nullptr; }

private:
    void Write(int channel, const char* text);
    std::FILE* files_[4] = {nullptr, nullptr, nullptr, nullptr};
};
