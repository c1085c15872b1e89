// The strip chart control's widget: a QChartView with one line series and
// two value axes that follow the data.
#include "strip_chart.h"

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

StripChart::StripChart(QWidget *parent)
    : QChartView(parent), series_(new QLineSeries), xAxis_(new QValueAxis), yAxis_(new QValueAxis) {
    QChart *c = new QChart;
    c->legend()->hide();
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    c->addSeries(series_);
    xAxis_->setLabelFormat("%d");
    xAxis_->setTickCount(6);
    yAxis_->setLabelFormat("%g");
    yAxis_->setTickCount(5);
    c->addAxis(xAxis_, Qt::AlignBottom);
    c->addAxis(yAxis_, Qt::AlignLeft);
    series_->attachAxis(xAxis_);
    series_->attachAxis(yAxis_);
    setChart(c);
    setRenderHint(QPainter::Antialiasing, false);
    setMinimumSize(200, 120);
    showValues({}, 0);
}

void StripChart::showValues(const std::vector<double> &values, long firstIndex) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values.size()));
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!std::isfinite(v))
            continue;
        points.append(QPointF(static_cast<double>(firstIndex) + static_cast<double>(i), v));
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    series_->replace(points);

    const double x0 = static_cast<double>(firstIndex);
    const double span = std::max<double>(10.0, static_cast<double>(values.size()) - 1.0);
    xAxis_->setRange(x0, x0 + span);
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
    yAxis_->setRange(lo, hi);
    if (std::isfinite(hi - lo))
        yAxis_->applyNiceNumbers();
}

int StripChart::drawnPoints() const {
    return static_cast<int>(series_->count());
}
