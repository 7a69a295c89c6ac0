// What the window's Copedent menu needs of whoever holds the copedent in
// force: read it, put another in force from a preset, a file, a chart or the
// editor, and hear when it changes. The view knows copedents only as values
// (copedent/) and reaches the form behind this interface, so it never depends
// on the application layer; the executables adapt their form to it.
//
// Every "put in force" either succeeds or returns one message saying what was
// wrong, and then nothing changes.
#pragma once

#include "controls/signal.h"
#include "copedent/copedent.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane::view {

class CopedentHost {
public:
    virtual ~CopedentHost() = default;

    virtual const copedent::Copedent& copedent() const = 0;

    // Each returns the error text, empty once the copedent is in force.
    virtual std::string choosePreset(std::string_view name) = 0;
    virtual std::string openFile(const std::filesystem::path& path) = 0;
    virtual std::string pasteChart(std::string_view chart) = 0;
    // The editor's copedent, which copedent::validate() passes.
    virtual void apply(const copedent::Copedent& copedent) = 0;

    // After any copedent is put in force, whoever put it there.
    virtual Signal<>& changed() = 0;
};

} // namespace tolvane::view
