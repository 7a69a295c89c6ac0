#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tolvane::view {

namespace {

// Unbuffered, a short write shows at once: a buffered one can be lost in the
// flush at commit, which then renames a truncated file into place. Writing on
// after a short write brings out its reason (a full disk, a size limit).
QString saveWhole(QSaveFile& file, std::string_view bytes) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    while (!bytes.empty()) {
        const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0) {
            QString why = file.errorString();
            file.cancelWriting();
            return why;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

std::string writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    // A file's name is bytes; Qt's are text decoded the platform's way.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path.native()));
    QSaveFile file(name);
    if (const QString why = saveWhole(file, bytes); !why.isEmpty())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(name), why).toStdString();
    return {};
}

} // namespace tolvane::view
