/*
 * Gives tests two scoped helpers: one owns a scratch folder on disk, the other diverts the log
 * into memory. Both take effect in the constructor and undo it in the destructor, so a test keeps
 * the object alive for as long as it needs the effect.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Log.h"

namespace eng::test {

// A fresh folder under the system temp folder, removed at the end of the test.
class TestFolder {
public:
    TestFolder() {
        // The process id keeps apart test processes running side by side, and the counter keeps
        // apart folders within one process.
        static std::atomic<unsigned> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("puzzle-platform-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // With an error code remove_all() reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the original still uses it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file (creating its folders) with exactly these bytes.
    void Write(const std::string& relative, const std::string& bytes) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// Collects error lines while alive and keeps them off standard error.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, which is why the class cannot be copied.
        previous_ = Log::SetSink([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error)
                errors.push_back(text);
            else
                infos.push_back(text);
        });
        Log::SetQuiet(true);
    }
    ~LogCapture() {
        Log::SetQuiet(false);
        // From here on the log no longer calls the lambda, whose object is about to go away.
        Log::SetSink(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool ErrorMentions(const std::string& word) const {
        for (const auto& e : errors)
            if (e.find(word) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;
    std::vector<std::string> infos;

private:
    Log::Sink previous_;
};

}  // namespace eng::test
