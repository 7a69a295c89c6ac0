/*
 * Turns menu choices and clicks on the fretboard into notes on the sound device. Cells go through
 * play(), where the controller works out the notes, the output sounds them, and the controller is
 * then told what was played; later glides come back from the controller to the output. The output
 * is made on first use, so until then the menu's actions and device_ hold the volume, mute and
 * device choices, and output() applies them when it creates it. Settings and grid may both be
 * null, and the menu still works without them.
 */
#include "sound_tool.h"

#include "view/window/form_window.h"
#include "view/window/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>

#include <optional>

namespace tolvane {

namespace {

// In percent and ascending: the last step is the fallback when the stored volume matches none.
constexpr std::array<int, 4> VolumeSteps{25, 50, 75, 100};
const QString VolumeKey = QStringLiteral("sound/volume");
const QString MutedKey = QStringLiteral("sound/muted");
const QString PlayOnClickKey = QStringLiteral("sound/playOnClick");
const QString OutputKey = QStringLiteral("sound/output");

} // namespace

// Both callbacks test output_, which stays null until something needs sound: before that no string
// counts as sounding and a glide is dropped. glides_ is declared after controller_, so it is made
// after the signal it listens to and destroyed before it.
SteelSound::SteelSound(TSteelGuitar& form, view::MainWindow& window)
    : QObject(&window), settings_(window.settings()),
      controller_(form, [this](int string) { return output_ && output_->sounding(string); }),
      glides_(controller_.glided, [this](const StringNote& note) {
          if (output_)
              output_->glide(note.string, note.hertz);
      }) {
    grid_ = qobject_cast<QTableWidget*>(window.formWindow().widgetFor(form.StringGrid1.name()));
    if (grid_) {
        // Clicks that sound a cell, on any cell, the fixed open column's
        // included (its own view lies over the grid).
        grid_->viewport()->installEventFilter(this);
        // The filter goes on the viewports because a scroll area's mouse events arrive there, not
        // at the view itself.
        for (QTableView* view : grid_->findChildren<QTableView*>())
            view->viewport()->installEventFilter(this);
    }
    buildMenu(settings_);
}

SteelSound::~SteelSound() = default;

sound::SoundOutput& SteelSound::output() {
    // Reads the volume, mute and device from what buildMenu set up, so it must not be called
    // before that. A volume item holding 75 becomes 0.75.
    if (!output_) {
        output_ = std::make_unique<sound::SoundOutput>();
        output_->setVolume(volumes_->checkedAction()->data().toInt() / 100.0);
        output_->setDevice(device_);
        output_->setMuted(mute_->isChecked());
        problem_ = Connection<>(output_->problemChanged, [this] { showStatus(); });
        // Only marks the list as out of date; listOutputs() fills it again the next time the
        // submenu opens.
        devices_ = Connection<>(output_->devicesChanged, [this] { outputsListed_ = false; });
    }
    return *output_;
}

void SteelSound::buildMenu(QSettings* settings) {
    menu_ = new QMenu(tr("&Sound"), qobject_cast<QWidget*>(parent()));
    menu_->setObjectName(QStringLiteral("soundMenu"));
    status_ = menu_->addAction(QString());
    status_->setObjectName(QStringLiteral("soundStatus"));
    status_->setEnabled(false);
    status_->setVisible(false);

    QAction* open = menu_->addAction(tr("Play &open strings"));
    open->setObjectName(QStringLiteral("playOpenStrings"));
    connect(open, &QAction::triggered, this, [this] { playOpenStrings(); });

    // On the fretboard alone, so that the letters stay free everywhere else.
    QAction* selected = menu_->addAction(tr("Play &selected cells"));
    selected->setObjectName(QStringLiteral("playSelection"));
    selected->setShortcut(QKeySequence(Qt::Key_P));
    QAction* strummed = menu_->addAction(tr("S&trum selected cells"));
    strummed->setObjectName(QStringLiteral("strumSelection"));
    strummed->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_P));
    for (QAction* action : {selected, strummed}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // This shortcut context works from the widgets an action belongs to, so P would not reach
        // the fretboard unless the grid held the action as well.
        if (grid_)
            grid_->addAction(action);
    }
    connect(selected, &QAction::triggered, this, [this] { playSelection(false); });
    connect(strummed, &QAction::triggered, this, [this] { playSelection(true); });

    menu_->addSeparator();
    QMenu* volume = menu_->addMenu(tr("&Volume"));
    volume->setObjectName(QStringLiteral("volumeMenu"));
    volumes_ = new QActionGroup(volume);
    const int chosen = settings ? settings->value(VolumeKey, 100).toInt() : 100;
    for (const int step : VolumeSteps) {
        QAction* action = volume->addAction(tr("%1 %").arg(step));
        action->setObjectName(QStringLiteral("volume%1").arg(step));
        action->setCheckable(true);
        action->setData(step);
        action->setChecked(step == chosen);
        volumes_->addAction(action);
        // Listens to triggered, which setChecked does not emit, so restoring the stored volume
        // writes nothing back to the settings.
        connect(action, &QAction::triggered, this, [this, step] {
            if (output_)
                output_->setVolume(step / 100.0);
            if (settings_)
                settings_->setValue(VolumeKey, step);
        });
    }
    // A stored 60 checks no step, so 100 is checked here and output() always finds a checked
    // action. The stored 60 remains until the player picks a step.
    if (!volumes_->checkedAction())
        volumes_->actions().back()->setChecked(true);

    playOnClick_ = menu_->addAction(tr("Play what I &click"));
    playOnClick_->setObjectName(QStringLiteral("playOnClick"));
    playOnClick_->setCheckable(true);
    playOnClick_->setChecked(settings && settings->value(PlayOnClickKey, false).toBool());
    // Connected after the stored state is set, because toggled would otherwise fire during the
    // restore and write the setting back.
    connect(playOnClick_, &QAction::toggled, this, [this](bool on) {
        if (settings_)
            settings_->setValue(PlayOnClickKey, on);
    });

    // The server's outputs, asked for when the menu opens and again after a
    // device comes or goes.
    outputs_ = menu_->addMenu(tr("Output &device"));
    outputs_->setObjectName(QStringLiteral("outputMenu"));
    // Read even though no output exists yet: output() passes it on later, and listOutputs() uses
    // it to find the item to check.
    device_ = settings ? settings->value(OutputKey).toByteArray() : QByteArray();
    connect(outputs_, &QMenu::aboutToShow, this, [this] { listOutputs(); });

    mute_ = menu_->addAction(tr("&Mute"));
    mute_->setObjectName(QStringLiteral("mute"));
    mute_->setCheckable(true);
    mute_->setChecked(settings && settings->value(MutedKey, false).toBool());
    connect(mute_, &QAction::toggled, this, [this](bool muted) {
        // With no output yet the check mark alone keeps the choice, and output() reads it.
        if (output_)
            output_->setMuted(muted);
        if (settings_)
            settings_->setValue(MutedKey, muted);
    });

    // Whether there is sound at all is asked of the server when the menu
    // opens, never at start-up: a missing server must not slow the start.
    connect(menu_, &QMenu::aboutToShow, this, [this] { showStatus(); });

    auto* window = qobject_cast<QMainWindow*>(parent());
    window->menuBar()->addMenu(menu_);
}

