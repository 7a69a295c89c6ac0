// The driver's `names` and `grips` in the real window go through the Chords
// panel as a person uses it: afterwards the panel shows what was asked, and
// the board highlights the strings named.
#include "tools/driver/driver.h"
#include "tools/driver/widgets_backend.h"
#include "view/window/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tolvane::driver {
namespace {

TEST(ChordVerbs, TheWindowsPanelIsWhatNamesAndListsThem) {
    WidgetsBackend backend;
    EXPECT_EQ(runScript(backend, "names 0 5,3,4\n"), "names: E/B\n");
    auto* panel = backend.mainWindow().findChild<QWidget*>(QStringLiteral("ChordTools"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    std::set<int> ticked;
    for (int string = 1; string <= 10; ++string) {
        if (panel->findChild<QCheckBox*>(QStringLiteral("string%1").arg(string))->isChecked())
            ticked.insert(string);
    }
    EXPECT_EQ(ticked, (std::set<int>{3, 4, 5}));
    auto* grid = qobject_cast<QTableWidget*>(backend.window().widgetFor("StringGrid1"));
    std::set<std::pair<int, int>> highlighted;
    for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
        highlighted.emplace(index.column(), index.row());
    EXPECT_EQ(highlighted, (std::set<std::pair<int, int>>{{0, 3}, {0, 4}, {0, 5}}));

    EXPECT_EQ(runScript(backend, "names 3 3,4,5\n"), "names: G/D\n");
    EXPECT_EQ(panel->findChild<QSpinBox*>(QStringLiteral("fret"))->value(), 3);

    const std::string listed = runScript(backend, "grips A m7\n");
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("root"))->currentText(), "A");
    EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("type"))->currentText(), "m7");
    const auto* table = panel->findChild<QTableWidget*>(QStringLiteral("grips"));
    EXPECT_EQ(listed.substr(listed.rfind("grips: ")),
              "grips: " + std::to_string(table->rowCount()) + "\n");
    EXPECT_EQ(table->rowCount(), 136); // as the golden scenario lists them
}

} // namespace
} // namespace tolvane::driver
