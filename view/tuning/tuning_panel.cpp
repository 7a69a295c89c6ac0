#include "tuning_panel.h"

#include "sound/tuner_input.h"
#include "tuning/live_tuner.h"
#include "tuning/temperament.h"
#include "view/cell_images.h"
#include "view/qt_text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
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
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolvane::view {

namespace {

using copedent::ChartPlace;
using copedent::NeckId;

// The necks' charts, a tab each. Qt's tab widget lays itself out and repaints
// whole at every layout request, and each switch of its page posts one: the
// chart shown was painted twice. This one lays itself out again only when its
// tab bar or its page would move, and else only passes the request on; and
// it paints the page a switch shows once.
class ChartTabs : public QTabWidget {
public:
    explicit ChartTabs(QWidget* parent) : QTabWidget(parent) {
        // Qt posts a repaint for each widget it shows; the repaint a click
        // on the neck's button does at once would paint the page shown a
        // first time before them. They are sent now, into that one.
        connect(this, &QTabWidget::currentChanged, this, [this] {
            if (QWidget* page = currentWidget()) {
                QCoreApplication::sendPostedEvents(page, QEvent::UpdateLater);
                for (QWidget* part : page->findChildren<QWidget*>())
                    QCoreApplication::sendPostedEvents(part, QEvent::UpdateLater);
            }
        });
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && isVisible() && partsInPlace()) {
            updateGeometry();
            return QWidget::event(event);
        }
        return QTabWidget::event(event);
    }

private:
    bool partsInPlace() const {
        const auto* pages = findChild<const QWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                      Qt::FindDirectChildrenOnly);
        if (!pages)
            return false;
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        const QStyle* s = style();
        return tabBar()->geometry() ==
                   s->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this) &&
               pages->geometry() ==
                   s->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    }
};

constexpr int PlaceRole = Qt::UserRole;     // the cell's ChartPlace, packed
constexpr int CentsRole = Qt::UserRole + 1; // its cents, for the editor

constexpr std::array<NeckId, 2> Necks{NeckId::E9th, NeckId::C6th};

// A place in bits: the neck (1), the string (5), the column's kind (2), its
// control and lowering control (5 each, past OpenColumn) and their half stops.
int pack(ChartPlace place) {
    const copedent::Column& c = place.column;
    return static_cast<int>(place.neck) | place.string << 1 | static_cast<int>(c.kind) << 6 |
           (c.control + 1) << 8 | int{c.half} << 13 | (c.lower + 1) << 14 | int{c.lowerHalf} << 19;
}

ChartPlace unpack(int packed) {
    copedent::Column column;
    column.kind = static_cast<copedent::Column::Kind>(packed >> 6 & 3);
    column.control = (packed >> 8 & 31) - 1;
    column.half = (packed >> 13 & 1) != 0;
    column.lower = (packed >> 14 & 31) - 1;
    column.lowerHalf = (packed >> 19 & 1) != 0;
    return {static_cast<NeckId>(packed & 1), packed >> 1 & 31, column};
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

// A field of tenths: a decimal with one digit, in the tuning's range.
QDoubleSpinBox* tenthsBox(QWidget* parent, double lowest, double highest, const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(lowest, highest);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    return box;
}

// A chart cell: its target is typed as cents, -50.0 to +50.0 with one
// decimal, and the cell a string sounds now is drawn bold on a light
// background from its SoundingRole, so that marking it changes no size and
// lays nothing out again. The chart shows again the cells it showed before (a
// neck's table shown again, a mark moved off and back): each look is copied
// once drawn.
class CentsDelegate : public CellImageDelegate {
public:
    using Commit = std::function<void(ChartPlace, int)>;
    CentsDelegate(Commit commit, QObject* parent)
        : CellImageDelegate(parent), commit_(std::move(commit)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = tenthsBox(parent, -tuning::MaxCents, tuning::MaxCents, QStringLiteral(" ¢"));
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
             tenths = tuning::toTenths(box->value())] { commit(place, tenths); },
            Qt::QueuedConnection);
    }

    // Room for the bold text of a sounding cell, whether it sounds or not.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem bold(option);
        bold.font.setBold(true);
        return QStyledItemDelegate::sizeHint(bold, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(TuningPanel::SoundingRole).toBool()) {
            option->font.setBold(true);
            option->backgroundBrush = QBrush(QColor(255, 230, 140));
        }
    }

