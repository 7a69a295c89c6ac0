#include "chord_tools_widget.h"
#include "view/cell_images.h"
#include "view/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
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

// A list as tall as its entries, between a few and a handful of rows: the
// room below goes to what follows, not to empty rows.
void fitToEntries(QListWidget& list) {
    constexpr int Fewest = 2, Most = 6;
    const int row = list.count() > 0 && list.sizeHintForRow(0) > 0
                        ? list.sizeHintForRow(0)
                        : list.fontMetrics().height() + 4;
    list.setFixedHeight(std::clamp(list.count(), Fewest, Most) * row + 2 * list.frameWidth());
}

// The grips' cells, each look drawn once and copied after: a tuning switch
// lists the other neck's grips, and the next one this neck's again.
class GripDelegate : public CellImageDelegate {
public:
    using CellImageDelegate::CellImageDelegate;

    // Every search measures the first rows for the columns' widths; their
    // texts (a fret, a stance, strings) recur from one search to the next.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QStyle* style = option.widget ? option.widget->style() : nullptr;
        if (option.font != sizedFont_ || style != sizedStyle_) {
            sizes_.clear();
            sizedFont_ = option.font;
            sizedStyle_ = style;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (const auto known = sizes_.constFind(text); known != sizes_.cend())
            return *known;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (sizes_.size() >= MostSizes)
            sizes_.clear();
        sizes_.insert(text, size);
        return size;
    }

private:
    static constexpr qsizetype MostSizes = 4096;
    mutable QHash<QString, QSize> sizes_;
    mutable QFont sizedFont_;
    mutable const QStyle* sizedStyle_ = nullptr;
};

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
    for (const int note : grip.notes)
        parts << QStringLiteral("%1 (%2)").arg(noteName(note),
                                               qText(theory::degreeName(note - root, type)));
    return parts.join(QStringLiteral(", "));
}

// Where a choice of a drop-down keeps the value its control takes.
constexpr int ChoiceValueRole = Qt::UserRole + 1;

} // namespace

ChordToolsWidget::ChordToolsWidget(std::shared_ptr<ChordsHost> host, QWidget* parent)
    : QWidget(parent, Qt::Tool), hostHolder_(std::move(host)), host_(*hostHolder_),
      tools_(host_.tools()) {
    setWindowTitle(tr("Chords"));
    setObjectName(QStringLiteral("ChordTools"));
    tabs_ = new QTabWidget(this);
    tabs_->setAccessibleName(tr("Chord tools"));
    tabs_->addTab(buildNameTab(), tr("&Name"));
    tabs_->addTab(buildFindTab(), tr("Fin&d"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    // Room for a four-string grip's notes with their degrees.
    resize(sizeHint().expandedTo(QSize(540, 0)));
}

ChordToolsWidget::~ChordToolsWidget() = default;

void ChordToolsWidget::mirror(Signal<>& changed, std::function<void()> show) {
    show();
    mirrors_.emplace_back(changed, std::move(show));
}

QSpinBox* ChordToolsWidget::spinBox(const char* name, const QString& spoken, int lowest,
                                    int highest, Property<int>& control) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(spoken);
    box->setRange(lowest, highest);
    mirror(control.changed, [box, &control] {
        const QSignalBlocker blocker(box);
        box->setValue(control.get());
    });
    connect(box, &QSpinBox::valueChanged, this, [&control](int value) { control.userSet(value); });
    return box;
}

QComboBox* ChordToolsWidget::comboBox(const char* name, const QString& spoken,
                                      const std::vector<Choice>& choices, Property<int>& control) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(spoken);
    for (const Choice& choice : choices) {
        box->addItem(choice.text, choice.data);
        box->setItemData(box->count() - 1, choice.value, ChoiceValueRole);
    }
    mirror(control.changed, [box, &control] {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(box->findData(control.get(), ChoiceValueRole));
    });
    connect(box, &QComboBox::currentIndexChanged, this, [box, &control](int index) {
        if (index >= 0)
            control.userSet(box->itemData(index, ChoiceValueRole).toInt());
    });
    return box;
}

// ---- Name ------------------------------------------------------------------

