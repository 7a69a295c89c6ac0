// The copedent editor: the name, and for each neck a table of its ten
// strings (the open pitch, then the change each of the thirteen controls
// makes, "+2", "-1", "0" or empty). It checks what is typed as it is typed,
// naming the first thing wrong and keeping OK disabled until all is sound;
// it changes nothing itself: the caller applies copedent() once accepted.
#pragma once

#include "copedent/copedent.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tolvane::view {

class CopedentEditor : public QDialog {
public:
    explicit CopedentEditor(const copedent::Copedent& copedent, QWidget* parent = nullptr);
    ~CopedentEditor() override;

    // The copedent as it stands, or nothing while something is wrong.
    const std::optional<copedent::Copedent>& copedent() const { return edited_; }
    // What is wrong, in words; empty when the copedent is sound.
    QString problem() const;

    QLineEdit* nameEdit() const { return name_; }
    QTabWidget* necks() const { return necks_; }
    QTableWidget* table(copedent::NeckId neck) const {
        return tables_[static_cast<std::size_t>(neck)];
    }
    QLabel* messageLabel() const { return message_; }
    QPushButton* okButton() const { return ok_; }

    // Column 0 holds the open pitch; column 1 + c the change of control c.
    static constexpr int OpenColumn = 0;

private:
    QTableWidget* buildTable(copedent::NeckId neck, const copedent::Neck& values);
    void check();

    QLineEdit* name_ = nullptr;
    QTabWidget* necks_ = nullptr;
    std::array<QTableWidget*, 2> tables_{};
    QLabel* message_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::optional<copedent::Copedent> edited_;
    // The tuning comes with the copedent edited; the editor does not show it,
    // and drops the overrides of cells an edit takes away.
    copedent::Tuning tuning_;
};

} // namespace tolvane::view