void SteelSound::listOutputs() {
    if (outputsListed_)
        return;
    outputsListed_ = true;
    outputs_->clear();
    auto* group = new QActionGroup(outputs_);
    const auto add = [&](const QString& name, const QByteArray& id) {
        QAction* action = outputs_->addAction(name);
        action->setCheckable(true);
        // When the chosen device is not among the outputs, no item is checked, yet device_ keeps
        // its id, so the item is checked again once the device is listed.
        action->setChecked(id == device_);
        action->setData(id);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] {
            device_ = id;
            if (output_)
                output_->setDevice(id);
            if (settings_)
                settings_->setValue(OutputKey, id);
        });
    };
    // The empty id equals an empty device_, so this item is checked when no device was ever
    // chosen.
    add(tr("Default output"), {});
    for (const sound::DeviceChoice& choice : sound::SoundOutput::outputs())
        add(choice.name, choice.id);
}

void SteelSound::showStatus() {
    // Looks at output_ directly, since calling output() would create the output just by opening
    // the menu. A problem of the existing output is shown before the general reason.
    QString why = output_ ? output_->problem() : QString();
    if (why.isEmpty())
        why = sound::SoundOutput::unavailable();
    status_->setText(why);
    status_->setVisible(!why.isEmpty());
}

bool SteelSound::play(std::vector<SoundCell> cells, bool strum) {
    const std::vector<StringNote> notes = controller_.notesFor(cells);
    // Returning here keeps cells without a note from creating the output.
    if (notes.empty())
        return false;
    std::vector<sound::Note> sounded;
    for (const StringNote& note : notes)
        sounded.push_back({note.string, note.hertz});
    if (!output().play(sounded, strum))
        return false;
    // Told only after the output has accepted the notes, so the controller does not take a failed
    // attempt for sounding strings.
    controller_.played(notes);
    return true;
}

