/*
 * Stands in for a real device by recording accepted URLs and providing a data folder, which is
 * temporary if none was given.
 */
#include "platform/FakeDevice.h"

#include <unistd.h>

#include <atomic>

#include "core/Log.h"
#include "platform/Files.h"

namespace eng {

FakeDevice::FakeDevice(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

FakeDevice::~FakeDevice() {
    // A folder the caller passed in is left alone.
    if (!ownsFolder_) return;
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataFolder_, ec);
}

bool FakeDevice::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("refused to open \"" + url + "\": not an http(s) address");
        return false;
    }
    openedUrls_.push_back(url);
    return true;
}

std::filesystem::path FakeDevice::DataFolder() {
    if (dataFolder_.empty()) {
        // The process id separates concurrent runs, the counter devices within one.
        static std::atomic<unsigned> counter{0};
        std::error_code ec;
        dataFolder_ = std::filesystem::temp_directory_path(ec) /
                      ("puzzle-fake-device-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        ownsFolder_ = true;
    }
    Files::CreateDirectories(dataFolder_);
    return dataFolder_;
}

}  // namespace eng
