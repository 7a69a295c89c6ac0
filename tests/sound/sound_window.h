// What the sound suites share: the application's main window composed as
// the entry composes it (Sound menu, Tuning panel, chord tools), over a
// fresh form and without the person's settings, and the tuner's line read
// back as a person reads it.
#pragma once

#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "app/sound_tool.h"
#include "form/steel.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

namespace tolvane::tests {

struct SoundWindow {
    SoundWindow()
        : form(CreateSteelGuitar()), host(*form),
          window(std::make_unique<view::MainWindow>(*form, host)),
          composed(composeMainWindow(*form, *window)) {
        window->setErrorReporter({});
    }

    void clickButton(const char* name) {
        auto* button = qobject_cast<QPushButton*>(window->formWindow().widgetFor(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<TSteelGuitar> form;
    FormCopedentHost host;
    std::unique_ptr<view::MainWindow> window;
    Composition composed;
};

// The tuner's line "string 5 A C#4 heard +0.4": the string and the cents.
struct HeardString {
    int string = 0;
    double cents = 0.0;
};

inline std::optional<HeardString> heardString(const QString& line) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^string (\d+) \S+ \S+ heard ([+-]?\d+\.\d)$)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return HeardString{match.captured(1).toInt(), match.captured(2).toDouble()};
}

} // namespace tolvane::tests
