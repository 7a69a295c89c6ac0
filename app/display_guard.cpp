#include "app/display_guard.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tolvane::entry {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

std::vector<HeldMessage>& held() {
    static std::vector<HeldMessage> messages;
    return messages;
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void replay(const HeldMessage& message) {
    const QByteArray category = message.category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    previousHandler()(message.type, context, message.text);
}

// Qt's fatal message when no platform plugin could be initialised. A plugin
// that is not installed at all (a mistyped -platform) is not a display
// problem: then Qt's own messages say best what went wrong.
bool isDisplayFailure(const QString& fatal) {
    if (!fatal.contains(QLatin1String("no Qt platform plugin could be initialized")))
        return false;
    for (const HeldMessage& message : held()) {
        if (message.text.contains(QLatin1String("Could not find the Qt platform plugin")))
            return false;
    }
    return true;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    held().push_back({type, QString::fromUtf8(context.category), text});
    if (type != QtFatalMsg)
        return;
    if (isDisplayFailure(text)) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        std::fflush(stderr);
        // Qt would abort right after this handler returns; nothing started
        // yet needs cleaning up.
        std::_Exit(1);
    }
    // Any other fatal error: show everything Qt said, then let it abort.
    held().pop_back();
    for (const HeldMessage& message : held())
        replay(message);
    held().clear();
    previousHandler()(type, context, text);
}

} // namespace

DisplayGuard::DisplayGuard() : previous_(qInstallMessageHandler(holdMessage)) {
    previousHandler() = previous_;
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : held())
        replay(message);
    held().clear();
}

} // namespace tolvane::entry
