// Tests of the VISA layer: resource-name grammar, session life cycle,
// attributes and buffers, the event queue with its time-out, raw I/O, status
// texts, and calls from several threads.
#include "visa.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives each TEST_F a resource manager of its own, opened before the body and closed after it.
// Tests take instrument sessions from open() and may leave them open, since closing the manager
// closes the sessions opened through it. The status-text test needs no session and the thread test
// opens its own manager, so those two are plain TESTs.
class Visa : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, but TearDown still runs. If rm is still VI_NULL by
    // then, viClose answers with a warning rather than an error.
    void SetUp() override { ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS); }
    void TearDown() override { viClose(rm); }

    // The check is an EXPECT because the ASSERT macros need a function that returns void. After a
    // failed open the test therefore goes on with whatever handle viOpen left in vi.
    ViSession open(const char *name = "GPIB0::5::INSTR") {
        ViSession vi = VI_NULL;
        EXPECT_EQ(viOpen(rm, name, VI_NO_LOCK, 0, &vi), VI_SUCCESS) << name;
        return vi;
    }

    ViSession rm = VI_NULL;
};

// ---- resource names ----

struct NameCase {
    const char *name;
    ViStatus status;
    // Read only when status is VI_SUCCESS; the refused rows carry 0 in both interface fields as
    // filler.
    ViUInt16 intfType; // for a name that opens
    ViUInt16 intfNum;
};

