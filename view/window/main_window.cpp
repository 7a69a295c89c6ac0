#include "main_window.h"

#include "copedent/io.h"
#include "view/copedent/copedent_editor.h"
#include "view/copedent/copedent_settings.h"
#include "view/qt_text.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QWindow>

namespace tolvane::view {

namespace {

const QString FileFilter = QStringLiteral("Copedents (*.json);;All files (*)");

} // namespace

MainWindow::MainWindow(Form& form, CopedentHost& host, QSettings* settings, QWidget* parent)
    : QMainWindow(parent), form_(form), host_(host), settings_(settings),
      formWindow_(new FormWindow(form)), reportError_([this](const QString& message) {
          QMessageBox::warning(this, QCoreApplication::applicationName(), message);
      }),
      askUnsaved_([this](const QString& question) {
          QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), question,
                          QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
          box.setInformativeText(QStringLiteral("Your changes are lost if you do not save them."));
          box.setDefaultButton(QMessageBox::Save);
          box.setEscapeButton(QMessageBox::Cancel);
          return static_cast<QMessageBox::StandardButton>(box.exec());
      }),
      pickSavePath_([this](const QString& suggested) {
          return QFileDialog::getSaveFileName(this, QStringLiteral("Save copedent as"), suggested,
                                              FileFilter);
      }),
      changed_(host.changed(), [this] { showCopedent(); }),
      fileChanged_(host.fileChanged(), [this] { showCopedent(); }),
      modifiedChanged_(host.modifiedChanged(), [this] { showCopedent(); }) {
    // The form's window keeps its size and its controls their places; the
    // top-level window grows by the menu bar instead.
    const QSize client = formWindow_->size();
    move(formWindow_->pos());
    setCentralWidget(formWindow_);
    // The window keeps the size it is given, as the form's own does: no
    // minimum is pushed to the window system from the layout.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    buildMenu();
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    showCopedent();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    copedentMenu_ = menuBar()->addMenu(QStringLiteral("&Copedent"));
    copedentMenu_->setAccessibleName(QStringLiteral("Copedent"));

    presets_ = new QActionGroup(this);
    presets_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Mnemonics that no other item of the menu takes.
    const auto mnemonic = [](const QString& name) {
        if (name == QLatin1String("Classic"))
            return QStringLiteral("C&lassic");
        return QLatin1Char('&') + name;
    };
    for (const copedent::Copedent* preset : copedent::presets()) {
        const QString name = qText(preset->name);
        QAction* action = copedentMenu_->addAction(mnemonic(name));
        action->setCheckable(true);
        action->setData(name);
        action->setObjectName(QStringLiteral("preset ") + name);
        action->setStatusTip(QStringLiteral("Use the %1 copedent").arg(name));
        presets_->addAction(action);
        QObject::connect(action, &QAction::triggered, this, [this, name] { choosePreset(name); });
    }
    copedentMenu_->addSeparator();
    open_ = copedentMenu_->addAction(QStringLiteral("&Open..."));
    open_->setShortcut(QKeySequence::Open);
    save_ = copedentMenu_->addAction(QStringLiteral("Sa&ve"));
    save_->setShortcut(QKeySequence::Save);
    saveAs_ = copedentMenu_->addAction(QStringLiteral("Save &As..."));
    saveAs_->setShortcut(QKeySequence::SaveAs);
    edit_ = copedentMenu_->addAction(QStringLiteral("&Edit..."));
    copedentMenu_->addSeparator();
    copyChart_ = copedentMenu_->addAction(QStringLiteral("Cop&y as chart"));
    pasteChart_ = copedentMenu_->addAction(QStringLiteral("&Paste chart"));

    QObject::connect(open_, &QAction::triggered, this, [this] { chooseFile(); });
    QObject::connect(save_, &QAction::triggered, this, [this] { save(); });
    QObject::connect(saveAs_, &QAction::triggered, this, [this] { chooseSaveFile(); });
    QObject::connect(edit_, &QAction::triggered, this, [this] { editCopedent(); });
    QObject::connect(copyChart_, &QAction::triggered, this, [this] { copyChart(); });
    QObject::connect(pasteChart_, &QAction::triggered, this, [this] { pasteChart(); });
}

QAction* MainWindow::presetAction(std::string_view name) const {
    const QString wanted = qText(name);
    for (QAction* action : presets_->actions()) {
        if (action->data().toString() == wanted)
            return action;
    }
    return nullptr;
}

