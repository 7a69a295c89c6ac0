#include "form_window.h"

#include "accessibility.h"
#include "fonts.h"
#include "palette.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tolvane::view {

namespace {

void applyColors(QWidget& widget, const Control& control) {
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, toQColor(control.color()));
    p.setColor(QPalette::Base, toQColor(Color::clWindow));
    p.setColor(QPalette::Button, toQColor(Color::clBtnFace));
    const QColor text = toQColor(control.font().color);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    widget.setPalette(p);
}

// Narrows a button's face just enough for its caption to fit: a stand-in
// face at the layout's height can be a little wider than the one the layout
// was drawn with.
void condenseToFit(QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QStyle::SubElement contents = qobject_cast<QRadioButton*>(&button)
                                            ? QStyle::SE_RadioButtonContents
                                            : QStyle::SE_PushButtonContents;
    const int room = button.style()->subElementRect(contents, &option, &button).width();
    QFont font = button.font();
    // Measured first as it is: naming its full width (stretch 100) would make
    // it another font to the database, loaded a second time for nothing.
    if (QFontMetrics(font).horizontalAdvance(button.text()) <= room)
        return;
    for (int stretch = 98; stretch > 50; stretch -= 2) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(button.text()) <= room)
            break;
    }
    button.setFont(font);
}

// The surface the controls sit on, which lays them out at each new size.
class Surface : public QWidget {
public:
    explicit Surface(std::function<void(const QSize&)> layOut) : layOut_(std::move(layOut)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        layOut_(size());
    }

private:
    std::function<void(const QSize&)> layOut_;
};

// The board's measures. Its margins shrink to this before the grid narrows.
constexpr int SmallestMargin = 8;
// The narrowest fret column: the grid's text still reads, the pedals under
// it do not touch, and the controls above it keep clear of each other.
constexpr int NarrowestColumn = 30;
constexpr double SmallestText = 0.6;
constexpr double LargestText = 1.4;

// How a grid of `width` divides among its columns: the pinned ones narrow
// with the grid (never widen), the others share the rest.
struct Columns {
    int pinned;
    int other;
};

Columns columnsFor(const StringGrid& grid, int width, int seedWidth, int frame, int numbers) {
    const double scale = std::clamp(double(width) / seedWidth, 0.7, 1.0);
    const int pinned = static_cast<int>(std::lround(grid.defaultColWidth * scale)) + numbers;
    const int others = std::max(1, grid.colCount() - grid.fixedCols);
    const int other = (width - 2 * frame - pinned * grid.fixedCols) / others;
    // What the frets leave over widens the pinned column: no blank beside
    // the last fret.
    const int left = width - 2 * frame - pinned * grid.fixedCols - other * others;
    return {pinned + std::max(0, left) / std::max(1, grid.fixedCols), other};
}

template <typename W, typename C> ControlWidget* make(Control& control, QWidget* parent) {
    return new W(static_cast<C&>(control), parent);
}

// The widget for each kind of control; the form is the window itself.
using Maker = ControlWidget* (*)(Control&, QWidget*);
constexpr std::array<std::pair<Kind, Maker>, 7> makers{{
    {Kind::Label, &make<LabelWidget, Label>},
    {Kind::Button, &make<ButtonWidget, Button>},
    {Kind::RadioButton, &make<RadioButtonWidget, RadioButton>},
    {Kind::GroupBox, &make<GroupBoxWidget, GroupBox>},
    {Kind::StringGrid, &make<GridWidget, StringGrid>},
    {Kind::Edit, &make<EditWidget, Edit>},
    {Kind::ListBox, &make<ListBoxWidget, ListBox>},
}};

} // namespace

