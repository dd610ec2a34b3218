#pragma once
// The transaction wrapper shared by the Service's source files.
#include <exception>
#include <string>

#include "gamebackend/Crypto.h"
#include "gamebackend/Service.h"
#include "gamebackend/ServiceError.h"

namespace gamebackend {

// Tokens are stored only as hashes: a copy of the database cannot act as anyone.
inline std::string TokenHash(const std::string& token) { return crypto::Hex(crypto::Sha256(token)); }

template <class T, class F>
Result<T> Service::Transact(const char* operation, F&& body) {
    if (!available_) return Result<T>::Fail(MakeError(ErrorKind::Unavailable, "backend service is unavailable"));
    try {
        Database::Transaction tx(db_);
        AdvanceClock();
        T value = body();
        StoreClock();
        tx.Commit();
        return Result<T>::Ok(std::move(value));
    } catch (const ServiceError& e) {
        KeepClockAfterRollback();
        if (e.error().kind == ErrorKind::Internal)
            Log(LogLevel::Error, std::string(operation) + " failed: " + e.error().FullText());
        return Result<T>::Fail(e.error());
    } catch (const std::exception& e) {
        KeepClockAfterRollback();
        Log(LogLevel::Error, std::string(operation) + " failed: " + e.what());
        return Result<T>::Fail(MakeError(ErrorKind::Internal, "internal error"));
    }
}

}  // namespace gamebackend
