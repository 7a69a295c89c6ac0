// The controls that say what the finders look for. The entry box corrects
// one spelling as it is typed; the list, the mode and the chord type each run
// the submit at once.
#include "app/steel.h"

namespace tolvane {

// "Db" is not a note name of the system; the box turns it into "C#". The
// write runs this handler once more, which then finds "C#" and stops.
void TSteelGuitar::Edit1Change(Control*) {
    if (Edit1.text() == "Db")
        Edit1.setText("C#");
}

// The list's click (and the hidden Button16's): the picked name becomes the
// entry, and the submit runs with it.
void TSteelGuitar::Button16Click(Control*) {
    const int index = ListBox1.itemIndex();
    if (index < 0)
        return;
    Edit1.setText(ListBox1.items.at(static_cast<std::size_t>(index)));
    Button15.Click();
}

void TSteelGuitar::RadioButton3Click(Control*) {
    GroupBox3.setVisible(false);
    Button15.Click();
}

void TSteelGuitar::RadioButton4Click(Control*) {
    GroupBox3.setVisible(true);
    Button15.Click();
}

void TSteelGuitar::RadioButton5Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton6Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton7Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton8Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton9Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton10Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton11Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton12Click(Control*) {
    Button15.Click();
}

} // namespace tolvane
