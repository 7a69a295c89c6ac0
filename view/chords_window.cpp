/*
 * Runs a tool window with two tabs over one host. The Name tab turns ticked strings and a fret
 * into chord names, and the Find tab lists the grips of a chosen chord and has the host show the
 * one a person selects. The host's signals drive both: a change of sound renames the ticked
 * strings and, if the neck differs, searches again, while a change of selection moves the ticks.
 * Everything shown under Name passes through nameTicked, which reads the ticks, the fret and
 * acrossFrets_, so whoever changes these calls it afterwards. The functions at the end make the
 * action that opens the window and list it in a menu.
 */
#include "chords_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvane::view {

namespace {

// Takes the length from the view, since a string_view need not end in a null character.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The number must already be a valid index into the names: at() throws for one past the end, and a
// negative one becomes a huge index in the cast and throws too.
QString noteName(int pitchClass) {
    return qText(copedent::PitchClassNames.at(static_cast<std::size_t>(pitchClass)));
}

QString joined(std::span<const int> numbers) {
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

// "D (R), F (b3), C (b7)": each string's note and its degree in the chord.
QString notesWithDegrees(const theory::Grip& grip, int root, const theory::ChordType& type) {
    QStringList parts;
    // The note may be numbered below the root, so the difference handed to degreeName can be
    // negative: note 0 over root 2 gives -2.
    for (const int note : grip.notes)
        parts << QStringLiteral("%1 (%2)").arg(noteName(note),
                                               qText(theory::degreeName(note - root, type)));
    return parts.join(QStringLiteral(", "));
}

constexpr int MaxStanceControls = 4; // two pedals and one lever on each knee

} // namespace

// host_ refers to what hostHolder_ holds, so hostHolder_ has to be declared, and thus initialised,
// ahead of it. The subscriptions exist before the tabs do, and their handlers use the tabs'
// widgets: the host must not signal while the tabs are being built.
ChordsWindow::ChordsWindow(std::shared_ptr<ChordsHost> host, QWidget* parent)
    : QWidget(parent, Qt::Tool), hostHolder_(std::move(host)), host_(*hostHolder_),
      sound_(host_.soundChanged,
             [this] {
                 // The names depend on the pedals and levers engaged, so they are worked out at
                 // each change of sound. followNeck returns early unless the neck itself is
                 // another.
                 nameTicked();
                 followNeck();
             }),
      selection_(host_.selectionChanged, [this] { followSelection(); }) {
    setWindowTitle(tr("Chords"));
    setObjectName(QStringLiteral("ChordsWindow"));
    tabs_ = new QTabWidget(this);
    tabs_->setAccessibleName(tr("Chord tools"));
    tabs_->addTab(buildNameTab(), tr("&Name"));
    tabs_->addTab(buildFindTab(), tr("Fin&d"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    // Room for a four-string grip's notes with their degrees.
    resize(sizeHint().expandedTo(QSize(540, 0)));

    // Both tabs must exist by now: these calls read and write their widgets to show the state the
    // host is already in.
    followNeck();
    followSelection();
    // followSelection returns before naming when nothing is selected, so this call gives the Name
    // tab its first text in that case.
    nameTicked();
}

ChordsWindow::~ChordsWindow() = default;

// ---- Name ------------------------------------------------------------------

QWidget* ChordsWindow::buildNameTab() {
    auto* page = new QWidget;
    bestName_ = new QLabel(page);
    bestName_->setObjectName(QStringLiteral("bestName"));
    bestName_->setTextFormat(Qt::PlainText);
    bestName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = bestName_->font();
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    bestName_->setFont(big);

    otherNames_ = new QListWidget(page);
    otherNames_->setObjectName(QStringLiteral("otherNames"));
    otherNames_->setAccessibleName(tr("Other names"));
    auto* otherLabel = new QLabel(tr("Other na&mes:"), page);
    otherLabel->setBuddy(otherNames_);

    nameStatus_ = new QLabel(page);
    nameStatus_->setObjectName(QStringLiteral("nameStatus"));
    nameStatus_->setWordWrap(true);
    nameStatus_->setTextFormat(Qt::PlainText);

    auto* stringsBox = new QGroupBox(tr("Strings"), page);
    auto* stringsLayout = new QGridLayout(stringsBox);
    for (int string = 1; string <= copedent::StringCount; ++string) {
        auto* box = new QCheckBox(tr("String %1").arg(string), stringsBox);
        box->setObjectName(QStringLiteral("string%1").arg(string));
        // Five to a column, filled downwards: string 7 lands in row 6 % 5 = 1 and column 6 / 5 =
        // 1, beside string 2.
        stringsLayout->addWidget(box, (string - 1) % 5, (string - 1) / 5);
        // A person's tick names the ticked strings, whatever the grid selects.
        connect(box, &QCheckBox::clicked, this, [this] {
            // Without this, nameTicked would go on asking for strings of one fret after a
            // selection across several. The click signal comes from a person's act and not from
            // setChecked, so tick() does not run this handler.
            acrossFrets_ = false;
            nameTicked();
        });
        // Kept by string number less one; tick() and nameTicked() look the boxes up in the same
        // way.
        strings_.at(static_cast<std::size_t>(string - 1)) = box;
    }

    fret_ = new QSpinBox(page);
    fret_->setObjectName(QStringLiteral("fret"));
    fret_->setRange(0, theory::MaxFret);
    fret_->setAccessibleName(tr("Fret"));
    // Unlike a box's click, this signal also follows a setValue from code, which is why tick()
    // blocks it.
    connect(fret_, &QSpinBox::valueChanged, this, [this] {
        acrossFrets_ = false;
        nameTicked();
    });
    auto* fretRow = new QFormLayout;
    fretRow->addRow(tr("F&ret:"), fret_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bestName_);
    layout->addWidget(otherLabel);
    layout->addWidget(otherNames_);
    layout->addWidget(nameStatus_);
    layout->addWidget(stringsBox);
    layout->addLayout(fretRow);
    return page;
}

// A selection of one fret's strings ticks them and sets the fret; an empty
// selection leaves the ticks as they are.
void ChordsWindow::followSelection() {
    // An empty selection also leaves acrossFrets_ and the names shown untouched.
    const std::vector<GridCell> cells = host_.selection();
    if (cells.empty())
        return;
    const int fret = cells.front().fret;
    // One cell off the first cell's fret is enough: frets 3, 3 and 5 set the flag. The ticks and
    // the fret then stay as they were, and nameTicked shows a request in place of a name.
    acrossFrets_ = std::any_of(cells.begin(), cells.end(),
                               [fret](const GridCell& cell) { return cell.fret != fret; });
    if (!acrossFrets_) {
        std::vector<int> strings;
        strings.reserve(cells.size());
        for (const GridCell& cell : cells)
            strings.push_back(cell.string);
        tick(fret, strings);
    }
    nameTicked();
}

// Makes the ticks exactly the given strings, clearing the others, and sets the fret. It names
// nothing itself: the caller sets acrossFrets_ and calls nameTicked once the whole state is in
// place.
void ChordsWindow::tick(int fret, std::span<const int> strings) {
    for (int string = 1; string <= copedent::StringCount; ++string) {
        QCheckBox* box = strings_.at(static_cast<std::size_t>(string - 1));
        box->setChecked(std::find(strings.begin(), strings.end(), string) != strings.end());
    }
    // The fret's handler would clear acrossFrets_ and name the chord by itself, ahead of the
    // caller's own call to nameTicked.
    const QSignalBlocker blocker(fret_);
    fret_->setValue(fret);
}

// Works out the names from the ticks, the fret and the notes the host gives at this moment, so it
// can be called after any change. Each case that cannot be named ends early with an empty list of
// names and a status that says why.
void ChordsWindow::nameTicked() {
    if (acrossFrets_) {
        showNames({}, tr("Select strings of one fret."));
        return;
    }
    std::vector<int> strings;
    for (int string = 1; string <= copedent::StringCount; ++string) {
        if (strings_.at(static_cast<std::size_t>(string - 1))->isChecked())
            strings.push_back(string);
    }
    if (strings.empty()) {
        showNames({}, tr("Select strings of one fret in the main window, or tick strings here."));
        return;
    }
    const auto open = host_.openNotes();
    std::array<int, copedent::StringCount> notes{};
    for (std::size_t i = 0; i < open.size(); ++i) {
        // One string without a note stops the naming, even if it is not ticked: nameStrings gets
        // the notes of the whole neck. The index starts at 0 and the strings at 1, hence i + 1 in
        // the text.
        if (!open[i]) {
            showNames({}, tr("String %1 shows no note.").arg(i + 1));
            return;
        }
        notes[i] = *open[i];
    }
    const int fret = fret_->value();
    QStringList sounded;
    // Each fret raises the open string by a semitone. The sum is reduced to a pitch class before
    // noteName looks it up: open note 9 at fret 5 gives 14, which is 2 in an octave of twelve.
    for (const int string : strings)
        sounded << noteName(
            theory::pitchClass(notes.at(static_cast<std::size_t>(string - 1)) + fret));
    const QString what = strings.size() == 1 ? tr("String %1 at fret %2 sounds %3.")
                                             : tr("Strings %1 at fret %2 sound %3.");
    // Asked for afresh at each naming and not kept, as the neck can change between two calls.
    const copedent::Neck* neck = host_.neck();
    if (!neck) {
        showNames({}, tr("Choose a neck tuning first."));
        return;
    }
    // The notes go in as the open strings sound and the fret goes in separately; adding the fret
    // to them here would count it twice.
    const std::vector<theory::ChordName> names = theory::nameStrings(*neck, notes, fret, strings);
    // Each arg call fills the lowest marker left, so the order is strings, fret, notes. The list
    // of strings holds just digits, commas and spaces, so it brings in no marker for the next call
    // to fill.
    showNames(names, what.arg(joined(strings)).arg(fret).arg(sounded.join(QStringLiteral(", "))));
}

// The first name is the one shown large and the rest go into the list, so the order of the names
// matters. An empty span shows "No name" and empties the list, and with a single name the list is
// empty too.
void ChordsWindow::showNames(std::span<const theory::ChordName> names, const QString& status) {
    const QString best = names.empty() ? tr("No name") : QString::fromStdString(names[0].text());
    bestName_->setText(best);
    bestName_->setAccessibleName(tr("Chord name: %1").arg(best));
    otherNames_->clear();
    for (std::size_t i = 1; i < names.size(); ++i)
        otherNames_->addItem(QString::fromStdString(names[i].text()));
    nameStatus_->setText(status);
}

// ---- Find ------------------------------------------------------------------

QWidget* ChordsWindow::buildFindTab() {
    auto* page = new QWidget;
    root_ = new QComboBox(page);
    root_->setObjectName(QStringLiteral("root"));
    root_->setAccessibleName(tr("Root"));
    // The position in the list is the pitch class: findGrips takes the current index as the root,
    // so the entries must keep the order of PitchClassNames.
    for (const std::string_view name : copedent::PitchClassNames)
        root_->addItem(qText(name));

    type_ = new QComboBox(page);
    type_->setObjectName(QStringLiteral("type"));
    type_->setAccessibleName(tr("Chord type"));
    // findGrips uses the current index to look the type up in the vocabulary, so the entries must
    // not be sorted or have others put between them.
    for (const theory::ChordType& type : theory::vocabulary())
        type_->addItem(qText(theory::typeLabel(type)), qText(type.id));

    maxControls_ = new QSpinBox(page);
    maxControls_->setObjectName(QStringLiteral("maxControls"));
    maxControls_->setAccessibleName(tr("At most pedals and levers"));
    maxControls_->setRange(0, MaxStanceControls);
    // Starts at the top of its range, as the highest fret does, so that the first search leaves no
    // grip out for its controls or its fret.
    maxControls_->setValue(MaxStanceControls);

    lowestFret_ = new QSpinBox(page);
    lowestFret_->setObjectName(QStringLiteral("lowestFret"));
    lowestFret_->setAccessibleName(tr("From fret"));
    lowestFret_->setRange(0, theory::MaxFret);
    highestFret_ = new QSpinBox(page);
    highestFret_->setObjectName(QStringLiteral("highestFret"));
    highestFret_->setAccessibleName(tr("To fret"));
    highestFret_->setRange(0, theory::MaxFret);
    highestFret_->setValue(theory::MaxFret);

    stringCount_ = new QComboBox(page);
    stringCount_->setObjectName(QStringLiteral("stringCount"));
    stringCount_->setAccessibleName(tr("Strings in a grip"));
    // The number stored with each entry goes into the filter as its stringCount; 0 stands for
    // either size.
    stringCount_->addItem(tr("3 or 4"), 0);
    stringCount_->addItem(tr("Only 3"), 3);
    stringCount_->addItem(tr("Only 4"), 4);

    // Each mnemonic is one that the main window's menus and the Tuning panel,
    // in the same window, leave free; the highest fret, which Tab reaches
    // from the lowest, has none left.
    auto* form = new QFormLayout;
    form->addRow(tr("&Root:"), root_);
    form->addRow(tr("T&ype:"), type_);
    form->addRow(tr("At most pedals and le&vers:"), maxControls_);
    auto* frets = new QHBoxLayout;
    frets->addWidget(lowestFret_);
    auto* to = new QLabel(tr("to"), page);
    to->setBuddy(highestFret_);
    frets->addWidget(to);
    frets->addWidget(highestFret_);
    auto* fretsLabel = new QLabel(tr("Frets fro&m:"), page);
    fretsLabel->setBuddy(lowestFret_);
    form->addRow(fretsLabel, frets);
    form->addRow(tr("Str&ings:"), stringCount_);

    table_ = new QTableWidget(0, 4, page);
    table_->setObjectName(QStringLiteral("grips"));
    table_->setAccessibleName(tr("Grips"));
    table_->setHorizontalHeaderLabels(
        {tr("Fret"), tr("Pedals and levers"), tr("Strings"), tr("Notes")});
    table_->verticalHeader()->hide();
    // Widths follow the first rows (measuring every row of a long list costs
    // more than finding the grips); the notes take the room left.
    QHeaderView* header = table_->horizontalHeader();
    header->setResizeContentsPrecision(64);
    for (int col = 0; col < 3; ++col)
        header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false); // Tab leaves the table; arrows move in it
    table_->setWordWrap(false);
    // Enter on the table is handled in eventFilter, which sees the key before the table does.
    table_->installEventFilter(this);
    // Comes from a click, from the arrow keys and from selectRow alike. Whole rows are selected,
    // one at a time, so any selected item gives the row; a cleared selection gives no items and
    // leaves the main window alone.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = table_->selectedItems();
        if (!selected.isEmpty())
            applyGrip(selected.front()->row());
    });
    auto* tableLabel = new QLabel(tr("&Grips:"), page);
    tableLabel->setBuddy(table_);