// Many rows sit on either side of a limit: GPIB address 30 opens and 31 does not, VXI 255 and 256,
// PXI function 7 and 8. An interface without a number counts as number 0, and 70000 is refused
// because it does not fit in 16 bits. USB ids may be decimal or hexadecimal: 4660 is 0x1234 and
// 22136 is 0x5678. A known interface with a bad remainder, such as "GPIB0", is a malformed name,
// while an unknown one, such as "COM1", is a resource not found.
const NameCase kNames[] = {
    // well formed
    {"GPIB0::5::INSTR", VI_SUCCESS, VI_INTF_GPIB, 0},
    {"gpib::5", VI_SUCCESS, VI_INTF_GPIB, 0},
    {"GPIB1::30::0::INSTR", VI_SUCCESS, VI_INTF_GPIB, 1},
    {"Gpib2::INTFC", VI_SUCCESS, VI_INTF_GPIB, 2},
    {"GPIB-VXI0::8::INSTR", VI_SUCCESS, VI_INTF_GPIB_VXI, 0},
    {"VXI::255", VI_SUCCESS, VI_INTF_VXI, 0},
    {"VXI3::1::INSTR", VI_SUCCESS, VI_INTF_VXI, 3},
    {"ASRL1::INSTR", VI_SUCCESS, VI_INTF_ASRL, 1},
    {"asrl::instr", VI_SUCCESS, VI_INTF_ASRL, 0},
    {"ASRL12", VI_SUCCESS, VI_INTF_ASRL, 12},
    {"TCPIP0::127.0.0.1::INSTR", VI_SUCCESS, VI_INTF_TCPIP, 0},
    {"TCPIP::bench-host.local::inst0::INSTR", VI_SUCCESS, VI_INTF_TCPIP, 0},
    {"tcpip1::meter::gpib0,2", VI_SUCCESS, VI_INTF_TCPIP, 1},
    {"TCPIP::[::1]::INSTR", VI_SUCCESS, VI_INTF_TCPIP, 0},
    {"TCPIP0::127.0.0.1::5025::SOCKET", VI_SUCCESS, VI_INTF_TCPIP, 0},
    {"tcpip::localhost::0::socket", VI_SUCCESS, VI_INTF_TCPIP, 0},
    {"USB0::0x0957::0x1A07::MY1234::INSTR", VI_SUCCESS, VI_INTF_USB, 0},
    {"usb::4660::22136::SN-1.2::0", VI_SUCCESS, VI_INTF_USB, 0},
    {"USB1::0xFFFF::0x0001::A1::RAW", VI_SUCCESS, VI_INTF_USB, 1},
    {"PXI0::3::INSTR", VI_SUCCESS, VI_INTF_PXI, 0},
    {"PXI::15::7", VI_SUCCESS, VI_INTF_PXI, 0},
    {"PXI2::4-12.1::INSTR", VI_SUCCESS, VI_INTF_PXI, 2},
    {"PXI0::12.3", VI_SUCCESS, VI_INTF_PXI, 0},
    {"PXI1::CHASSIS1::SLOT2::INSTR", VI_SUCCESS, VI_INTF_PXI, 1},
    {"pxi::chassis2::slot14::func3", VI_SUCCESS, VI_INTF_PXI, 0},
    // malformed
    {"", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"0GPIB::5", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0x::5::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB70000::5", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::31::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::5::31", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::a::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::5::INSTR::X", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::5::SOCKET", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {" GPIB0::5::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"GPIB0::5::INSTR ", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"VXI0::256::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"ASRL1::5::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::host::SOCKET", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::host::65536::SOCKET", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::256.0.0.1::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::1.2.3::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::0001.2.3.4::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0}, // at most three digits a part
    {"TCPIP0::000000010.0.0.5::5025::SOCKET", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::bad..host::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"TCPIP0::host name::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"USB0::0x12345::0x1::SN::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"USB0::0x1234::0x5678::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"USB0::0xZZ::0x5678::SN::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::32::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::3::8::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::1-32::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::3.8::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::CHASSIS1::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::CHASSIS1::SLOT::INSTR", VI_ERROR_INV_RSRC_NAME, 0, 0},
    {"PXI0::CHASSIS1::SLOT2::FUNC8", VI_ERROR_INV_RSRC_NAME, 0, 0},
    // of no known interface
    {"FOO0::1::INSTR", VI_ERROR_RSRC_NFOUND, 0, 0},
    {"ENET::1", VI_ERROR_RSRC_NFOUND, 0, 0},
    {"COM1", VI_ERROR_RSRC_NFOUND, 0, 0},
    {"meter", VI_ERROR_RSRC_NFOUND, 0, 0},
};

TEST_F(Visa, ResourceNameGrammar) {
    for (const auto &c : kNames) {
        // Starts as a non-null value, so the VI_NULL check below proves that a failed viOpen
        // cleared the handle itself.
        ViSession vi = 0x1234;
        ViStatus st = viOpen(rm, c.name, VI_NO_LOCK, 0, &vi);
        EXPECT_EQ(st, c.status) << '"' << c.name << '"';
        if (st != VI_SUCCESS) {
            EXPECT_EQ(vi, (ViSession)VI_NULL) << c.name;
            // There is no session to query after a refusal, so the attribute checks are left out.
            continue;
        }
        // Many rows expect interface number 0, so num starts at 0xFFFF; a call that wrote nothing
        // could not pass for them.
        ViUInt16 type = 0, num = 0xFFFF;
        // viGetAttribute is given no buffer length, so the array has to be big enough for the
        // longest name a session can hold.
        ViChar name[VI_FIND_BUFLEN] = {0};
        EXPECT_EQ(viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(vi, VI_ATTR_INTF_NUM, &num), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(vi, VI_ATTR_RSRC_NAME, name), VI_SUCCESS);
        EXPECT_EQ(type, c.intfType) << c.name;
        EXPECT_EQ(num, c.intfNum) << c.name;
        // The name comes back exactly as it was passed in, letter case and omitted parts included:
        // "gpib::5" is not turned into "GPIB0::5::INSTR".
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(viClose(vi), VI_SUCCESS);
    }
}

TEST_F(Visa, OpenRefusesBadArguments) {
    ViSession vi = 0x1234;
    // A null name gets the same status as a malformed one, and the output handle is still cleared.
    EXPECT_EQ(viOpen(rm, nullptr, VI_NO_LOCK, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    EXPECT_EQ(viOpen(rm, "GPIB0::5::INSTR", VI_NO_LOCK, 0, nullptr), VI_ERROR_USER_BUF);
    EXPECT_EQ(viOpen(rm, "GPIB0::5::INSTR", 8, 0, &vi), VI_ERROR_INV_ACC_MODE);
    // Each lock flag is a mode by itself; the two together are refused, like the unknown bit 8
    // above.
    EXPECT_EQ(viOpen(rm, "GPIB0::5::INSTR", VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK, 0, &vi),
              VI_ERROR_INV_ACC_MODE);
    // 8 + 300 + 7 gives a name of 315 characters whose parts are otherwise in the right order.
    std::string longName = "TCPIP0::" + std::string(300, 'a') + "::INSTR";
    EXPECT_EQ(viOpen(rm, longName.c_str(), VI_NO_LOCK, 0, &vi), VI_ERROR_INV_RSRC_NAME);
    // Only a resource manager opens sessions.
    ViSession inst = open();
    // The two refusals differ: a live handle of the wrong kind gives VI_ERROR_NSUP_OPER, while a
    // handle that names nothing gives VI_ERROR_INV_OBJECT.
    EXPECT_EQ(viOpen(inst, "GPIB0::6::INSTR", VI_NO_LOCK, 0, &vi), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(viOpen(0xFFFFFFF0u, "GPIB0::6::INSTR", VI_NO_LOCK, 0, &vi), VI_ERROR_INV_OBJECT);
    // The driver's own open: access mode and time-out VI_NULL.
    EXPECT_EQ(viOpen(rm, "GPIB0::6::INSTR", VI_NULL, VI_NULL, &vi), VI_SUCCESS);
}

// ---- session life cycle ----

// Every call that takes a session, made on the given handle.
const std::vector<std::pair<const char *, std::function<ViStatus(ViSession)>>> kSessionCalls = {
    {"viClose", [](ViSession vi) { return viClose(vi); }},
    {"viGetAttribute",
     [](ViSession vi) {
         // Only the status is returned. The time-out is an attribute instrument sessions do have,
         // so on a dead handle the error has to come from the handle and not from the attribute.
         ViUInt32 v = 0;
         return viGetAttribute(vi, VI_ATTR_TMO_VALUE, &v);
     }},
    {"viSetAttribute", [](ViSession vi) { return viSetAttribute(vi, VI_ATTR_TMO_VALUE, 10); }},
    {"viSetBuf", [](ViSession vi) { return viSetBuf(vi, VI_READ_BUF, 100); }},
    {"viEnableEvent",
     [](ViSession vi) { return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL); }},
    {"viDisableEvent",
     [](ViSession vi) { return viDisableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE); }},
    {"viDiscardEvents",
     [](ViSession vi) { return viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE); }},
    {"viWaitOnEvent",
     [](ViSession vi) { return viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL); }},
    {"viStandInQueueEvent",
     [](ViSession vi) { return viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ); }},
    {"viWrite", [](ViSession vi) { return viWrite(vi, (ViConstBuf) "x", 1, VI_NULL); }},
    {"viBufWrite", [](ViSession vi) { return viBufWrite(vi, (ViConstBuf) "x", 1, VI_NULL); }},
    {"viRead",
     [](ViSession vi) {
         ViByte b[4];
         return viRead(vi, b, sizeof b, VI_NULL);
     }},
    {"viReadSTB",
     [](ViSession vi) {
         // Serves only as a place to write to; its value is not looked at.
         ViUInt16 stb;
         return viReadSTB(vi, &stb);
     }},
};

TEST_F(Visa, ClosedAndUnknownSessionsAreInvalidObjects) {
    ViSession closed = open();
    ASSERT_EQ(viClose(closed), VI_SUCCESS);
    ViSession closedRm = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&closedRm), VI_SUCCESS);
    ASSERT_EQ(viClose(closedRm), VI_SUCCESS);
    // Tries a closed session, a closed resource manager and two values that were not handed out
    // here. viClose is in the table too, so a second close of the same handle must also be an
    // error.
    for (ViSession bad : {closed, closedRm, (ViSession)0xFFFFFFF0u, (ViSession)1})
        for (const auto &[name, call] : kSessionCalls)
            EXPECT_EQ(call(bad), VI_ERROR_INV_OBJECT) << name << " on " << bad;
    // Closing VI_NULL is the exception: it gives a warning, not an error.
    EXPECT_EQ(viClose(VI_NULL), VI_WARN_NULL_OBJECT);
}

