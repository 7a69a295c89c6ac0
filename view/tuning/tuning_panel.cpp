#include "tuning_panel.h"

#include "view/qt_text.h"
#include "sound/tuner_input.h"
#include "tuning/live_tuner.h"
#include "tuning/temperament.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolvane::view {

namespace {

using copedent::ChartPlace;
using copedent::NeckId;

constexpr int PlaceRole = Qt::UserRole;     // the cell's ChartPlace, packed
constexpr int CentsRole = Qt::UserRole + 1; // its cents, for the editor

int pack(ChartPlace place) {
    return static_cast<int>(place.neck) * 10000 + place.string * 100 + place.column + 1;
}

ChartPlace unpack(int packed) {
    return {static_cast<NeckId>(packed / 10000), packed / 100 % 100, packed % 100 - 1};
}

// "A flat 4", "F sharp 3": how a screen reader should say a pitch.
QString spokenPitch(copedent::Pitch pitch) {
    const std::string name = copedent::pitchName(pitch);
    QString spoken(QChar::fromLatin1(name[0]));
    if (name[1] == 'b')
        spoken += QStringLiteral(" flat");
    else if (name[1] == '#')
        spoken += QStringLiteral(" sharp");
    return spoken + QLatin1Char(' ') + QString::number(pitch.octave());
}

QString spokenCents(double cents) {
    const std::string text = tuning::centsText(cents);
    if (text[0] == '-')
        return QStringLiteral("minus %1 cents").arg(qText(text).mid(1));
    if (text[0] == '+')
        return QStringLiteral("plus %1 cents").arg(qText(text).mid(1));
    return QStringLiteral("%1 cents").arg(qText(text));
}

// The columns of a neck's table: open, then every control that changes a
// string on that neck.
std::vector<int> columnsOf(const copedent::Neck& neck) {
    std::vector<int> columns{copedent::OpenColumn};
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (neck.acts(control))
            columns.push_back(control);
    }
    return columns;
}

// A cell's target is typed as cents, -50.0 to +50.0 with one decimal.
class CentsDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(ChartPlace, int)>;
    CentsDelegate(Commit commit, QObject* parent)
        : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QDoubleSpinBox(parent);
        box->setRange(-50.0, 50.0);
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" ¢"));
        box->setAccessibleName(QStringLiteral("target in cents"));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(CentsRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* box = static_cast<QDoubleSpinBox*>(editor);
        box->interpretText();
        // After the view has closed its editor: the new tuning rebuilds the
        // table's items, the edited one among them.
        QMetaObject::invokeMethod(
            const_cast<CentsDelegate*>(this),
            [commit = commit_, place = unpack(index.data(PlaceRole).toInt()),
             tenths = static_cast<int>(std::lround(box->value() * 10.0))] {
                commit(place, tenths);
            },
            Qt::QueuedConnection);
    }

private:
    Commit commit_;
};

} // namespace

