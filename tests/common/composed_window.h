// What the suites of the composed main window share: a fresh form in the
// main window as the application composes it (with a preset in force, or
// with the places a player's settings remember, fitted into a screen's room),
// shown and active, and closed as a person closes it.
#pragma once

#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "view/window/main_window.h"

#include <QApplication>
#include <QRect>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tolvane::tests {

class ComposedWindowFixture : public ::testing::Test {
protected:
    void openWith(const char* preset) {
        compose(nullptr);
        ASSERT_EQ(host->choosePreset(preset), "");
        showComposed();
    }

    // In place of any earlier window: one reading and writing `settings`
    // (none: the application's own), fitted into `available` as the
    // application does before it shows the window.
    void openComposed(QSettings* settings = nullptr,
                      std::optional<QRect> available = std::nullopt) {
        closeComposed();
        compose(settings);
        if (available)
            window->fitInto(*available);
        showComposed();
        QApplication::processEvents(); // the fit once framed
    }

    // As the person closes the window: what it remembers is written.
    void closeComposed() {
        if (window)
            window->close();
        window.reset();
        host.reset();
        form.reset();
    }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormCopedentHost> host;
    std::unique_ptr<view::MainWindow> window;
    Composition composed;

private:
    void compose(QSettings* settings) {
        form = CreateSteelGuitar();
        host = std::make_unique<FormCopedentHost>(*form);
        window = std::make_unique<view::MainWindow>(*form, *host, settings);
        composed = composeMainWindow(*form, *window);
    }

    void showComposed() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

} // namespace tolvane::tests
