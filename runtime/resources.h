#pragma once
// Custom resources compiled into the program, read by type and id.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The bytes of the custom resource of this type and id; type names compare without regard
// to case. Empty when there is no such resource.
std::optional<std::vector<uint8_t>> LoadResData(int id, const std::string& type);

}  // namespace rt
