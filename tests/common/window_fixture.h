// What the window suites share: a fresh form, observed as the application
// observes it, in a fresh window per test,
// shown on the test platform, its widgets found by their designer names and
// clicked where a person aims.
#pragma once

#include "app/compose.h"
#include "form/steel.h"
#include "view/window/form_window.h"

#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolvane::tests {

// The form's widgets, found by their designer names in whichever window
// shows the form, and clicked where a person aims.
class FormWidgets {
protected:
    virtual ~FormWidgets() = default;
    virtual view::FormWindow& formWindow() = 0;

    template <typename W = QWidget> W* widget(const char* name) {
        auto* w = qobject_cast<W*>(formWindow().widgetFor(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTableWidget* grid() { return widget<QTableWidget>("StringGrid1"); }

    std::string cell(int col, int row) { return grid()->item(row, col)->text().toStdString(); }

    void clickButton(const char* name) {
        QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton);
    }

    // A radio button is clicked on its indicator, as a person aims.
    void clickRadio(const char* name) {
        auto* radio = widget<QRadioButton>(name);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
    }
};

class WindowFixture : public ::testing::Test, protected FormWidgets {
protected:
    enum class Activation { Shown, ShownAndActive };

    explicit WindowFixture(Activation activation = Activation::Shown) : activation_(activation) {}

    void SetUp() override { open(); }

    // A fresh form in a fresh window, in place of any earlier one.
    void open() {
        window.reset();
        observers.reset();
        form = CreateSteelGuitar();
        observers = std::make_unique<FormObservers>(*form);
        window = std::make_unique<view::FormWindow>(*form);
        beforeShow();
        window->show();
        if (activation_ == Activation::ShownAndActive)
            window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // What a suite adds to the window before it is first shown.
    virtual void beforeShow() {}

    view::FormWindow& formWindow() override { return *window; }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormObservers> observers; // as the application observes the form
    std::unique_ptr<view::FormWindow> window;

private:
    Activation activation_;
};

} // namespace tolvane::tests
