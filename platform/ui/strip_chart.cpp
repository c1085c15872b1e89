// The strip chart control's widget: a QChartView with one line series and
// two value axes that follow the data. A line through more readings than the
// plot has room for is reduced, slice by slice (half a device pixel wide), to
// the first, lowest, highest and last reading of the slice: they give each
// pixel column the lowest and highest value of all its readings and join the
// neighbouring slices as before, so the line covers the same pixels (but for
// a few at the edges of the two-pixel pen) while the painter strokes at most
// eight points per pixel column instead of thousands.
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
    // setChart only lets go of the chart that the view made for itself.
    QChart *made = chart();
    setChart(c);
    delete made;
    setRenderHint(QPainter::Antialiasing, false);
    setMinimumSize(200, 120);
    // The slices move when the plot is laid out anew (a resize, wider axis
    // labels): reduce the line again for the new ones.
    connect(c, &QChart::plotAreaChanged, this, [this] {
        const Slices now = slices();
        if (now != drawnFor_ && (reduced_ || reduces(now)))
            drawLine();
    });
    showValues({}, 0);
}

void StripChart::showValues(const std::vector<double> &values, long firstIndex) {
    points_.clear();
    points_.reserve(static_cast<qsizetype>(values.size()));
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!std::isfinite(v))
            continue;
        points_.append(QPointF(static_cast<double>(firstIndex) + static_cast<double>(i), v));
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }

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
    drawLine();
}

namespace {
// Slices per device pixel.
constexpr double kSlicesPerPixel = 2.0;
// Points that the reduced line keeps of a slice, at most.
constexpr double kPointsPerSlice = 4.0;
} // namespace

StripChart::Slices StripChart::slices() const {
    const double perUnit = devicePixelRatioF() * kSlicesPerPixel;
    const QRectF area = chart()->plotArea();
    if (area.width() > 0.0)
        return {area.left(), area.width(), perUnit};
    // Not laid out yet: the plot is narrower than the view.
    return {0.0, static_cast<double>(std::max(1, width())), perUnit};
}

bool StripChart::reduces(const Slices &slices) const {
    const double most = kPointsPerSlice * (std::ceil(slices.width * slices.perUnit) + 1.0);
    return static_cast<double>(points_.size()) > most && xAxis_->max() > xAxis_->min();
}

void StripChart::drawLine() {
    const Slices cut = slices();
    drawnFor_ = cut;
    reduced_ = reduces(cut);
    if (!reduced_) {
        series_->replace(points_);
        return;
    }
    // The slice of an x value, where the chart puts it: the chart maps a
    // value to (x - min) * (width / (max - min)) from the plot's left edge.
    const double minX = xAxis_->min();
    const double perValue = cut.width / (xAxis_->max() - minX);
    auto slice = [&](double x) {
        return std::floor(((x - minX) * perValue + cut.left) * cut.perUnit);
    };
    QList<QPointF> line;
    line.reserve(
        static_cast<qsizetype>(kPointsPerSlice * (std::ceil(cut.width * cut.perUnit) + 2.0)));
    const qsizetype n = points_.size();
    for (qsizetype first = 0; first < n;) {
        const double at = slice(points_[first].x());
        qsizetype low = first;
        qsizetype high = first;
        qsizetype next = first + 1;
        for (; next < n && slice(points_[next].x()) == at; ++next) {
            if (points_[next].y() < points_[low].y())
                low = next;
            if (points_[next].y() > points_[high].y())
                high = next;
        }
        // In reading order, each once.
        const qsizetype keep[] = {first, std::min(low, high), std::max(low, high), next - 1};
        qsizetype previous = -1;
        for (qsizetype k : keep)
            if (k != previous) {
                line.append(points_[k]);
                previous = k;
            }
        first = next;
    }
    series_->replace(line);
}

int StripChart::drawnPoints() const {
    return static_cast<int>(points_.size());
}
