// Sessions: creation from the option string, the table of live handles, the
// inherent attributes and the switches.
#include "ivi_test_support.h"
#include "visa.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

extern "C" int ivi_header_compiles_as_c(void);

TEST(Header, CompilesAsCAndItsTablesWork) {
    EXPECT_EQ(ivi_header_compiles_as_c(), 0);
}

// The expected value of each switch after a session is opened with the option string. The rows
// below are filled by position, so the order of the fields matters.
struct OptionCase {
    const char *options;
    ViBoolean simulate, rangeCheck, queryStatus, cache, recordCoercions, interchangeCheck;
};

// IVI-3.2 defaults, the bench's own option string, spelling variants.
const OptionCase kOptionCases[] = {
    {"", 0, 1, 0, 1, 0, 0},
    {nullptr, 0, 1, 0, 1, 0, 0},
    {"Simulate=1,RangeCheck=0,QueryInstrStatus=1,Cache=0", 1, 0, 1, 0, 0, 0},
    {" simulate = TRUE , rangecheck = vi_false ,", 1, 0, 0, 1, 0, 0},
    {"RecordCoercions=VI_TRUE,InterchangeCheck=true", 0, 1, 0, 1, 1, 1},
    {"Simulate=1,Simulate=0", 0, 1, 0, 1, 0, 0},
    {"Cache=0,DriverSetup=Model:X, Cache=1", 0, 1, 0, 0, 0, 0},
};

// The rows pin down how the string is read: of two settings for one option the later wins, so
// "Simulate=1,Simulate=0" leaves simulation off. DriverSetup takes the rest of the string, commas
// included, so the "Cache=1" after it is part of the setup text and the cache stays off.
class OptionString : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionString, SetsTheSwitches) {
    const OptionCase &c = GetParam();
    ScopedSession s(c.options);
    ASSERT_EQ(s.status, VI_SUCCESS);
    EXPECT_EQ(Ivi_Simulating(s.vi), c.simulate);
    EXPECT_EQ(Ivi_RangeChecking(s.vi), c.rangeCheck);
    EXPECT_EQ(Ivi_QueryInstrStatus(s.vi), c.queryStatus);
    // 2 is neither VI_FALSE nor VI_TRUE, so a getter that reports success without writing its
    // output fails the comparison.
    ViBoolean b = 2;
    ASSERT_EQ(Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_CACHE, 0, &b), VI_SUCCESS);
    EXPECT_EQ(b, c.cache);
    ASSERT_EQ(Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_RECORD_COERCIONS, 0, &b), 0);
    EXPECT_EQ(b, c.recordCoercions);
    ASSERT_EQ(Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_INTERCHANGE_CHECK, 0, &b), 0);
    EXPECT_EQ(b, c.interchangeCheck);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionString, ::testing::ValuesIn(kOptionCases));

// Every word of every boolean option, in any case and with blanks around
// name and value, read back through the session's attributes.
TEST(OptionWords, EveryWordOfEveryBooleanOption) {
    struct Option {
        const char *name;
        ViAttr attribute;
    };
    const Option options[] = {
        {"Simulate", IVI_ATTR_SIMULATE},
        {"RangeCheck", IVI_ATTR_RANGE_CHECK},
        {"QueryInstrStatus", IVI_ATTR_QUERY_INSTRUMENT_STATUS},
        {"Cache", IVI_ATTR_CACHE},
        {"RecordCoercions", IVI_ATTR_RECORD_COERCIONS},
        {"InterchangeCheck", IVI_ATTR_INTERCHANGE_CHECK},
    };
    struct Word {
        const char *text;
        ViBoolean value;
    };
    const Word words[] = {
        {"1", VI_TRUE},         {"0", VI_FALSE},      {"true", VI_TRUE},
        {"false", VI_FALSE},    {"VI_TRUE", VI_TRUE}, {"VI_FALSE", VI_FALSE},
        {"TRUE", VI_TRUE},      {"False", VI_FALSE},  {"vi_True", VI_TRUE},
        {"Vi_fAlSe", VI_FALSE}, {"  true ", VI_TRUE}, {" \tfalse  ", VI_FALSE},
    };
    for (const auto &o : options) {
        std::string mixed = o.name; // every other letter in the other case
        for (size_t i = 0; i < mixed.size(); i += 2)
            mixed[i] = (char)(std::isupper((unsigned char)mixed[i]) ? std::tolower(mixed[i])
                                                                    : std::toupper(mixed[i]));
        // Three spellings of six options with twelve words each open 216 sessions. The last
        // spelling puts blanks on both sides of the name, as in " caChE  =1".
        for (const std::string &name : {std::string(o.name), mixed, " " + mixed + "  "}) {
            for (const auto &w : words) {
                const std::string text = name + "=" + w.text;
                ScopedSession s(text.c_str());
                ASSERT_EQ(s.status, VI_SUCCESS) << text;
                ViBoolean b = 2;
                ASSERT_EQ(Ivi_GetAttributeViBoolean(s.vi, VI_NULL, o.attribute, 0, &b), 0);
                EXPECT_EQ(b, w.value) << text;
            }
        }
    }
}