private:
    Commit commit_;
};

// A chart cell that knows whether a string sounds it. The mark is kept in
// the item, outside the model's data: writing it through setData would tell
// every view of the model that the cell changed, and the headers, which size
// their sections to the cells, would measure every cell again and the panel
// lay itself out again, for a change that moves no size. The cell is
// repainted and the screen reader told of its new name by hand instead.
class ChartItem : public QTableWidgetItem {
public:
    bool sounding() const { return sounding_; }
    void setSounding(bool sounding) { sounding_ = sounding; }

    QVariant data(int role) const override {
        if (role == TuningPanel::SoundingRole)
            return sounding_;
        QVariant value = QTableWidgetItem::data(role);
        if (role == Qt::AccessibleTextRole && sounding_)
            return value.toString() + TuningPanel::tr(", sounding now");
        return value;
    }

private:
    bool sounding_ = false;
};

} // namespace

TuningPanel::TuningPanel(std::shared_ptr<TuningHost> host, QWidget* parent)
    : TuningPanel(HostMaker(), parent) {
    host_ = std::move(host);
}

TuningPanel::TuningPanel(HostMaker makeHost, QWidget* parent)
    : QDockWidget(tr("Tuning"), parent), makeHost_(std::move(makeHost)) {
    setObjectName(QStringLiteral("tuningPanel"));
}

TuningHost& TuningPanel::host() const {
    if (!host_)
        host_ = makeHost_();
    return *host_;
}

const TuningPanel& TuningPanel::built() const {
    if (!built_)
        const_cast<TuningPanel*>(this)->build();
    return *this;
}

void TuningPanel::setVisible(bool visible) {
    if (visible && !built_)
        build();
    QDockWidget::setVisible(visible);
}

void TuningPanel::build() {
    built_ = true;
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buildFields(page));
    layout->addWidget(buildChart(page));
    layout->addLayout(buildChartButtons(page));
    // The chart keeps the height of all its strings; the drops and the tuner
    // below it share what is left, scrolled where the window is short (the
    // seat view is the tuner to read from afar).
    auto* below = new QScrollArea(page);
    below->setObjectName(QStringLiteral("tuningBelowChart"));
    below->setFrameShape(QFrame::NoFrame);
    below->setFocusPolicy(Qt::NoFocus);
    below->setWidgetResizable(true);
    below->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* belowPage = new QWidget(below);
    auto* belowLayout = new QVBoxLayout(belowPage);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    belowLayout->addWidget(buildDrops(belowPage));
    belowLayout->addWidget(buildTuner(belowPage));
    belowLayout->addStretch(1);
    below->setWidget(belowPage);
    layout->addWidget(below, 1);
    setWidget(page);
    wire();
    mirror();
}

QLayout* TuningPanel::buildFields(QWidget* page) {
    reference_ =
        tenthsBox(page, tuning::MinReferenceHz, tuning::MaxReferenceHz, QStringLiteral(" Hz"));
    reference_->setObjectName(QStringLiteral("reference"));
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

    offset_ = tenthsBox(page, -tuning::MaxCents, tuning::MaxCents, QStringLiteral(" cents"));
    offset_->setObjectName(QStringLiteral("offset"));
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
    return fields;
}

QWidget* TuningPanel::buildChart(QWidget* page) {
    necks_ = new ChartTabs(page);
    necks_->setObjectName(QStringLiteral("tuningNecks"));
    for (const NeckId neck : Necks) {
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
        // Sized to the cells each time the chart is filled (fitRows), not
        // by the headers themselves: those would measure every cell again
        // each time the table is shown, at every switch of the neck.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        tables_[static_cast<std::size_t>(neck)] = table;
        necks_->addTab(table, neck == NeckId::E9th ? tr("E&9th") : tr("C&6th"));
    }
    return necks_;
}

QLayout* TuningPanel::buildChartButtons(QWidget* page) {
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
    return buttons;
}