void MainWindow::showCopedent() {
    const copedent::Copedent& current = host_.copedent();
    // The mark for unsaved changes is in the title only while there are
    // some: an unchanged copedent's title is its plain title. Qt wants the
    // placeholder in place before the window is marked modified.
    const QString title = QString::fromStdString(host_.title());
    if (host_.modified()) {
        setWindowTitle(title + QStringLiteral("[*]"));
        setWindowModified(true);
    } else {
        setWindowModified(false);
        setWindowTitle(title);
    }
    // The preset is checked only when it is in force unchanged.
    for (QAction* action : presets_->actions()) {
        const copedent::Copedent* preset =
            copedent::presetNamed(action->data().toString().toStdString());
        action->setChecked(preset && *preset == current);
    }
}

void MainWindow::showError(const QString& message) {
    if (reportError_)
        reportError_(message);
}

void MainWindow::remember(const std::function<bool(QSettings&)>& write) {
    if (!settings_ || write(*settings_) || toldNotRemembered_)
        return;
    // Said once a run: every later choice would fail for the same reason.
    toldNotRemembered_ = true;
    showError(QStringLiteral("The copedent in force will not come back at the next start: the "
                             "settings file %1 cannot be written.")
                  .arg(QDir::toNativeSeparators(settings_->fileName())));
}

bool MainWindow::settleUnsavedChanges() {
    discarded_ = false;
    if (!host_.modified())
        return true;
    const QString question = QStringLiteral("The copedent %1 has changes that are not saved. "
                                            "Save them?")
                                 .arg(qText(host_.copedent().name));
    switch (askUnsaved_ ? askUnsaved_(question) : QMessageBox::Discard) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        discarded_ = true;
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedChanges())
        return event->ignore();
    // Changes were remembered for the next start as they were made; those
    // discarded must not come back with it.
    if (discarded_)
        rememberSaved();
    event->accept();
}

void MainWindow::rememberSaved() {
    const copedent::Copedent& saved = host_.saved();
    if (const auto& file = host_.file()) {
        const std::filesystem::path path = *file;
        return remember([&path](QSettings& settings) { return rememberFile(settings, path); });
    }
    if (const copedent::Copedent* preset = copedent::presetNamed(saved.name);
        preset && *preset == saved) {
        const QString name = qText(saved.name);
        return remember([&name](QSettings& settings) { return rememberPreset(settings, name); });
    }
    remember([&saved](QSettings& settings) { return rememberCopedent(settings, saved); });
}

void MainWindow::choosePreset(const QString& name) {
    if (!settleUnsavedChanges()) {
        showCopedent(); // the click moved the check
        return;
    }
    const std::string error = host_.choosePreset(name.toStdString());
    if (!error.empty()) {
        showCopedent(); // the click may have moved the check
        return showError(qText(error));
    }
    remember([&name](QSettings& settings) { return rememberPreset(settings, name); });
}

void MainWindow::chooseFile() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open copedent"), {}, FileFilter);
    if (!path.isEmpty())
        openFile(path);
}

