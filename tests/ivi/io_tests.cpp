// Raw instrument data over VISA, the file pass-throughs and the special
// not-a-number reading.
#include "ivi_test_support.h"
#include "visa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

// Exercises raw transfers to and from an instrument, the variants that use a file, and the special
// floating-point values. While simulating, transfers succeed without an instrument, though
// arguments are still checked and files are really opened. Without simulation the data goes
// through the VISA session stored in IVI_ATTR_IO_SESSION, so that has to be opened and set first.
TEST(RawData, SimulatingMovesNothing) {
    ScopedSession s;
    EXPECT_EQ(Ivi_WriteInstrData(s.vi, "*IDN?"), VI_SUCCESS);
    ViChar buf[16];
    // Starts at -1 so that the 0 checked below must have been written by the call.
    ViInt32 n = -1;
    EXPECT_EQ(Ivi_ReadInstrData(s.vi, 16, buf, &n), VI_SUCCESS);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Ivi_ReadInstrData(s.vi, 16, buf, VI_NULL), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_ReadInstrData(s.vi, -1, buf, &n), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_WriteInstrData(s.vi, VI_NULL), IVI_ERROR_INVALID_PARAMETER);
}

TEST(RawData, GoesOverTheIoSession) {
    ScopedSession s("Simulate=0");
    // No I/O session yet: VISA's own status.
    EXPECT_EQ(Ivi_WriteInstrData(s.vi, "*RST"), VI_ERROR_INV_OBJECT);
    ViSession rm = VI_NULL, io = VI_NULL;
    // The resource manager comes from the session's own attribute. The order is fixed: get it,
    // open the instrument with it, then store the result as the I/O session.
    ASSERT_EQ(Ivi_GetAttributeViSession(s.vi, VI_NULL, IVI_ATTR_VISA_RM_SESSION, 0, &rm), 0);
    ASSERT_EQ(viOpen(rm, "GPIB0::22::INSTR", VI_NULL, VI_NULL, &io), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViSession(s.vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, io), 0);
    EXPECT_EQ(Ivi_WriteInstrData(s.vi, "*RST"), VI_SUCCESS);
    ViChar buf[16];
    ViInt32 n = -1;
    EXPECT_EQ(Ivi_ReadInstrData(s.vi, 16, buf, &n), VI_ERROR_TMO); // no device answers
    // The count is set on a failed read too, so the caller never sees the old -1.
    EXPECT_EQ(n, 0);
    // The test opened this session itself, so it closes it itself.
    viClose(io);
}

TEST(Files, UnopenablePathsAreClearErrors) {
    ScopedSession s;
    ViInt32 n = -1;
    EXPECT_EQ(Ivi_ReadToFile(s.vi, "/nonexistent/dir/out.bin", 10, IVI_VAL_TRUNCATE, &n),
              IVI_ERROR_CANNOT_OPEN_FILE);
    EXPECT_EQ(Ivi_WriteFromFile(s.vi, "/nonexistent/in.bin", 10, 0, &n),
              IVI_ERROR_CANNOT_OPEN_FILE);
    // The second failure did not replace the first, because a record keeps its first error; the
    // text therefore names the path of the read.
    EXPECT_NE(errorOf(s.vi).elaboration.find("/nonexistent/dir/out.bin"), std::string::npos);
    EXPECT_EQ(Ivi_ReadToFile(s.vi, VI_NULL, 10, IVI_VAL_TRUNCATE, &n), IVI_ERROR_INVALID_PARAMETER);
    // 7 is not a known file action, and is refused as a bad argument, not as a file that cannot be
    // opened.
    EXPECT_EQ(Ivi_ReadToFile(s.vi, "/tmp/x", 10, 7, &n), IVI_ERROR_INVALID_PARAMETER);
}

TEST(Files, SimulatedTransfersOpenTheFile) {
    ScopedSession s;
    const std::string out = ::testing::TempDir() + "ivi_read_to_file.bin";
    {
        // The inner block closes the stream, so the old contents are on disk before the engine
        // opens the file. Without them, truncation would not show.
        std::ofstream f(out);
        f << "old contents";
    }
    ViInt32 n = -1;
    ASSERT_EQ(Ivi_ReadToFile(s.vi, out.c_str(), 100, IVI_VAL_TRUNCATE, &n), VI_SUCCESS);
    EXPECT_EQ(n, 0);
    std::ifstream in(out);
    std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, ""); // truncated
    {
        std::ofstream f(out);
        f << "0123456789";
    }
    // Takes 4 bytes from offset 3. The next call asks for 100 from offset 8 of a 10-byte file and
    // gets the 2 that remain, which is a success and not an error.
    ASSERT_EQ(Ivi_WriteFromFile(s.vi, out.c_str(), 4, 3, &n), VI_SUCCESS);
    EXPECT_EQ(n, 4);
    ASSERT_EQ(Ivi_WriteFromFile(s.vi, out.c_str(), 100, 8, &n), VI_SUCCESS);
    EXPECT_EQ(n, 2);
    std::remove(out.c_str());
}

TEST(SpecialValues, NotANumberReading) {
    const ViReal64 *nan = Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NAN);
    // Must stop the test on failure, since the pointer is dereferenced next.
    ASSERT_NE(nan, nullptr);
    EXPECT_TRUE(std::isnan(*nan));
    struct Case {
        ViReal64 value;
        ViInt32 type;
    };
    const Case cases[] = {
        {*nan, IVI_VAL_TYPE_NAN},
        {*Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_PINF), IVI_VAL_TYPE_PINF},
        {*Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NINF), IVI_VAL_TYPE_NINF},
        {9.9e37, IVI_VAL_TYPE_NORMAL},
        {0.0, IVI_VAL_TYPE_NORMAL},
    };
    for (const auto &c : cases) {
        ViInt32 type = -1;
        ASSERT_EQ(Ivi_GetViReal64Type(c.value, &type), VI_SUCCESS);
        EXPECT_EQ(type, c.type) << c.value;
    }
    // An unknown type gives a null pointer, so the result needs a check before use.
    EXPECT_EQ(Ivi_GetPtrToSpecialViReal64Value(0), nullptr);
    EXPECT_EQ(Ivi_GetViReal64Type(1.0, VI_NULL), IVI_ERROR_INVALID_PARAMETER);
}
