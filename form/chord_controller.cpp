/*
 * Keeps the chord tools and the form in step, in both directions. Ticks, fret and highlight are
 * brought into agreement by nameTicked and nameSelection, which end in name(), where the sounding
 * notes are worked out under the controls engaged. A finished action or a new copedent runs
 * followNeck and then name(); the grips are searched again only if the neck or the controls
 * differ. Choosing a grip goes the other way: applyGrip works the form's buttons first, then
 * writes strings, fret and highlight, while showingGrip_ holds back the naming after each click.
 */
#include "chord_controller.h"

#include "form/sounding.h"
#include "toggles/stance_clicks.h"

#include <algorithm>
#include <array>
#include <span>

namespace tolvane {

namespace {

// The comma goes before each number but the first, so 1, 5 and 9 give "1, 5, 9" and an empty list
// gives empty text.
std::string joined(std::span<const int> numbers) {
    std::string text;
    for (const int n : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// "A", "A and B", "A, B and LKL".
std::string listed(std::span<const std::string_view> items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// " with A, B and LKL" for the controls down, a control at its half stop
// as "RKR/half", nothing when none is.
std::string withEngaged(const copedent::Controls& controls, copedent::Stops stops) {
    std::vector<std::string> down;
    for (std::size_t control = 0; control < controls.size(); ++control) {
        const auto state = stops.state(static_cast<int>(control));
        if (state != copedent::ControlState::Released)
            down.push_back(controls[control].name +
                           (state == copedent::ControlState::Half ? "/half" : ""));
    }
    // The views point into the strings of down, which must stay unchanged until listed has built
    // its text.
    const std::vector<std::string_view> names(down.begin(), down.end());
    return names.empty() ? std::string() : " with " + listed(names);
}

// One cell per string, in the order given; no strings give no cells, which clears the highlight
// when written to it.
std::vector<theory::FrettedString> atFret(std::span<const int> strings, int fret) {
    std::vector<theory::FrettedString> cells;
    for (const int string : strings)
        cells.push_back({fret, string});
    return cells;
}

} // namespace

ChordToolsController::ChordToolsController(TSteelGuitar& form)
    : form_(form), actions_(form.actionFinished,
                            [this](const Action&) {
                                // The clicks of a grip can finish several actions; each would
                                // otherwise name a stance only partly set up. applyGrip names the
                                // result itself.
                                if (!showingGrip_) {
                                    followNeck();
                                    name();
                                }
                            }),
      copedent_(form.copedentChanged, [this] {
          followNeck();
          name();
      }) {
    tools_.strings.onUser = [this] { nameTicked(); };
    tools_.fret.onUser = [this] { nameTicked(); };
    tools_.cells.onUser = [this] { nameSelection(); };
    for (Property<int>* input : tools_.findInputs())
        input->onUser = [this] { findGrips(); };
    tools_.chosenGrip.onUser = [this] { applyGrip(); };
    // The first filling of neck, grips and names; the handlers above only answer later changes.
    // followNeck comes first, as in the handlers, because name() relies on the strings it has
    // trimmed.
    followNeck();
    name();
}

ChordToolsController::~ChordToolsController() = default;

std::string ChordToolsController::neckAndCopedent() const {
    // With no neck checked the text reads "no neck (Classic)", the copedent's name being given
    // either way.
    const auto neck = checkedNeckId(form_);
    return std::string(neck ? copedent::NeckNames[static_cast<std::size_t>(*neck)] : "no neck") +
           " (" + form_.copedent().name + ")";
}

// Ticks and the fret move the board's highlight to what they name.
void ChordToolsController::nameTicked() {
    // The highlight has to be written before name(), which prefers it to the ticks and would
    // otherwise name the old selection.
    tools_.cells.set(atFret(tools_.strings.get(), tools_.fret.get()));
    name();
}

// A selection on the board ticks its strings, and sets the fret when all its
// cells share one; an empty selection leaves the ticks as they are.
void ChordToolsController::nameSelection() {
    const std::vector<theory::FrettedString>& cells = tools_.cells.get();
    if (cells.empty())
        return;
    std::vector<int> strings;
    // Two cells on one string make one tick. Cells at fret 3 of string 5, fret 7 of string 5 and
    // fret 3 of string 4 tick strings 4 and 5, and the fret keeps its value because the cells
    // differ.
    for (const theory::FrettedString& cell : cells) {
        if (std::find(strings.begin(), strings.end(), cell.string) == strings.end())
            strings.push_back(cell.string);
    }
    std::sort(strings.begin(), strings.end());
    tools_.strings.set(std::move(strings));
    const int fret = cells.front().fret;
    if (std::all_of(cells.begin(), cells.end(),
                    [fret](const theory::FrettedString& cell) { return cell.fret == fret; }))
        tools_.fret.set(fret);
    name();
}

// What the board's highlight sounds, or the ticks at the fret when nothing is
// highlighted.
void ChordToolsController::name() {
    std::vector<theory::FrettedString> cells = tools_.cells.get();
    if (cells.empty())
        cells = atFret(tools_.strings.get(), tools_.fret.get());
    // Sorting by string puts cells of the same string side by side, which the check for doubles
    // below needs, and lists the strings in rising order in the status.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.string != b.string ? a.string < b.string : a.fret < b.fret;
    });
    // Names and status are written together, so each early return also clears the names of the
    // selection before.
    const auto showNames = [this](std::vector<theory::ChordName> names, std::string status) {
        tools_.names.set(std::move(names));
        tools_.nameStatus.set(std::move(status));
    };
    if (cells.empty())
        return showNames({},
                         "Select strings of one fret in the main window, or tick strings here.");
    // A string can sound at one fret only, so two cells on it have no chord to name.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (cells[i].string == cells[i - 1].string)
            return showNames({}, "Select strings of one fret.");
    }
    const copedent::Neck* neck = form_.checkedNeck();
    if (!neck)
        return showNames({}, "Choose a neck tuning first.");
    const copedent::Stops stops = stopsOn(form_, *neck);
    std::vector<int> notes;
    // The pitch class of each open string under the controls now engaged, string 1 at index 0. The
    // strings in cells must not exceed the neck's count, or the lookup below would run past the
    // end; followNeck drops those that do.
    for (int string = 1; string <= neck->stringCount(); ++string)
        notes.push_back(copedent::heldPitch(*neck, stops, string).pitchClass());

