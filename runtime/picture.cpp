#include "runtime/picture.h"

#include <map>

#include "runtime/qt_internal.h"

namespace rt {

Picture Picture::FromResource(const std::string& path) {
    // Each stored picture is read once and shared by every control that shows it. Never
    // destroyed, so no bitmap is freed after the toolkit at the end of the process.
    static auto& loaded = *new std::map<std::string, std::shared_ptr<const Impl>>;
    Picture picture;
    if (path.empty()) return picture;
    if (auto found = loaded.find(path); found != loaded.end()) {
        picture.impl_ = found->second;
        return picture;
    }
    QImage image(QString::fromStdString(path));
    if (image.isNull()) return picture;
    auto impl = std::make_shared<Impl>();
    impl->image = image.convertToFormat(QImage::Format_RGB32);
    picture.impl_ = impl;
    loaded.emplace(path, impl);
    return picture;
}

int Picture::WidthPixels() const { return impl_ ? impl_->image.width() : 0; }
int Picture::HeightPixels() const { return impl_ ? impl_->image.height() : 0; }

uint32_t Picture::PixelAt(int x, int y) const {
    if (!impl_ || !impl_->image.valid(x, y)) return 0;
    // Drops the alpha byte: 0xFF112233 becomes 0x112233.
    return impl_->image.pixel(x, y) & 0xFFFFFF;
}

}  // namespace rt