// The cabinet drops: a list, and a row to set one by hand or measure it.
QWidget* TuningPanel::buildDrops(QWidget* page) {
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
    dropNeck_ = new QComboBox(dropBox);
    dropNeck_->setObjectName(QStringLiteral("dropNeck"));
    dropNeck_->setAccessibleName(tr("Neck of the drop"));
    for (const std::string_view name : copedent::NeckNames)
        dropNeck_->addItem(qText(name));
    dropStance_ = new QLineEdit(dropBox);
    dropStance_->setObjectName(QStringLiteral("dropStance"));
    dropStance_->setAccessibleName(tr("Stance of the drop, its controls joined by plus"));
    dropStance_->setPlaceholderText(QStringLiteral("A+B"));
    dropCents_ = tenthsBox(dropBox, tuning::MinDropCents, 0.0, QStringLiteral(" cents"));
    dropCents_->setObjectName(QStringLiteral("dropCents"));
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
    return dropBox;
}

// The live tuner. Off until the player starts it, so that a machine without
// a microphone or a sound server starts quickly and silently.
QWidget* TuningPanel::buildTuner(QWidget* page) {
    reading_ = new QLabel(tr("no reading"), page);
    reading_->setObjectName(QStringLiteral("tunerReading"));
    reading_->setAccessibleName(tr("Tuner reading"));
    target_ = new QLabel(page);
    target_->setObjectName(QStringLiteral("tunerTarget"));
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
    needle_->setRange(-static_cast<int>(tuning::CaptureCents),
                      static_cast<int>(tuning::CaptureCents));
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
    return tuner;
}

// A person's acts go to the controls; only Qt's signals of a person's acts
// (a spin box's valueChanged is blocked while the panel mirrors) are heard.
void TuningPanel::wire() {
    tuning::TuningControls& c = controls();
    connect(reference_, &QDoubleSpinBox::valueChanged, this,
            [&c](double hz) { c.reference.userSet(tuning::toTenths(hz)); });
    connect(sweeteningSlider_, &QSlider::valueChanged, this,
            [&c](int percent) { c.sweetening.userSet(percent); });
    connect(sweeteningBox_, &QSpinBox::valueChanged, this,
            [&c](int percent) { c.sweetening.userSet(percent); });
    connect(offset_, &QDoubleSpinBox::valueChanged, this,
            [&c](double cents) { c.offset.userSet(tuning::toTenths(cents)); });
    for (QTableWidget* table : tables_)
        connect(table, &QTableWidget::currentCellChanged, this, [this] { updateClear(); });
    connect(necks_, &QTabWidget::currentChanged, this, [this] {
        updateClear();
        showSounding();
    });
    connect(clear_, &QPushButton::clicked, this, [this] { clearCurrent(); });
    connect(copy_, &QPushButton::clicked, this, [this] { copyChart(); });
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
}

// What the controls say, shown once now and after each change. Every
// widget a change reaches is written with its signals blocked.
void TuningPanel::mirror() {
    tuning::TuningControls& c = controls();
    const auto follow = [this](Signal<>& changed, std::function<void()> show) {
        follows_.emplace_back(changed, show);
        show();
    };
    follow(c.reference.changed, [this] {
        const QSignalBlocker blocker(reference_);
        reference_->setValue(tuning::fromTenths(controls().reference.get()));
    });
    follow(c.sweetening.changed, [this] {
        const QSignalBlocker a(sweeteningSlider_), b(sweeteningBox_);
        sweeteningSlider_->setValue(controls().sweetening.get());
        sweeteningBox_->setValue(controls().sweetening.get());
    });
    follow(c.offset.changed, [this] {
        const QSignalBlocker blocker(offset_);
        offset_->setValue(tuning::fromTenths(controls().offset.get()));
    });
    for (const NeckId neck : Necks)
        follow(c.table(neck).changed, [this, neck] { showChart(neck); });
    follow(c.overrides.changed, [this] { updateClear(); });
    follow(c.drops.changed, [this] { showDrops(); });
    // The chart shows the neck the window has checked.
    follow(c.neck.changed, [this] {
        // The table the neck leaves loses its marks before it is hidden.
        if (isVisible())
            showSounding();
        if (const auto neck = controls().neck.get())
            necks_->setCurrentIndex(static_cast<int>(*neck));
    });
    // Every pedal click reaches here: a hidden panel catches up when shown.
    follow(c.sounding.changed, [this] {
        if (isVisible())
            showSounding();
    });
    follow(controls().live->changed, [this] { showLive(); });
}

