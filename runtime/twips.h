#pragma once
// Measures of the layout: the game's layouts and positions are in twips.
namespace rt {

inline constexpr int TwipsPerPixel = 15;

constexpr int ToPixels(double twips) { return static_cast<int>(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double ToTwips(double pixels) { return pixels * TwipsPerPixel; }

}  // namespace rt
