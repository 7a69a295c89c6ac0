// Many random actions through the real window (the driver's widgets back
// end, real input events) leak no widget, no object and no table item: the
// counts at the end equal those at the start, the grid still holds the very
// items it was built with, and the widgets show what the controls hold.
//
// The number of actions comes from TOLVANE_STRESS_ACTIONS (default 10,000).
#include "tests/common/form_invariants.h"
#include "tests/common/random_actions.h"
#include "tools/driver/driver.h"
#include "tools/driver/widgets_backend.h"
#include "view/window/form_window.h"

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace tolvane::robustness {
namespace {

class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Census {
    qsizetype applicationWidgets = 0;
    qsizetype windowObjects = 0;
    qsizetype windowWidgets = 0;
    std::vector<const QTableWidgetItem*> cells; // row by row, nullptr for none
    int listItems = 0;
};

Census takeCensus(driver::WidgetsBackend& backend) {
    Census census;
    view::FormWindow& window = backend.window();
    census.applicationWidgets = QApplication::allWidgets().size();
    census.windowObjects = window.findChildren<QObject*>().size();
    census.windowWidgets = window.findChildren<QWidget*>().size();
    const auto* grid = qobject_cast<QTableWidget*>(window.widgetFor("StringGrid1"));
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int col = 0; col < grid->columnCount(); ++col)
            census.cells.push_back(grid->item(row, col));
    }
    census.listItems = qobject_cast<QListWidget*>(window.widgetFor("ListBox1"))->count();
    return census;
}

int actionCount() {
    const QByteArray value = qgetenv("TOLVANE_STRESS_ACTIONS");
    return value.isEmpty() ? 10'000 : value.toInt();
}

TEST(WidgetsStress, RandomActionsLeakNoWidgetObjectOrItem) {
    driver::WidgetsBackend backend;
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    driver::Driver driver(backend, out);
    std::string escaped;
    backend.form().dispatcher.failed.connect([&escaped](std::string_view m) { escaped = m; });

    const Census before = takeCensus(backend);
    ASSERT_EQ(before.cells.size(), 25u * 11u);
    ASSERT_EQ(std::count(before.cells.begin(), before.cells.end(), nullptr), 0);

    RandomActions lines(11);
    const int actions = actionCount();
    for (int i = 0; i < actions; ++i) {
        const std::string line = lines.next();
        driver.runLine(line);
        ASSERT_EQ(escaped, "") << "action " << i + 1 << ": " << line;
        if (i % 500 == 0) {
            ASSERT_EQ(formProblems(backend.form()), "") << "action " << i + 1 << ": " << line;
        }
    }
    ASSERT_EQ(formProblems(backend.form()), "");

    const Census after = takeCensus(backend);
    EXPECT_EQ(after.applicationWidgets, before.applicationWidgets);
    EXPECT_EQ(after.windowObjects, before.windowObjects);
    EXPECT_EQ(after.windowWidgets, before.windowWidgets);
    EXPECT_EQ(after.cells, before.cells) << "the grid's items were replaced";
    EXPECT_EQ(after.listItems, before.listItems);

    // The widgets still show what the controls hold.
    const StringGrid& grid = backend.form().StringGrid1;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            EXPECT_EQ(backend.cell(grid, col, row), grid.cell(col, row)) << col << ", " << row;
    }
    EXPECT_EQ(backend.text(backend.form().Edit1), backend.form().Edit1.text());
    std::cout << actions << " actions through the window; widgets " << after.applicationWidgets
              << ", objects in the window " << after.windowObjects << "\n";
}

} // namespace
} // namespace tolvane::robustness
