// The strip chart control's widget (see strip_chart.h): a line graph whose
// keys are the reading numbers and a graph of dots for the lone values, with
// axes that follow the data. The x axis has its ticks on whole reading
// numbers only, so that its labels name readings, and keeps a small margin
// on both sides, so that the first and last readings are not hidden under
// the left axis or cut at the right edge.
#include "strip_chart.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ticks on whole numbers: the usual readable step, never below 1 and never
// fractional (2.5 becomes 3).
class WholeNumberTicker : public QCPAxisTicker {
  protected:
    double getTickStep(const QCPRange &range) override {
        return std::max(1.0, std::ceil(QCPAxisTicker::getTickStep(range)));
    }
};

} // namespace

StripChart::StripChart(QWidget *parent)
    : QCustomPlot(parent), line_(addGraph()), dots_(addGraph()) {
    setNotAntialiasedElements(QCP::aeAll);
    setPlottingHint(QCP::phFastPolylines, true);
    const QColor colour(32, 159, 223);
    line_->setAdaptiveSampling(true);
    line_->setPen(QPen(colour, 1.0));
    dots_->setAdaptiveSampling(true);
    dots_->setLineStyle(QCPGraph::lsNone);
    // The dot is a small round picture that is copied to each lone value:
    // some ten times cheaper than drawing a disc there (with every other
    // reading of 10 000 over range, 1 ms a replot instead of 14).
    QPixmap dot(5, 5);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.fillRect(1, 0, 3, 5, colour);
        painter.fillRect(0, 1, 5, 3, colour);
    }
    dots_->setScatterStyle(QCPScatterStyle(dot));
    // Tick labels the C way (-0.5, 1000) in every locale, as the logs and the
    // numeric controls write numbers: the axes format with the plot's locale.
    setLocale(QLocale::c());
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new WholeNumberTicker));
    xAxis->setNumberFormat(QStringLiteral("f"));
    xAxis->setNumberPrecision(0);
    xAxis->ticker()->setTickCount(6);
    yAxis->ticker()->setTickCount(5);
    yAxis->setNumberFormat(QStringLiteral("g"));
    // Ticks outside the plot, where they cover no reading (a reading on a
    // tick's number would sit under it).
    for (QCPAxis *axis : {xAxis, yAxis}) {
        axis->setTickLength(0, 4);
        axis->setSubTickLength(0, 2);
    }
    axisRect()->setMinimumMargins(QMargins(4, 4, 4, 4));
    setMinimumSize(200, 120);
    showValues({}, 0);
}

void StripChart::showValues(const std::vector<double> &values, long firstIndex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVector<QCPGraphData> data(static_cast<qsizetype>(values.size()));
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        QCPGraphData &d = data[static_cast<qsizetype>(i)];
        d.key = static_cast<double>(firstIndex) + static_cast<double>(i);
        if (!std::isfinite(v)) {
            d.value = nan; // a gap in the line
            continue;
        }
        d.value = v;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    line_->data()->set(data, true);

    // A finite value between two that are not (or the chart's ends) is on
    // no segment of the line: it gets a dot.
    QVector<QCPGraphData> dots;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool before = i > 0 && std::isfinite(values[i - 1]);
        const bool after = i + 1 < values.size() && std::isfinite(values[i + 1]);
        if (std::isfinite(values[i]) && !before && !after)
            dots.append(data[static_cast<qsizetype>(i)]);
    }
    dots_->data()->set(dots, true);

    const double x0 = static_cast<double>(firstIndex);
    const double span = std::max<double>(10.0, static_cast<double>(values.size()) - 1.0);
    const double margin = span * 0.02;
    xAxis->setRange(x0 - margin, x0 + span + margin);
    if (!any) {
        lo = -1.0;
        hi = 1.0;
    } else if (hi - lo <= std::abs(hi) * 1e-12) {
        const double pad = hi == 0.0 ? 1.0 : std::abs(hi) * 0.1;
        lo -= pad;
        hi += pad;
    } else {
        const double pad = (hi - lo) * 0.05;
        if (std::isfinite(pad)) {
            lo -= pad;
            hi += pad;
        }
    }
    yAxis->setRange(lo, hi);
    // Drawn at the next turn of the event loop, outside the run time's update
    // pass (whose signal blocker would hide the replot from observers).
    replot(rpQueuedReplot);
}