TuningPanel::TuningPanel(std::shared_ptr<TuningHost> host, QWidget* parent)
    : QDockWidget(tr("Tuning"), parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("tuningPanel"));
    auto* page = new QWidget(this);

    reference_ = new QDoubleSpinBox(page);
    reference_->setObjectName(QStringLiteral("reference"));
    reference_->setRange(430.0, 450.0);
    reference_->setDecimals(1);
    reference_->setSingleStep(0.1);
    reference_->setSuffix(QStringLiteral(" Hz"));
    reference_->setKeyboardTracking(false);
    reference_->setAccessibleName(tr("Reference, A4 in hertz"));

    sweeteningSlider_ = new QSlider(Qt::Horizontal, page);
    sweeteningSlider_->setObjectName(QStringLiteral("sweeteningSlider"));
    sweeteningSlider_->setRange(0, copedent::Tuning::MaxSweetening);
    sweeteningSlider_->setPageStep(10);
    sweeteningSlider_->setAccessibleName(tr("Sweetening, from equal to just"));
    sweeteningBox_ = new QSpinBox(page);
    sweeteningBox_->setObjectName(QStringLiteral("sweetening"));
    sweeteningBox_->setRange(0, copedent::Tuning::MaxSweetening);
    sweeteningBox_->setSuffix(QStringLiteral(" %"));
    sweeteningBox_->setKeyboardTracking(false);
    sweeteningBox_->setAccessibleName(tr("Sweetening in percent"));
    auto* sweetening = new QHBoxLayout;
    sweetening->addWidget(new QLabel(tr("equal"), page));
    sweetening->addWidget(sweeteningSlider_, 1);
    sweetening->addWidget(new QLabel(tr("just"), page));
    sweetening->addWidget(sweeteningBox_);

    offset_ = new QDoubleSpinBox(page);
    offset_->setObjectName(QStringLiteral("offset"));
    offset_->setRange(-50.0, 50.0);
    offset_->setDecimals(1);
    offset_->setSingleStep(0.1);
    offset_->setSuffix(QStringLiteral(" cents"));
    offset_->setKeyboardTracking(false);
    offset_->setAccessibleName(tr("Offset in cents, added to every computed target"));

    // Each mnemonic is one that the main window's menus and the chord tools,
    // in the same window, leave free; the tuner's input, chosen once and
    // remembered, has none left.
    auto* fields = new QFormLayout;
    auto* referenceLabel = new QLabel(tr("Reference A&4:"), page);
    referenceLabel->setBuddy(reference_);
    fields->addRow(referenceLabel, reference_);
    auto* sweeteningLabel = new QLabel(tr("S&weetening:"), page);
    sweeteningLabel->setBuddy(sweeteningSlider_);
    fields->addRow(sweeteningLabel, sweetening);
    auto* offsetLabel = new QLabel(tr("&Offset:"), page);
    offsetLabel->setBuddy(offset_);
    fields->addRow(offsetLabel, offset_);

    necks_ = new QTabWidget(page);
    necks_->setObjectName(QStringLiteral("tuningNecks"));
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        auto* table = new QTableWidget(copedent::StringCount, 1, necks_);
        const QString name = qText(copedent::NeckNames[static_cast<std::size_t>(neck)]);
        table->setObjectName(QStringLiteral("tuning") + name);
        table->setAccessibleName(tr("Tuning chart of %1").arg(name));
        // A delegate of its own: a shared one would send each commit to both tables.
        table->setItemDelegate(new CentsDelegate(
            [this](ChartPlace place, int tenths) { setOverride(place, tenths); }, table));
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // Arrows move between cells; Tab leaves the chart for the buttons.
        table->setTabKeyNavigation(false);
        table->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        QStringList strings;
        for (int s = 1; s <= copedent::StringCount; ++s)
            strings << QString::number(s);
        table->setVerticalHeaderLabels(strings);
        connect(table, &QTableWidget::currentCellChanged, this, [this] { updateClear(); });
        tables_[static_cast<std::size_t>(neck)] = table;
        necks_->addTab(table, neck == NeckId::E9th ? tr("E&9th") : tr("C&6th"));
    }
    connect(necks_, &QTabWidget::currentChanged, this, [this] { updateClear(); });

    clear_ = new QPushButton(tr("C&lear"), page);
    clear_->setObjectName(QStringLiteral("clearOverride"));
    clear_->setToolTip(tr("Give the chosen cell back its computed target"));
    copy_ = new QPushButton(tr("Copy ch&art"), page);
    copy_->setObjectName(QStringLiteral("copyTuningChart"));
    copy_->setToolTip(tr("Put the chart on the clipboard as a tab-separated table"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addWidget(copy_);
    buttons->addStretch(1);

    // The cabinet drops: a list, and a row to set one by hand or measure it.
    auto* dropBox = new QGroupBox(tr("Cabinet drop"), page);
    drops_ = new QTableWidget(0, 3, dropBox);
    drops_->setObjectName(QStringLiteral("tuningDrops"));
    drops_->setAccessibleName(tr("Cabinet drops"));
    drops_->setHorizontalHeaderLabels({tr("Neck"), tr("Stance"), tr("Drop")});
    drops_->verticalHeader()->hide();
    drops_->setSelectionBehavior(QAbstractItemView::SelectRows);
    drops_->setSelectionMode(QAbstractItemView::SingleSelection);
    drops_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    drops_->setTabKeyNavigation(false);
    drops_->horizontalHeader()->setStretchLastSection(true);
    drops_->setMaximumHeight(drops_->fontMetrics().height() * 7);
    dropNeck_ = new QComboBox(dropBox);
    dropNeck_->setObjectName(QStringLiteral("dropNeck"));
    dropNeck_->setAccessibleName(tr("Neck of the drop"));
    for (const std::string_view name : copedent::NeckNames)
        dropNeck_->addItem(qText(name));
    dropStance_ = new QLineEdit(dropBox);
    dropStance_->setObjectName(QStringLiteral("dropStance"));
    dropStance_->setAccessibleName(tr("Stance of the drop, its controls joined by plus"));
    dropStance_->setPlaceholderText(QStringLiteral("A+B"));
    dropCents_ = new QDoubleSpinBox(dropBox);
    dropCents_->setObjectName(QStringLiteral("dropCents"));
    dropCents_->setRange(copedent::Tuning::MinDrop / 10.0, 0.0);
    dropCents_->setDecimals(1);
    dropCents_->setSingleStep(0.1);
    dropCents_->setSuffix(QStringLiteral(" cents"));
    dropCents_->setKeyboardTracking(false);
    dropCents_->setAccessibleName(tr("Drop in cents"));
    setDrop_ = new QPushButton(tr("Set drop"), dropBox);
    setDrop_->setObjectName(QStringLiteral("setDrop"));
    removeDrop_ = new QPushButton(tr("Remove drop"), dropBox);
    removeDrop_->setObjectName(QStringLiteral("removeDrop"));
    measureDrop_ = new QPushButton(tr("Measure"), dropBox);
    measureDrop_->setObjectName(QStringLiteral("measureDrop"));
    measureDrop_->setToolTip(tr("Hold the stance, pluck a string it leaves alone, and measure: "
                                "the steady reading against that string's open target"));
    auto* dropRow = new QHBoxLayout;
    dropRow->addWidget(dropNeck_);
    dropRow->addWidget(dropStance_, 1);
    dropRow->addWidget(dropCents_);
    auto* dropButtons = new QHBoxLayout;
    dropButtons->addWidget(setDrop_);
    dropButtons->addWidget(removeDrop_);
    dropButtons->addWidget(measureDrop_);
    dropButtons->addStretch(1);
    auto* dropLayout = new QVBoxLayout(dropBox);
    dropLayout->addWidget(drops_);
    dropLayout->addLayout(dropRow);
    dropLayout->addLayout(dropButtons);

    reading_ = new QLabel(tr("no reading"), page);
    reading_->setObjectName(QStringLiteral("tunerReading"));
    reading_->setAccessibleName(tr("Tuner reading"));
    target_ = new QLabel(page);
    target_->setObjectName(QStringLiteral("tunerTarget"));

    // The live tuner. Off until the player starts it, so that a machine
    // without a microphone or a sound server starts quickly and silently.
    auto* tuner = new QGroupBox(tr("Tuner"), page);
    input_ = new QComboBox(tuner);
    input_->setObjectName(QStringLiteral("tunerInput"));
    input_->setAccessibleName(tr("Tuner input"));
    input_->addItem(tr("Default input"), QByteArray());
    auto* inputLabel = new QLabel(tr("Input:"), tuner);
    inputLabel->setBuddy(input_);
    listen_ = new QPushButton(tr("Start list&ening"), tuner);
    listen_->setObjectName(QStringLiteral("tunerListen"));
    needle_ = new QSlider(Qt::Horizontal, tuner);
    needle_->setObjectName(QStringLiteral("tunerNeedle"));
    needle_->setRange(-50, 50);
    needle_->setValue(0);
    needle_->setTickPosition(QSlider::TicksBelow);
    needle_->setTickInterval(10);
    needle_->setFocusPolicy(Qt::NoFocus);
    needle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    needle_->setAccessibleName(tr("Cents from the target"));
    status_ = new QLabel(tuner);
    status_->setObjectName(QStringLiteral("tunerStatus"));
    status_->setWordWrap(true);
    level_ = new QProgressBar(tuner);
    level_->setObjectName(QStringLiteral("tunerLevel"));
    level_->setRange(-80, 0);
    level_->setValue(-80);
    level_->setFormat(tr("level %v dB"));
    level_->setAccessibleName(tr("Input level in decibels"));
    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(inputLabel);
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(listen_);
    auto* tunerLayout = new QVBoxLayout(tuner);
    tunerLayout->addLayout(inputRow);
    tunerLayout->addWidget(level_);
    tunerLayout->addWidget(needle_);
    tunerLayout->addWidget(reading_);
    tunerLayout->addWidget(target_);
    tunerLayout->addWidget(status_);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(necks_, 1);
    layout->addLayout(buttons);
    layout->addWidget(dropBox);
    layout->addWidget(tuner);
    setWidget(page);

    // A person's acts go to the host; what the host says comes back through
    // showTuning() and showChart() with the fields' signals blocked.
    connect(reference_, &QDoubleSpinBox::valueChanged, this, [this](double hz) {
        changeTuning(
            [hz](copedent::Tuning& t) { t.reference = static_cast<int>(std::lround(hz * 10)); });
    });
    connect(sweeteningSlider_, &QSlider::valueChanged, this, [this](int percent) {
        changeTuning([percent](copedent::Tuning& t) { t.sweetening = percent; });
    });
    connect(sweeteningBox_, &QSpinBox::valueChanged, this, [this](int percent) {
        changeTuning([percent](copedent::Tuning& t) { t.sweetening = percent; });
    });
    connect(offset_, &QDoubleSpinBox::valueChanged, this, [this](double cents) {
        changeTuning(
            [cents](copedent::Tuning& t) { t.offset = static_cast<int>(std::lround(cents * 10)); });
    });
    connect(clear_, &QPushButton::clicked, this, [this] { clearCurrent(); });
    connect(listen_, &QPushButton::clicked, this, [this] {
        if (listening())
            stopListening();
        else
            startListening();
    });
    connect(input_, &QComboBox::activated, this, [this] {
        if (settings_)
            settings_->setValue(QStringLiteral("tuner/input"), input_->currentData().toByteArray());
        if (listening())
            startListening();
    });
    // The inputs are asked of the sound server only when the player first
    // opens the list: never at start-up.
    input_->installEventFilter(this);
    connect(copy_, &QPushButton::clicked, this, [this] {
        const std::string header = "neck\tstring\tcolumn\tpitch\tcents\thertz\n";
        QGuiApplication::clipboard()->setText(
            qText(header + tuning::chartText(host_->copedent(), '\t')));
    });

    connect(setDrop_, &QPushButton::clicked, this, [this] { setDrop(); });
    connect(dropStance_, &QLineEdit::returnPressed, this, [this] { setDrop(); });
    connect(removeDrop_, &QPushButton::clicked, this, [this] { removeDrop(); });
    connect(measureDrop_, &QPushButton::clicked, this, [this] { measureDrop(); });
    connect(drops_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || !drops_->item(row, 0))
            return;
        dropNeck_->setCurrentIndex(dropNeck_->findText(drops_->item(row, 0)->text()));
        dropStance_->setText(drops_->item(row, 1)->text());
        dropCents_->setValue(drops_->item(row, 2)->text().toDouble());
    });

    live_ = std::make_shared<tuning::LiveTuner>();
    liveChanged_ = Connection<>(live_->changed, [this] { showLive(); });
    tuningChanged_ = Connection<>(host_->tuningChanged, [this] {
        showTuning();
        showChart();
        showDrops();
        // A reading stands against the tuning it was heard under.
        live_->clear();
        followTargets();
    });
    // Every pedal click reaches here: a hidden panel catches up when shown.
    soundChanged_ = Connection<>(host_->soundChanged, [this] {
        followTargets();
        if (isVisible())
            showSounding();
    });
    showTuning();
    showChart();
    showDrops();
    followTargets();
}

