// What the suites of the composed main window share: a fresh form with a
// preset in force, in the main window as the application composes it, shown
// and active.
#pragma once

#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "view/window/main_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tolvane::tests {

class ComposedWindowFixture : public ::testing::Test {
protected:
    void openWith(const char* preset) {
        form = CreateSteelGuitar();
        host = std::make_unique<FormCopedentHost>(*form);
        window = std::make_unique<view::MainWindow>(*form, *host);
        composed = composeMainWindow(*form, *window);
        ASSERT_EQ(host->choosePreset(preset), "");
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormCopedentHost> host;
    std::unique_ptr<view::MainWindow> window;
    Composition composed;
};

} // namespace tolvane::tests