QString MainWindow::openFile(const QString& path) {
    return openFile(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

QString MainWindow::openFile(const std::filesystem::path& path) {
    if (!settleUnsavedChanges())
        return {};
    QString error = qText(host_.openFile(path));
    if (!error.isEmpty()) {
        showError(QStringLiteral("The copedent was not loaded.\n\n%1").arg(error));
        return error;
    }
    // Absolute, so that the next start, from another folder, finds it.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    remember([&](QSettings& settings) { return rememberFile(settings, failed ? path : absolute); });
    return {};
}

QString MainWindow::suggestedFileName(std::string_view copedentName) {
    // A name is free text ("E9/C6 Universal"); a file's name may not hold a
    // folder separator, and the characters other systems refuse would make a
    // file that cannot be copied to them.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar ch : qText(copedentName))
        name +=
            unsafe.contains(ch) || ch.category() == QChar::Other_Control ? QLatin1Char('-') : ch;
    name = name.trimmed();
    // A leading dot hides the file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("copedent");
    const QString extension = QStringLiteral(".json");
    // Within the 255 bytes a name may take on most file systems.
    constexpr qsizetype MaxBytes = 255;
    while (QFile::encodeName(name + extension).size() > MaxBytes)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return name + extension;
}

bool MainWindow::chooseSaveFile() {
    const QString suggested = suggestedFileName(host_.copedent().name);
    const QString path = pickSavePath_ ? pickSavePath_(suggested) : QString();
    return !path.isEmpty() && saveFile(path).isEmpty();
}

bool MainWindow::save() {
    if (const auto& file = host_.file())
        return saveFile(QFile::decodeName(QByteArray::fromStdString(file->native()))).isEmpty();
    return chooseSaveFile();
}

QString MainWindow::saveFile(const QString& path) {
    // The whole file goes to a temporary name first and is renamed over the
    // old one only once written: a failure or a crash never leaves half a file.
    const std::string failed =
        host_.save(std::filesystem::path(QFile::encodeName(path).toStdString()));
    if (!failed.empty()) {
        QString error = qText(failed);
        showError(QStringLiteral("The copedent was not saved.\n\n%1").arg(error));
        return error;
    }
    const QByteArray absolute = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    remember([&absolute](QSettings& settings) {
        return rememberFile(settings, std::filesystem::path(absolute.toStdString()));
    });
    return {};
}

void MainWindow::editCopedent() {
    CopedentEditor editor(host_.copedent(), this);
    if (editor.exec() != QDialog::Accepted || !editor.copedent())
        return;
    const copedent::Copedent edited = *editor.copedent();
    host_.apply(edited);
    remember([&edited](QSettings& settings) { return rememberCopedent(settings, edited); });
}

void MainWindow::rememberChanged(const copedent::Copedent& copedent) {
    remember([&copedent](QSettings& settings) { return rememberCopedent(settings, copedent); });
}

void MainWindow::copyChart() {
    QGuiApplication::clipboard()->setText(qText(copedent::toChart(host_.copedent())));
}

void MainWindow::pasteChart() {
    if (!settleUnsavedChanges())
        return;
    const std::string chart = QGuiApplication::clipboard()->text().toStdString();
    const std::string error = host_.pasteChart(chart);
    if (!error.empty()) {
        showError(
            QStringLiteral("The chart on the clipboard was not pasted.\n\n%1").arg(qText(error)));
        return;
    }
    remember([this](QSettings& settings) { return rememberCopedent(settings, host_.copedent()); });
}

QSize MainWindow::aroundForm() {
    // A hidden window is laid out only as it shows: laid out here, at its
    // size now.
    layout()->invalidate();
    layout()->activate();
    return size() - formWindow_->size();
}

QSize MainWindow::wholeSize() {
    return formWindow_->sizeToFit(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) + aroundForm();
}

namespace {

// The panels docked beside the form.
QList<QDockWidget*> sidePanels(QMainWindow& window) {
    QList<QDockWidget*> panels;
    for (QDockWidget* panel : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        const Qt::DockWidgetArea area = window.dockWidgetArea(panel);
        if (!panel->isHidden() && !panel->isFloating() &&
            (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea))
            panels << panel;
    }
    return panels;
}

// The width that shows a panel's whole width: what scrolls in it included.
int wholeWidth(QDockWidget& panel) {
    int width = panel.minimumSizeHint().width();
    for (QScrollArea* area : panel.findChildren<QScrollArea*>()) {
        if (!area->widget() || !area->isVisibleTo(&panel))
            continue;
        const int around = std::max(0, panel.width() - area->viewport()->width());
        width = std::max(width, area->widget()->minimumSizeHint().width() + around +
                                    area->verticalScrollBar()->sizeHint().width());
    }
    return width;
}

} // namespace

void MainWindow::narrowSidePanels(int widest) {
    QList<QDockWidget*> panels;
    QList<int> widths;
    for (QDockWidget* panel : sidePanels(*this)) {
        panels << panel;
        widths << std::max(widest, panel->minimumSizeHint().width());
    }
    if (!panels.isEmpty())
        resizeDocks(panels, widths, Qt::Horizontal);
}

void MainWindow::fitInto(const QRect& available) {
    fitNowAndOnceFramed(*this, [this, available] {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // The board comes first. A panel beside it takes what the form at
        // its own size leaves (at most a share of the screen), or else its
        // whole width, the board narrowing; never so much that the board
        // cannot show every fret: the panel then scrolls.
        aroundForm();
        const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
        const int inner = available.width() - frame.left() - frame.right() - separator;
        int whole = 0;
        for (QDockWidget* panel : sidePanels(*this))
            whole = std::max(whole, wholeWidth(*panel));
        const int seed = formWindow_->sizeToFit(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)).width();
        narrowSidePanels(
            std::min({std::max(whole, inner - seed), inner - formWindow_->smallestSize().width(),
                      available.width() * 9 / 20}));
        const QSize around = aroundForm();
        const QSize room = available.size().shrunkBy(frame) - around;
        fitWindowInto(*this, formWindow_->sizeToFit(room) + around, available);
    });
}

} // namespace tolvane::view