TuningPanel::~TuningPanel() = default;

QTableWidget* TuningPanel::table(NeckId neck) const {
    return tables_[static_cast<std::size_t>(neck)];
}

std::optional<std::pair<int, int>> TuningPanel::cellOf(ChartPlace place) const {
    const QTableWidget* t = table(place.neck);
    for (int col = 0; col < t->columnCount(); ++col) {
        const QTableWidgetItem* item = t->item(place.string - 1, col);
        if (item && item->data(PlaceRole).isValid() &&
            unpack(item->data(PlaceRole).toInt()) == place)
            return std::pair{place.string - 1, col};
    }
    return std::nullopt;
}

void TuningPanel::changeTuning(const std::function<void(copedent::Tuning&)>& change) {
    copedent::Tuning tuning = host_->copedent().tuning;
    change(tuning);
    host_->setTuning(tuning);
}

void TuningPanel::setOverride(ChartPlace place, int tenths) {
    changeTuning([&](copedent::Tuning& t) { t.overrides[place] = tenths; });
}

void TuningPanel::clearCurrent() {
    const QTableWidget* t = tables_[static_cast<std::size_t>(necks_->currentIndex())];
    const QTableWidgetItem* item = t->currentItem();
    if (!item || !item->data(PlaceRole).isValid())
        return;
    const ChartPlace place = unpack(item->data(PlaceRole).toInt());
    changeTuning([&](copedent::Tuning& tuning) { tuning.overrides.erase(place); });
}

