/*
 * Builds the Help menu and what its three actions open: a guide window, a modal table of keys and
 * an about box. The key table's data starts in windowShortcuts, which walks the window's actions
 * and shortcuts; the small text helpers turn each action into a menu path, with a note where the
 * key works in one part only. The guide window is made on first use and shown again after that,
 * while the table is gathered afresh at each opening. The version and the guide's candidate paths
 * are copied into the handlers, so the caller's facts need not outlive the call.
 */
#include "help_menu.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvane::view {

namespace {

// A menu's or an action's text as a person reads it: no mnemonic marks, no
// trailing dots.
QString plain(QString text) {
    // A doubled ampersand stands for a real one, so it is set aside under a control character
    // before the single marks go: "Save && E&xit..." ends as "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// The menu that lists the action. A submenu's own action belongs to the
// submenu too, and the menu bar's overflow lists the bar's menus untitled:
// neither is where a person finds it.
QMenu* menuOf(const QAction* action) {
    for (QObject* owner : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(owner);
        if (menu && menu != action->menu() && !menu->title().isEmpty())
            return menu;
    }
    // Null ends the climb in placeOf: the action is listed in no titled menu.
    return nullptr;
}

// "File > Export > Fretboard as Picture": the menus an action sits in.
QString placeOf(const QAction* action) {
    QString place = plain(action->text());
    // Climbs from the innermost menu outwards, putting each title in front. An action in no menu
    // keeps its bare text.
    for (const QMenu* menu = menuOf(action); menu; menu = menuOf(menu->menuAction()))
        place = plain(menu->title()) + QStringLiteral(" > ") + place;
    return place;
}

// Where a key works only in one part of the window, the table says which.
QString whereOf(const QAction* action) {
    if (action->shortcutContext() != Qt::WidgetShortcut &&
        action->shortcutContext() != Qt::WidgetWithChildrenShortcut)
        return {};
    for (QObject* owner : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(owner);
        // A menu is a widget too and would pass for the part of the window, so menus are skipped.
        // The returned text begins with a space because the caller appends it directly to the
        // place.
        if (widget && !qobject_cast<QMenu*>(widget) && !widget->accessibleName().isEmpty())
            return QStringLiteral(" (in the %1)").arg(widget->accessibleName());
    }
    return {};
}

class ShortcutsDialog : public QDialog {
public:
    explicit ShortcutsDialog(QWidget& window) : QDialog(&window) {
        setObjectName(QStringLiteral("shortcutsDialog"));
        setWindowTitle(tr("Keyboard shortcuts"));
        // Gathered before the table and buttons exist: the dialog is already a child of the
        // window, so the search reaches into it as well.
        const QList<ShortcutRow> rows = windowShortcuts(window);
        auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, this);
        table->setObjectName(QStringLiteral("shortcutsTable"));
        table->setAccessibleName(tr("Keyboard shortcuts"));
        table->setHorizontalHeaderLabels({tr("Key"), tr("What it does")});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Tab then moves on to the Close button instead of stepping from cell to cell.
        table->setTabKeyNavigation(false);
        for (int row = 0; row < rows.size(); ++row) {
            table->setItem(row, 0, new QTableWidgetItem(rows[row].key));
            table->setItem(row, 1, new QTableWidgetItem(rows[row].what));
        }
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        // Close has the reject role, so the button box reports it as rejected, not accepted.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(table);
        layout->addWidget(buttons);
        resize(460, 520);
    }
};

class GuideWindow : public QDialog {
public:
    GuideWindow(QWidget& window, const QString& file) : QDialog(&window) {
        setObjectName(QStringLiteral("guideWindow"));
        setWindowTitle(tr("Tolvane user guide"));
        auto* browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("guideText"));
        browser->setAccessibleName(tr("User guide"));
        // Web links go to the desktop's browser; otherwise the text browser would try to load them
        // itself.
        browser->setOpenExternalLinks(true);
        // An empty path is how findGuide reports that no candidate could be read.
        if (file.isEmpty())
            browser->setPlainText(tr("The user guide was not found: it is installed with the "
                                     "program as share/tolvane/guide.html."));
        else
            browser->setSource(QUrl::fromLocalFile(file));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser);
        layout->addWidget(buttons);
        resize(640, 600);
    }
};

} // namespace

QList<ShortcutRow> windowShortcuts(const QWidget& window) {
    QList<ShortcutRow> rows;
    const auto add = [&rows](const QKeySequence& key, const QString& what) {
        const ShortcutRow row{key.toString(QKeySequence::NativeText), what};
        // Both key and description must match to count as a duplicate: one key with two meanings
        // gets two rows, while two actions with the same key and place share one.
        const bool known = std::any_of(rows.begin(), rows.end(), [&row](const ShortcutRow& r) {
            return r.key == row.key && r.what == row.what;
        });
        if (!row.key.isEmpty() && !known)
            rows.append(row);
    };
    for (const QAction* action : window.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            add(key, placeOf(action) + whereOf(action));
    }
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        // The help text is preferred, with the object name standing in where none is set.
        const QString what =
            shortcut->whatsThis().isEmpty() ? shortcut->objectName() : shortcut->whatsThis();
        for (const QKeySequence& key : shortcut->keys())
            add(key, what);
    }
    return rows;
}

QString findGuide(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        // A folder or an unreadable file is passed over, and the search goes on to the next
        // candidate.
        if (file.isFile() && file.isReadable())
            return file.canonicalFilePath();
    }
    return {};
}

// The text is rich text, so the version is escaped: a "<" in it shows as itself rather than
// opening a tag.
QString aboutText(const QString& version) {
    return QObject::tr("<h3>Tolvane %1</h3>"
                       "<p>A tool for players of the ten-string pedal steel guitar: the notes "
                       "of every string at every fret, under the pedals and knee levers of "
                       "your copedent, chords and their grips, and the tuning chart.</p>"
                       "<p>Copyright &copy; 2026 The Tolvane developers.<br>"
                       "Free software under the MIT licence.</p>")
        .arg(version.toHtmlEscaped());
}

QMenu* addHelpMenu(QMainWindow& window, HelpFacts facts) {
    QMenu* help = window.menuBar()->addMenu(QObject::tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));

    QAction* guide = help->addAction(QObject::tr("&User guide"));
    guide->setObjectName(QStringLiteral("guideAction"));
    guide->setShortcut(QKeySequence::HelpContents);
    // One guide window, brought back to the front on the next F1.
    QObject::connect(
        guide, &QAction::triggered, &window,
        [&window, candidates = facts.guideCandidates, shown = QPointer<GuideWindow>()]() mutable {
            if (!shown)
                shown = new GuideWindow(window, findGuide(candidates));
            shown->show();
            shown->raise();
            shown->activateWindow();
        });

    QAction* keys = help->addAction(QObject::tr("&Keyboard shortcuts"));
    keys->setObjectName(QStringLiteral("shortcutsAction"));
    QObject::connect(keys, &QAction::triggered, &window, [&window] {
        // On the stack, since exec returns only once the dialog is closed; each opening therefore
        // reads the keys anew.
        ShortcutsDialog dialog(window);
        dialog.exec();
    });

    help->addSeparator();
    QAction* about = help->addAction(QObject::tr("&About Tolvane"));
    about->setObjectName(QStringLiteral("aboutAction"));
    // Lets macOS move the item to the application menu, where its users look for it.
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, &window, [&window, version = facts.version] {
        QMessageBox::about(&window, QObject::tr("About Tolvane"), aboutText(version));
    });
    return help;
}

} // namespace tolvane::view
