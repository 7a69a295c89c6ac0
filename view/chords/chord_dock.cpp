#include "chord_dock.h"

#include "chord_tools_widget.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace tolvane::view {

namespace {

// The tools at the size they take as a window of their own, with room for a
// vertical scroll bar: on a screen too low for the tools the bar takes its
// room from the panel, not from the tools, which then need no horizontal bar
// as well.
class ToolsScroller : public QScrollArea {
public:
    ToolsScroller(QWidget& tools, QWidget* parent) : QScrollArea(parent), tools_(tools.size()) {
        setWidgetResizable(true);
        setWidget(&tools);
    }

    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint().expandedTo(tools_) + QSize(frame + bar, frame);
    }

private:
    QSize tools_;
};

// The first widget inside `area` that Tab would reach.
QWidget* firstFocusable(QWidget& area) {
    for (QWidget* w = area.nextInFocusChain(); w && w != &area; w = w->nextInFocusChain()) {
        if (area.isAncestorOf(w) && w->isVisibleTo(&area) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

ChordsPanel::ChordsPanel(std::shared_ptr<ChordsHost> host, QMainWindow& window)
    : QDockWidget(tr("Chords"), &window), tools_(new ChordToolsWidget(std::move(host))) {
    setObjectName(QStringLiteral("chordsPanel"));
    // The tools' own height at the least: where the panel is lower, they
    // scroll rather than squeeze, which would cut fields whose text wraps in
    // the panel's width.
    tools_->setMinimumHeight(tools_->sizeHint().height());
    auto* scroller = new ToolsScroller(*tools_, this);
    scroller->setObjectName(QStringLiteral("chordsScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The tools' own fields take the focus; the area itself is no Tab stop.
    scroller->setFocusPolicy(Qt::NoFocus);
    setWidget(scroller);

    // Docked again from a floating window that had the focus, the panel
    // is in the main window: that window takes the focus, not none.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating && !this->window()->isActiveWindow())
            this->window()->activateWindow();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now) && old && !isAncestorOf(old))
            focusBefore_ = old;
    });
}

ChordsPanel::~ChordsPanel() = default;

void ChordsPanel::showAndFocus() {
    show();
    raise();
    if (isFloating())
        activateWindow();
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        return;
    if (QWidget* first = firstFocusable(*tools_))
        first->setFocus(Qt::ShortcutFocusReason);
}

// The tools' Escape reaches the panel once no field inside wants it (an open
// drop-down closes first). Floating, the panel is a tool window of its own
// and closes, as such windows do; docked, it is part of the main window and
// stays, and the focus goes back to where it came from.
void ChordsPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return QDockWidget::keyPressEvent(event);
    QWidget* main = parentWidget();
    QWidget* back = focusBefore_ && !isAncestorOf(focusBefore_) ? focusBefore_.data() : nullptr;
    if (isFloating()) {
        close();
        main->activateWindow();
    }
    if (back && back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
    else if (QWidget* first = firstFocusable(*main); first && !isAncestorOf(first))
        first->setFocus(Qt::OtherFocusReason);
}

QAction* createChordsPanel(std::shared_ptr<ChordsHost> host, QMainWindow& window) {
    auto* panel = new ChordsPanel(std::move(host), window);
    window.addDockWidget(Qt::RightDockWidgetArea, panel);
    auto* action = new QAction(QObject::tr("&Chords"), &window);
    action->setObjectName(QStringLiteral("chordsAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    action->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works from the start, in a menu or not.
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, panel, [panel] { panel->showAndFocus(); });
    return action;
}

} // namespace tolvane::view