TEST(OptionStringErrors, NameTheOffendingItem) {
    // The last field is text that the error's elaboration must contain, so that the message leads
    // the user to the bad item.
    struct Bad {
        const char *options;
        ViStatus status;
        const char *named;
    };
    // "Cache=1,RangeCheck" shows that a valid first item does not hide a mistake in the second,
    // and that the message names the second.
    const Bad cases[] = {
        {"Simulte=1", IVI_ERROR_BAD_OPTION_NAME, "Simulte"},
        {"Simulate=yes", IVI_ERROR_BAD_OPTION_VALUE, "yes"},
        {"Cache=1,RangeCheck", IVI_ERROR_MISSING_OPTION_VALUE, "RangeCheck"},
        {"Cache=", IVI_ERROR_MISSING_OPTION_VALUE, "Cache"},
        {"=1", IVI_ERROR_MISSING_OPTION_NAME, "=1"},
        {"LogicalName=NoSuchName", IVI_ERROR_BAD_OPTION_VALUE, "NoSuchName"},
    };
    // The lookup of a logical name may depend on a configuration store, so the variable points at
    // a path that should not exist; a store on the test machine then cannot supply "NoSuchName".
    // It is removed after the loop, as the environment belongs to the whole process and later
    // tests would see it.
    setenv("IVI_CONFIG_STORE", "/nonexistent/ivi_store.txt", 1);
    for (const auto &c : cases) {
        // An error left by the previous case must not be taken for this one's.
        Ivi_ClearErrorInfo(VI_NULL);
        ViSession vi = 77;
        EXPECT_EQ(Ivi_SpecificDriverNew("testdrv", c.options, &vi), c.status) << c.options;
        EXPECT_EQ(vi, VI_NULL);
        // No session came into being, so its error is read from the record kept under VI_NULL.
        const ErrorInfo e = errorOf(VI_NULL);
        EXPECT_EQ(e.primary, c.status);
        EXPECT_NE(e.elaboration.find(c.named), std::string::npos) << e.elaboration;
    }
    unsetenv("IVI_CONFIG_STORE");
}

TEST(Sessions, HandlesAreUniqueAndNeverReused) {
    // Counts are compared with the starting number, so sessions left open elsewhere in the process
    // do not upset the test.
    const ViInt32 before = Ivi_LiveSessionCount();
    std::set<ViSession> seen;
    for (int i = 0; i < 50; ++i) {
        ViSession vi = VI_NULL;
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &vi), VI_SUCCESS);
        EXPECT_NE(vi, VI_NULL);
        // insert reports false in second when the handle was already in the set, which is how a
        // repeat shows.
        EXPECT_TRUE(seen.insert(vi).second);
        EXPECT_EQ(Ivi_LiveSessionCount(), before + 1);
        ASSERT_EQ(Ivi_Dispose(vi), VI_SUCCESS);
    }
    EXPECT_EQ(Ivi_LiveSessionCount(), before);
}

// More openings than a place in the table has handles: the handles stay
// unique all the same.
TEST(Sessions, HandlesStayUniqueOverManyOpenings) {
    constexpr int kOpenings = 70000;
    std::vector<ViSession> handles;
    handles.reserve(kOpenings);
    for (int i = 0; i < kOpenings; ++i) {
        ViSession vi = VI_NULL;
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "", &vi), VI_SUCCESS);
        handles.push_back(vi);
        ASSERT_EQ(Ivi_Dispose(vi), VI_SUCCESS);
    }
    // Since each session is disposed before the next opens, comparing live handles would prove
    // nothing; all are kept, and a single repeat makes the set smaller than the list.
    EXPECT_EQ(std::set<ViSession>(handles.begin(), handles.end()).size(), handles.size());
}

