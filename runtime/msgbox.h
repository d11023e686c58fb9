#pragma once
// Modal message boxes with the platform's style and answer codes.
#include <cstdint>
#include <string>

namespace rt {

// Button sets.
inline constexpr int16_t vbOKOnly = 0;
inline constexpr int16_t vbOKCancel = 1;
inline constexpr int16_t vbYesNo = 4;

// Answers.
inline constexpr int16_t vbOK = 1;
inline constexpr int16_t vbCancel = 2;
inline constexpr int16_t vbYes = 6;
inline constexpr int16_t vbNo = 7;

// Shows a modal box without an icon, the first button the default; blocks until answered.
// An empty title shows the application's title. Escape answers Cancel or No.
int16_t MsgBox(const std::string& prompt, int16_t buttons = vbOKOnly, const std::string& title = "");

}  // namespace rt