FormWindow::FormWindow(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    installAccessibility();
    new SpokenStatus(form, *this); // a child object, never drawn
    bindings_.push_back(std::make_unique<Binding>(form, *this));
    // The layout is drawn left to right, whatever the desktop's direction: a
    // mirrored fretboard would slide under its pinned first column, and
    // "F#" would read "#F".
    setLayoutDirection(Qt::LeftToRight);
    applyColors(*this, form);
    setAutoFillBackground(true);
    move(form.bounds.left, form.bounds.top);
    resize(form.bounds.width, form.bounds.height);

    surface_ = new Surface([this](const QSize& size) { layOut(size); });
    surface_->resize(form.bounds.width, form.bounds.height);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control
    scrollArea_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the window keeps the size it is given
    layout->addWidget(scrollArea_);

    for (Control* child : form.children())
        build(*child, surface_);
    applyTabOrder(form);
    applyFonts();
    surface_->setMinimumSize(smallestSize());
    scrollArea_->setWidget(surface_);
    layOut(surface_->size());

    // A guitar of other strings and controls: the controls the form adds are
    // drawn as they come, and the board and what lies under it move.
    added_ = Connection<Control&>(form.controlAdded, [this](Control& control) {
        if (widgetFor(control.name()) || !control.parent())
            return;
        QWidget* parentWidget =
            control.parent() == &form_ ? surface_ : widgetFor(control.parent()->name());
        if (QWidget* widget = parentWidget ? build(control, parentWidget) : nullptr) {
            widget->setFont(toQFont(control.font(), screen()->devicePixelRatio()));
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                condenseToFit(*button);
            applyTabOrder(*control.parent());
        }
    });
    moved_ = Connection<>(form.layoutChanged, [this] { followLayout(); });
}

