/*
 * Keeps the last chosen copedent as a kind and a value, and puts one in force at start.
 * startupCopedent() tries the command line first and, if one is given there, leaves the settings
 * unread; otherwise the stored kind decides how the value is read: as a preset's name, a path or
 * JSON. Failures travel up as text, empty for success, and become the message it returns.
 */
#include "copedent_settings.h"

#include "copedent/io.h"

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

void remember(QSettings& settings, const QString& kind, const QString& value) {
    settings.setValue(KindKey, kind);
    settings.setValue(ValueKey, value);
}

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path pathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// A preset's name, else a file's path.
std::string loadNamedOrFile(CopedentHost& host, const QString& value) {
    const std::string utf8 = value.toStdString();
    if (copedent::presetNamed(utf8))
        return host.choosePreset(utf8);
    return host.openFile(pathOf(value));
}

std::string loadRemembered(CopedentHost& host, const QString& kind, const QString& value) {
    if (kind == PresetKind)
        return host.choosePreset(value.toStdString());
    if (kind == FileKind)
        return host.openFile(pathOf(value));
    if (kind == CopedentKind) {
        const copedent::LoadResult result =
            copedent::readJson(value.toStdString(), "the copedent used last time");
        // An unreadable text ends here, before the host is touched, so the copedent in force
        // stays.
        if (!result)
            return std::string(result.error());
        host.apply(result.copedent());
        return {};
    }
    // A kind that is none of the three counts as a failure, so the caller removes it like any
    // other.
    return "\"" + kind.toStdString() + "\" is not a kind of copedent Tolvane remembers";
}

} // namespace

void rememberPreset(QSettings& settings, const QString& name) {
    remember(settings, PresetKind, name);
}

void rememberFile(QSettings& settings, const QString& path) {
    remember(settings, FileKind, path);
}

void rememberCopedent(QSettings& settings, const copedent::Copedent& copedent) {
    remember(settings, CopedentKind, qText(copedent::toJson(copedent)));
}

QString startupCopedent(CopedentHost& host, QSettings& settings, const QString& commandLineValue) {
    if (!commandLineValue.isEmpty()) {
        const std::string error = loadNamedOrFile(host, commandLineValue);
        if (error.empty())
            return {};
        // The name is read after the failed attempt, so it is that of the copedent still in force.
        return QStringLiteral("The copedent given on the command line could not be loaded, so "
                              "Tolvane starts with %1.\n\n%2")
            .arg(qText(host.copedent().name), qText(error));
    }
    // A missing key reads as an empty text, which means that nothing is remembered and is no
    // error.
    const QString kind = settings.value(KindKey).toString();
    if (kind.isEmpty())
        return {};
    const std::string error = loadRemembered(host, kind, settings.value(ValueKey).toString());
    if (error.empty())
        return {};
    // Both keys go together, and sync() writes that out before the message is returned.
    settings.remove(KindKey);
    settings.remove(ValueKey);
    settings.sync();
    return QStringLiteral("The copedent used last time could not be loaded, so Tolvane starts "
                          "with %1.\n\n%2")
        .arg(qText(host.copedent().name), qText(error));
}

} // namespace tolvane::view
