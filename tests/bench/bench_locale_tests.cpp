// The bench started in the locale of another country: once the run time has
// started Qt, the logs write numbers as under the C locale, and the numeric
// controls read them so. Qt takes the locale from the environment when the
// application object is made, once a process, so each case runs this test
// program again with LANG and LC_ALL naming the locale, and there the case
// drives the bench.
#include "../support/locale_scope.h"
#include "bench_driver.h"
#include "ui_runtime_qt.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum { RUN = 1, QUIT = 4, PARAMETER_LOG = 6, OPERATION = 7, RESOURCE = 20 };
enum { ATTRIBUTE_LIST = 10, ATTRIBUTE_VALUES = 11, ATTRIBUTE_TYPE = 12, READ_ATTRIBUTE = 13 };
enum { SIMULATE = 4, RANGE = 8, RESOLUTION = 9, FUNCTION = 10, TRIGGER_DELAY = 13 };
enum { OPEN = 1, CONFIGURE_MEASUREMENT = 2, CONFIGURE_TRIGGER = 3, READ = 4, CLOSE = 5 };

// Set in the environment of the program that runs one case in its locale.
const char kInLocale[] = "OVIX_BENCH_TEST_IN_LOCALE";

void RunOperation(int operation) {
    ChooseItem(testpanel, OPERATION, operation);
    ClickButton(testpanel, RUN);
}

bool Has(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs the current case again in a program whose environment names the
// locale; that run must pass, and must have run the case.
void RunInLocale(const char *locale) {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    env.insert(QString::fromLatin1(kInLocale), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QString::fromLatin1(info->test_suite_name()),
                        QString::fromLatin1(info->name()))});
    ASSERT_TRUE(run.waitForFinished(120000));
    const std::string output = run.readAll().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

class BenchLocale : public ::testing::TestWithParam<const char *> {};

TEST_P(BenchLocale, TheLogsWriteNumbersTheCWay) {
    if (std::getenv(kInLocale) == nullptr) {
        RunInLocale(GetParam());
        return;
    }
    // Qt took the environment's locale; only the numbers are the C locale's.
    const char *ctype = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_STREQ(ctype != nullptr ? ctype : "", GetParam())
        << "the locale " << GetParam() << " is missing; scripts/setup.sh makes it";
    const BenchRun run = RunBench({
        [] {
            SetCheckBox(configpanel, SIMULATE, true);
            TypeText(testpanel, RESOURCE, "GPIB0::22::INSTR");
            RunOperation(OPEN);
            ASSERT_EQ(Session[ActiveSession].exist, 1);
            ChooseItem(configpanel, FUNCTION, 1);
            TypeNumber(configpanel, RANGE, "5.5");
            TypeNumber(configpanel, RESOLUTION, "0.002");
            TypeNumber(configpanel, TRIGGER_DELAY, "0.25");
            RunOperation(CONFIGURE_MEASUREMENT);
            RunOperation(CONFIGURE_TRIGGER);
            RunOperation(READ);
            const std::vector<std::string> logged = TextLines(testpanel, PARAMETER_LOG);
            for (const std::string &line :
                 {std::string("Range : 5.500000"), std::string("Resolution : 0.002000"),
                  std::string("Trigger delay : 0.250000"),
                  CFormatted("Value red : %f Volts", DmmValue)})
                EXPECT_TRUE(Has(logged, line)) << line << "\n" << ::testing::PrintToString(logged);
            EXPECT_EQ(std::string(valuestring), CFormatted("Value red : %f Volts", DmmValue));

            ChooseItem(testpanel, ATTRIBUTE_TYPE, 2);
            ChooseListRow(testpanel, ATTRIBUTE_LIST, 0);
            ClickButton(testpanel, READ_ATTRIBUTE);
            const std::vector<std::string> values = TextLines(testpanel, ATTRIBUTE_VALUES);
            EXPECT_EQ(values.empty() ? "(none)" : values.back(), "returned value : 10.000000");
            RunOperation(CLOSE);
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, BenchLocale, ::testing::ValuesIn(kOtherLocales), LocaleTestName);

} // namespace