void TuningPanel::updateClear() {
    const QTableWidget* t = tables_[static_cast<std::size_t>(necks_->currentIndex())];
    const QTableWidgetItem* item = t->currentItem();
    clear_->setEnabled(
        item && item->data(PlaceRole).isValid() &&
        host_->copedent().tuning.overrides.contains(unpack(item->data(PlaceRole).toInt())));
}

void TuningPanel::showTuning() {
    const copedent::Tuning& tuning = host_->copedent().tuning;
    const QSignalBlocker a(reference_), b(sweeteningSlider_), c(sweeteningBox_), d(offset_);
    reference_->setValue(tuning.reference / 10.0);
    sweeteningSlider_->setValue(tuning.sweetening);
    sweeteningBox_->setValue(tuning.sweetening);
    offset_->setValue(tuning.offset / 10.0);
}

void TuningPanel::showChart() {
    const copedent::Copedent& copedent = host_->copedent();
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QTableWidget* t = table(neck);
        const QSignalBlocker blocker(t);
        const int currentRow = t->currentRow();
        const int currentColumn = t->currentColumn();
        const std::vector<int> columns = columnsOf(copedent.neck(neck));
        t->clearContents();
        t->setColumnCount(static_cast<int>(columns.size()));
        QStringList headers;
        for (const int column : columns)
            headers << qText(copedent::columnName(column));
        t->setHorizontalHeaderLabels(headers);
        for (int string = 1; string <= copedent::StringCount; ++string) {
            for (std::size_t col = 0; col < columns.size(); ++col) {
                auto* item = new QTableWidgetItem;
                if (!copedent::hasColumn(copedent.neck(neck), string, columns[col])) {
                    item->setFlags(Qt::NoItemFlags);
                    item->setData(Qt::AccessibleTextRole, tr("string %1, %2: no change")
                                                              .arg(string)
                                                              .arg(headers[static_cast<int>(col)]));
                    t->setItem(string - 1, static_cast<int>(col), item);
                    continue;
                }
                const tuning::Cell cell = tuning::cell(copedent, {neck, string, columns[col]});
                const QString cents =
                    qText(tuning::centsText(cell.cents)) + (cell.overridden ? "*" : "");
                item->setText(QStringLiteral("%1 %2\n%3 Hz")
                                  .arg(qText(copedent::pitchName(cell.pitch)), cents,
                                       qText(tuning::hertzText(cell.hertz))));
                item->setTextAlignment(Qt::AlignCenter);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                item->setData(PlaceRole, pack(cell.place));
                item->setData(CentsRole, std::round(cell.cents * 10.0) / 10.0);
                QString spoken = QStringLiteral("string %1, %2, %3, %4")
                                     .arg(string)
                                     .arg(headers[static_cast<int>(col)], spokenPitch(cell.pitch),
                                          spokenCents(cell.cents));
                if (cell.overridden) {
                    spoken += tr(", your own target");
                    QFont font = item->font();
                    font.setItalic(true);
                    item->setFont(font);
                    item->setToolTip(tr("Your own target; Clear gives back the computed one"));
                }
                item->setData(Qt::AccessibleTextRole, spoken);
                t->setItem(string - 1, static_cast<int>(col), item);
            }
        }
        if (currentRow >= 0 && currentColumn >= 0 && currentColumn < t->columnCount())
            t->setCurrentCell(currentRow, currentColumn);
    }
    showSounding();
    updateClear();
}