TEST_F(Visa, ResourceManagerDoesNoSessionOperations) {
    for (const auto &[name, call] : kSessionCalls) {
        // viClose would succeed and destroy the manager that the later calls and TearDown need.
        // The two attribute calls are refused with a different status, VI_ERROR_NSUP_ATTR, which
        // is checked after the loop.
        if (std::strcmp(name, "viClose") == 0 || std::strcmp(name, "viGetAttribute") == 0 ||
            std::strcmp(name, "viSetAttribute") == 0)
            continue;
        EXPECT_EQ(call(rm), VI_ERROR_NSUP_OPER) << name;
    }
    ViUInt32 v = 0;
    EXPECT_EQ(viGetAttribute(rm, VI_ATTR_TMO_VALUE, &v), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viSetAttribute(rm, VI_ATTR_TMO_VALUE, 10), VI_ERROR_NSUP_ATTR);
}

TEST_F(Visa, HandlesAreNotReused) {
    std::set<ViSession> seen;
    for (int i = 0; i < 50; ++i) {
        ViSession vi = open();
        // insert() reports false in second when the value is already in the set. Each session is
        // closed before the next one opens, so a layer that gave freed handles out again would be
        // caught here. With reuse, a stale handle could silently act on somebody else's session.
        EXPECT_TRUE(seen.insert(vi).second) << "handle reused: " << vi;
        EXPECT_NE(vi, rm);
        EXPECT_EQ(viClose(vi), VI_SUCCESS);
    }
}