TuningPanel::~TuningPanel() = default;

tuning::TuningControls& TuningPanel::controls() const {
    return host().controls();
}

QTableWidget* TuningPanel::table(NeckId neck) const {
    return built().tables_[static_cast<std::size_t>(neck)];
}

std::optional<std::pair<int, int>> TuningPanel::cellOf(ChartPlace place) const {
    const QTableWidget* t = built().table(place.neck);
    if (place.string < 1 || place.string > t->rowCount())
        return std::nullopt;
    for (int col = 0; col < t->columnCount(); ++col) {
        const QTableWidgetItem* item = t->item(place.string - 1, col);
        if (item && item->data(PlaceRole).isValid() &&
            unpack(item->data(PlaceRole).toInt()) == place)
            return std::pair{place.string - 1, col};
    }
    return std::nullopt;
}

std::optional<ChartPlace> TuningPanel::currentPlace() const {
    const QTableWidget* t = tables_[static_cast<std::size_t>(std::max(0, necks_->currentIndex()))];
    const QTableWidgetItem* item = t->currentItem();
    if (!item || !item->data(PlaceRole).isValid())
        return std::nullopt;
    return unpack(item->data(PlaceRole).toInt());
}

void TuningPanel::setOverride(ChartPlace place, int tenths) {
    auto overrides = controls().overrides.get();
    overrides[place] = tenths;
    controls().overrides.userSet(std::move(overrides));
}

void TuningPanel::clearCurrent() {
    const auto place = currentPlace();
    if (!place)
        return;
    auto overrides = controls().overrides.get();
    overrides.erase(*place);
    controls().overrides.userSet(std::move(overrides));
}

void TuningPanel::updateClear() {
    const auto place = currentPlace();
    clear_->setEnabled(place && controls().overrides.get().contains(*place));
}