void TuningPanel::showEvent(QShowEvent* event) {
    showSounding();
    QDockWidget::showEvent(event);
}

void TuningPanel::showSounding() {
    const auto neck = host_->neck();
    const tuning::Targets targets = host_->targets();
    for (const NeckId n : {NeckId::E9th, NeckId::C6th}) {
        QTableWidget* t = table(n);
        for (int row = 0; row < t->rowCount(); ++row) {
            for (int col = 0; col < t->columnCount(); ++col) {
                QTableWidgetItem* item = t->item(row, col);
                if (!item || !item->data(PlaceRole).isValid())
                    continue;
                const ChartPlace place = unpack(item->data(PlaceRole).toInt());
                const auto& target = targets[static_cast<std::size_t>(row)];
                const bool sounding = neck == n && target && target->place == place;
                item->setBackground(sounding ? QBrush(QColor(255, 230, 140)) : QBrush());
                QFont font = item->font();
                font.setBold(sounding);
                item->setFont(font);
                QString spoken = item->data(Qt::AccessibleTextRole).toString();
                const QString now = tr(", sounding now");
                if (spoken.endsWith(now) && !sounding)
                    spoken.chop(now.size());
                else if (!spoken.endsWith(now) && sounding)
                    spoken += now;
                item->setData(Qt::AccessibleTextRole, spoken);
            }
        }
    }
}