TEST_F(Visa, ClosingTheResourceManagerClosesItsSessions) {
    // A second manager lives beside the fixture's, so the test can tell closing one manager's
    // sessions from closing every session.
    ViSession otherRm = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&otherRm), VI_SUCCESS);
    ViSession a = VI_NULL, b = VI_NULL;
    ASSERT_EQ(viOpen(otherRm, "ASRL1::INSTR", VI_NO_LOCK, 0, &a), VI_SUCCESS);
    // Belongs to the fixture's manager and has to outlive the closing of otherRm.
    ViSession kept = open();
    ASSERT_EQ(viEnableEvent(a, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(viStandInQueueEvent(a, VI_EVENT_SERVICE_REQ), VI_SUCCESS);
    ViEvent ev = VI_NULL;
    // Takes the event off the queue, so ev is now an object with a handle of its own. Closing the
    // manager must reach it through session a.
    ASSERT_EQ(viWaitOnEvent(a, VI_EVENT_SERVICE_REQ, 0, VI_NULL, &ev), VI_SUCCESS);
    ASSERT_EQ(viOpen(otherRm, "ASRL2::INSTR", VI_NO_LOCK, 0, &b), VI_SUCCESS);
    EXPECT_EQ(viClose(otherRm), VI_SUCCESS);
    EXPECT_EQ(viClose(a), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viClose(b), VI_ERROR_INV_OBJECT);
    // The close went two levels down, from manager to session to event; otherwise this call would
    // still succeed.
    EXPECT_EQ(viClose(ev), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viClose(kept), VI_SUCCESS);
}

// ---- attributes and buffers ----

TEST_F(Visa, AttributeDefaultsAndTheDriversSettings) {
    ViSession vi = open();
    // The outputs start at 0, which is none of the expected sizes or times, so a getter that wrote
    // nothing would be noticed.
    ViUInt32 tmo = 0, rdSize = 0, wrSize = 0;
    ViUInt16 rdMode = 0, wrMode = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS);
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_RD_BUF_OPER_MODE, &rdMode), VI_SUCCESS);
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_WR_BUF_OPER_MODE, &wrMode), VI_SUCCESS);
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_RD_BUF_SIZE, &rdSize), VI_SUCCESS);
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_WR_BUF_SIZE, &wrSize), VI_SUCCESS);
    EXPECT_EQ(tmo, 2000u);
    EXPECT_EQ(rdMode, VI_FLUSH_DISABLE);
    EXPECT_EQ(wrMode, VI_FLUSH_WHEN_FULL);
    EXPECT_EQ(rdSize, 4096u);
    EXPECT_EQ(wrSize, 4096u);

    // What the driver sets on its I/O session, read back.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 5000), VI_SUCCESS);
    // One call with both mask bits resizes both buffers. 4000 differs from the default of 4096, so
    // the change shows when read back.
    EXPECT_EQ(viSetBuf(vi, VI_READ_BUF | VI_WRITE_BUF, 4000), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    // The statuses of these reads are not checked. A read that failed would leave the default
    // fetched earlier, such as 2000, and the comparison below would fail on it.
    viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo);
    viGetAttribute(vi, VI_ATTR_RD_BUF_OPER_MODE, &rdMode);
    viGetAttribute(vi, VI_ATTR_WR_BUF_OPER_MODE, &wrMode);
    viGetAttribute(vi, VI_ATTR_RD_BUF_SIZE, &rdSize);
    viGetAttribute(vi, VI_ATTR_WR_BUF_SIZE, &wrSize);
    EXPECT_EQ(tmo, 5000u);
    EXPECT_EQ(rdMode, VI_FLUSH_ON_ACCESS);
    EXPECT_EQ(wrMode, VI_FLUSH_ON_ACCESS);
    EXPECT_EQ(rdSize, 4000u);
    EXPECT_EQ(wrSize, 4000u);

    // The 16-bit attributes write 16 bits and no more.
    unsigned char guard[8];
    // The 16-bit value fills guard[0] and guard[1], so guard[2] is the first byte that must keep
    // its 0xAA. A 32-bit write of a small value would put a zero there.
    std::memset(guard, 0xAA, sizeof guard);
    EXPECT_EQ(viGetAttribute(vi, VI_ATTR_INTF_TYPE, guard), VI_SUCCESS);
    EXPECT_EQ(guard[2], 0xAA);

    // Each session keeps its own values.
    ViSession other = open();
    // This session was opened after vi had been changed to 5000 ms, so 2000 shows that the change
    // did not leak into the defaults for new sessions.
    viGetAttribute(other, VI_ATTR_TMO_VALUE, &tmo);
    EXPECT_EQ(tmo, 2000u);
    // A time-out around a fetch: changed and put back.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 10), VI_SUCCESS);
    // The infinite time-out is the largest 32-bit value and is accepted; one more, 0x100000000, is
    // among the refused writes below.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, VI_TMO_INFINITE), VI_SUCCESS);
    viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo);
    EXPECT_EQ(tmo, VI_TMO_INFINITE);
}