    std::vector<int> strings;
    std::vector<int> frets;
    std::string sounded;
    for (const theory::FrettedString& cell : cells) {
        strings.push_back(cell.string);
        if (std::find(frets.begin(), frets.end(), cell.fret) == frets.end())
            frets.push_back(cell.fret);
        // The fret is added to the open note in semitones and brought back into the octave: an
        // open pitch class of 11 at fret 3 gives 14, which is 2.
        sounded +=
            (sounded.empty() ? "" : ", ") +
            std::string(copedent::PitchClassNames[static_cast<std::size_t>(
                theory::pitchClass(notes[static_cast<std::size_t>(cell.string - 1)] + cell.fret))]);
    }
    std::string where;
    // The distinct frets only decide the wording. When they differ, the fret of each string is
    // listed, repeats included, so that both lists line up: strings 4, 5, 6 at frets 3, 3, 5.
    if (frets.size() == 1) {
        where = " at fret " + std::to_string(frets.front());
    } else {
        std::vector<int> eachFret;
        for (const theory::FrettedString& cell : cells)
            eachFret.push_back(cell.fret);
        where = " at frets " + joined(eachFret);
    }
    const bool one = cells.size() == 1;
    showNames(theory::nameFretted(*neck, notes, cells),
              (one ? "String " : "Strings ") + joined(strings) + where +
                  withEngaged(form_.copedent().controls, stops) + (one ? " sounds " : " sound ") +
                  sounded + ".");
}

// Grips depend on the neck and the copedent's controls alone, not on what is
// engaged: the list stays as it is through pedal presses, a grip's own among
// them. A limit on the controls at the widest stance follows the new widest;
// ticks of strings the neck lacks go.
void ChordToolsController::followNeck() {
    const copedent::Neck* neck = form_.checkedNeck();
    const copedent::Controls& controls = form_.copedent().controls;
    const bool sameControls = tools_.stanceControls.get() == controls;
    // Necks are compared by value with the copy kept from the last change, or both must be absent.
    // Most actions leave here without a new search.
    if ((neck ? (neck_ && *neck_ == *neck) : !neck_) && sameControls)
        return;
    if (!sameControls) {
        // The old widest stance has to be read before it is overwritten, since it tells whether
        // the limit stood at the maximum.
        const int wasWidest = tools_.widestStance.get();
        const int widest = theory::widestStance(controls);
        const int limit = tools_.maxControls.get();
        tools_.stanceControls.set(controls);
        tools_.widestStance.set(widest);
        // If the widest was 3 and becomes 5, a limit of 3 rises to 5 and a limit of 2 stays. If it
        // becomes 1, both fall to 1.
        tools_.maxControls.set(limit >= wasWidest ? widest : std::min(limit, widest));
    }
    if (neck) {
        neck_ = *neck;
        const int count = neck->stringCount();
        tools_.neckStrings.set(count);
        std::vector<int> strings = tools_.strings.get();
        // Going from a neck of 12 strings to one of 10 removes strings 11 and 12, here from the
        // ticks and below from the highlight.
        std::erase_if(strings, [count](int s) { return s > count; });
        tools_.strings.set(std::move(strings));
        std::vector<theory::FrettedString> cells = tools_.cells.get();
        std::erase_if(cells, [count](const theory::FrettedString& c) { return c.string > count; });
        tools_.cells.set(std::move(cells));
    } else {
        // Ticks and highlight are kept while no neck is checked; name() then asks for a tuning.
        neck_.reset();
    }
    // Last, because the search reads neck_ and the stance controls written above.
    findGrips();
}

void ChordToolsController::findGrips() {
    const theory::ChordType& type = tools_.chordType();
    const int root = tools_.root.get();
    const theory::GripFilter filter = tools_.filter();
    // The choice is dropped before the list is replaced, as its row would point at another grip in
    // the new one.
    tools_.chosenGrip.set(-1);
    tools_.grips.set(neck_ ? grips_.find(tools_.stanceControls.get(), *neck_, root, type, filter)
                           : std::vector<theory::Grip>{});

    const std::size_t count = tools_.grips.get().size();
    const std::string chord = theory::chordLabel(root, type);
    if (!neck_)
        tools_.gripStatus.set("No tuning is checked.");
    else if (filter.lowestFret > filter.highestFret)
        tools_.gripStatus.set("The lowest fret is above the highest.");
    else if (count == 0)
        tools_.gripStatus.set("No grips of " + chord + " on " + neckAndCopedent() + ".");
    else
        tools_.gripStatus.set(std::to_string(count) + (count == 1 ? " grip of " : " grips of ") +
                              chord + " on " + neckAndCopedent() + ".");
}

// The grip as a person sets it up: its stance by clicks on the pedal and
// lever buttons, so that the window's own handlers run, then its strings
// ticked at its fret and highlighted on the board, and named once.
void ChordToolsController::applyGrip() {
    const int row = tools_.chosenGrip.get();
    // findGrips sets the row to -1 for no choice, which ends here, as does a row past the list.
    if (row < 0 || row >= static_cast<int>(tools_.grips.get().size()))
        return;
    // A copy, so that the grip does not depend on the list while the clicks run the form's
    // handlers.
    const theory::Grip grip = tools_.grips.get()[static_cast<std::size_t>(row)];
    const copedent::Neck* neck = form_.checkedNeck();
    if (!neck)
        return;
    // A control at its half stop is reached by its Shift+click.
    const auto clicks = toggles::clicksToStops(*neck, stopsOn(form_, *neck), grip.stops());
    {
        showingGrip_ = true;
        // Clears the flag when the block ends, even by an exception; left set, it would stop the
        // tools from following later actions.
        const struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{showingGrip_};
        // If no clicks lead to the stance, the loop has nothing to run, yet the strings are still
        // ticked and named below under the stops as they are.
        for (const toggles::StopClick& click : clicks.value_or(std::vector<toggles::StopClick>{})) {
            if (click.shift)
                form_.halfControl(click.control);
            else
                form_.buttonOf(click.control).userClick();
        }
    }
    tools_.strings.set(grip.strings);
    tools_.fret.set(grip.fret);
    tools_.cells.set(atFret(grip.strings, grip.fret));
    name();

    // Clicks having been found is not enough: the stops are read back from the form and must equal
    // those of the grip.
    const bool sounded = clicks && stopsOn(form_, *neck) == grip.stops();
    const std::string where = "fret " + std::to_string(grip.fret) + ", " + tools_.stanceText(grip) +
                              ", strings " + joined(grip.strings);
    // The leading "f" is cut and replaced by a capital: "fret 3, ..." becomes "Showing: Fret 3,
    // ...".
    tools_.gripStatus.set(sounded ? "Showing: F" + where.substr(1) + "."
                                  : "The window cannot sound " + where +
                                        ": a pedal or lever of it does not act on this neck.");
}

} // namespace tolvane
