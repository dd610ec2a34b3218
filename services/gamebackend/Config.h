#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace gamebackend {

enum class LogLevel { Info, Warning, Error };
using LogSink = std::function<void(LogLevel, const std::string&)>;
// UTC now in milliseconds since 1970-01-01.
using UtcClockMs = std::function<int64_t()>;

// Run-time values the caller takes from its settings. Secrets live only here, never in the
// master data file, the code or a log line.
struct ServiceConfig {
    std::string clientId;
    std::string clientSecret;
    // Key id -> key material (text) for stamp-sheet signatures.
    std::map<std::string, std::string> keyMaterial;
    // Enciphers account passwords at rest (they must be retrievable for the take-over).
    std::string passwordCipherKey;
    // A file path, or ":memory:".
    std::string databasePath = ":memory:";
    // Ticks that pass before a call's result is delivered; 0 delivers at the next Tick.
    int latencyFrames = 0;
    // Empty: the system clock.
    UtcClockMs clock;
    // Empty: warnings and errors go to stderr. Info lines trace grants and sessions.
    LogSink log;
    // The store's Ed25519 public key (URL-safe Base64): store receipts are checked with it.
    std::string storePublicKey;
    // A receipt older than this is refused: the store has refunded it by then.
    int64_t receiptLifetimeMs = 3LL * 24 * 60 * 60 * 1000;
    // PBKDF2 rounds for take-over passwords.
    int takeOverHashIterations = 10000;
};

}  // namespace gamebackend
