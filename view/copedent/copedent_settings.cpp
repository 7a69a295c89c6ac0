#include "copedent_settings.h"

#include "copedent/io.h"
#include "view/qt_text.h"

#include <QFile>
#include <QSettings>
#include <QString>

namespace tolvane::view {

namespace {

// One kind and one value, so that remembering anything forgets the rest.
const QString KindKey = QStringLiteral("copedent/kind");
const QString ValueKey = QStringLiteral("copedent/value");
const QString PresetKind = QStringLiteral("preset");
const QString FileKind = QStringLiteral("file");
const QString CopedentKind = QStringLiteral("copedent");

// Written through at once: a choice that cannot be kept is known while the
// person who made it is still there to be told.
bool remember(QSettings& settings, const QString& kind, const QVariant& value) {
    settings.setValue(KindKey, kind);
    settings.setValue(ValueKey, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::filesystem::path pathOf(const QByteArray& bytes) {
    return std::filesystem::path(bytes.toStdString());
}

// A name kept as text reads well in the settings file; one that does not
// survive the trip through text is kept as its bytes.
QVariant storedPath(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    const QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) == bytes)
        return text;
    return bytes;
}

QByteArray storedPathBytes(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return QFile::encodeName(value.toString());
}

std::string presetList() {
    std::string names;
    for (const copedent::Copedent* preset : copedent::presets())
        names += (names.empty() ? "" : ", ") + preset->name;
    return names;
}

// A preset's name, else a file's path; a value that is neither names both
// kinds, as a mistyped preset ("standard") is the likelier slip.
std::string loadNamedOrFile(CopedentHost& host, const QByteArray& value) {
    const std::string bytes = value.toStdString();
    if (copedent::presetNamed(bytes))
        return host.choosePreset(bytes);
    const std::filesystem::path path = pathOf(value);
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() ==
        std::filesystem::file_type::not_found)
        return "no preset or file \"" + bytes + "\"; presets: " + presetList();
    return host.openFile(path);
}

std::string loadRemembered(CopedentHost& host, const QString& kind, const QVariant& value) {
    if (kind == PresetKind)
        return host.choosePreset(value.toString().toStdString());
    if (kind == FileKind)
        return host.openFile(pathOf(storedPathBytes(value)));
    if (kind == CopedentKind) {
        const copedent::LoadResult result =
            copedent::readJson(value.toString().toStdString(), "the copedent used last time");
        if (!result)
            return std::string(result.error());
        host.restore(result.value());
        return {};
    }
    return "\"" + kind.toStdString() + "\" is not a kind of copedent Tolvane remembers";
}

} // namespace

bool rememberPreset(QSettings& settings, const QString& name) {
    return remember(settings, PresetKind, name);
}

bool rememberFile(QSettings& settings, const std::filesystem::path& path) {
    return remember(settings, FileKind, storedPath(path));
}

bool rememberCopedent(QSettings& settings, const copedent::Copedent& copedent) {
    return remember(settings, CopedentKind, qText(copedent::toJson(copedent)));
}

QString startupCopedent(CopedentHost& host, QSettings* settings,
                        const QByteArray& commandLineValue) {
    if (!commandLineValue.isEmpty()) {
        const std::string error = loadNamedOrFile(host, commandLineValue);
        if (error.empty())
            return {};
        return QStringLiteral("The copedent given on the command line could not be loaded, so "
                              "Tolvane starts with %1.\n\n%2")
            .arg(qText(host.copedent().name), qText(error));
    }
    if (!settings)
        return {};
    const QString kind = settings->value(KindKey).toString();
    if (kind.isEmpty())
        return {};
    const std::string error = loadRemembered(host, kind, settings->value(ValueKey));
    if (error.empty())
        return {};
    settings->remove(KindKey);
    settings->remove(ValueKey);
    settings->sync();
    QString message = QStringLiteral("The copedent used last time could not be loaded, so "
                                     "Tolvane starts with %1.\n\n%2")
                          .arg(qText(host.copedent().name), qText(error));
    if (settings->status() != QSettings::NoError)
        message += QStringLiteral("\n\nThe settings file %1 cannot be written, so this is said "
                                  "again at the next start.")
                       .arg(settings->fileName());
    return message;
}

} // namespace tolvane::view
