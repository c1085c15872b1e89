// The strip chart's contracts: the values held in the model (not-a-number
// among them, the last 10 000), the line drawn through all of them with a gap
// at each value that is not finite, every finite value drawn (a lone one
// too), the y axis fitted to the finite values, x-axis ticks on whole
// reading numbers whose labels name them exactly, labels written the C way in
// any locale. The text box's: at its end it follows appended lines and
// scrolled back it stays, what it shows on the screen after lines are
// appended (drawn in part, the rest moved) or inserted before others is what
// a fresh drawing of it shows, scrolled to its end it shows its widest line
// whole, a click below its last line selects that line, and a drag selection
// past an edge scrolls it.
#include "ui_runtime.h"
#include "ui_runtime_qt.h"
#include "strip_chart.h"
#include "text_box.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const kFile = "fixture.uir"; // copied next to the test program
constexpr int kChart = 12;
constexpr int kTextBox = 2;

int CVICALLBACK ignorePanel(int, int, void *, int, int) {
    return 0;
}
int CVICALLBACK ignoreControl(int, int, int, void *, int, int) {
    return 0;
}

class Chart : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPanelCallback("FixturePanelCB", ignorePanel);
        for (const char *name :
             {"FixtureRingCB", "FixtureCheckCB", "FixtureStringCB", "FixtureButtonCB"})
            RegisterCtrlCallback(name, ignoreControl);
        panel = LoadPanel(0, kFile, 1);
        ASSERT_GT(panel, 0);
        chart = dynamic_cast<StripChart *>(UiControlWidget(panel, kChart));
        ASSERT_NE(chart, nullptr);
    }
    void TearDown() override {
        DiscardPanel(panel);
        QCoreApplication::processEvents();
    }
    // Plots values on a cleared chart and lets the chart catch up and draw.
    void plot(const std::vector<double> &values) {
        ASSERT_EQ(ClearStripChart(panel, kChart), 0);
        ASSERT_EQ(PlotStripChart(panel, kChart, values.data(), static_cast<int>(values.size()), 0,
                                 0, VAL_DOUBLE),
                  0);
        QCoreApplication::processEvents();
        chart->replot(QCustomPlot::rpImmediateRefresh);
    }
    int panel = 0;
    StripChart *chart = nullptr;
};