QWidget* ChordToolsWidget::buildNameTab() {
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
    mirror(tools_.names.changed, [this] { showNames(); });

    auto* nameStatus = new QLabel(page);
    nameStatus->setObjectName(QStringLiteral("nameStatus"));
    nameStatus->setWordWrap(true);
    nameStatus->setTextFormat(Qt::PlainText);
    mirror(tools_.nameStatus.changed,
           [this, nameStatus] { nameStatus->setText(qText(tools_.nameStatus.get())); });

    stringsBox_ = new QGroupBox(tr("Strings"), page);
    mirror(tools_.neckStrings.changed, [this] { showStringTicks(); });
    mirror(tools_.strings.changed, [this] {
        const std::vector<int>& ticked = tools_.strings.get();
        for (std::size_t i = 0; i < strings_.size(); ++i) {
            const QSignalBlocker blocker(strings_[i]);
            strings_[i]->setChecked(
                std::find(ticked.begin(), ticked.end(), static_cast<int>(i) + 1) != ticked.end());
        }
    });

    auto* fretRow = new QFormLayout;
    fretRow->addRow(tr("F&ret:"), spinBox("fret", tr("Fret"), 0, theory::MaxFret, tools_.fret));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bestName_);
    layout->addWidget(otherLabel);
    layout->addWidget(otherNames_);
    layout->addWidget(nameStatus);
    layout->addWidget(stringsBox_);
    layout->addLayout(fretRow);
    layout->addStretch(1);
    fitToEntries(*otherNames_);
    return page;
}

// A tick for each string of the neck, five to a column: the ticks past its
// strings go, those it lacks are added.
void ChordToolsWidget::showStringTicks() {
    const auto count = static_cast<std::size_t>(tools_.neckStrings.get());
    while (strings_.size() > count) {
        delete strings_.back();
        strings_.pop_back();
    }
    auto* grid = qobject_cast<QGridLayout*>(stringsBox_->layout());
    if (!grid)
        grid = new QGridLayout(stringsBox_);
    while (strings_.size() < count) {
        const int string = static_cast<int>(strings_.size()) + 1;
        auto* box = new QCheckBox(tr("String %1").arg(string), stringsBox_);
        box->setObjectName(QStringLiteral("string%1").arg(string));
        grid->addWidget(box, (string - 1) % 5, (string - 1) / 5);
        connect(box, &QCheckBox::clicked, this, [this] {
            std::vector<int> ticked;
            for (std::size_t i = 0; i < strings_.size(); ++i) {
                if (strings_[i]->isChecked())
                    ticked.push_back(static_cast<int>(i) + 1);
            }
            tools_.strings.userSet(std::move(ticked));
        });
        const std::vector<int>& ticked = tools_.strings.get();
        box->setChecked(std::find(ticked.begin(), ticked.end(), string) != ticked.end());
        // Tab goes from string to string, whenever a string was added.
        if (!strings_.empty())
            setTabOrder(strings_.back(), box);
        strings_.push_back(box);
    }
}

void ChordToolsWidget::showNames() {
    const std::vector<theory::ChordName>& names = tools_.names.get();
    const QString best = names.empty() ? tr("No name") : QString::fromStdString(names[0].text());
    bestName_->setText(best);
    bestName_->setAccessibleName(tr("Chord name: %1").arg(best));
    otherNames_->clear();
    for (std::size_t i = 1; i < names.size(); ++i)
        otherNames_->addItem(QString::fromStdString(names[i].text()));
    fitToEntries(*otherNames_);
}

// ---- Find ------------------------------------------------------------------