struct RefusedSet {
    ViAttr attr;
    ViAttrState value;
    ViStatus status;
};

// Covers read-only attributes, states an attribute does not take, and attributes a session does
// not have. The buffer modes are not symmetric: VI_FLUSH_WHEN_FULL is refused for reading though
// it is the default for writing, and VI_FLUSH_DISABLE the other way round. The time-out
// 0x100000000 needs 33 bits; cut to 32 it would become 0, an immediate time-out.
// VI_ATTR_EVENT_TYPE belongs to event objects, not to sessions.
const RefusedSet kRefusedSets[] = {
    {VI_ATTR_RD_BUF_SIZE, 100, VI_ERROR_ATTR_READONLY},
    {VI_ATTR_WR_BUF_SIZE, 100, VI_ERROR_ATTR_READONLY},
    {VI_ATTR_RSRC_NAME, 0, VI_ERROR_ATTR_READONLY},
    {VI_ATTR_INTF_TYPE, VI_INTF_USB, VI_ERROR_ATTR_READONLY},
    {VI_ATTR_INTF_NUM, 3, VI_ERROR_ATTR_READONLY},
    {VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_WHEN_FULL, VI_ERROR_NSUP_ATTR_STATE},
    {VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_DISABLE, VI_ERROR_NSUP_ATTR_STATE},
    {VI_ATTR_WR_BUF_OPER_MODE, 0, VI_ERROR_NSUP_ATTR_STATE},
    {VI_ATTR_TMO_VALUE, 0x100000000ull, VI_ERROR_NSUP_ATTR_STATE},
    {VI_ATTR_EVENT_TYPE, 0, VI_ERROR_NSUP_ATTR},
    {(ViAttr)0x3FFF9999u, 1, VI_ERROR_NSUP_ATTR},
};

TEST_F(Visa, RefusedAttributeWritesChangeNothing) {
    ViSession vi = open();
    for (const auto &c : kRefusedSets) {
        EXPECT_EQ(viSetAttribute(vi, c.attr, c.value), c.status) << std::hex << c.attr;
    }
    ViUInt16 mode = 0;
    ViUInt32 tmo = 0;
    // Of the attributes in the table, the read mode and the time-out are read back; both must
    // still hold their defaults.
    viGetAttribute(vi, VI_ATTR_RD_BUF_OPER_MODE, &mode);
    viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo);
    EXPECT_EQ(mode, VI_FLUSH_DISABLE);
    EXPECT_EQ(tmo, 2000u);
    EXPECT_EQ(viGetAttribute(vi, (ViAttr)0x3FFF9999u, &tmo), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viGetAttribute(vi, VI_ATTR_TMO_VALUE, nullptr), VI_ERROR_USER_BUF);
    // An empty mask and an unknown bit are both refused, while the I/O buffer bits further down
    // are accepted like the formatted read and write bits.
    EXPECT_EQ(viSetBuf(vi, 0, 100), VI_ERROR_INV_MASK);
    EXPECT_EQ(viSetBuf(vi, 64, 100), VI_ERROR_INV_MASK);
    EXPECT_EQ(viSetBuf(vi, VI_IO_IN_BUF | VI_IO_OUT_BUF, 512), VI_SUCCESS);
}

// ---- events ----

