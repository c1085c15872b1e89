// Identification, driver revision and the fields cut out of the
// identification text.
#include "attr_session.h"

#include <cstring>
#include <string>

namespace {

TEST_F(AttrSession, IdentificationIsTheInstrumentsRawAnswer) {
    ViChar text[512] = "";
    // With the third switch on, the captured lines hold the text exchanged with the instrument,
    // which is how the test sees that the answer came from a real "*IDN?" query.
    trace_sink_switches(0, 0, 1, 0);
    EXPECT_EQ(
        Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, 0, sizeof text, text),
        VI_SUCCESS);
    EXPECT_STREQ(text, "MULTIMETR");
    EXPECT_TRUE(Contains(TakeLines(), "*IDN?"));
}

TEST_F(AttrSession, DriverRevisionIsFixed) {
    for (int i = 0; i < 2; i++) {
        ViChar text[256] = "";
        // Drops cached values before each read, so the second round has to produce the text afresh
        // and must arrive at the same one.
        ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
        EXPECT_EQ(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION, 0,
                                           sizeof text, text),
                  VI_SUCCESS);
        EXPECT_STREQ(text, "Driver: multimetr 1.0, Compiler: CVI 9.01, Components: IVIEngine "
                           "4.00, VISA-Spec 4.00");
        EXPECT_EQ(strlen(text), 85u);
    }
}

// With the instrument's "MULTIMETR" the text is one field: the manufacturer;
// model and firmware revision are empty.
TEST_F(AttrSession, FieldsOfTheInstrumentsIdentification) {
    const struct {
        ViAttr id;
        const char *text;
    } fields[] = {
        {MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER, "MULTIMETR"},
        {MULTIMETR_ATTR_INSTRUMENT_MODEL, ""},
        {MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION, ""},
    };
    for (const auto &f : fields) {
        ViChar text[512];
        // The filler holds no terminator, so an expected empty string passes only if the driver
        // really wrote one into the buffer.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(Ivi_GetAttributeViString(vi, "", f.id, 0, sizeof text, text), VI_SUCCESS);
        EXPECT_STREQ(text, f.text);
    }
}

// One identification text and the three fields expected from it. The third comma-separated field,
// such as "SN42", is read by no attribute and so has no member here.
struct IdentificationCase {
    const char *label;
    std::string identification;
    std::string manufacturer;
    std::string model;
    std::string firmware;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct. A failing case then shows its label and not a dump of the object's bytes.
void PrintTo(const IdentificationCase &c, std::ostream *os) {
    *os << c.label;
}

// Firmware is everything after the third comma, so "1.0,beta,2" stays whole, and its line end is
// dropped. A model that ends the text keeps its line end. An empty first field empties all three
// results, and fields of 300 characters are cut to 256.
const IdentificationCase kIdentifications[] = {
    {"one field", "MULTIMETR", "MULTIMETR", "", ""},
    {"four fields", "ACME,DMM7,SN42,1.2.3\n", "ACME", "DMM7", "1.2.3"},
    {"two fields keep the line end", "ACME,DMM7\n", "ACME", "DMM7\n", ""},
    {"firmware with commas", "ACME,DMM7,SN42,1.0,beta,2\n", "ACME", "DMM7", "1.0,beta,2"},
    {"empty first field", ",DMM7,SN42,1.0", "", "", ""},
    {"long field cut", std::string(300, 'M') + ",B", std::string(256, 'M'), "B", ""},
    {"long firmware cut", "A,B,C," + std::string(300, 'F'), "A", "B", std::string(256, 'F')},
};

// The identification text is stored as the attribute's value in a
// simulating session, where its own read callback does not run.
class IdentificationFields : public AttrSession,
                             public ::testing::WithParamInterface<IdentificationCase> {
  protected:
    void SetUp() override { Open(SessionOptions{.simulate = true}); }
};

TEST_P(IdentificationFields, CutsEachFieldOut) {
    const IdentificationCase &c = GetParam();
    ASSERT_EQ(Ivi_SetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, 0,
                                       c.identification.c_str()),
              VI_SUCCESS);
    const struct {
        ViAttr id;
        const std::string &text;
    } fields[] = {
        {MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER, c.manufacturer},
        {MULTIMETR_ATTR_INSTRUMENT_MODEL, c.model},
        {MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION, c.firmware},
    };
    for (const auto &f : fields) {
        // Larger than the 256 characters a field can have, so the cut seen in the long cases is
        // the driver's and not this buffer's.
        ViChar text[512];
        memset(text, 'x', sizeof text);
        EXPECT_EQ(Ivi_GetAttributeViString(vi, "", f.id, 0, sizeof text, text), VI_SUCCESS);
        EXPECT_EQ(std::string(text), f.text) << f.id;
    }
}

// Each row becomes a test of its own, numbered by its position in the table, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Texts, IdentificationFields, ::testing::ValuesIn(kIdentifications));

} // namespace
