// The application's top-level window: the form's window as the central
// widget, untouched (same size, every control in its place), with a menu bar
// above it whose Copedent menu chooses, opens, saves, edits, copies and
// pastes the copedent in force. The window's title, its mark for unsaved
// changes and the menu's checked preset follow the copedent in force,
// whoever put it there. Unsaved changes are never lost without asking:
// another copedent loaded, or the window closed, asks first whether to save
// them.
#pragma once

#include "form_window.h"
#include "view/copedent/copedent_host.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <string_view>

#include <QMessageBox>

class QAction;
class QActionGroup;
class QMenu;
class QSettings;

namespace tolvane::view {

class MainWindow : public QMainWindow {
public:
    // With settings, every copedent a person puts in force is remembered
    // there for the next start (see copedent_settings.h); without, nothing is.
    MainWindow(Form& form, CopedentHost& host, QSettings* settings = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    FormWindow& formWindow() const { return *formWindow_; }
    // Where the window remembers a person's choices, or nullptr (the driver,
    // the tests): the tools composed into the window keep theirs there too.
    QSettings* settings() const { return settings_; }

    // As FormWindow::fitInto, with the menu bar above the form and the
    // panels docked beside it.
    void fitInto(const QRect& available);
    // The window's size that shows the whole form beside the panels docked
    // now.
    QSize wholeSize();

    QMenu* copedentMenu() const { return copedentMenu_; }
    // The menu's choice of the named preset, or nullptr.
    QAction* presetAction(std::string_view name) const;
    QAction* openAction() const { return open_; }
    QAction* saveAction() const { return save_; }
    QAction* saveAsAction() const { return saveAs_; }
    QAction* editAction() const { return edit_; }
    QAction* copyChartAction() const { return copyChart_; }
    QAction* pasteChartAction() const { return pasteChart_; }

    // What the Open and Save As dialogs do once a file is picked. Each
    // returns the error, empty on success; a failure is also reported, and
    // changes nothing (the copedent in force, the file already there).
    // A file's name is bytes; the QString form is the dialog's, whose names
    // are text.
    QString openFile(const QString& path);
    QString openFile(const std::filesystem::path& path);
    QString saveFile(const QString& path);
    // What Save does: writes the copedent in force to its file, or asks for
    // one as Save As does. Returns whether it was written.
    bool save();
    // What loading another copedent or closing the window does first when
    // the copedent in force has unsaved changes: asks whether to save them,
    // discard them or cancel. Returns whether to go on: true with nothing
    // unsaved, once saved, or discarded; false on Cancel or when the save
    // did not happen (the file not picked, the write failed), and then
    // everything stays as it was.
    bool settleUnsavedChanges();

    // Remembers a copedent a person changed outside the Copedent menu (its
    // tuning, in the Tuning panel) as the one to start with next time.
    void rememberChanged(const copedent::Copedent& copedent);

    // The name Save As offers for a copedent: its name made safe as a file's
    // name, with ".json".
    static QString suggestedFileName(std::string_view copedentName);

    // Where failures go: a message box over this window, unless replaced.
    using ErrorReporter = std::function<void(const QString& message)>;
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
    // How the question about unsaved changes is answered (Save, Discard or
    // Cancel): a message box over this window, unless replaced.
    using UnsavedAsker = std::function<QMessageBox::StandardButton(const QString& question)>;
    void setUnsavedAsker(UnsavedAsker asker) { askUnsaved_ = std::move(asker); }
    // Which file Save As writes, given the name it suggests; an empty text
    // when none was picked. The save dialog, unless replaced.
    using SavePathPicker = std::function<QString(const QString& suggested)>;
    void setSavePathPicker(SavePathPicker picker) { pickSavePath_ = std::move(picker); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the window takes around the form: the menu bar, docked panels.
    QSize aroundForm();
    // Sizes the panels docked beside the form to `widest`, or the least they
    // take.
    void narrowSidePanels(int widest);
    void buildMenu();
    void choosePreset(const QString& name);
    void chooseFile();
    bool chooseSaveFile();
    void editCopedent();
    void copyChart();
    void pasteChart();
    void showCopedent();
    void showError(const QString& message);
    // Runs the write on the settings, if any, and says once a run that what
    // is in force will not come back when the settings cannot be written.
    void remember(const std::function<bool(QSettings&)>& write);
    // Remembers the copedent as loaded or last saved, its changes dropped.
    void rememberSaved();

    Form& form_;
    CopedentHost& host_;
    QSettings* settings_;
    FormWindow* formWindow_;
    QMenu* copedentMenu_ = nullptr;
    QActionGroup* presets_ = nullptr;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* copyChart_ = nullptr;
    QAction* pasteChart_ = nullptr;
    ErrorReporter reportError_;
    UnsavedAsker askUnsaved_;
    SavePathPicker pickSavePath_;
    bool toldNotRemembered_ = false;
    // Whether the last question about unsaved changes was answered Discard.
    bool discarded_ = false;
    Connection<> changed_;
    Connection<> fileChanged_;
    Connection<> modifiedChanged_;
};

} // namespace tolvane::view
