// The strip chart control: a line chart of the values that PlotStripChart has
// given, drawn through one QLineSeries::replace() per update. The values live
// in the run time's model; this widget only shows them.
#ifndef UI_STRIP_CHART_H
#define UI_STRIP_CHART_H

#include <QtCharts/QChartView>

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

    // Points drawn at present (tests).
    int drawnPoints() const;

  private:
    QLineSeries *series_;
    QValueAxis *xAxis_;
    QValueAxis *yAxis_;
};

#endif
