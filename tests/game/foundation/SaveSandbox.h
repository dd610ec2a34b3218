/*
 * Gives a test its own data folder, device, clock and log sink, and takes them away again. The
 * constructor puts them in place before it resets the run state, and the destructor resets once
 * more while they still stand, then clears the global pointers and deletes the folder. Those
 * globals point into this object, so two sandboxes must not overlap in time and one must outlive
 * the code that uses them. Tests reach the save file through the folder, call Restart to act as a
 * new run, and look in errors for what was logged.
 */
#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunState.h"
#include "core/Log.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "platform/Clock.h"
#include "platform/FakeDevice.h"
#include "platform/Settings.h"

// A fresh data folder, a fake device and clock, and the run-wide state reset (RunState::Reset) on
// the way in and out; error lines are collected instead of printed.
class SaveSandbox {
public:
    // 2026-12-26T10:00:00Z
    static constexpr int64_t kStartSeconds = 1798279200;

    SaveSandbox() : folder_(MakeFolder()), device_(folder_), clock_(eng::FromUnixSeconds(kStartSeconds)) {
        eng::SetCurrentDevice(&device_);
        eng::SetCurrentClock(&clock_);
        // The old values are noted before the lines below overwrite some of them.
        for (const char* key : kKeptSettings) kept_.push_back(eng::GameSettings().GetString(key));
        eng::GameSettings().Set("dataDir", std::string());
        eng::GameSettings().Set("language", std::string("system"));
        RunState::Reset();
        // The sink keeps this object's address and drops lines below Error.
        previousSink_ = eng::Log::SetSink([this](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
        eng::Log::SetQuiet(true);
    }
    ~SaveSandbox() {
        eng::Log::SetQuiet(false);
        // The sink goes back before the reset, so lines logged by the reset no longer reach this
        // object.
        eng::Log::SetSink(previousSink_);
        RunState::Reset();
        for (size_t i = 0; i < kept_.size(); ++i) eng::GameSettings().Set(kKeptSettings[i], kept_[i]);
        // The clock and device are members and die right after this body, so the globals must stop
        // pointing at them first.
        eng::SetCurrentClock(nullptr);
        eng::SetCurrentDevice(nullptr);
        std::error_code ec;
        // The error_code form reports a failed delete without throwing; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(folder_, ec);
    }
    // A copy would leave the sink and the global device and clock pointing at the first object.
    // Deleting the copy also rules out moving.
    SaveSandbox(const SaveSandbox&) = delete;
    SaveSandbox& operator=(const SaveSandbox&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    eng::FakeDevice& device() { return device_; }
    eng::FakeClock& clock() { return clock_; }
    std::filesystem::path SaveFile() const { return folder_ / "DefaultCompany.PuzzleGame.savedata.json"; }

    // Forgets the store in memory, as a new run would.
    void Restart() {
        // The folder, device and clock stay, so what was written to disk is there for the next
        // load. The collected errors stay too.
        SaveData::Reset();
        UserData::ResetForTest();
    }

    // Reads the raw bytes. A file that cannot be opened gives an empty string, so check that it
    // exists when the difference matters.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        // Replaces the whole file. The stream is a temporary, so the file is flushed and closed by
        // the end of this statement.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Names of the files in the data folder other than the save file itself.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path() != SaveFile()) names.push_back(entry.path().filename().string());
        // The directory is listed in no fixed order, so the names are sorted to let tests compare
        // them with a plain list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Looks in every error since the sandbox was made or since the test last cleared the list.
    bool ErrorMentions(const std::string& word) const {
        for (const auto& e : errors)
            if (e.find(word) != std::string::npos) return true;
        return false;
    }
    // Matches the end of a line, so anything may stand before the text: "abc saved" matches
    // "saved". The size check comes first because the unsigned subtraction would wrap on a shorter
    // line.
    bool LoggedLine(const std::string& text) const {
        for (const auto& line : Loggeer::logList)
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }

    std::vector<std::string> errors;

private:
    // Text settings a test may change; put back afterwards.
    static constexpr const char* kKeptSettings[] = {"dataDir",   "language",  "saveAesKey",
                                                    "saveAesIV", "saveMaker", "saveProduct"};

    // The process id keeps parallel runs apart, and the counter keeps sandboxes within one process
    // apart. A folder left by an earlier process with the same id is removed first.
    static std::filesystem::path MakeFolder() {
        static std::atomic<unsigned> counter{0};
        auto path = std::filesystem::temp_directory_path() /
                    ("puzzle-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }

    // Must stay declared before the device, which is built from it: members are initialised in
    // this order.
    std::filesystem::path folder_;
    eng::FakeDevice device_;
    eng::FakeClock clock_;
    eng::Log::Sink previousSink_;
    // Runs in step with kKeptSettings: value i belongs to key i.
    std::vector<std::string> kept_;
};
