// Runs the bench's main in-process and acts on its panels as a user would.
#ifndef BENCH_DRIVER_H
#define BENCH_DRIVER_H

#include "ovix.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct BenchRun {
    int result;   // what the bench's main returned
    int stepsRun; // how many steps ran before its event loop ended
};

// Starts the bench's main; each step runs inside its event loop, one loop
// turn after the one before, until a step ends the loop. A bench still
// running a minute after its last step is ended with -99 and a failure.
BenchRun RunBench(const std::vector<std::function<void()>> &steps);

QWidget *PanelWindow(int panel);
bool PanelShown(int panel);
void ClickButton(int panel, int control);
// Presses a button as its keyboard shortcut does: no focus moves, so a
// control being typed into keeps its text uncommitted.
void PressButton(int panel, int control);
void ClickCheckBox(int panel, int control);
bool CheckBoxShown(int panel, int control);
// Replaces the string control's text by typing and presses Return unless
// told not to.
void TypeText(int panel, int control, const std::string &text, bool pressReturn = true);
// Chooses the next item of a ring with the keyboard.
void ChooseNextItem(int panel, int control);
// Opens a ring's list and chooses the item that carries the value (one
// commit, also when that item is already shown).
void ChooseItem(int panel, int control, int value);
// Clicks the row of a list box.
void ChooseListRow(int panel, int control, int row);
// Replaces a numeric control's text by typing and presses Return unless told
// not to.
void TypeNumber(int panel, int control, const std::string &text, bool pressReturn = true);
// Sets a check box to on or off by clicking it when it shows the other state.
void SetCheckBox(int panel, int control, bool on);
int Lines(int panel, int control);
// The lines of a text box, from line first on.
std::vector<std::string> TextLines(int panel, int control, int first = 0);
// The labels and values of a ring's or list's items, in item order (values
// from -10 to 1000).
std::vector<std::string> ItemLabels(int panel, int control);
std::vector<int> ItemValues(int panel, int control);

#endif