TEST(Sessions, CreationRefusesNullAndEmptyArguments) {
    ViSession vi = 5;
    EXPECT_EQ(Ivi_SpecificDriverNew("", "", &vi), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(vi, VI_NULL);
    EXPECT_EQ(Ivi_SpecificDriverNew(nullptr, "", &vi), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_SpecificDriverNew("testdrv", "", nullptr), IVI_ERROR_INVALID_PARAMETER);
}

// Every routine that takes a session refuses 0, unknown and disposed handles.
TEST(Sessions, DeadHandlesFailEverywhere) {
    ViSession disposed = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &disposed), VI_SUCCESS);
    ASSERT_EQ(Ivi_Dispose(disposed), VI_SUCCESS);
    // A new session may take the place the disposed one had: its handle
    // still names only the old one.
    ScopedSession next;
    // The value 7 and the attribute 1150002 mark the new session: some calls below use the same
    // attribute, so a dead handle that reached this session would change it or answer with
    // something other than the invalid-session status.
    ASSERT_EQ(Ivi_AddAttributeViInt32(next.vi, 1150002, "NEXT", 7, 0, nullptr, nullptr, nullptr),
              VI_SUCCESS);
    const ViSession dead[] = {VI_NULL, 0x12345678, 0x4956FFFF, 0xFFFF0000, disposed};
    for (ViSession vi : dead) {
        ViInt32 i = 0;
        ViReal64 r = 0;
        ViChar text[64];
        ViBoolean flag = VI_FALSE;
        IviRangeTablePtr table = nullptr;
        const ViStatus statuses[] = {
            Ivi_Dispose(vi),
            Ivi_LockSession(vi, VI_NULL),
            Ivi_UnlockSession(vi, VI_NULL),
            Ivi_LockSession(vi, &flag),
            Ivi_SetNeedToCheckStatus(vi, VI_TRUE),
            Ivi_ApplyDefaultSetup(vi),
            Ivi_AddAttributeViInt32(vi, 1150001, "A", 0, 0, nullptr, nullptr, nullptr),
            Ivi_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_CHANNEL_COUNT, 0, &i),
            Ivi_SetAttributeViReal64(vi, VI_NULL, 1150002, 0, 1.0),
            Ivi_GetAttributeViReal64(vi, VI_NULL, 1150002, 0, &r),
            Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, 64, text),
            Ivi_GetAttributeFlags(vi, IVI_ATTR_IO_SESSION, &i),
            Ivi_InvalidateAllAttributes(vi),
            Ivi_RangeTableNew(vi, 4, IVI_VAL_RANGED, VI_FALSE, VI_FALSE, &table),
            Ivi_GetNextCoercionString(vi, 64, text),
            Ivi_GetNextInterchangeCheckString(vi, 64, text),
            Ivi_ResetInterchangeCheck(vi),
            Ivi_ClearInterchangeWarnings(vi),
            Ivi_WriteInstrData(vi, "*IDN?"),
            Ivi_ReadInstrData(vi, 10, text, &i),
            Ivi_ReadToFile(vi, "/tmp/x", 10, IVI_VAL_TRUNCATE, &i),
        };
        for (ViStatus st : statuses)
            EXPECT_EQ(st, IVI_ERROR_INVALID_SESSION_HANDLE) << std::hex << vi;
        // A refused lock must leave the caller's flag clear, or a later unlock through it would
        // try to release a hold that was not taken.
        EXPECT_FALSE(flag);
        // These routines return their answer and have no status to fail with, so a dead handle
        // gets VI_FALSE or VI_NULL. The live session simulates and checks ranges, so reaching it
        // by mistake would give VI_TRUE from the first two.
        EXPECT_EQ(Ivi_Simulating(vi), VI_FALSE);
        EXPECT_EQ(Ivi_RangeChecking(vi), VI_FALSE);
        EXPECT_EQ(Ivi_QueryInstrStatus(vi), VI_FALSE);
        EXPECT_EQ(Ivi_NeedToCheckStatus(vi), VI_FALSE);
        EXPECT_EQ(Ivi_IOSession(vi), (ViSession)VI_NULL);
    }
    // The error routines accept VI_NULL but not a dead non-null handle.
    EXPECT_EQ(Ivi_ClearErrorInfo(disposed), IVI_ERROR_INVALID_SESSION_HANDLE);
    EXPECT_EQ(Ivi_SetErrorInfo(disposed, VI_TRUE, -1, 0, VI_NULL),
              IVI_ERROR_INVALID_SESSION_HANDLE);
    // The new session is untouched by all of it.
    ViInt32 kept = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(next.vi, VI_NULL, 1150002, 0, &kept), VI_SUCCESS);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(Ivi_Simulating(next.vi), VI_TRUE);
}