// One neck's table, rebuilt from its chart; the cell chosen stays chosen.
void TuningPanel::showChart(NeckId neck) {
    const tuning::ChartTable& chart = controls().table(neck).get();
    QTableWidget* t = table(neck);
    const QSignalBlocker blocker(t);
    const int currentRow = t->currentRow();
    const int currentColumn = t->currentColumn();
    t->clearContents();
    marked_[static_cast<std::size_t>(neck)].clear();
    // A guitar of one neck has no second chart.
    necks_->setTabVisible(static_cast<int>(neck), !chart.rows.empty());
    t->setColumnCount(static_cast<int>(chart.columns.size()));
    t->setRowCount(static_cast<int>(chart.rows.size()));
    QStringList headers;
    for (const std::string& name : chart.names)
        headers << qText(name);
    t->setHorizontalHeaderLabels(headers);
    QStringList strings;
    for (std::size_t s = 1; s <= chart.rows.size(); ++s)
        strings << QString::number(s);
    t->setVerticalHeaderLabels(strings);
    for (int string = 1; string <= static_cast<int>(chart.rows.size()); ++string) {
        const auto& row = chart.rows[static_cast<std::size_t>(string - 1)];
        for (std::size_t col = 0; col < row.size(); ++col) {
            auto* item = new ChartItem;
            const QString header = headers[static_cast<int>(col)];
            if (!row[col]) {
                item->setFlags(Qt::NoItemFlags);
                item->setData(Qt::AccessibleTextRole,
                              tr("string %1, %2: no change").arg(string).arg(header));
                t->setItem(string - 1, static_cast<int>(col), item);
                continue;
            }
            const tuning::Cell& cell = *row[col];
            const QString cents =
                qText(tuning::centsText(cell.cents)) + (cell.overridden ? "*" : "");
            item->setText(QStringLiteral("%1 %2\n%3 Hz")
                              .arg(qText(copedent::pitchName(cell.pitch)), cents,
                                   qText(tuning::hertzText(cell.hertz))));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            item->setData(PlaceRole, pack(cell.place));
            item->setData(CentsRole, tuning::fromTenths(tuning::toTenths(cell.cents)));
            QString spoken = QStringLiteral("string %1, %2, %3, %4")
                                 .arg(string)
                                 .arg(header, spokenPitch(cell.pitch), spokenCents(cell.cents));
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
    fitRows(t);
    if (isVisible())
        showSounding();
    updateClear();
}

// Each column and row as wide and tall as its cells; a chart is never
// shorter than its ten strings, its header and the scroll bar that a chart
// wider than the panel shows below them.
void TuningPanel::fitRows(QTableWidget* t) {
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    t->setMinimumHeight(t->horizontalHeader()->sizeHint().height() + t->verticalHeader()->length() +
                        2 * t->frameWidth() + t->horizontalScrollBar()->sizeHint().height());
}

void TuningPanel::showEvent(QShowEvent* event) {
    built();
    showSounding();
    QDockWidget::showEvent(event);
}

// The cells each string sounds, marked in the table shown: only the cells
// whose mark changes are written (a role the delegate reads, and the words a
// screen reader says), so that a pedal click repaints a few cells and lays
// nothing out. A hidden table catches up when it is shown.
void TuningPanel::showSounding() {
    const int index = necks_->currentIndex();
    if (index < 0)
        return;
    const auto neck = static_cast<NeckId>(index);
    QTableWidget* t = table(neck);
    std::vector<ChartPlace> now;
    if (controls().neck.get() == neck) {
        for (const auto& place : controls().sounding.get()) {
            if (place && place->neck == neck)
                now.push_back(*place);
        }
    }
    std::vector<ChartPlace>& marked = marked_[static_cast<std::size_t>(neck)];
    const auto mark = [&](ChartPlace place, bool sounding) {
        const auto at = cellOf(place);
        if (!at)
            return;
        auto* item = static_cast<ChartItem*>(t->item(at->first, at->second));
        item->setSounding(sounding);
        t->update(t->model()->index(at->first, at->second));
        // What the view tells a screen reader when a cell's data changes.
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent changed(t,
                                                     QAccessibleTableModelChangeEvent::DataChanged);
            changed.setFirstRow(at->first);
            changed.setLastRow(at->first);
            changed.setFirstColumn(at->second);
            changed.setLastColumn(at->second);
            QAccessible::updateAccessibility(&changed);
        }
    };
    for (const ChartPlace& place : marked) {
        if (std::find(now.begin(), now.end(), place) == now.end())
            mark(place, false);
    }
    for (const ChartPlace& place : now) {
        if (std::find(marked.begin(), marked.end(), place) == marked.end())
            mark(place, true);
    }
    marked = std::move(now);
}

void TuningPanel::hear(double hertz) {
    built();
    const tuning::Reading reading = controls().hear(hertz);
    reading_->setText(qText(tuning::readingText(reading)));
    target_->setText(reading.target
                         ? tr("target %1 Hz").arg(qText(tuning::hertzText(reading.target->hertz)))
                         : QString());
    showNeedle(reading.cents);
}

void TuningPanel::showNeedle(double cents) {
    needle_->setValue(static_cast<int>(
        std::lround(std::clamp(cents, -tuning::CaptureCents, tuning::CaptureCents))));
}

void TuningPanel::heard(std::optional<double> hertz) {
    controls().live->take(hertz, lastLevel_);
}

void TuningPanel::takeFrame(std::optional<double> hertz, double levelDb) {
    built();
    lastLevel_ = levelDb;
    heard(hertz);
}

void TuningPanel::copyChart() {
    QGuiApplication::clipboard()->setText(qText(tuning::chartSheet(controls())));
}

// What the live tuner reads, as the direct reading above shows it; a held
// reading dimmed and marked.
void TuningPanel::showLive() {
    const double level = controls().live->level();
    level_->setValue(level > -80.0 ? static_cast<int>(std::lround(level)) : -80);
    const auto reading = controls().live->reading();
    if (!reading) {
        reading_->setText(tr("no reading"));
        reading_->setEnabled(true);
        target_->clear();
        needle_->setValue(0);
        return;
    }
    const bool held = controls().live->state() == tuning::LiveTuner::State::Held;
    reading_->setText(qText(tuning::readingText(*reading)) + (held ? tr(" (held)") : QString()));
    reading_->setEnabled(!held);
    target_->setText(reading->target
                         ? tr("target %1 Hz").arg(qText(tuning::hertzText(reading->target->hertz)))
                         : QString());
    showNeedle(reading->cents);
}

void TuningPanel::showDrops() {
    const QSignalBlocker blocker(drops_);
    const auto& drops = controls().drops.get();
    drops_->setRowCount(static_cast<int>(drops.size()));
    int row = 0;
    for (const auto& [place, tenths] : drops) {
        const QString neck = qText(copedent::NeckNames[static_cast<std::size_t>(place.neck)]);
        const QString stance = qText(copedent::stanceName(
            host().copedent().controls, copedent::Stops{place.stance, place.half}));
        const QString cents = qText(tuning::tenthsText(tenths, true));
        const QStringList texts{neck, stance, cents};
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setData(
                Qt::AccessibleTextRole,
                tr("%1, %2, drop %3").arg(neck, stance, spokenCents(tuning::fromTenths(tenths))));
            drops_->setItem(row, col, item);
        }
        ++row;
    }
    // As tall as its drops, one empty row when it has none and six at most:
    // the room below goes to the tuner.
    constexpr int Fewest = 1, Most = 6;
    drops_->setFixedHeight(drops_->horizontalHeader()->sizeHint().height() +
                           std::clamp(drops_->rowCount(), Fewest, Most) *
                               drops_->verticalHeader()->defaultSectionSize() +
                           2 * drops_->frameWidth());
}