TEST_F(Chart, HoldsNotANumberAndTheLast10000Points) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double readings[] = {1.0, nan, 3.0};
    EXPECT_EQ(PlotStripChart(panel, kChart, readings, 3, 0, 0, VAL_DOUBLE), 0);
    double held[4] = {0};
    int count = 0;
    EXPECT_EQ(GetStripChartValues(panel, kChart, held, 4, &count), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(held[0], 1.0);
    EXPECT_TRUE(std::isnan(held[1]));
    EXPECT_EQ(held[2], 3.0);

    // Every other value from the second on.
    const double ten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ClearStripChart(panel, kChart), 0);
    EXPECT_EQ(PlotStripChart(panel, kChart, ten, 4, 1, 1, VAL_DOUBLE), 0);
    EXPECT_EQ(GetStripChartValues(panel, kChart, held, 4, &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<double>(held, held + 4), std::vector<double>({1, 3, 5, 7}));
    EXPECT_EQ(PlotStripChart(panel, kChart, ten, 1, 0, 0, 3), UIE_INVALID_DATA_TYPE);

    // Beyond 10 000 the oldest scroll out, and the line goes through every
    // one held, numbered since the chart was cleared: the four above are
    // points 0 to 3, so the first one held (many[5]) is point 9.
    std::vector<double> many(10005);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<double>(i);
    EXPECT_EQ(PlotStripChart(panel, kChart, many.data(), 10005, 0, 0, VAL_DOUBLE), 0);
    std::vector<double> out(UI_STRIP_CHART_POINTS);
    EXPECT_EQ(GetStripChartValues(panel, kChart, out.data(), UI_STRIP_CHART_POINTS, &count), 0);
    EXPECT_EQ(count, UI_STRIP_CHART_POINTS);
    EXPECT_EQ(out.front(), 5.0);
    EXPECT_EQ(out.back(), 10004.0);
    QCoreApplication::processEvents();
    const QSharedPointer<QCPGraphDataContainer> line = chart->line()->data();
    ASSERT_EQ(line->size(), UI_STRIP_CHART_POINTS);
    for (int i : {0, 4321, UI_STRIP_CHART_POINTS - 1}) {
        EXPECT_EQ(line->at(i)->key, 9.0 + i);
        EXPECT_EQ(line->at(i)->value, out[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(ClearStripChart(panel, kChart), 0);
    EXPECT_EQ(GetStripChartValues(panel, kChart, nullptr, 0, &count), 0);
    EXPECT_EQ(count, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->line()->data()->size(), 0);
}

// What the user sees: a level line whose readings gapFirst to gapLast are
// not finite is drawn on both sides of them and not across them, for a few
// readings and for 10 000 (where several share a pixel column).
TEST_F(Chart, DrawsAGapAtEachValueThatIsNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf};
    struct Case {
        int count, gapFirst, gapLast;
        double drawn[4];    // readings around which the line passes
        double notDrawn[3]; // and where it does not
    };
    const Case cases[] = {
        {7, 3, 3, {0.5, 1.5, 4.5, 5.5}, {2.5, 3.0, 3.5}},
        {UI_STRIP_CHART_POINTS, 4000, 4599, {1000, 3850, 4750, 9000}, {4100, 4300, 4500}},
    };
    ASSERT_EQ(DisplayPanel(panel), 0);
    chart->resize(540, 270);
    for (const Case &c : cases)
        for (double odd : notFinite) {
            SCOPED_TRACE(testing::Message() << c.count << " readings, " << odd);
            std::vector<double> level(static_cast<size_t>(c.count), 5.0);
            for (int i = c.gapFirst; i <= c.gapLast; ++i)
                level[static_cast<size_t>(i)] = odd;
            plot(level);
            const QImage image = chart->grab().toImage();
            const QRgb pen = chart->line()->pen().color().rgb() & 0xFFFFFF;
            const int row = static_cast<int>(std::lround(chart->yAxis->coordToPixel(5.0)));
            auto drawnAt = [&](double x) {
                const int column = static_cast<int>(std::lround(chart->xAxis->coordToPixel(x)));
                for (int y = row - 1; y <= row + 1; ++y)
                    if ((image.pixel(column, y) & 0xFFFFFF) == pen)
                        return true;
                return false;
            };
            for (double x : c.drawn)
                EXPECT_TRUE(drawnAt(x)) << "around reading " << x;
            for (double x : c.notDrawn)
                EXPECT_FALSE(drawnAt(x)) << "across the gap at " << x;
        }
}

// Every finite reading is drawn where it belongs, also one that has no
// finite neighbour to draw a line to: the only reading, one between two gaps,
// one beside a gap at either end.
TEST_F(Chart, EveryFiniteReadingIsDrawnInItsColumn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> cases[] = {
        {5},
        {5, nan, 6},
        {1, 2, nan, 7, nan, 3, 4},
        {nan, 2, inf, 8, 9, -inf, 4},
    };
    ASSERT_EQ(DisplayPanel(panel), 0);
    for (const std::vector<double> &readings : cases) {
        plot(readings);
        const QImage image = chart->grab().toImage();
        const QRgb pen = chart->line()->pen().color().rgb() & 0xFFFFFF;
        for (size_t i = 0; i < readings.size(); ++i) {
            if (!std::isfinite(readings[i]))
                continue;
            SCOPED_TRACE(testing::Message() << readings.size() << " readings, reading " << i);
            const double key = static_cast<double>(i);
            const int column = static_cast<int>(std::lround(chart->xAxis->coordToPixel(key)));
            const int row = static_cast<int>(std::lround(chart->yAxis->coordToPixel(readings[i])));
            int coloured = 0;
            for (int y = row - 2; y <= row + 2; ++y)
                coloured += (image.pixel(column, y) & 0xFFFFFF) == pen;
            EXPECT_GT(coloured, 0);
        }
    }
}

// Infinite values are plotted as gaps and never stretch the y axis: after
// readings of another scale, the axis fits the finite readings alone.
TEST_F(Chart, YAxisFitsTheFiniteReadingsBesideInfiniteOnes) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double odd : {inf, -inf}) {
        SCOPED_TRACE(odd);
        plot({100, 200});
        plot({1, odd, 3});
        const QCPRange range = chart->yAxis->range();
        EXPECT_LE(range.lower, 1.0);
        EXPECT_GE(range.lower, 0.5);
        EXPECT_GE(range.upper, 3.0);
        EXPECT_LE(range.upper, 3.5);
    }
}

