// The copedent editor, for any guitar: the name; for each neck a tab with
// the table of its strings (the open pitch, then each control's move,
// "+2", "-1", "0", a half-stop pair "-1/-2" or empty), and under it the
// neck's string count, tonic and declared splits; beside them the controls
// in window order with their names and kinds, and buttons that add, remove
// and move them. It shows what the editing (copedent/editing.h) finds as a
// person types: every cell and field that is wrong is framed, with the
// reason as its tooltip and its accessible description, every problem is
// listed below, and OK stays disabled until all is sound. A pitch may be
// typed in lower case and is written back in the window's spelling ("g#4"
// becomes "Ab4"). Each edit, of a cell or of the shape, is one step of an
// undo stack (Ctrl+Z, Ctrl+Shift+Z); the name field keeps its own. It
// changes nothing itself: the caller applies copedent() once accepted.
#pragma once

#include "copedent/copedent.h"
#include "copedent/editing.h"

#include <QDialog>

#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QUndoStack;

namespace tolvane::view {

class CopedentEditor : public QDialog {
public:
    explicit CopedentEditor(const copedent::Copedent& copedent, QWidget* parent = nullptr);
    ~CopedentEditor() override;

    // The copedent as it stands, or nothing while something is wrong.
    const std::optional<copedent::Copedent>& copedent() const;
    // What is wrong, in words: the one problem, or how many there are;
    // empty when the copedent is sound.
    QString problem() const;
    // Every problem, in the order of the fields: the name, then each neck's
    // cells row by row and its splits, then the controls' names.
    const QStringList& problems() const { return problems_; }

    QLineEdit* nameEdit() const { return name_; }
    QTabWidget* necks() const { return necks_; }
    // A neck's table and fields; nothing for a single-neck guitar's second.
    QTableWidget* table(copedent::NeckId neck) const { return neckWidgets(neck).table; }
    QSpinBox* stringCount(copedent::NeckId neck) const { return neckWidgets(neck).strings; }
    QComboBox* tonic(copedent::NeckId neck) const { return neckWidgets(neck).tonic; }
    QLineEdit* splits(copedent::NeckId neck) const { return neckWidgets(neck).splits; }
    // The controls: a row each, its name and its kind (a combo box).
    QTableWidget* controls() const { return controls_; }
    QComboBox* kind(int control) const;
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QLabel* messageLabel() const { return message_; }
    // The list of every problem, shown while there is more than one.
    QListWidget* problemList() const { return problemList_; }
    QPushButton* okButton() const { return ok_; }
    QUndoStack* undoStack() const { return undo_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // Column 0 holds the open pitch; column 1 + c the move of control c.
    static constexpr int OpenColumn = copedent::Editing::OpenColumn;
    // The controls' columns.
    static constexpr int NameColumn = 0;
    static constexpr int KindColumn = 1;
    // The reason a cell is wrong, on its item; empty when it is sound.
    static constexpr int ProblemRole = Qt::UserRole + 1;

    // Writes a cell as the undo stack does: checked, and not a new step.
    void setCellText(copedent::NeckId neck, int row, int column, const QString& text);
    // Puts the whole state back as the undo stack does: not a new step.
    void restoreState(const copedent::EditorState& state);

private:
    struct NeckWidgets {
        QTableWidget* table = nullptr;
        QSpinBox* strings = nullptr;
        QComboBox* tonic = nullptr;
        QLineEdit* splits = nullptr;
    };
    const NeckWidgets& neckWidgets(copedent::NeckId neck) const {
        return neckWidgets_[static_cast<std::size_t>(neck)];
    }
    QTableWidget* buildTable(copedent::NeckId neck);
    QWidget* buildNeckFields(copedent::NeckId neck);
    QWidget* buildControls();
    // Shows the editing's shape: each neck's rows, columns, headers and
    // fields, and the control list.
    void showNecks();
    void showControls();
    void showChecked();
    void showButtons();
    void cellChanged(copedent::NeckId neck, QTableWidgetItem* item);
    void controlChanged(QTableWidgetItem* item);
    // A shape edit the person made: on the undo stack, and shown. Showing
    // the list rebuilds nothing, so a name's cell being typed into and a
    // kind's combo being chosen from stay open.
    void took(std::optional<copedent::StateStep> step);
    // A cell's editor closed: a pitch typed in another spelling is written
    // in the window's.
    void respell(copedent::NeckId neck, int row, int column);
    void addControl();
    void removeControl();
    void moveControl(int by);
    void showProblems();
    void goToProblem(int index);

    QLineEdit* name_ = nullptr;
    QTabWidget* necks_ = nullptr;
    QStackedWidget* neckFields_ = nullptr;
    std::array<NeckWidgets, 2> neckWidgets_{};
    QTableWidget* controls_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QLabel* message_ = nullptr;
    QListWidget* problemList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QUndoStack* undo_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QStringList problems_;
    // The editor each step belongs to (a cell's, the splits field's between
    // two finished edits), so that what is typed in one editor is one step.
    int editSession_ = 0;
    bool replaying_ = false;
    copedent::Editing editing_;
};

} // namespace tolvane::view
