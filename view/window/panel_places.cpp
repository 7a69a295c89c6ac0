#include "panel_places.h"

#include <QEvent>
#include <QMainWindow>
#include <QSettings>

namespace tolvane::view {

namespace {

const QString PanelsKey = QStringLiteral("window/panels");
// Raised when the window's panels change so that an older state would put
// them wrong; QMainWindow then refuses the older state.
constexpr int PanelsVersion = 1;

class PlacesKeeper : public QObject {
public:
    PlacesKeeper(QMainWindow& window, QSettings& settings)
        : QObject(&window), window_(window), settings_(settings) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close) {
            settings_.setValue(PanelsKey, window_.saveState(PanelsVersion));
            settings_.sync();
        }
        return false;
    }

private:
    QMainWindow& window_;
    QSettings& settings_;
};

} // namespace

void rememberPanelPlaces(QMainWindow& window, QSettings* settings) {
    if (!settings)
        return;
    const QByteArray state = settings->value(PanelsKey).toByteArray();
    if (!state.isEmpty())
        window.restoreState(state, PanelsVersion);
    new PlacesKeeper(window, *settings);
}

} // namespace tolvane::view
