// A drop-down as a person meets it: its list opened, and Escape pressed on
// the open list.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvane::tests {

// Opens the box's list with the focus on the box, presses Escape on the
// list, and checks that the list opened and that Escape closed it.
inline void escapeAnOpenDropDown(QComboBox& box) {
    box.setFocus();
    box.showPopup();
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace tolvane::tests
