#pragma once
// Pictures: immutable bitmaps shared by value, read from the program's own resources.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class Picture {
public:
    Picture() = default;  // no picture

    // A picture compiled into the program, by its resource path (e.g. ":/pictures/disc1.bmp").
    // An unknown path gives an empty picture.
    static Picture FromResource(const std::string& path);

    bool IsEmpty() const { return !impl_; }
    int WidthPixels() const;
    int HeightPixels() const;
    // 0xRRGGBB of one pixel; 0 outside the picture or for an empty picture.
    uint32_t PixelAt(int x, int y) const;

    // Two pictures are the same when they share one bitmap.
    bool operator==(const Picture& other) const { return impl_ == other.impl_; }

    struct Impl;
    const Impl* impl() const { return impl_.get(); }

private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace rt
