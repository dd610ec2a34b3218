/*
 * Replaces the log's sink for as long as the object lives and stores each line with its level in
 * the order logged, so that a test can ask afterwards what was reported.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

// Collects the platform log lines of a test and keeps them off standard error.
class CapturedLog {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    CapturedLog() {
        eng::Log::SetQuiet(true);
        // The sink holds `this`, so the object must stay at one address until the destructor has
        // put the earlier sink back; hence no copying.
        previous_ = eng::Log::SetSink([this](eng::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }
    ~CapturedLog() {
        eng::Log::SetSink(std::move(previous_));
        eng::Log::SetQuiet(false);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> Errors() const { return Of(eng::LogLevel::Error); }
    std::vector<std::string> Infos() const { return Of(eng::LogLevel::Info); }
    // Error lines holding `part`.
    int ErrorsWith(const std::string& part) const {
        // Counts lines, not occurrences: a line holding `part` twice adds one, and an empty `part`
        // matches each error line.
        int n = 0;
        for (auto& e : Errors())
            if (e.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string ErrorText() const {
        std::string all;
        for (auto& e : Errors()) all += e + "\n";
        return all;
    }

    std::vector<Line> lines;

private:
    std::vector<std::string> Of(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    eng::Log::Sink previous_;
};