    gripStatus_ = new QLabel(page);
    gripStatus_->setObjectName(QStringLiteral("gripStatus"));
    gripStatus_->setWordWrap(true);
    gripStatus_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(tableLabel);
    layout->addWidget(table_, 1);
    layout->addWidget(gripStatus_);
    // Asked once, while the tab is built: a host that gains or loses its sound later does not
    // change the buttons.
    if (host_.canPlay()) {
        // The grip chosen is already shown in the main window: its cells are
        // the selection the host plays.
        play_ = new QPushButton(tr("&Play"), page);
        play_->setObjectName(QStringLiteral("playGrip"));
        play_->setToolTip(tr("Sound the chosen grip"));
        strum_ = new QCheckBox(tr("Str&um"), page);
        strum_->setObjectName(QStringLiteral("strumGrip"));
        strum_->setToolTip(tr("Sound the strings one after another, lowest first"));
        auto* playRow = new QHBoxLayout;
        playRow->addWidget(play_);
        playRow->addWidget(strum_);
        playRow->addStretch(1);
        layout->addLayout(playRow);
        connect(play_, &QPushButton::clicked, this, [this] {
            // The row is only a condition here. What sounds is the host's own selection, not the
            // grip read from the table.
            const QList<QTableWidgetItem*> selected = table_->selectedItems();
            if (!selected.isEmpty())
                host_.playSelection(strum_->isChecked());
        });
    }