TEST_F(Visa, EventQueue) {
    ViSession vi = open();
    ViEventType type = 0;
    ViEvent ev = VI_NULL;
    // Waiting on an event that is not enabled is an error of its own, not a time-out, even with a
    // wait of 0 ms.
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, &type, &ev), VI_ERROR_NENABLED);
    EXPECT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_ERROR_NENABLED);
    // Disabling what is already disabled succeeds with a status that says so; enabling twice does
    // the same below.
    EXPECT_EQ(viDisableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS_EVENT_DIS);

    ASSERT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS_EVENT_EN);

    // An empty queue: the wait ends with a time-out, immediate or not.
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, VI_TMO_IMMEDIATE, &type, &ev), VI_ERROR_TMO);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 50, VI_NULL, VI_NULL), VI_ERROR_TMO);
    // Allows 5 ms less than the 50 asked for, to absorb timer and clock rounding. There is no
    // upper limit, as a busy machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));

    // Two queued events come out one at a time, oldest first.
    ASSERT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_SUCCESS);
    ASSERT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_SUCCESS);
    // Two events are queued and one remains after this wait, hence VI_SUCCESS_QUEUE_NEMPTY. The
    // next wait takes the last one and gets plain VI_SUCCESS.
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, &type, &ev), VI_SUCCESS_QUEUE_NEMPTY);
    EXPECT_EQ(type, VI_EVENT_SERVICE_REQ);
    ViEventType evType = 0;
    EXPECT_EQ(viGetAttribute(ev, VI_ATTR_EVENT_TYPE, &evType), VI_SUCCESS);
    EXPECT_EQ(evType, VI_EVENT_SERVICE_REQ);
    // The caller owns the event handle it was given and closes it separately from the session.
    EXPECT_EQ(viClose(ev), VI_SUCCESS);
    // VI_ALL_ENABLED_EVENTS matches whatever is enabled. Passing VI_NULL for both outputs still
    // consumes the event, as the time-out on the next line shows.
    EXPECT_EQ(viWaitOnEvent(vi, VI_ALL_ENABLED_EVENTS, 0, VI_NULL, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL), VI_ERROR_TMO);

    // Discarding the handler's events leaves the queue as it is.
    ASSERT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_SUCCESS);
    // Errors are negative and successes and warnings are not, so this accepts any status that is
    // not an error.
    EXPECT_GE(viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, VI_HNDLR), VI_SUCCESS);
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL), VI_SUCCESS);

    // Discard empties the queue.
    viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ);
    EXPECT_EQ(viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    // The first discard removed the one queued event; the second finds nothing and reports that
    // with a different success status.
    EXPECT_EQ(viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS_QUEUE_EMPTY);
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL), VI_ERROR_TMO);

    // Disabled: no more events, no more waits.
    EXPECT_EQ(viDisableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS);
    EXPECT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_ERROR_NENABLED);
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL), VI_ERROR_NENABLED);
}

TEST_F(Visa, EventArgumentsRefused) {
    ViSession vi = open();
    const ViEventType otherEvent = 0x3FFF2009u; // an event type this layer does not raise
    EXPECT_EQ(viEnableEvent(vi, otherEvent, VI_QUEUE, VI_NULL), VI_ERROR_INV_EVENT);
    // The wildcard is good for waiting but not for enabling, which needs a definite event type.
    EXPECT_EQ(viEnableEvent(vi, VI_ALL_ENABLED_EVENTS, VI_QUEUE, VI_NULL), VI_ERROR_INV_EVENT);
    // The handler mechanism is a known one, so the refusal is about the handler that was not
    // installed and not about the mechanism, unlike the values 0 and 8 below.
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL),
              VI_ERROR_HNDLR_NINSTALLED);
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL), VI_ERROR_INV_MECH);
    EXPECT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, 8, VI_NULL), VI_ERROR_INV_MECH);
    EXPECT_EQ(viDisableEvent(vi, otherEvent, VI_QUEUE), VI_ERROR_INV_EVENT);
    EXPECT_EQ(viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, 0), VI_ERROR_INV_MECH);
    // Nothing is enabled on this session, yet the answer is VI_ERROR_INV_EVENT and not
    // VI_ERROR_NENABLED: the type is judged before the enabled state.
    EXPECT_EQ(viWaitOnEvent(vi, otherEvent, 0, VI_NULL, VI_NULL), VI_ERROR_INV_EVENT);
    EXPECT_EQ(viStandInQueueEvent(vi, otherEvent), VI_ERROR_INV_EVENT);
}

