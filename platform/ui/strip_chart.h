// The strip chart control: a line chart of the values that PlotStripChart has
// given, drawn through one QLineSeries::replace() per update. The values live
// in the run time's model; this widget only shows them. When there are more
// readings than the plot has room for, the line runs only through the first,
// lowest, highest and last reading of each half-pixel slice of the plot: the
// picture stays the same, and the painter strokes a few points per pixel
// column instead of thousands.
#ifndef UI_STRIP_CHART_H
#define UI_STRIP_CHART_H

#include <QtCharts/QChartView>
#include <QtCore/QList>
#include <QtCore/QPointF>

#include <vector>

class QLineSeries;
class QValueAxis;

class StripChart : public QChartView {
  public:
    explicit StripChart(QWidget *parent = nullptr);

    // Shows values, the first of which is point number firstIndex since the
    // chart was last cleared. Values that are not finite (the over-range
    // reading) are not drawn.
    void showValues(const std::vector<double> &values, long firstIndex);

    // Readings that the line shows at present: every finite value (tests).
    int drawnPoints() const;

  private:
    // Where the plot lies on the screen: its left edge and width in the
    // chart's coordinates, and slices per unit of those.
    struct Slices {
        double left = 0.0;
        double width = 0.0;
        double perUnit = 1.0;
        bool operator==(const Slices &) const = default;
    };
    Slices slices() const;
    // Whether the line for these slices has fewer points than the readings.
    bool reduces(const Slices &slices) const;
    // Gives the series the points to draw for the present slices.
    void drawLine();

    QLineSeries *series_;
    QValueAxis *xAxis_;
    QValueAxis *yAxis_;
    QList<QPointF> points_; // every finite value, in order
    Slices drawnFor_;       // the slices that the series was reduced for
    bool reduced_ = false;  // the series holds fewer points than points_
};

#endif