// Many sessions at once: each handle finds its own session, and after
// disposal none of them does; the places are used again under new handles.
TEST(Sessions, ManyLiveSessionsEachFindTheirOwn) {
    constexpr int kCount = 1000;
    constexpr ViAttr kOwn = 1150003;
    const ViInt32 before = Ivi_LiveSessionCount();
    std::vector<ViSession> handles;
    // The second round opens its sessions after the first round's have all been disposed, so
    // places can be used again while the old handles are still kept for the checks at the end.
    for (int round = 0; round < 2; ++round) {
        std::vector<ViSession> open(kCount, VI_NULL);
        for (int i = 0; i < kCount; ++i) {
            ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &open[i]), VI_SUCCESS);
            // The value differs for every session of both rounds: session 5 holds 5 in the first
            // round and 1005 in the second, so a handle that led to a neighbour or an earlier
            // session would read the wrong number.
            ASSERT_EQ(Ivi_AddAttributeViInt32(open[i], kOwn, "OWN", i + round * kCount, 0, nullptr,
                                              nullptr, nullptr),
                      VI_SUCCESS);
        }
        EXPECT_EQ(Ivi_LiveSessionCount(), before + kCount);
        for (int i = kCount - 1; i >= 0; --i) {
            ViInt32 v = -1;
            ASSERT_EQ(Ivi_GetAttributeViInt32(open[i], VI_NULL, kOwn, 0, &v), VI_SUCCESS);
            EXPECT_EQ(v, i + round * kCount);
        }
        for (ViSession vi : open)
            ASSERT_EQ(Ivi_Dispose(vi), VI_SUCCESS);
        handles.insert(handles.end(), open.begin(), open.end());
    }
    EXPECT_EQ(Ivi_LiveSessionCount(), before);
    // All 2000 handles of the two rounds must differ from one another.
    EXPECT_EQ(std::set<ViSession>(handles.begin(), handles.end()).size(), handles.size());
    for (ViSession vi : handles) {
        ViInt32 v = 0;
        EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kOwn, 0, &v),
                  IVI_ERROR_INVALID_SESSION_HANDLE);
    }
}

namespace {
constexpr ViAttr kDisposing = 1150004;
// Attached as a callback that the set call runs, this disposes of the session in the middle of
// that call. The handle must already be dead on return from Ivi_Dispose, even though the outer
// call has not yet returned.
ViStatus disposeOwnSession(ViSession vi, ViSession, ViConstString, ViAttr, ViInt32) {
    EXPECT_EQ(Ivi_Dispose(vi), VI_SUCCESS);
    ViInt32 v = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kDisposing, 0, &v),
              IVI_ERROR_INVALID_SESSION_HANDLE);
    return VI_SUCCESS;
}
} // namespace

// A callback that disposes of its own session: the routine that called it
// ends cleanly, the handle is dead from then on, and the session's place is
// given again, empty, once the routine has ended.
TEST(Sessions, CallbackMayDisposeOfItsOwnSession) {
    const ViInt32 before = Ivi_LiveSessionCount();
    ViSession vi = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=0", &vi), VI_SUCCESS);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kDisposing, "DISPOSING", 0, 0, nullptr, disposeOwnSession,
                                      nullptr),
              VI_SUCCESS);
    // The set reports the callback's own success although its session was gone by the time the
    // callback returned. The count checked next must already be back at its start, so the outer
    // call has let go of the session.
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kDisposing, 0, 5), VI_SUCCESS);
    EXPECT_EQ(Ivi_LiveSessionCount(), before);
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kDisposing, 0, 5),
              IVI_ERROR_INVALID_SESSION_HANDLE);
    ScopedSession next;
    ASSERT_EQ(next.status, VI_SUCCESS);
    ViInt32 v = 0;
    // An unknown attribute, not an invalid session, is the right failure: the new session is live
    // and must not have inherited the attribute of the one before it.
    EXPECT_EQ(Ivi_GetAttributeViInt32(next.vi, VI_NULL, kDisposing, 0, &v),
              IVI_ERROR_INVALID_ATTRIBUTE);
    EXPECT_EQ(Ivi_LiveSessionCount(), before + 1);
}

