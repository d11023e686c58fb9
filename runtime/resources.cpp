#include "runtime/resources.h"

#include <QFile>
#include <QString>

namespace rt {

// Custom resources live at ":/custom/<TYPE>/<id>", the type in upper case.
std::optional<std::vector<uint8_t>> LoadResData(int id, const std::string& type) {
    QFile file(QStringLiteral(":/custom/%1/%2").arg(QString::fromStdString(type).toUpper()).arg(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace rt
