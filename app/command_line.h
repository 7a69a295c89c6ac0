// The command line of the tolvane executable: its own options (--help,
// --version, --copedent) read with QCommandLineParser. Qt's options
// (-platform, -style, -reverse, ...) are QApplication's business: it takes
// them out of argv when it starts, so the strict reading happens after that,
// while --help and --version are answered before, where no display is needed.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace tolvane::entry {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    QByteArray copedent; // --copedent's NAME or FILE as its bytes, empty when not given
    QString error;       // what was wrong, for Action::Fail
};

// Exit status for a command line that cannot be used.
inline constexpr int kUsageExitStatus = 2;

// Reads the arguments (the program's name first), as the bytes the program
// was given: a file's name need not be text. When Qt's own options may
// still be among them, unknown options and stray arguments are let through:
// only the help and version requests and --copedent are read.
enum class QtOptions { MayRemain, Removed };
CommandLine readCommandLine(const QByteArrayList& arguments, QtOptions qtOptions);

// "tolvane 0.1.0"
QString versionText();

// The usage with every option of the program. Needs a QCoreApplication (for
// the program's name in the usage line).
QString helpText();

} // namespace tolvane::entry
