// Starts the user-interface run time for the benchmarks, keeps the bench's
// main panel, with its trace console, loaded into testpanel, and counts paint
// events.
#include "perf_ui.h"

#include "trace_console.h"
#include "ui_runtime.h"
#include "ui_runtime_qt.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {
// Brings up the user interface, keeps one main panel in the global testpanel and waits for paints.
// perfConsoleStart sets the environment, starts the run time and loads the first panel, which
// perfConsoleRenew later replaces. A PaintCounter sees the events of watched widgets through an
// event filter, and perfTurnUntilPainted turns the event loop until its counts settle.
constexpr int kMainPanel = 4;
constexpr qint64 kPaintWaitMs = 5000; // a paint that has not come by then never will
} // namespace

void perfUiEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        static char dir[] = "/tmp/ovix-perf-XXXXXX";
        if (mkdtemp(dir) != nullptr) {
            chmod(dir, 0700);
            setenv("XDG_RUNTIME_DIR", dir, 0);
        }
    }
}

bool perfConsoleStart() {
    // The environment comes first, because Qt reads the platform name when its application object
    // is made.
    perfUiEnvironment();
    if (InitCVIRTEEx(nullptr, nullptr, nullptr) == 0) {
        fprintf(stderr, "perf: the user-interface run time did not start (no usable display)\n");
        return false;
    }
    return perfConsoleRenew();
}

bool perfConsoleRenew() {
    if (testpanel > 0)
        DiscardPanel(testpanel);
    int panel = LoadPanel(0, OVIX_PANEL_FILE, kMainPanel);
    if (panel <= 0) {
        fprintf(stderr, "perf: LoadPanel(\"%s\", %d) failed: %s\n", OVIX_PANEL_FILE, kMainPanel,
                GetUILErrorString(panel));
        // The old panel is already discarded, so 0 keeps the next call from discarding it again.
        testpanel = 0;
        return false;
    }
    testpanel = panel;
    return true;
}

int perfConsoleLines() {
    int count = 0;
    GetNumTextBoxLines(testpanel, TRACE_TEXTBOX, &count);
    return count;
}

QWidget *perfTextBoxSurface(int panel, int control) {
    auto *box = qobject_cast<QAbstractScrollArea *>(UiControlWidget(panel, control));
    // A scroll area's contents are painted on its viewport, so a filter on the area itself would
    // miss them. Any other kind of widget gives null, which watch ignores.
    return box ? box->viewport() : nullptr;
}

void PaintCounter::watch(QWidget *widget) {
    if (widget == nullptr || counts_.count(widget))
        return;
    counts_[widget] = 0;
    widget->installEventFilter(this);
}

int PaintCounter::paints(QWidget *widget) const {
    auto it = counts_.find(widget);
    return it == counts_.end() ? 0 : it->second;
}

void PaintCounter::forget(QWidget *widget) {
    auto it = counts_.find(widget);
    if (it != counts_.end())
        it->second = 0;
}

void PaintCounter::forgetAll() {
    for (auto &entry : counts_)
        entry.second = 0;
}

bool PaintCounter::allPainted() const {
    // With nothing watched, a wait runs into its time limit and fails instead of passing at once.
    if (counts_.empty())
        return false;
    for (const auto &entry : counts_)
        if (entry.second == 0)
            return false;
    return true;
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        auto it = counts_.find(watched);
        if (it != counts_.end()) {
            ++it->second;
            ++total_;
        }
    }
    // False passes the event on; true would keep the widget from painting.
    return false;
}

bool perfTurnUntilPainted(PaintCounter &counter) {
    QElapsedTimer waited;
    waited.start();
    // No total equals -1, so at least one turn runs even if all have painted. From a total of 0, a
    // turn with one paint leaves 1 against 0; the next paints nothing, 1 equals 1, and the wait
    // ends.
    long before = -1;
    // Done when all have painted and a whole turn painted nothing more.
    while (!(counter.allPainted() && counter.total() == before)) {
        if (waited.elapsed() > kPaintWaitMs)
            return false;
        before = counter.total();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}