// With any number of readings the x axis's ticks are whole reading numbers,
// labelled exactly (not 2.6 shown as "2", nor 2.5 as "3").
TEST_F(Chart, XAxisTicksAreWholeReadingNumbers) {
    ASSERT_EQ(DisplayPanel(panel), 0);
    chart->resize(540, 270);
    for (int count : {1, 14, 16, 31, 46, 151, 1501, UI_STRIP_CHART_POINTS}) {
        SCOPED_TRACE(count);
        plot(std::vector<double>(static_cast<size_t>(count), 1.0));
        const QVector<double> ticks = chart->xAxis->tickVector();
        const QVector<QString> labels = chart->xAxis->tickVectorLabels();
        ASSERT_GE(ticks.size(), 3);
        ASSERT_EQ(labels.size(), ticks.size());
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i], std::round(ticks[i])) << "tick " << ticks[i];
            EXPECT_EQ(labels[i], QString::number(static_cast<long>(std::round(ticks[i]))));
        }
    }
}

// The chart writes its tick labels the C way whatever the desktop's locale:
// under a German one the y axis reads -0.5 and 0.5, not -0,5 and 0,5.
TEST(ChartLocale, TickLabelsAreWrittenTheCWayUnderAGermanLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterPanelCallback("FixturePanelCB", ignorePanel);
    for (const char *name :
         {"FixtureRingCB", "FixtureCheckCB", "FixtureStringCB", "FixtureButtonCB"})
        RegisterCtrlCallback(name, ignoreControl);
    const int panel = LoadPanel(0, kFile, 1);
    QLocale::setDefault(saved);
    ASSERT_GT(panel, 0);
    auto *chart = dynamic_cast<StripChart *>(UiControlWidget(panel, kChart));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(DisplayPanel(panel), 0);
    chart->resize(540, 270);
    const std::vector<double> readings = {-1.0, 1.0, -1.0, 1.0};
    ASSERT_EQ(PlotStripChart(panel, kChart, readings.data(), static_cast<int>(readings.size()), 0,
                             0, VAL_DOUBLE),
              0);
    QCoreApplication::processEvents();
    chart->replot(QCustomPlot::rpImmediateRefresh);

    // Each label reads back the C way as its tick, fractions among them.
    const QVector<double> yTicks = chart->yAxis->tickVector();
    const QVector<QString> y = chart->yAxis->tickVectorLabels();
    ASSERT_EQ(y.size(), yTicks.size());
    int fractions = 0;
    for (qsizetype i = 0; i < y.size(); ++i) {
        bool ok = false;
        const double value = QLocale::c().toDouble(y[i], &ok);
        EXPECT_TRUE(ok && std::abs(value - yTicks[i]) < 1e-9)
            << y[i].toStdString() << " for " << yTicks[i];
        fractions += yTicks[i] != std::round(yTicks[i]);
    }
    EXPECT_GT(fractions, 0);
    DiscardPanel(panel);
    QCoreApplication::processEvents();
}

// The viewport as the screen shows it (what the paints have left there)
// against a fresh drawing of it, after the widgets have caught up.
void expectScreenIsFreshDrawing(TextBox *box, const char *after) {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QWidget *view = box->viewport();
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    const QImage screen =
        view->window()
            ->windowHandle()
            ->screen()
            ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), fresh.size()) << after;
    EXPECT_TRUE(screen == fresh) << after;
}

// A text box at its end follows the lines appended to it, one scrolled back
// stays where the user left it; either way the screen shows a fresh drawing.
TEST_F(Chart, TextBoxOnTheScreenIsAFreshDrawingAfterAppendsAndScrolls) {
    auto *box = dynamic_cast<TextBox *>(UiControlWidget(panel, kTextBox));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(DisplayPanel(panel), 0);
    int n = 0;
    auto append = [&](int lines) {
        for (int i = 0; i < lines; ++i, ++n)
            InsertTextBoxLine(panel, kTextBox, -1,
                              ("line " + std::to_string(n) + std::string(n % 7, 'g')).c_str());
    };
    QScrollBar *bar = box->verticalScrollBar();
    append(3); // fewer than a page
    expectScreenIsFreshDrawing(box, "3 lines");
    append(40); // past a page: the view follows the end
    expectScreenIsFreshDrawing(box, "43 lines");
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "43 lines";
    for (int lines : {1, 1, 2, 5, 1}) {
        append(lines);
        expectScreenIsFreshDrawing(box, "a few more");
        EXPECT_EQ(bar->value(), bar->maximum()) << n << " lines";
    }
    bar->setValue(bar->value() - 3); // the user scrolls back
    expectScreenIsFreshDrawing(box, "scrolled back");
    const int scrolledTo = bar->value();
    append(2); // lines below the page
    expectScreenIsFreshDrawing(box, "appended below the page");
    InsertTextBoxLine(panel, kTextBox, -1, std::string(200, 'w').c_str());
    expectScreenIsFreshDrawing(box, "a line wider than the box");
    EXPECT_EQ(bar->value(), scrolledTo) << "scrolled back, then lines appended";
    EXPECT_GT(bar->maximum(), scrolledTo + 3) << "the end moved on below the page";
    ASSERT_GT(box->horizontalScrollBar()->maximum(), 5);
    box->horizontalScrollBar()->setValue(5);
    expectScreenIsFreshDrawing(box, "scrolled sideways");
}

