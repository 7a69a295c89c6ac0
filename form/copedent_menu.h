// The Copedent menu's state, headless: the copedent in force, the file it
// belongs to (none for a preset, a pasted chart or a remembered copedent),
// and whether it changed since it was loaded or last saved. Every way of
// putting a copedent in force goes through here, so the file and the changed
// mark always tell the truth about what the form holds; a change made on
// the form itself (the tuning set in the Tuning panel) counts as a change
// too. Each property announces its own changes, once, after the value is in
// place.
//
// Writing a file is left to the caller's writer (the view's writes to a
// temporary name and renames it into place); the windows and their dialogs
// (what to do with unsaved changes, which file to save to) are the view's.
#pragma once

#include "base/signal.h"
#include "copedent/copedent.h"
#include "steel.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

class CopedentMenu {
public:
    // Writes all the bytes to the file or nothing at all; returns why not,
    // naming the file ("PATH: WHY"), or an empty text once written.
    using FileWriter =
        std::function<std::string(const std::filesystem::path& path, std::string_view bytes)>;

    CopedentMenu(TSteelGuitar& form, FileWriter writer);
    CopedentMenu(const CopedentMenu&) = delete;
    CopedentMenu& operator=(const CopedentMenu&) = delete;

    const copedent::Copedent& copedent() const { return form_.copedent(); }
    // The file the copedent was opened from or last saved to, as an absolute
    // path where one can be had.
    const std::optional<std::filesystem::path>& file() const { return file_; }
    // Whether the copedent in force differs from the one loaded or last
    // saved: a change undone is no change.
    bool modified() const { return modified_; }
    // The copedent as it was loaded or last saved.
    const copedent::Copedent& saved() const { return saved_; }

    // The window's title: the form's caption, then the copedent's name unless
    // it is Classic itself in no file; a copedent that borrows a preset's
    // name but differs from it is marked "(changed)"; then the name of its
    // file, if it has one ("SteelGuitar - Mine (mine.json)"). Unsaved changes are not in it:
    // each window shows them its own way.
    std::string title() const;

    // Each puts a copedent in force as loaded (unchanged), with its file or
    // none, or returns the error text and changes nothing.
    std::string choosePreset(std::string_view name);
    std::string openFile(const std::filesystem::path& path);
    // A pasted chart keeps the tuning in force (a chart carries none).
    std::string pasteChart(std::string_view chart);
    // A sound copedent that lives in no file, put in force as loaded: the one
    // remembered from the last run.
    void restore(const copedent::Copedent& copedent);
    // A sound copedent put in force as a change of the one in force (the
    // editor's): the file stays, and it counts as changed.
    void edit(const copedent::Copedent& copedent);

    // Writes the copedent in force to its file, or to the path given, which
    // becomes its file; it is then unchanged. A failed write changes nothing
    // and returns why. save() without a file says so.
    std::string save();
    std::string saveAs(const std::filesystem::path& path);

    Signal<> copedentChanged;
    Signal<> fileChanged;
    Signal<> modifiedChanged;

private:
    void putInForce(const copedent::Copedent& copedent, std::optional<std::filesystem::path> file);
    void setFile(std::optional<std::filesystem::path> file);
    void updateModified();

    TSteelGuitar& form_;
    FileWriter write_;
    std::optional<std::filesystem::path> file_;
    // What the copedent in force is compared with: the one loaded or saved.
    copedent::Copedent saved_;
    bool modified_ = false;
    Connection<> copedentSeen_;
    Connection<> tuningSeen_;
};

} // namespace tolvane
