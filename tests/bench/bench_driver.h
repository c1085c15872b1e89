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
void ClickCheckBox(int panel, int control);
bool CheckBoxShown(int panel, int control);
// Replaces the string control's text by typing and presses Return unless
// told not to.
void TypeText(int panel, int control, const std::string &text, bool pressReturn = true);
// Chooses the next item of a ring with the keyboard.
void ChooseNextItem(int panel, int control);
int Lines(int panel, int control);

#endif
