// What the window's Copedent menu needs of whoever holds the copedent in
// force: read it, its file and whether it changed since loaded or saved, put
// another in force from a preset, a file, a chart or the editor, save it,
// and hear when each of these changes. The view knows copedents only as values
// (copedent/) and reaches the form behind this interface, so it never depends
// on the application layer; the executables adapt their form to it.
//
// Every "put in force" either succeeds or returns one message saying what was
// wrong, and then nothing changes.
#pragma once

#include "base/signal.h"
#include "copedent/copedent.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::view {

class CopedentHost {
public:
    virtual ~CopedentHost() = default;

    virtual const copedent::Copedent& copedent() const = 0;
    // The file it was opened from or last saved to, if any.
    virtual const std::optional<std::filesystem::path>& file() const = 0;
    // Whether it changed since it was loaded or last saved.
    virtual bool modified() const = 0;
    // The copedent as it was loaded or last saved.
    virtual const copedent::Copedent& saved() const = 0;
    // The window's title for it, without a mark for unsaved changes.
    virtual std::string title() const = 0;

    // Each returns the error text, empty once the copedent is in force.
    virtual std::string choosePreset(std::string_view name) = 0;
    virtual std::string openFile(const std::filesystem::path& path) = 0;
    virtual std::string pasteChart(std::string_view chart) = 0;
    // The editor's copedent, which copedent::validate() passes: a change of
    // the one in force.
    virtual void apply(const copedent::Copedent& copedent) = 0;
    // A copedent remembered from the last run (one copedent::validate()
    // passes), put in force unchanged and in no file.
    virtual void restore(const copedent::Copedent& copedent) = 0;
    // Writes the copedent in force to the file, which becomes its file;
    // returns why not ("PATH: WHY"), empty once written.
    virtual std::string save(const std::filesystem::path& path) = 0;

    // After any copedent is put in force, whoever put it there.
    virtual Signal<>& changed() = 0;
    virtual Signal<>& fileChanged() = 0;
    virtual Signal<>& modifiedChanged() = 0;
};

} // namespace tolvane::view