TEST(Sessions, InherentAttributesHoldTheirValuesAndFlags) {
    ScopedSession s("Simulate=1,DriverSetup=Model:X,Ch=2");
    ASSERT_EQ(s.status, VI_SUCCESS);
    ViChar text[256];
    ASSERT_EQ(Ivi_GetAttributeViString(s.vi, "", IVI_ATTR_SPECIFIC_DRIVER_PREFIX, 0, 256, text), 0);
    EXPECT_STREQ(text, "testdrv");
    ASSERT_EQ(Ivi_GetAttributeViString(s.vi, "", IVI_ATTR_DRIVER_SETUP, 0, 256, text), 0);
    EXPECT_STREQ(text, "Model:X,Ch=2");
    ASSERT_EQ(Ivi_GetAttributeViString(s.vi, "", IVI_ATTR_IO_SESSION_TYPE, 0, 256, text), 0);
    EXPECT_STREQ(text, "VISA");

    // The descriptor is not writable until the driver clears 0x04, as it does.
    ViInt32 flags = 0;
    ASSERT_EQ(Ivi_GetAttributeFlags(s.vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR, &flags), 0);
    EXPECT_EQ(flags & IVI_VAL_NOT_WRITABLE, IVI_VAL_NOT_WRITABLE);
    EXPECT_EQ(Ivi_SetAttributeViString(s.vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 0, "GPIB::1"),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    // 0xFFFB drops the bit 0x04 and keeps the other low 16 bits, and 0x0010 is then added. With
    // these flags a write with option 0 passes, while a write marked as a direct user call is
    // still refused.
    ASSERT_EQ(
        Ivi_SetAttributeFlags(s.vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR, (flags & 0xFFFB) | 0x0010), 0);
    ASSERT_EQ(Ivi_SetAttributeViString(s.vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 0, "GPIB::1"), 0);
    EXPECT_EQ(Ivi_SetAttributeViString(s.vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR,
                                       IVI_VAL_DIRECT_USER_CALL, "GPIB::2"),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    // The refused "GPIB::2" must not have replaced the earlier value.
    ASSERT_EQ(Ivi_GetAttributeViString(s.vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 1, 256, text), 0);
    EXPECT_STREQ(text, "GPIB::1");

    // The driver sets the identification values; the user may only read them.
    ASSERT_EQ(
        Ivi_SetAttributeViInt32(s.vi, "", IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION, 0, 2),
        0);
    EXPECT_EQ(Ivi_SetAttributeViInt32(s.vi, "", IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION,
                                      IVI_VAL_DIRECT_USER_CALL, 3),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    ViInt32 major = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL,
                                      IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION, 1, &major),
              0);
    EXPECT_EQ(major, 2);
    // Engine-level callbacks are hidden from the user.
    ViAddr addr = nullptr;
    EXPECT_EQ(Ivi_GetAttributeViAddr(s.vi, VI_NULL, IVI_ATTR_OPC_CALLBACK, 1, &addr),
              IVI_ERROR_IVI_ATTR_NOT_READABLE);
}

TEST(Sessions, ResourceManagerIsOpenedAndIoSessionStartsEmpty) {
    ScopedSession s("Simulate=0");
    ASSERT_EQ(s.status, VI_SUCCESS);
    ViSession rm = VI_NULL;
    ASSERT_EQ(Ivi_GetAttributeViSession(s.vi, VI_NULL, IVI_ATTR_VISA_RM_SESSION, 0, &rm), 0);
    ASSERT_NE(rm, (ViSession)VI_NULL);
    ViSession io = VI_NULL;
    // Opening a resource through the handle proves that it names a live resource manager and is
    // not just non-zero.
    EXPECT_EQ(viOpen(rm, "GPIB0::22::INSTR", VI_NULL, VI_NULL, &io), VI_SUCCESS);
    // Opening an instrument beside the engine does not attach it; the session reports it only once
    // the attribute is set.
    EXPECT_EQ(Ivi_IOSession(s.vi), (ViSession)VI_NULL);
    ASSERT_EQ(Ivi_SetAttributeViSession(s.vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, io), 0);
    EXPECT_EQ(Ivi_IOSession(s.vi), io);
    viClose(io);
    ASSERT_EQ(Ivi_Dispose(s.vi), VI_SUCCESS);
    // The session is disposed by hand so that the check below can follow; clearing the handle
    // keeps the destructor of ScopedSession from disposing of it again.
    s.vi = VI_NULL;
    // Disposal closed the resource manager.
    EXPECT_EQ(viClose(rm), VI_ERROR_INV_OBJECT);
}

TEST(Sessions, NeedToCheckStatusMark) {
    ScopedSession s;
    EXPECT_EQ(Ivi_NeedToCheckStatus(s.vi), VI_FALSE);
    EXPECT_EQ(Ivi_SetNeedToCheckStatus(s.vi, VI_TRUE), VI_SUCCESS);
    EXPECT_EQ(Ivi_NeedToCheckStatus(s.vi), VI_TRUE);
    EXPECT_EQ(Ivi_SetNeedToCheckStatus(s.vi, VI_FALSE), VI_SUCCESS);
    EXPECT_EQ(Ivi_NeedToCheckStatus(s.vi), VI_FALSE);
}
