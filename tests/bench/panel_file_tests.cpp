// panel.uir as the user sees it and as Qt's tools read it: at the panels' own
// size (a 1600x1000 screen's) the longest lines that the bench writes fit
// their boxes without horizontal scrolling; on a smaller screen every panel
// opens within it and every control can be scrolled to; each custom widget is
// declared with a base that its class has.
// The widget classes first: bench_driver.h declares a function TextLines,
// which would hide the text box's class of that name.
#include "strip_chart.h"
#include "text_box.h"

#include "bench_driver.h"
#include "ui_runtime_qt.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum { OPERATION_LOG = 2, PARAMETER_LOG = 6, ATTRIBUTE_LIST = 10, ATTRIBUTE_TYPE = 12 };

// The text that a line needs beside the box's own margins (a few pixels).
const int kSlack = 8;

// The lines must fit also when the box holds enough lines for its vertical
// scroll bar to show.
int UsableWidth(const QAbstractScrollArea *box) {
    const QScrollBar *bar = box->verticalScrollBar();
    return box->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
}

// The widget that holds a panel's page: the window itself, or the page that a
// scroll area shows on a screen smaller than the page.
QWidget *Page(int panel) {
    QWidget *w = PanelWindow(panel);
    if (auto *scroll = w ? w->findChild<QScrollArea *>() : nullptr)
        return scroll->widget();
    return w;
}

TEST(BenchPanelFile, TheLongestLinesFitTheirBoxesAtTheDefaultSize) {
    struct Row {
        int control;
        const char *line;
    };
    const Row rows[] = {
        {OPERATION_LOG, "Instrument error detected. Use ErrorQuery to determine the error(s)."},
        {PARAMETER_LOG, "Measurement function : MULTIMETR_VAL_AC_PLUS_DC_CURRENT"},
        {PARAMETER_LOG, "Measurement function : MULTIMETR_VAL_AC_PLUS_DC_VOLTS"},
        {PARAMETER_LOG, "Query instrument status : yes"},
    };
    const BenchRun run = RunBench({
        [&] {
            // The main panel at its own size, as on the screen it is placed
            // for (the test's screen is smaller).
            QWidget *page = Page(testpanel);
            ASSERT_NE(page, nullptr);
            const QSize own(page->property("panelWidth").toInt(),
                            page->property("panelHeight").toInt());
            PanelWindow(testpanel)->resize(own);
            QCoreApplication::processEvents();
            ASSERT_EQ(page->size(), own);
            for (const Row &r : rows) {
                SCOPED_TRACE(r.line);
                auto *box = dynamic_cast<TextBox *>(UiControlWidget(testpanel, r.control));
                ASSERT_NE(box, nullptr);
                for (int i = 0; i < 100; ++i)
                    InsertTextBoxLine(testpanel, r.control, -1, r.line);
                UiUpdateWidgets();
                QCoreApplication::processEvents();
                EXPECT_LE(box->fontMetrics().horizontalAdvance(QString::fromUtf8(r.line)) + kSlack,
                          UsableWidth(box));
                EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
            }
            // Every attribute name of each type in the attribute list.
            auto *list = dynamic_cast<QListWidget *>(UiControlWidget(testpanel, ATTRIBUTE_LIST));
            ASSERT_NE(list, nullptr);
            for (int type : {1, 2, 4}) {
                SCOPED_TRACE(type);
                ChooseItem(testpanel, ATTRIBUTE_TYPE, type);
                UiUpdateWidgets();
                QCoreApplication::processEvents();
                ASSERT_GT(list->count(), 0);
                for (const std::string &label : ItemLabels(testpanel, ATTRIBUTE_LIST))
                    EXPECT_LE(list->fontMetrics().horizontalAdvance(QString::fromStdString(label)) +
                                  kSlack,
                              UsableWidth(list))
                        << label;
                EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
            }
            QuitUserInterface(0);
        },
    });
    EXPECT_EQ(run.result, 0);
}

// On a screen smaller than the layout (the offscreen platform's, 800x800)
// each panel opens within the screen's available area, and every control of
// it can be brought into its window's view: the main panel scrolls.
TEST(BenchPanelFile, OnASmallScreenEveryPanelIsWithinItAndEveryControlCanBeReached) {
    const BenchRun run = RunBench({
        [&] {
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            // Placed within the screen already before they are first shown.
            for (int panel : {settingspanel, aboutpanel}) {
                ASSERT_FALSE(PanelShown(panel));
                EXPECT_TRUE(area.contains(PanelWindow(panel)->geometry()))
                    << PanelWindow(panel)->windowTitle().toStdString();
            }
            ASSERT_EQ(DisplayPanel(settingspanel), 0);
            ASSERT_EQ(DisplayPanel(aboutpanel), 0);
            QCoreApplication::processEvents();
            ASSERT_LT(area.height(), Page(testpanel)->minimumSizeHint().height())
                << "the screen is not smaller than the main panel";
            for (int panel : {testpanel, configpanel, settingspanel, aboutpanel}) {
                QWidget *window = PanelWindow(panel);
                ASSERT_NE(window, nullptr);
                SCOPED_TRACE(window->windowTitle().toStdString());
                EXPECT_TRUE(window->isVisible());
                const QRect frame = window->frameGeometry();
                EXPECT_TRUE(area.contains(frame))
                    << "frame " << frame.width() << "x" << frame.height() << "+" << frame.x() << "+"
                    << frame.y() << " on " << area.width() << "x" << area.height();
                auto *scroll = window->findChild<QScrollArea *>();
                const QRect view = scroll ? scroll->viewport()->rect() : window->rect();
                QWidget *viewParent = scroll ? scroll->viewport() : window;
                int controls = 0;
                for (QWidget *control : window->findChildren<QWidget *>()) {
                    if (!control->property("controlNumber").isValid())
                        continue;
                    ++controls;
                    if (scroll)
                        scroll->ensureWidgetVisible(control, 0, 0);
                    QCoreApplication::processEvents();
                    const QRect at(control->mapTo(viewParent, QPoint(0, 0)), control->size());
                    EXPECT_TRUE(view.contains(at))
                        << control->objectName().toStdString() << " at " << at.x() << "," << at.y()
                        << " " << at.width() << "x" << at.height();
                }
                EXPECT_GT(controls, 0);
            }
            QuitUserInterface(0);
        },
    });
    EXPECT_EQ(run.result, 0);
}

// Designer and uic build a custom widget from the base that the file names:
// the base must be one that the class really has.
TEST(BenchPanelFile, EachCustomWidgetExtendsABaseItsClassHas) {
    struct Known {
        const char *name;
        std::function<QWidget *()> make;
    };
    const Known known[] = {
        {"TextBox", [] { return new TextBox; }},
        {"StripChart", [] { return new StripChart; }},
    };
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/panel.uir"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString name;
    int declared = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("class") && xml.prefix().isEmpty()) {
            name = xml.readElementText();
        } else if (xml.name() == QLatin1String("extends")) {
            const QString base = xml.readElementText();
            SCOPED_TRACE(name.toStdString() + " extends " + base.toStdString());
            ++declared;
            const Known *k = nullptr;
            for (const Known &candidate : known)
                if (name == QLatin1String(candidate.name))
                    k = &candidate;
            ASSERT_NE(k, nullptr) << "a custom widget that the run time does not make";
            std::unique_ptr<QWidget> widget(k->make());
            EXPECT_TRUE(widget->inherits(base.toLatin1().constData()));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(declared, static_cast<int>(std::size(known)));
}

} // namespace
