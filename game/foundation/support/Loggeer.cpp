/*
 * Sends text to the platform log; DebugLog, which the red variant wraps, also stores it in a
 * capped list.
 */
#include "foundation/support/Loggeer.h"

#include "core/Log.h"

void Loggeer::DebugLog(const std::string& text) {
    eng::Log::Info(text);
    ++lineCount_;
    // After 5001 lines the list runs from "#2#" to "#5001#".
    logList.push_back("#" + std::to_string(lineCount_) + "# " + text);
    while (logList.size() > kMaxLines) logList.pop_front();
}

void Loggeer::DebugLogTextRed(const std::string& text) { DebugLog("<color=red>" + text + "</color>"); }

void Loggeer::ErrorLog(const std::string& text) { eng::Log::Error(text); }

void Loggeer::ResetForTest() {
    logList.clear();
    lineCount_ = 0;
}