// A line inserted before others is drawn with the rows below it, which move
// down, and counts for the width: the screen shows a fresh drawing, and a
// wide line can be scrolled to.
TEST_F(Chart, TextBoxOnTheScreenIsAFreshDrawingAfterALineIsInsertedBeforeOthers) {
    auto *box = dynamic_cast<TextBox *>(UiControlWidget(panel, kTextBox));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(DisplayPanel(panel), 0);
    const struct {
        int index;
        std::string text;
    } inserts[] = {{1, "inserted"}, {0, "first"}, {2, std::string(300, 'w')}};
    for (const char *line : {"one", "two", "three"})
        InsertTextBoxLine(panel, kTextBox, -1, line);
    expectScreenIsFreshDrawing(box, "three lines");
    for (const auto &insert : inserts) {
        SCOPED_TRACE(insert.text.substr(0, 10));
        ASSERT_EQ(InsertTextBoxLine(panel, kTextBox, insert.index, insert.text.c_str()), 0);
        expectScreenIsFreshDrawing(box, "a line inserted");
    }
    const int wide = box->fontMetrics().horizontalAdvance(QString(300, QLatin1Char('w')));
    EXPECT_GE(box->horizontalScrollBar()->maximum(), wide - box->viewport()->width());
}

// A text box of lines "line 0", "line 1", ... shown at its top.
struct LinesBox {
    explicit LinesBox(int count) : lines(std::make_shared<TextLines>()) {
        for (int i = 0; i < count; ++i) {
            const std::string line = "line " + std::to_string(i);
            lines->append(line.data(), line.size());
        }
        box.setLines(lines);
        box.resize(300, 160);
        box.show();
        QCoreApplication::processEvents();
        box.verticalScrollBar()->setValue(0);
    }
    int lineHeight() const { return box.fontMetrics().lineSpacing(); }
    // The y of line i's middle in the viewport, at the top of the box.
    int middleOf(int i) const { return 3 + i * lineHeight() + lineHeight() / 2; }
    TextBox box;
    std::shared_ptr<TextLines> lines;
};

// A click below the last line selects the last line; a Shift+click there
// selects up to it, and copying gives the lines and no more.
TEST(TextBoxSelection, AClickBelowTheLastLineSelectsTheLastLine) {
    LinesBox b(3);
    QWidget *view = b.box.viewport();
    const int below = view->height() - 2;
    ASSERT_GT(below, b.middleOf(6)) << "the box shows no room below its lines";
    const struct {
        int y;
        Qt::KeyboardModifiers modifiers;
        const char *selected;
    } clicks[] = {
        {below, Qt::NoModifier, "line 2"},
        {b.middleOf(1), Qt::NoModifier, "line 1"},
        {b.middleOf(0), Qt::NoModifier, "line 0"},
        {below, Qt::ShiftModifier, "line 0\nline 1\nline 2"},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.selected);
        QTest::mouseClick(view, Qt::LeftButton, click.modifiers, QPoint(10, click.y));
        EXPECT_EQ(b.box.selectedText(), click.selected);
    }
    QTest::keyClick(&b.box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "line 0\nline 1\nline 2");
}