    // Connected last, since findGrips needs the table and the status label. Adding the first entry
    // to a drop-down or setting a starting value also signals a change, and would have started a
    // search before they existed.
    for (QComboBox* box : {root_, type_, stringCount_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { findGrips(); });
    for (QSpinBox* box : {maxControls_, lowestFret_, highestFret_})
        connect(box, &QSpinBox::valueChanged, this, [this] { findGrips(); });
    return page;
}

// Grips depend on the neck alone, not on what is engaged: the list stays as
// it is through pedal presses, its own among them.
void ChordsWindow::followNeck() {
    const copedent::Neck* neck = host_.neck();
    // With a neck, nothing is to be done if the stored copy equals it; without one, if none was
    // stored. Comparing the contents and not the pointer also notices a neck that the host changed
    // in place.
    if (neck ? (neck_ && *neck_ == *neck) : !neck_)
        return;
    if (neck) {
        // The copy comes first, because the finder is built from it and not from the host's
        // object.
        neck_ = *neck;
        finder_ = std::make_unique<theory::GripFinder>(*neck_);
    } else {
        neck_.reset();
        finder_.reset();
    }
    findGrips();
}

// Searches with the fields as they stand and fills the table and the status anew. Without a finder
// the list is emptied, so no grips of an earlier neck remain to be chosen.
void ChordsWindow::findGrips() {
    // A drop-down with no current entry has index -1; the first entry is taken then, for the type
    // and the root alike.
    const theory::ChordType& type =
        theory::vocabulary()[static_cast<std::size_t>(std::max(type_->currentIndex(), 0))];
    const int root = std::max(root_->currentIndex(), 0);
    theory::GripFilter filter;
    filter.maxControls = maxControls_->value();
    filter.lowestFret = lowestFret_->value();
    filter.highestFret = highestFret_->value();
    filter.stringCount = stringCount_->currentData().toInt();
    grips_ = finder_ ? finder_->find(root, type, filter) : std::vector<theory::Grip>{};

    // Filling the table is not a person's choice: with its signals blocked, no change of selection
    // in here reaches applyGrip and moves the main window's pedals.
    const QSignalBlocker blocker(table_);
    table_->clearSelection();
    // Clearing the selection leaves the current cell in place, and Enter acts on the current row;
    // without this it could apply a row nobody chose from the new list.
    table_->setCurrentItem(nullptr);
    table_->setRowCount(static_cast<int>(grips_.size()));
    // Row and index in grips_ are the same number, and applyGrip relies on it, so the table must
    // not be sorted. setItem hands each item to the table, which deletes the one it replaces.
    for (int row = 0; row < table_->rowCount(); ++row) {
        const theory::Grip& grip = grips_[static_cast<std::size_t>(row)];
        const QString texts[] = {QString::number(grip.fret),
                                 QString::fromStdString(theory::stanceText(grip.stance)),
                                 joined(grip.strings), notesWithDegrees(grip, root, type)};
        for (int col = 0; col < 4; ++col)
            table_->setItem(row, col, new QTableWidgetItem(texts[col]));
    }

    const QString chord = qText(theory::chordLabel(root, type));
    // The causes are tested before the empty result, since no neck or frets from 7 to 3 would
    // otherwise be reported as a chord without grips.
    if (!finder_)
        gripStatus_->setText(tr("No tuning is checked."));
    else if (filter.lowestFret > filter.highestFret)
        gripStatus_->setText(tr("The lowest fret is above the highest."));
    else if (grips_.empty())
        gripStatus_->setText(
            tr("No grips of %1 on %2.").arg(chord, qText(host_.neckAndCopedent())));
    else
        gripStatus_->setText(
            (grips_.size() == 1 ? tr("1 grip of %2 on %3.") : tr("%1 grips of %2 on %3."))
                .arg(grips_.size())
                .arg(chord, qText(host_.neckAndCopedent())));
}

// Escape that no child took (an open drop-down closes itself) closes the tool.
void ChordsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Has the host show the grip of a row, then brings the Name tab and the status into line with it.
// A row outside the current grips is ignored.
void ChordsWindow::applyGrip(int row) {
    if (row < 0 || row >= static_cast<int>(grips_.size()))
        return;
    // A copy, since showing the grip works the pedals, and the signals that follow can lead
    // through followNeck to a new search that replaces grips_.
    const theory::Grip grip = grips_[static_cast<std::size_t>(row)];
    const bool sounded = host_.showGrip(grip);
    // The grid cannot select fret 0's cells (column 0 is its header); the
    // ticks show the grip there as well as anywhere.
    acrossFrets_ = false;
    // Done after showGrip, whose signals may have moved the ticks on the way; the grip's own
    // strings and fret have the last word.
    tick(grip.fret, grip.strings);
    nameTicked();
    const QString where =
        tr("Fret %1, %2, strings %3.")
            .arg(grip.fret)
            .arg(QString::fromStdString(theory::stanceText(grip.stance)), joined(grip.strings));
    // Replaces the count that findGrips wrote, until the next search writes it again.
    gripStatus_->setText(sounded ? tr("Showing: %1").arg(where)
                                 : tr("The window cannot sound %1 exactly: two pedals or "
                                      "levers each write the same string.")
                                       .arg(where));
}

// Enter applies the current row again (a person who moved the window's
// pedals since, or who arrived at the row by Tab, gets it back).
bool ChordsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The current row can be one that is not selected, as when Tab enters the table. With
            // no current row the key passes on to the default handling.
            const int row = table_->currentRow();
            if (row >= 0) {
                table_->selectRow(row);
                // Called outright because selectRow signals nothing when the row is already
                // selected, which is the case when a person wants the same grip back.
                applyGrip(row);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The action ------------------------------------------------------------

QAction* createChordsAction(std::shared_ptr<ChordsHost> host, QWidget& window) {
    auto* action = new QAction(QObject::tr("&Chords..."), &window);
    action->setObjectName(QStringLiteral("chordsAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    action->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works through the window itself, whether or not a menu lists the action.
    window.addAction(action);
    QObject::connect(
        action, &QAction::triggered, &window,
        [host = std::move(host), &window, chords = QPointer<ChordsWindow>()]() mutable {
            // Made at the first use and kept for the later ones: closing only hides it, so its
            // fields and ticks are there when it opens again. The parent window owns it, and the
            // QPointer turns null if it is destroyed, so the next use makes another.
            if (!chords)
                chords = new ChordsWindow(host, &window);
            // show brings back a closed window; raise and activateWindow serve one that is already
            // open but behind others or without the focus.
            chords->show();
            chords->raise();
            chords->activateWindow();
        });
    return action;
}

void addToToolsMenu(QMenuBar& bar, QAction* action) {
    QMenu* tools = nullptr;
    for (QAction* entry : bar.actions()) {
        // Looked up by object name, as the title is translated. Entries that are plain actions
        // have no menu and are passed over.
        if (entry->menu() && entry->menu()->objectName() == QStringLiteral("toolsMenu"))
            tools = entry->menu();
    }
    if (!tools) {
        tools = bar.addMenu(QObject::tr("&Tools"));
        // The name lets the next call find this menu and not add a second one.
        tools->setObjectName(QStringLiteral("toolsMenu"));
    }
    tools->addAction(action);
}

} // namespace tolvane::view