TEST_F(Visa, FullQueueLosesFurtherEvents) {
    ViSession vi = open();
    ASSERT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    int queued = 0;
    ViStatus st = VI_SUCCESS;
    // The first 50 posts succeed and the 51st returns the overflow warning, which ends the loop
    // with queued at 50. The bound of 1000 stops the loop should the warning fail to come.
    while ((st = viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ)) == VI_SUCCESS && queued < 1000)
        ++queued;
    EXPECT_EQ(st, VI_WARN_QUEUE_OVERFLOW);
    EXPECT_EQ(queued, 50);
    int taken = 0;
    // The first 49 waits return VI_SUCCESS_QUEUE_NEMPTY and the 50th VI_SUCCESS, both at least 0.
    // The next one times out with a negative status, so the count proves that the event that
    // overflowed was not kept.
    while (viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL) >= 0)
        ++taken;
    EXPECT_EQ(taken, queued);
}

TEST_F(Visa, EventPostedByAnotherThreadWakesTheWaiter) {
    ViSession vi = open();
    ASSERT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    std::atomic<bool> waiting{false};
    std::thread poster([&] {
        // The flag is raised just before the main thread starts to wait, so the sleep after it
        // gives that thread time to get into viWaitOnEvent. Should the post still come first, the
        // event sits in the queue and the wait succeeds all the same.
        while (!waiting)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ), VI_SUCCESS);
    });
    waiting = true;
    ViEventType type = 0;
    // A generous time-out: the event ends the wait long before.
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 30000, &type, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(type, VI_EVENT_SERVICE_REQ);
    // The thread uses this function's locals by reference, and destroying a std::thread that is
    // still joinable ends the program, so the join must come before the return.
    poster.join();
}

TEST_F(Visa, ClosingASessionEndsAWaitOnIt) {
    ViSession vi = open();
    ASSERT_EQ(viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    std::atomic<bool> waiting{false};
    std::thread closer([&] {
        while (!waiting)
            std::this_thread::yield();
        // Makes it likely that the wait has begun before the close. If the close wins the race,
        // the wait finds a dead handle and returns the same VI_ERROR_INV_OBJECT, so the result
        // does not depend on timing.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(viClose(vi), VI_SUCCESS);
    });
    waiting = true;
    // With an infinite time-out and no event posted, only the close can end this wait; if it did
    // not, the test would hang rather than fail.
    EXPECT_EQ(viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, VI_TMO_INFINITE, VI_NULL, VI_NULL),
              VI_ERROR_INV_OBJECT);
    closer.join();
}

// ---- raw I/O ----

