#include "notes.h"

namespace tolvane {

NoteNumber noteNumberOf(std::string_view text, NoteNumber fallback) {
    NoteNumber n = 1;
    for (std::string_view name : ChromaticNames) {
        if (text == name)
            return n;
        ++n;
    }
    return fallback;
}

} // namespace tolvane
