#pragma once

#include <cstdint>
#include <string_view>

// The save-store calls of the retention screens, safe when no store is installed (the value is then
// the fallback and a save is dropped with an error line).
namespace retention_store {

bool LoadBool(std::string_view key, bool fallback);
std::int32_t LoadInt(std::string_view key, std::int32_t fallback);
void SaveBool(std::string_view key, bool value);
void SaveInt(std::string_view key, std::int32_t value);

}  // namespace retention_store
