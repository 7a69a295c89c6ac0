#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tolvane::entry {

namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Show this help and exit."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("Show the version and exit."));
const QCommandLineOption kCopedent(QStringLiteral("copedent"),
                                   QStringLiteral("Start with the copedent of this name, or the "
                                                  "one in this file."),
                                   QStringLiteral("NAME|FILE"));

// One parser for both readings and for the help, so that they cannot drift.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Shows where the notes lie on the ten strings of a pedal steel guitar.\n"
                       "Qt's own options, such as -platform, -style and -reverse, work too."));
    // "-reverse" read as short options would be -r -e -v ...: a version
    // request. Single-dash words stay whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    parser.addOption(kCopedent);
}

// The parser reads text, and a file's name is bytes that need not be text.
// Read as Latin-1, each byte is one character and comes back unchanged; the
// options themselves are ASCII and read the same.
QStringList asLatin1(const QByteArrayList& arguments) {
    QStringList list;
    for (const QByteArray& argument : arguments)
        list.append(QString::fromLatin1(argument));
    return list;
}

// Text read as Latin-1 back to what a person reads.
QString shown(const QString& latin1) {
    return QString::fromLocal8Bit(latin1.toLatin1());
}

} // namespace

CommandLine readCommandLine(const QByteArrayList& arguments, QtOptions qtOptions) {
    QCommandLineParser parser;
    describe(parser);
    const bool parsed = parser.parse(asLatin1(arguments));

    CommandLine result;
    if (parser.isSet(kHelp)) {
        result.action = CommandLine::Action::ShowHelp;
        return result;
    }
    if (parser.isSet(kVersion)) {
        result.action = CommandLine::Action::ShowVersion;
        return result;
    }
    result.copedent = parser.value(kCopedent).toLatin1();
    if (qtOptions == QtOptions::MayRemain)
        return result;

    if (!parsed) {
        result.action = CommandLine::Action::Fail;
        result.error = shown(parser.errorText());
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Fail;
        result.error = QStringLiteral("Unexpected argument '%1'.")
                           .arg(shown(parser.positionalArguments().constFirst()));
    } else if (parser.isSet(kCopedent) && result.copedent.isEmpty()) {
        result.action = CommandLine::Action::Fail;
        result.error = QStringLiteral("--copedent needs a name or a file.");
    }
    return result;
}

QString versionText() {
    return QStringLiteral("tolvane %1").arg(QStringLiteral(TOLVANE_VERSION));
}

QString helpText() {
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

} // namespace tolvane::entry