void TuningPanel::hear(double hertz) {
    const tuning::Reading reading =
        tuning::hear(host_->targets(), host_->copedent().tuning.reference / 10.0, hertz);
    reading_->setText(qText(tuning::readingText(reading)));
    target_->setText(reading.target
                         ? tr("target %1 Hz").arg(qText(tuning::hertzText(reading.target->hertz)))
                         : QString());
    needle_->setValue(static_cast<int>(std::lround(std::clamp(reading.cents, -50.0, 50.0))));
}

void TuningPanel::heard(std::optional<double> hertz) {
    live_->take(hertz, lastLevel_);
}

void TuningPanel::takeFrame(std::optional<double> hertz, double levelDb) {
    lastLevel_ = levelDb;
    heard(hertz);
}

void TuningPanel::followTargets() {
    live_->setTargets(host_->targets(), host_->copedent().tuning.reference / 10.0);
}

// What the live tuner reads, as the direct reading above shows it; a held
// reading dimmed and marked.
void TuningPanel::showLive() {
    const double level = live_->level();
    level_->setValue(level > -80.0 ? static_cast<int>(std::lround(level)) : -80);
    const auto reading = live_->reading();
    if (!reading) {
        reading_->setText(tr("no reading"));
        reading_->setEnabled(true);
        target_->clear();
        needle_->setValue(0);
        return;
    }
    const bool held = live_->state() == tuning::LiveTuner::State::Held;
    reading_->setText(qText(tuning::readingText(*reading)) + (held ? tr(" (held)") : QString()));
    reading_->setEnabled(!held);
    target_->setText(reading->target
                         ? tr("target %1 Hz").arg(qText(tuning::hertzText(reading->target->hertz)))
                         : QString());
    needle_->setValue(static_cast<int>(std::lround(std::clamp(reading->cents, -50.0, 50.0))));
}

void TuningPanel::showDrops() {
    const QSignalBlocker blocker(drops_);
    const auto& drops = host_->copedent().tuning.drops;
    drops_->setRowCount(static_cast<int>(drops.size()));
    int row = 0;
    for (const auto& [place, tenths] : drops) {
        const QString neck = qText(copedent::NeckNames[static_cast<std::size_t>(place.neck)]);
        const QString stance = qText(copedent::stanceName(place.stance));
        const QString cents = qText(tuning::tenthsText(tenths, true));
        const QStringList texts{neck, stance, cents};
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setData(Qt::AccessibleTextRole,
                          tr("%1, %2, drop %3").arg(neck, stance, spokenCents(tenths / 10.0)));
            drops_->setItem(row, col, item);
        }
        ++row;
    }
}

void TuningPanel::setDrop() {
    const auto neck = static_cast<NeckId>(std::max(0, dropNeck_->currentIndex()));
    const QString name = dropStance_->text().trimmed();
    const auto stance = copedent::parseStanceName(host_->copedent().neck(neck), name.toStdString());
    if (!stance) {
        status_->setText(tr("No stance \"%1\" on %2: its pedals and levers, each changing a "
                            "string there, in the window's order, joined by +.")
                             .arg(name, dropNeck_->currentText()));
        return;
    }
    dropCents_->interpretText();
    const int tenths = static_cast<int>(std::lround(dropCents_->value() * 10.0));
    changeTuning([&](copedent::Tuning& t) { t.drops[{neck, *stance}] = tenths; });
}

