#pragma once
#include <string>

// The SQLite file of a service that runs beside the game (the backend stand-in, the simulated
// store), named by the setting `settingKey`: ":memory:", an absolute path, or a file in the data
// folder (made when missing). An empty setting is `defaultFile`.
std::string LocalServiceDatabase(const std::string& settingKey, const std::string& defaultFile);