// The form's new places: the board's rows, the surface's smallest size, and
// every control laid out again on the surface as it is.
void FormWindow::followLayout() {
    if (board_)
        board_->followSize();
    surface_->setMinimumSize(smallestSize());
    surface_->resize(surface_->size().expandedTo(surface_->minimumSize()));
    layOut(surface_->size());
    // A taller form grows the window down as far as its screen has room,
    // rather than scroll; a shorter one gives back what was grown for it.
    QWidget* top = window();
    if (!top->isVisible() || !top->screen())
        return;
    const int needed = surface_->minimumHeight() - scrollArea_->viewport()->height();
    int change = needed > 0 ? needed : -std::min(grown_, -needed);
    if (change > 0) {
        const QRect room = top->screen()->availableGeometry();
        change = std::min(change, room.bottom() - top->frameGeometry().bottom());
    }
    if (change == 0)
        return;
    grown_ = std::max(0, grown_ + change);
    top->resize(top->width(), top->height() + change);
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::widgetFor(std::string_view name) const {
    const auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

void FormWindow::showCaption() {
    setWindowTitle(QString::fromStdString(form_.caption()));
}

void FormWindow::showVisible(bool visible) {
    if (isVisible())
        setVisible(visible);
}

QWidget* FormWindow::build(Control& control, QWidget* parent) {
    const auto maker = std::find_if(makers.begin(), makers.end(), [&control](const auto& m) {
        return m.first == control.kind();
    });
    if (maker == makers.end())
        return nullptr; // a form within the form: not drawn
    ControlWidget& shown = *maker->second(control, parent);
    QWidget* widget = &shown.widget();
    widget->setObjectName(QString::fromStdString(control.name()));
    applyColors(*widget, control);
    bindings_.push_back(std::make_unique<Binding>(control, shown));
    shown.place(control.bounds);
    shown_.emplace(control.name(), &shown);
    if (!board_ && control.kind() == Kind::StringGrid && parent == surface_)
        board_ = static_cast<GridWidget*>(&shown);
    if (control.tabOrder < 0)
        widget->setFocusPolicy(Qt::NoFocus);
    widgets_.emplace(control.name(), widget);

    for (Control* child : control.children())
        build(*child, widget);
    if (!control.children().empty())
        applyTabOrder(control);
    return widget;
}

// The bitmap face draws only at 1x, so the faces depend on the screen the
// window is on; buttons are narrowed once their face is known.
void FormWindow::applyFonts() {
    const qreal ratio = screen()->devicePixelRatio();
    setFont(toQFont(form_.font(), ratio));
    const auto applyTo = [this, ratio](const Control& parent, const auto& self) -> void {
        for (const Control* control : parent.children()) {
            QWidget* widget = widgetFor(control->name());
            widget->setFont(toQFont(control->font(), ratio));
            if (widget == board_)
                boardFont_ = widget->font();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                condenseToFit(*button);
            self(*control, self);
        }
    };
    applyTo(form_, applyTo);
}

QSize FormWindow::smallestSize() const {
    const QSize whole(form_.bounds.width, form_.bounds.height);
    if (!board_)
        return whole;
    const StringGrid& grid = static_cast<const StringGrid&>(board_->control());
    const int frame = board_->frameWidth();
    // The pinned column at its narrowest, and every other at the narrowest
    // that still reads.
    const int pinned = static_cast<int>(std::lround(grid.defaultColWidth * 0.7)) +
                       fretboardNumberWidth(boardFont_);
    const int width =
        2 * frame + pinned * grid.fixedCols + NarrowestColumn * (grid.colCount() - grid.fixedCols);
    return {std::min(whole.width(), width + 2 * SmallestMargin), whole.height()};
}

QSize FormWindow::sizeToFit(const QSize& room) const {
    // The form's own size where the room holds it; a narrower room narrows
    // the board down to its smallest, and only then scrolls.
    const QSize whole(form_.bounds.width, form_.bounds.height);
    const QSize smallest = smallestSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    // A scroll bar along one side takes room from the other.
    bool across = smallest.width() > room.width();
    bool down = whole.height() > room.height() || (across && whole.height() + bar > room.height());
    across = across || (down && smallest.width() + bar > room.width());
    const QSize wanted(std::max(smallest.width(), std::min(whole.width(), room.width())),
                       whole.height());
    return (wanted + QSize(down ? bar : 0, across ? bar : 0)).boundedTo(room);
}

// The grid takes the width the surface gives, the form's margins shrinking
// first on a narrower one; its columns share it, and its rows and text grow
// with them where the surface is taller than the form. The controls above
// the grid keep their distance from its nearer edge; those below it are the
// pedals and levers under the strings, and spread or close up with the grid.
void FormWindow::layOut(const QSize& size) {
    if (!board_)
        return;
    const StringGrid& grid = static_cast<const StringGrid&>(board_->control());
    const Bounds& seed = grid.bounds;
    const int formWidth = form_.bounds.width;
    const int width = std::max(size.width(), smallestSize().width());
    const int frame = board_->frameWidth();

    // Across.
    const int seedRight = seed.left + seed.width;
    double left = seed.left;
    double right = formWidth - seedRight;
    int boardWidth = seed.width + std::max(0, width - formWidth);
    if (width < formWidth) {
        const double slack =
            std::max(0.0, left - SmallestMargin) + std::max(0.0, right - SmallestMargin);
        const double take = std::min<double>(formWidth - width, slack);
        if (slack > 0) {
            left -= take * std::max(0.0, left - SmallestMargin) / slack;
            right -= take * std::max(0.0, double(formWidth - seedRight) - SmallestMargin) / slack;
        }
        boardWidth =
            width - static_cast<int>(std::lround(left)) - static_cast<int>(std::lround(right));
    }
    const int boardLeft = static_cast<int>(std::lround(left));
    const int boardRight = boardLeft + boardWidth;
    const double stretch = double(boardWidth) / seed.width;

    const int numbers = fretboardNumberWidth(boardFont_);
    const Columns seedColumns = columnsFor(grid, seed.width, seed.width, frame, numbers);
    const Columns columns = columnsFor(grid, boardWidth, seed.width, frame, numbers);
    double text = std::clamp(double(columns.other) / seedColumns.other, SmallestText, LargestText);

    // Down: rows as tall as the grid holds, taller for larger text where the
    // surface has the room.
    const int rows = std::max(1, grid.rowCount());
    const int seedRow = (seed.height - 2 * frame) / rows;
    const int wantedRow = static_cast<int>(std::ceil(seedRow * std::max(1.0, text)));
    const int spare = std::max(0, size.height() - form_.bounds.height);
    const int row = seedRow + std::min(wantedRow - seedRow, spare / rows);
    const int grown = (row - seedRow) * rows;
    text = std::min(text, double(row) / seedRow);

    for (Control* control : form_.children()) {
        const auto found = shown_.find(control->name());
        if (found == shown_.end())
            continue;
        Bounds place = control->bounds;
        // A label is as wide as its caption, whatever the layout's box.
        const int controlRight =
            place.left +
            (control->kind() == Kind::Label ? found->second->widget().width() : place.width);
        if (control == &grid) {
            place = {boardLeft, seed.top, boardWidth, seed.height + grown};
        } else if (place.top >= seed.top + seed.height) {
            place.left =
                boardLeft + static_cast<int>(std::lround((place.left - seed.left) * stretch));
            place.top += grown;
        } else if (place.left - seed.left <= seedRight - controlRight) {
            place.left += boardLeft - seed.left;
        } else {
            place.left += boardRight - seedRight;
        }
        found->second->place(place);
    }
    board_->sizeCells(columns.pinned, columns.other, row);
    QFont font = boardFont_;
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * text))));
    else
        font.setPointSizeF(font.pointSizeF() * text);
    if (board_->font() != font)
        board_->setFont(font);
}