// A drag that passes the lower edge scrolls the view down, and one that
// passes the upper edge scrolls it up, a few pixels past it as a line past
// it, for as long as the mouse is held there; the selection's moving end is
// always a line on the screen.
TEST(TextBoxSelection, ADragPastAnEdgeScrollsTheViewAndShowsTheSelectionsEnd) {
    LinesBox b(200);
    QWidget *view = b.box.viewport();
    QScrollBar *bar = b.box.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // The selection runs from line 1 to its moving end, which is on the
    // screen whole.
    auto expectEndShown = [&](const char *where) {
        const QStringList selected = b.box.selectedText().split(QLatin1Char('\n'));
        ASSERT_FALSE(selected.isEmpty()) << where;
        const bool down = selected.front() == QLatin1String("line 1");
        const QString end = down ? selected.back() : selected.front();
        const int top = b.middleOf(end.mid(5).toInt() - bar->value()) - b.lineHeight() / 2;
        EXPECT_GE(top, 0) << where << ": " << end.toStdString();
        EXPECT_LE(top + b.lineHeight(), view->height()) << where << ": " << end.toStdString();
    };
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, b.middleOf(1)));
    ASSERT_GT(b.lineHeight(), 3);
    QTest::mouseMove(view, QPoint(10, view->height() + 2)); // less than a line past it
    EXPECT_GT(bar->value(), 0);
    expectEndShown("a few pixels past the lower edge");
    const int fewPast = bar->value();
    QTest::mouseMove(view, QPoint(10, view->height() + b.lineHeight()));
    EXPECT_GT(bar->value(), fewPast);
    expectEndShown("just past the lower edge");
    const int moved = bar->value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > moved + 3; }, 10000))
        << "held past the lower edge, the view stayed at " << bar->value();
    expectEndShown("held past the lower edge");
    const int down = bar->value();
    QTest::mouseMove(view, QPoint(10, -3)); // less than a line past it
    EXPECT_LT(bar->value(), down);
    expectEndShown("a few pixels past the upper edge");
    const int fewAbove = bar->value();
    QTest::mouseMove(view, QPoint(10, -b.lineHeight()));
    EXPECT_LT(bar->value(), fewAbove);
    expectEndShown("just past the upper edge");
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, -b.lineHeight()));
    expectEndShown("released");
}

// The rightmost column of an image that holds a pixel other than the
// background's, -1 when there is none.
int rightmostInk(const QImage &image, QRgb background) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

// Scrolled to its end, a text box a little narrower than its widest line
// shows that line's end, at the right edge: its picture is the part of a
// wide box's picture (where every line is whole) from the scroll position on,
// and the wide picture has no ink beyond that part. Lines of plain text and of
// wide and narrow letters, in the box's fixed font and in a proportional one
// set after the lines; the widest line comes in an append after one that is
// nearly as wide.
TEST(TextBoxWidth, ScrolledToItsEndATextBoxShowsItsWidestLineWhole) {
    const std::string widest[] = {
        "VI_ERROR_RSRC_NFOUND: Insufficient location information or the device or resource "
        "is not present in the system.",
        std::string(150, 'W'),
        std::string(150, 'i'),
    };
    const QFont fonts[] = {QFontDatabase::systemFont(QFontDatabase::FixedFont),
                           QFont(QStringLiteral("DejaVu Sans"))};
    for (const QFont &font : fonts)
        for (const std::string &line : widest) {
            SCOPED_TRACE(font.family().toStdString() + ": " + line.substr(0, 20));
            TextBox box;
            auto lines = std::make_shared<TextLines>();
            lines->append("a short line", 12);
            box.setLines(lines);
            lines->append(line.data(), line.size() - 2); // nearly as wide
            box.showAppended();
            lines->append(line.data(), line.size());
            lines->append("a short line after it", 21);
            box.showAppended();
            box.setFont(font); // measured again in the new font

            box.show();
            const int advance = box.fontMetrics().horizontalAdvance(QString::fromStdString(line));
            box.resize(advance + 100, 160);
            QCoreApplication::processEvents();
            const QImage wide =
                box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb background = box.viewport()->palette().base().color().rgb();
            const int frame = box.width() - box.viewport()->width();

            box.resize(advance - 10 + frame, 160); // the line a little wider than the box
            QCoreApplication::processEvents();
            QScrollBar *bar = box.horizontalScrollBar();
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            const QImage narrow =
                box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int at = bar->value();
            const int height = std::min(wide.height(), narrow.height());
            EXPECT_TRUE(narrow.copy(0, 0, narrow.width(), height) ==
                        wide.copy(at, 0, narrow.width(), height));
            const int end = rightmostInk(wide, background); // the widest line's last ink
            EXPECT_LT(end, at + narrow.width()) << "cut at the right edge";
            EXPECT_GE(end, at + narrow.width() - 12) << "scrolled past its end";
        }
}

} // namespace