QWidget* ChordToolsWidget::buildFindTab() {
    auto* page = new QWidget;
    std::vector<Choice> roots;
    for (const std::string_view name : copedent::PitchClassNames)
        roots.push_back({qText(name), static_cast<int>(roots.size()), {}});
    // A type's id goes with it, for whoever looks a type up by the name the
    // driver and the command line use.
    std::vector<Choice> types;
    for (const theory::ChordType& type : theory::vocabulary())
        types.push_back(
            {qText(theory::typeLabel(type)), static_cast<int>(types.size()), qText(type.id)});

    // One row a field, each bound to its control. Each mnemonic is one that
    // the main window's menus and the Tuning panel, in the same window, leave
    // free; the highest fret, which Tab reaches from the lowest, has none left.
    auto* form = new QFormLayout;
    form->addRow(tr("&Root:"), comboBox("root", tr("Root"), roots, tools_.root));
    form->addRow(tr("T&ype:"), comboBox("type", tr("Chord type"), types, tools_.type));
    QSpinBox* maxControls = spinBox("maxControls", tr("At most pedals and levers"), 0,
                                    tools_.widestStance.get(), tools_.maxControls);
    mirror(tools_.widestStance.changed, [this, maxControls] {
        const QSignalBlocker blocker(maxControls);
        maxControls->setMaximum(tools_.widestStance.get());
        maxControls->setValue(tools_.maxControls.get());
    });
    form->addRow(tr("At most pedals and le&vers:"), maxControls);
    QSpinBox* lowestFret =
        spinBox("lowestFret", tr("From fret"), 0, theory::MaxFret, tools_.lowestFret);
    QSpinBox* highestFret =
        spinBox("highestFret", tr("To fret"), 0, theory::MaxFret, tools_.highestFret);
    auto* frets = new QHBoxLayout;
    frets->addWidget(lowestFret);
    auto* to = new QLabel(tr("to"), page);
    to->setBuddy(highestFret);
    frets->addWidget(to);
    frets->addWidget(highestFret);
    auto* fretsLabel = new QLabel(tr("Frets fro&m:"), page);
    fretsLabel->setBuddy(lowestFret);
    form->addRow(fretsLabel, frets);
    form->addRow(tr("Str&ings:"),
                 comboBox("stringCount", tr("Strings in a grip"),
                          {{tr("3 or 4"), 0, 0}, {tr("Only 3"), 3, 3}, {tr("Only 4"), 4, 4}},
                          tools_.stringCount));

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
    table_->setItemDelegate(new GripDelegate(table_));
    table_->installEventFilter(this);
    // A hidden list (the panel closed, or behind another in its dock) is
    // filled when it shows: each switch of the tuning finds new grips.
    mirror(tools_.grips.changed, [this] {
        gripsBehind_ = !table_->isVisible();
        if (!gripsBehind_)
            showGrips();
    });
    mirror(tools_.chosenGrip.changed, [this] {
        if (!gripsBehind_)
            showChosenGrip();
    });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = table_->selectedItems();
        if (!selected.isEmpty())
            tools_.chosenGrip.userSet(selected.front()->row());
    });
    auto* tableLabel = new QLabel(tr("&Grips:"), page);
    tableLabel->setBuddy(table_);

    auto* gripStatus = new QLabel(page);
    gripStatus->setObjectName(QStringLiteral("gripStatus"));
    gripStatus->setWordWrap(true);
    gripStatus->setTextFormat(Qt::PlainText);
    mirror(tools_.gripStatus.changed,
           [this, gripStatus] { gripStatus->setText(qText(tools_.gripStatus.get())); });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(tableLabel);
    layout->addWidget(table_, 1);
    layout->addWidget(gripStatus);
    if (host_.canPlay()) {
        // The grip chosen is already shown in the main window: its cells are
        // the selection the host plays.
        auto* play = new QPushButton(tr("&Play"), page);
        play->setObjectName(QStringLiteral("playGrip"));
        play->setToolTip(tr("Sound the chosen grip"));
        strum_ = new QCheckBox(tr("Str&um"), page);
        strum_->setObjectName(QStringLiteral("strumGrip"));
        strum_->setToolTip(tr("Sound the strings one after another, lowest first"));
        auto* playRow = new QHBoxLayout;
        playRow->addWidget(play);
        playRow->addWidget(strum_);
        playRow->addStretch(1);
        layout->addLayout(playRow);
        connect(play, &QPushButton::clicked, this, [this] {
            if (tools_.chosenGrip.get() >= 0)
                host_.playSelection(strum_->isChecked());
        });
    }
    return page;
}

void ChordToolsWidget::showGrips() {
    const std::vector<theory::Grip>& grips = tools_.grips.get();
    const int root = tools_.root.get();
    const theory::ChordType& type = tools_.chordType();
    const QSignalBlocker blocker(table_);
    table_->clearSelection();
    table_->setCurrentItem(nullptr);
    table_->setRowCount(static_cast<int>(grips.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const theory::Grip& grip = grips[static_cast<std::size_t>(row)];
        const QString texts[] = {QString::number(grip.fret),
                                 QString::fromStdString(tools_.stanceText(grip)),
                                 joined(grip.strings), notesWithDegrees(grip, root, type)};
        for (int col = 0; col < 4; ++col)
            table_->setItem(row, col, new QTableWidgetItem(texts[col]));
    }
}

void ChordToolsWidget::showChosenGrip() {
    const QSignalBlocker blocker(table_);
    const int row = tools_.chosenGrip.get();
    if (row < 0 || row >= table_->rowCount()) {
        table_->clearSelection();
        table_->setCurrentItem(nullptr);
    } else {
        table_->selectRow(row);
    }
}

// Escape that no child took (an open drop-down closes itself) closes the tool.
void ChordToolsWidget::keyPressEvent(QKeyEvent* event) {
    // Inside another window (a panel) the Escape is its container's to act on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Enter shows the current row again (a person who moved the window's pedals
// since, or who arrived at the row by Tab, gets it back).
bool ChordToolsWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::Show && gripsBehind_) {
        gripsBehind_ = false;
        showGrips();
        showChosenGrip();
    }
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = table_->currentRow();
            if (row >= 0) {
                {
                    const QSignalBlocker blocker(table_);
                    table_->selectRow(row);
                }
                tools_.chosenGrip.userSet(row);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The action ------------------------------------------------------------

void addToToolsMenu(QMenuBar& bar, QAction* action) {
    QMenu* tools = nullptr;
    for (QAction* entry : bar.actions()) {
        if (entry->menu() && entry->menu()->objectName() == QStringLiteral("toolsMenu"))
            tools = entry->menu();
    }
    if (!tools) {
        tools = bar.addMenu(QObject::tr("&Tools"));
        tools->setObjectName(QStringLiteral("toolsMenu"));
    }
    tools->addAction(action);
}

} // namespace tolvane::view