void fitWindowInto(QWidget& window, const QSize& size, const QRect& available) {
    const QMargins frame =
        window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    window.resize(size);
    const QSize outer = size.grownBy(frame);
    window.move(std::clamp(window.x(), available.left(),
                           available.left() + available.width() - outer.width()),
                std::clamp(window.y(), available.top(),
                           available.top() + available.height() - outer.height()));
}

namespace {

// Waits for the window's first exposure, runs the fit once more and goes.
class FitOnceFramed : public QObject {
public:
    FitOnceFramed(QWidget& window, std::function<void()> fit)
        : QObject(&window), window_(window), fit_(std::move(fit)) {
        setObjectName(QStringLiteral("fitOnceFramed"));
        window.installEventFilter(this);
        watchHandle();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show)
            watchHandle(); // the platform window exists from here on
        else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
                 window_.windowHandle()->isExposed()) {
            // Run after the exposure is handled, outside the window's own
            // event handling; gone before the fit, which may expose again.
            auto fit = std::move(fit_);
            QMetaObject::invokeMethod(&window_, std::move(fit), Qt::QueuedConnection);
            deleteLater();
            window_.removeEventFilter(this);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    void watchHandle() {
        if (QWindow* handle = window_.windowHandle())
            handle->installEventFilter(this);
    }

    QWidget& window_;
    std::function<void()> fit_;
};

} // namespace

void fitNowAndOnceFramed(QWidget& window, std::function<void()> fit) {
    delete window.findChild<QObject*>(QStringLiteral("fitOnceFramed"), Qt::FindDirectChildrenOnly);
    fit();
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        new FitOnceFramed(window, std::move(fit));
}

void FormWindow::fitInto(const QRect& available) {
    fitNowAndOnceFramed(*this, [this, available] {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        fitWindowInto(*this, sizeToFit(available.size().shrunkBy(frame)), available);
    });
}

// Tab order counts among the focusable controls of one parent.
void FormWindow::applyTabOrder(const Control& parent) {
    std::vector<const Control*> ordered;
    for (const Control* child : parent.children()) {
        if (child->tabOrder >= 0)
            ordered.push_back(child);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        setTabOrder(widgetFor(ordered[i - 1]->name()), widgetFor(ordered[i]->name()));
}

} // namespace tolvane::view
