// The copedent a person last put in force, kept in the settings from one run
// to the next, and the choice of the copedent to start with. What is kept is
// a preset's name, a file's absolute path, or, for a copedent that lives in
// no file (edited, or pasted from a chart), the copedent itself as the JSON
// of its file. The settings object is always the caller's, so tests and the
// driver never reach a person's own settings.
//
// A file's name is bytes, not text: it is kept as its exact bytes, so that a
// name that is not UTF-8 still finds its file at the next start.
#pragma once

#include "copedent_host.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

class QSettings;

namespace tolvane::view {

// Each returns whether what it remembers reached the settings file, so that
// it comes back at the next start; false when the file cannot be written.
[[nodiscard]] bool rememberPreset(QSettings& settings, const QString& name);
[[nodiscard]] bool rememberFile(QSettings& settings, const std::filesystem::path& path);
[[nodiscard]] bool rememberCopedent(QSettings& settings, const copedent::Copedent& copedent);

// Puts in force the copedent to start with: the command line's (a preset's
// name, else a file's path, as the bytes it was given) when one is given,
// otherwise the remembered one (none without settings). Returns what went
// wrong, in words for the person at the window, or an empty text when nothing
// did; the copedent already in force (Classic at start) then stays. A
// remembered copedent that fails is forgotten, so that the next start does
// not say it again; a failing command line leaves the remembered one alone.
QString startupCopedent(CopedentHost& host, QSettings* settings,
                        const QByteArray& commandLineValue = {});

} // namespace tolvane::view