TEST_F(Visa, RawIoWithoutADevice) {
    ViSession vi = open();
    ViUInt32 ret = 0xDEAD;
    EXPECT_EQ(viWrite(vi, (ViConstBuf) "*RST", 4, &ret), VI_SUCCESS);
    // With no device behind the session a write still reports every byte as written: 4 for "*RST".
    EXPECT_EQ(ret, 4u);
    EXPECT_EQ(viBufWrite(vi, (ViConstBuf) "*CLS", 4, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(viWrite(vi, nullptr, 4, &ret), VI_ERROR_USER_BUF);

    ViByte buf[8];
    // The fill shows afterwards that a read without data left the caller's buffer alone.
    std::memset(buf, 0xFF, sizeof buf);
    ret = 0xDEAD;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(viRead(vi, buf, sizeof buf, &ret), VI_ERROR_TMO);
    // The session still has its default time-out of 2000 ms. The limit of 1500 lies below that, so
    // a read that really waited would fail, while a slow machine has room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "the read must not wait for the 2000 ms time-out";
    EXPECT_EQ(ret, 0u);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(viRead(vi, buf, sizeof buf, VI_NULL), VI_ERROR_TMO);

    ViUInt16 stb = 0xFFFF;
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    // Starting from 0xFFFF, a result of 0 means that both bytes of the 16-bit output were written.
    EXPECT_EQ(stb, 0);
    EXPECT_EQ(viReadSTB(vi, nullptr), VI_ERROR_USER_BUF);
}

// ---- status texts ----

TEST(VisaStatus, EveryStatusOfTheLayerHasAText) {
    // The list is kept by hand: a status added to the layer is tested only once it is added here
    // too.
    const ViStatus statuses[] = {
        VI_SUCCESS,
        VI_SUCCESS_EVENT_EN,
        VI_SUCCESS_EVENT_DIS,
        VI_SUCCESS_QUEUE_EMPTY,
        VI_SUCCESS_QUEUE_NEMPTY,
        VI_WARN_QUEUE_OVERFLOW,
        VI_WARN_NULL_OBJECT,
        VI_WARN_UNKNOWN_STATUS,
        VI_ERROR_INV_OBJECT,
        VI_ERROR_RSRC_NFOUND,
        VI_ERROR_INV_RSRC_NAME,
        VI_ERROR_INV_ACC_MODE,
        VI_ERROR_TMO,
        VI_ERROR_NSUP_ATTR,
        VI_ERROR_NSUP_ATTR_STATE,
        VI_ERROR_ATTR_READONLY,
        VI_ERROR_INV_EVENT,
        VI_ERROR_INV_MECH,
        VI_ERROR_HNDLR_NINSTALLED,
        VI_ERROR_NENABLED,
        VI_ERROR_ALLOC,
        VI_ERROR_INV_MASK,
        VI_ERROR_NSUP_OPER,
        VI_ERROR_USER_BUF,
    };
    for (ViStatus st : statuses) {
        ViChar desc[256];
        std::memset(desc, 0, sizeof desc);
        // The texts can be asked for without a session: VI_NULL is accepted as the handle.
        EXPECT_EQ(viStatusDesc(VI_NULL, st, desc), VI_SUCCESS) << std::hex << st;
        EXPECT_GT(std::strlen(desc), 10u) << std::hex << st;
    }
    ViChar desc[256];
    EXPECT_EQ(viStatusDesc(VI_NULL, VI_ERROR_TMO, desc), VI_SUCCESS);
    // The text begins with the symbolic name; 12 is the length of "VI_ERROR_TMO".
    EXPECT_EQ(std::strncmp(desc, "VI_ERROR_TMO", 12), 0) << desc;
    EXPECT_EQ(viStatusDesc(VI_NULL, VI_STATUS(0xBFFF7777), desc), VI_WARN_UNKNOWN_STATUS);
    // An unknown code still gets a text, with its value in upper-case hexadecimal, so a log line
    // stays useful.
    EXPECT_NE(std::strstr(desc, "BFFF7777"), nullptr) << desc;
    EXPECT_EQ(viStatusDesc(VI_NULL, VI_SUCCESS, nullptr), VI_ERROR_USER_BUF);
}

// ---- threads ----

TEST(VisaThreads, SessionsFromSeveralThreads) {
    ViSession rm = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // The outer vector has its full size before the threads start and is not resized later. Each
    // thread appends only to its own handles[t], so no lock is needed.
    std::vector<std::vector<ViSession>> handles(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run; the rest is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                ViSession vi = VI_NULL;
                // From here each step runs only if the ones before it succeeded. A round that
                // fails part way also skips its viClose, and its session is left for the manager's
                // close at the end.
                bool ok = viOpen(rm, "TCPIP0::127.0.0.1::INSTR", VI_NO_LOCK, 0, &vi) == 0;
                // The value is different for each thread and round, since i stays below 1000:
                // thread 3 in round 7 sets 3007. Reading back another number would mean that
                // sessions had mixed up their state.
                ok = ok && viSetAttribute(vi, VI_ATTR_TMO_VALUE, (ViUInt32)(t * 1000 + i)) == 0;
                ok = ok && viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL) == 0;
                ok = ok && viStandInQueueEvent(vi, VI_EVENT_SERVICE_REQ) == 0;
                // Requires exactly 0, not just a non-error: the session has one event queued, so
                // VI_SUCCESS_QUEUE_NEMPTY would count as a failure.
                ok = ok && viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 1000, VI_NULL, VI_NULL) == 0;
                ViUInt32 tmo = 0;
                ok = ok && viGetAttribute(vi, VI_ATTR_TMO_VALUE, &tmo) == 0 &&
                     tmo == (ViUInt32)(t * 1000 + i);
                ok = ok && viClose(vi) == 0;
                if (!ok)
                    ++failures;
                // Failed rounds are recorded too. Their VI_NULL handles would merge in the set
                // below and make it smaller than expected.
                handles[t].push_back(vi);
            }
        });
    }
    // Only after the joins may the main thread read the handle vectors, which the threads write
    // without a lock.
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    std::set<ViSession> all;
    for (const auto &h : handles)
        all.insert(h.begin(), h.end());
    // 8 threads times 200 rounds must give 1600 distinct handles, which extends the rule against
    // reuse to sessions opened at the same time.
    EXPECT_EQ(all.size(), (size_t)kThreads * kRounds);
    EXPECT_EQ(viClose(rm), VI_SUCCESS);
}

} // namespace
