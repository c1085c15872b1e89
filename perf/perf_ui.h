// The user interface for the benchmarks: the run time started on the
// offscreen platform, the bench's main panel (panel 4 of bench/panel.uir)
// loaded, so that InsertTextBoxLine records lines in the console's model as
// in the bench, and a count of the paint events that widgets receive, so that
// a benchmark times until the user sees the result and fails when nothing
// was painted.
#ifndef PERF_UI_H
#define PERF_UI_H

#include <QtCore/QObject>

#include <map>

class QWidget;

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
// The widget that a text box control paints on (its viewport).
QWidget *perfTextBoxSurface(int panel, int control);

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    void watch(QWidget *widget);
    // Paints of the widget since it was watched or last forgotten.
    int paints(QWidget *widget) const;
    // Starts the widget's count again (e.g. when its picture has changed).
    void forget(QWidget *widget);
    void forgetAll();
    // Whether every watched widget has painted since it was last forgotten.
    bool allPainted() const;
    long total() const { return total_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    std::map<QObject *, int> counts_;
    long total_ = 0;
};

// Turns the event loop until every widget that the counter watches has
// painted and a further turn paints nothing: the user sees the result and no
// paint is pending. Returns false when that does not happen within a few
// seconds.
bool perfTurnUntilPainted(PaintCounter &counter);

#endif
