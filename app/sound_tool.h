// The window's sound: the Sound menu (play the open strings or the selected
// cells, play what I click, the output device, volume, mute), Alt+click or a
// middle click on a fretboard cell to hear it (a plain click too, with "Play
// what I click"), the Chords
// tool's Play button, and the glide of a sounding string when a pedal or
// lever changes its note. Which notes sound and how they glide is the sound
// controller's (form/sound_controller.h); this carries them to the sound
// device. Glue between the form and the sound device, at the level of the
// entry: it sees both.
#pragma once

#include "form/sound_controller.h"
#include "form/steel.h"
#include "sound/sound_output.h"

#include <QObject>

#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QSettings;
class QTableView;
class QTableWidget;

namespace tolvane::view {
class MainWindow;
}

namespace tolvane {

class SteelSound : public QObject {
public:
    // Adds the Sound menu to the window's menu bar. Volume and mute are kept
    // in the window's settings, when it has any.
    SteelSound(TSteelGuitar& form, view::MainWindow& window);
    ~SteelSound() override;

    // Sounds the cells, each string at most once (its first cell counts),
    // plucked together or strummed from the lowest note up. Cells whose
    // string shows no note are left out. False when nothing could sound.
    bool play(std::vector<SoundCell> cells, bool strum = false);
    bool playOpenStrings();
    // The cells selected in the grid, or its current cell when none is.
    bool playSelection(bool strum = false);

    // The output, made when first used: a note played, the Sound menu's
    // status asked, or the stream prepared.
    sound::SoundOutput& output();
    QMenu* menu() const { return menu_; }
    QAction* muteAction() const { return mute_; }
    QAction* playOnClickAction() const { return playOnClick_; }
    QMenu* outputMenu() const { return outputs_; }
    // The menu's line saying why nothing sounds; hidden while sound works.
    QAction* statusAction() const { return status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu(QSettings* settings);
    void showStatus();
    void listOutputs();

    QTableWidget* grid_ = nullptr;
    QSettings* settings_ = nullptr;
    std::unique_ptr<sound::SoundOutput> output_;
    QByteArray device_; // the output device chosen, empty for the server's default
    QMenu* menu_ = nullptr;
    QAction* status_ = nullptr;
    QAction* mute_ = nullptr;
    QAction* playOnClick_ = nullptr;
    QMenu* outputs_ = nullptr;
    bool outputsListed_ = false;
    QActionGroup* volumes_ = nullptr;
    SoundController controller_;
    Connection<const StringNote&> glides_;
    Connection<> problem_;
    Connection<> devices_;
};

} // namespace tolvane
