// The copedent editor: the name, and for each neck a table of its strings
// (the open pitch, then the change each of the thirteen controls makes,
// "+2", "-1", "0" or empty). It shows what the editing (copedent/editing.h)
// finds as a person types: every cell that is wrong is framed, with the
// reason as its tooltip and its accessible description, every problem is
// listed below the tables, and OK stays disabled until all is sound. A pitch
// may be typed in lower case and is written back in the window's spelling
// ("g#4" becomes "Ab4"). Each cell's edit is one step of an undo stack
// (Ctrl+Z, Ctrl+Shift+Z); the name field keeps its own. It changes nothing
// itself: the caller applies copedent() once accepted.
#pragma once

#include "copedent/copedent.h"
#include "copedent/editing.h"

#include <QDialog>

#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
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
    // cells row by row.
    const QStringList& problems() const { return problems_; }

    QLineEdit* nameEdit() const { return name_; }
    QTabWidget* necks() const { return necks_; }
    QTableWidget* table(copedent::NeckId neck) const {
        return tables_[static_cast<std::size_t>(neck)];
    }
    QLabel* messageLabel() const { return message_; }
    // The list of every problem, shown while there is more than one.
    QListWidget* problemList() const { return problemList_; }
    QPushButton* okButton() const { return ok_; }
    QUndoStack* undoStack() const { return undo_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

    // Column 0 holds the open pitch; column 1 + c the change of control c.
    static constexpr int OpenColumn = copedent::Editing::OpenColumn;
    // The reason a cell is wrong, on its item; empty when it is sound.
    static constexpr int ProblemRole = Qt::UserRole + 1;

    // Writes a cell as the undo stack does: checked, and not a new step.
    void setCellText(copedent::NeckId neck, int row, int column, const QString& text);

private:
    QTableWidget* buildTable(copedent::NeckId neck);
    void showChecked();
    void cellChanged(copedent::NeckId neck, QTableWidgetItem* item);
    // A cell's editor closed: a pitch typed in another spelling is written
    // in the window's.
    void respell(copedent::NeckId neck, int row, int column);
    void showProblems();
    void goToProblem(int index);

    QLineEdit* name_ = nullptr;
    QTabWidget* necks_ = nullptr;
    std::array<QTableWidget*, 2> tables_{};
    QLabel* message_ = nullptr;
    QListWidget* problemList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QUndoStack* undo_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QStringList problems_;
    // The cell editor each step belongs to, so that what is typed in one
    // editor is one step.
    int editSession_ = 0;
    bool replaying_ = false;
    copedent::Editing editing_;
};

} // namespace tolvane::view
