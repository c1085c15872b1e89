// The strip chart control: a QCustomPlot with one line graph of the values
// that PlotStripChart has given. The values live in the run time's model;
// this widget only shows them. QCustomPlot draws all of them (it samples a
// dense line per pixel column itself) in a few milliseconds, and leaves a gap
// in the line at a value that is not a number (the over-range reading). A
// value without a finite neighbour has no line to stand on (the first
// reading, one between two gaps): a second graph marks each such value with
// a dot of the line's colour. Each dot is a small picture copied into place,
// so that they cost little beside the line even when every other reading is
// over range.
#ifndef UI_STRIP_CHART_H
#define UI_STRIP_CHART_H

#include <qcustomplot.h>

#include <vector>

class StripChart : public QCustomPlot {
  public:
    explicit StripChart(QWidget *parent = nullptr);

    // Shows values, the first of which is point number firstIndex since the
    // chart was last cleared. Values that are not finite are not drawn: the
    // line stops before them and starts again after them. The chart is
    // drawn anew at the next turn of the event loop.
    void showValues(const std::vector<double> &values, long firstIndex);

    // The line of readings (tests and benchmarks read its data).
    QCPGraph *line() const { return line_; }

  private:
    QCPGraph *line_;
    QCPGraph *dots_; // the values that have no finite neighbour
};

#endif
