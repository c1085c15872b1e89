// The trace console for the benchmarks: the user-interface run time started
// on the offscreen platform and the bench's main panel (panel 4 of
// bench/panel.uir) loaded, so that InsertTextBoxLine records lines in the
// console's model as in the bench.
#ifndef PERF_UI_H
#define PERF_UI_H

// QT_QPA_PLATFORM=offscreen and a private XDG_RUNTIME_DIR (mode 0700)
// unless the environment sets them.
void perfUiEnvironment();
// Starts the run time (QT_QPA_PLATFORM=offscreen and a private
// XDG_RUNTIME_DIR unless the environment sets them) and loads the main panel
// into testpanel. Returns false, with a message, when that fails.
bool perfConsoleStart();
// Discards the main panel and loads a fresh one into testpanel: an empty
// console, so that a long run does not pile up lines.
bool perfConsoleRenew();
// Lines in the trace console now.
int perfConsoleLines();

#endif