void TuningPanel::setDrop() {
    const auto neck = static_cast<NeckId>(std::max(0, dropNeck_->currentIndex()));
    const QString name = dropStance_->text().trimmed();
    const auto stance = copedent::parseStopsName(host().copedent().controls,
                                                 host().copedent().neck(neck), name.toStdString());
    if (!stance) {
        status_->setText(tr("No stance \"%1\" on %2: its pedals and levers, each changing a "
                            "string there, in the window's order, joined by +.")
                             .arg(name, dropNeck_->currentText()));
        return;
    }
    dropCents_->interpretText();
    auto drops = controls().drops.get();
    drops[{neck, stance->engaged, stance->half}] = tuning::toTenths(dropCents_->value());
    controls().drops.userSet(std::move(drops));
}

void TuningPanel::removeDrop() {
    const int row = drops_->currentRow();
    if (row < 0 || !drops_->item(row, 0))
        return;
    const auto neck =
        static_cast<NeckId>(std::max(0, dropNeck_->findText(drops_->item(row, 0)->text())));
    const auto stance =
        copedent::parseStopsName(host().copedent().controls, host().copedent().neck(neck),
                                 drops_->item(row, 1)->text().toStdString());
    if (!stance)
        return;
    auto drops = controls().drops.get();
    drops.erase({neck, stance->engaged, stance->half});
    controls().drops.userSet(std::move(drops));
}

void TuningPanel::measureDrop() {
    const auto neck = controls().neck.get();
    // The stance as held, a control at its half stop included.
    const copedent::Stops stops = controls().stops.get();
    if (!neck || stops == copedent::Stops{}) {
        status_->setText(tr("Hold the stance to measure, then pluck a string it leaves alone."));
        return;
    }
    const auto tenths = controls().live->measuredDrop();
    if (!tenths) {
        status_->setText(tr("Pluck a string the stance leaves alone, and measure while it "
                            "reads steadily."));
        return;
    }
    const QString name = qText(copedent::stanceName(host().copedent().controls, stops));
    auto drops = controls().drops.get();
    drops[{*neck, stops.engaged, stops.half}] = *tenths;
    controls().drops.userSet(std::move(drops));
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
    built();
    listInputs();
    if (!ear_) {
        ear_ = new sound::TunerInput(this);
        heard_ = Connection<std::optional<double>>(
            ear_->heard, [this](std::optional<double> hertz) { heard(hertz); });
        earLevel_ = Connection<double>(ear_->level, [this](double level) { lastLevel_ = level; });
        earStopped_ = Connection<>(ear_->stopped, [this] {
            controls().live->clear();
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
    built();
    if (ear_)
        ear_->stop();
    controls().live->clear();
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

QAction* createTuningPanel(TuningPanel::HostMaker makeHost, QMainWindow& window) {
    auto* panel = new TuningPanel(std::move(makeHost), &window);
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