void TuningPanel::removeDrop() {
    const int row = drops_->currentRow();
    if (row < 0 || !drops_->item(row, 0))
        return;
    const auto neck =
        static_cast<NeckId>(std::max(0, dropNeck_->findText(drops_->item(row, 0)->text())));
    const auto stance = copedent::parseStanceName(host_->copedent().neck(neck),
                                                  drops_->item(row, 1)->text().toStdString());
    if (stance)
        changeTuning([&](copedent::Tuning& t) { t.drops.erase({neck, *stance}); });
}

void TuningPanel::measureDrop() {
    const auto neck = host_->neck();
    const copedent::Stance stance = host_->stance();
    if (!neck || stance == 0) {
        status_->setText(tr("Hold the stance to measure, then pluck a string it leaves alone."));
        return;
    }
    const auto tenths = live_->measuredDrop();
    if (!tenths) {
        status_->setText(tr("Pluck a string the stance leaves alone, and measure while it "
                            "reads steadily."));
        return;
    }
    const QString name = qText(copedent::stanceName(stance));
    changeTuning([&](copedent::Tuning& t) { t.drops[{*neck, stance}] = *tenths; });
    status_->setText(tr("Measured the drop of %1: %2 cents.")
                         .arg(name, qText(tuning::tenthsText(*tenths, true))));
}

void TuningPanel::setSettings(QSettings* settings) {
    settings_ = settings;
}

bool TuningPanel::listening() const {
    return ear_ && ear_->listening();
}

void TuningPanel::listInputs() {
    if (inputsListed_)
        return;
    inputsListed_ = true;
    const QByteArray chosen = settings_
                                  ? settings_->value(QStringLiteral("tuner/input")).toByteArray()
                                  : input_->currentData().toByteArray();
    const QSignalBlocker blocker(input_);
    for (const sound::InputChoice& choice : sound::TunerInput::inputs()) {
        input_->addItem(choice.name, choice.id);
        if (!chosen.isEmpty() && choice.id == chosen)
            input_->setCurrentIndex(input_->count() - 1);
    }
}

QString TuningPanel::startListening() {
    listInputs();
    if (!ear_) {
        ear_ = new sound::TunerInput(this);
        heard_ = Connection<std::optional<double>>(
            ear_->heard, [this](std::optional<double> hertz) { heard(hertz); });
        earLevel_ = Connection<double>(ear_->level, [this](double level) { lastLevel_ = level; });
        earStopped_ = Connection<>(ear_->stopped, [this] {
            live_->clear();
            status_->setText(ear_->problem());
            listen_->setText(tr("Start list&ening"));
        });
        earResumed_ = Connection<>(ear_->resumed, [this] {
            status_->setText(tr("Listening to %1.").arg(input_->currentText()));
            listen_->setText(tr("Stop list&ening"));
        });
        // Plugged or unplugged: the list is asked for again when next opened.
        inputsChanged_ = Connection<>(ear_->inputsChanged, [this] {
            const QSignalBlocker blocker(input_);
            while (input_->count() > 1)
                input_->removeItem(input_->count() - 1);
            inputsListed_ = false;
        });
    }
    const QString why = ear_->start(input_->currentData().toByteArray());
    status_->setText(why.isEmpty() ? tr("Listening to %1.").arg(input_->currentText()) : why);
    listen_->setText(why.isEmpty() ? tr("Stop list&ening") : tr("Start list&ening"));
    return why;
}

void TuningPanel::stopListening() {
    if (ear_)
        ear_->stop();
    live_->clear();
    status_->clear();
    listen_->setText(tr("Start list&ening"));
}

bool TuningPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
         event->type() == QEvent::FocusIn))
        listInputs();
    return QDockWidget::eventFilter(watched, event);
}

QAction* createTuningPanel(std::shared_ptr<TuningHost> host, QMainWindow& window) {
    auto* panel = new TuningPanel(std::move(host), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->hide();
    auto* action = new QAction(QObject::tr("&Tuning"), &window);
    action->setObjectName(QStringLiteral("tuningAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    QObject::connect(action, &QAction::triggered, panel, [panel] {
        panel->show();
        panel->raise();
        panel->table(copedent::NeckId::E9th)->setFocus(Qt::ShortcutFocusReason);
    });
    return action;
}

} // namespace tolvane::view