bool SteelSound::playOpenStrings() {
    return play(controller_.openStrings(), true);
}

bool SteelSound::playSelection(bool strum) {
    if (!grid_)
        return false;
    QModelIndexList indexes = grid_->selectionModel()->selectedIndexes();
    // The current cell stands in only when nothing is selected; it is not added to a selection.
    if (indexes.isEmpty() && grid_->currentIndex().isValid())
        indexes.push_back(grid_->currentIndex());
    std::vector<SoundCell> cells;
    for (const QModelIndex& index : indexes) {
        // Positions that give no cell are passed over, so a mixed selection still plays the rest.
        if (const std::optional<SoundCell> cell = controller_.cellAt(index.row(), index.column()))
            cells.push_back(*cell);
    }
    return play(std::move(cells), strum);
}

bool SteelSound::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The filter sits on viewports, whose parent is the view clicked; asking that view for the
    // index serves the grid and the view over its open column alike.
    auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
    if (!view)
        return QObject::eventFilter(watched, event);
    // The modifiers are compared exactly below, so the keypad flag is removed first or it would
    // spoil a match. Ctrl+Alt+click, for one, is left to the grid.
    const Qt::KeyboardModifiers modifiers = mouse->modifiers() & ~Qt::KeypadModifier;
    // Alt+click and a middle click only listen; with "Play what I click" a
    // plain click plays and goes on to select as always. Window managers
    // that keep Alt+click for themselves leave the other two.
    const bool listenOnly = (mouse->button() == Qt::LeftButton && modifiers == Qt::AltModifier) ||
                            (mouse->button() == Qt::MiddleButton && modifiers == Qt::NoModifier);
    // Qt sends a double click as a press followed by a double click event, so leaving out the
    // second makes a plain double click sound once. Two quick Alt+clicks do sound twice.
    const bool plain = mouse->button() == Qt::LeftButton && modifiers == Qt::NoModifier &&
                       playOnClick_->isChecked() && event->type() == QEvent::MouseButtonPress;
    if (!listenOnly && !plain)
        return QObject::eventFilter(watched, event);
    // Both the event's position and indexAt() use viewport coordinates, so none need converting.
    // Beyond the last cell the index is invalid and nothing plays, but a listening click is still
    // swallowed.
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    if (index.isValid()) {
        if (const std::optional<SoundCell> cell = controller_.cellAt(index.row(), index.column()))
            play({*cell});
    }
    // Listening changes nothing in the window: no selection, no click.
    return listenOnly;
}

} // namespace tolvane
