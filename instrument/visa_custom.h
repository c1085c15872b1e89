/* The simulated multimeter behind the driver's instrument I/O: formatted
 * write, formatted read, query, raw read and raw write with the argument
 * lists of the VISA functions of the same name without "Custom", the open,
 * attribute and buffer forwarders to VISA, the instrument's process-wide
 * state and the shared pseudo-random draw. C-compatible.
 *
 * The formatted functions recognise a command or query by its format text as
 * written (conversions are never expanded) and take values from, or write
 * answers through, the variable arguments; they always return 0. Trace lines
 * go to InsertTextBoxLine(testpanel, 17, -1, line) under Log2 and Log3;
 * whoever links the program provides InsertTextBoxLine. */
#ifndef VISA_CUSTOM_H
#define VISA_CUSTOM_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a VISA session on the resource (viOpen, all arguments unchanged) and
 * returns viOpen's status unchanged. Traces "viOpen called" under Log2. */
ViStatus viCustomOpen(ViSession rmSession, ViConstRsrc resourceName, ViAccessMode accessMode,
                      ViUInt32 openTimeout, ViSession *io);
/* viSetAttribute(io, attrName, attrValue); its status unchanged, no trace. */
ViStatus viCustomSetAttribute(ViSession io, ViAttr attrName, ViAttrState attrValue);
/* viSetBuf(io, mask, size); its status unchanged, no trace. */
ViStatus viCustomSetBuf(ViSession io, ViUInt16 mask, ViUInt32 size);

/* Formatted write: a query leaves its code in LastPrintCode, a setting reads
 * its first variable argument (ViReal64, ViInt32 or a text) and stores it, a
 * function word ("DCV;" ...) sets MultFunct. Always 0. */
ViStatus viCustomPrintf(ViSession io, ViConstString writeFmt, ...);
/* Formatted read: answers the query of LastPrintCode through the places that
 * follow readFmt (readFmt itself is not read). Always 0. */
ViStatus viCustomScanf(ViSession io, ViConstString readFmt, ...);
/* Query: answers writeFmt (matched exactly) through the places that follow
 * readFmt; LastPrintCode stays as it was. Always 0. */
ViStatus viCustomQueryf(ViSession io, ViConstString writeFmt, ViConstString readFmt, ...);
/* Raw read: after the formatted write "*IDN?" writes "MULTIMETR" (9 bytes, no
 * NUL; at most count of them) into buf and the number written into *retCount
 * (retCount may be VI_NULL). Otherwise writes nothing. Always 0. */
ViStatus viCustomRead(ViSession io, ViBuf buf, ViUInt32 count, ViUInt32 *retCount);
/* Raw write: accepted and only traced ("viWrite called" under Log2); buf,
 * count and retCount are neither read nor written. Always 0. */
ViStatus viCustomWrite(ViSession io, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount);

/* One draw of the process-wide pseudo-random generator, 0 to 32767 (the C
 * library's rand(), cut to 15 bits). srand() seeds it; the driver seeds it
 * at every session initialisation. The instrument's readings and the
 * driver's own simulated readings both draw from here. */
int viCustomRandom(void);

/* Length of the identification answer "MULTIMETR". */
#define VI_CUSTOM_IDN_LENGTH 9

/* The instrument's state: one set for every session, set at program load
 * and never reset by the instrument (not by "*RST", not by opening or
 * closing a session). Only viCustomPrintf changes it. */
extern ViInt32 LastPrintCode; /* code of the last query written, 0 for none */
extern ViInt32 MultFunct;     /* measurement function value, 1 = DC volts */
extern ViReal64 absRes;
extern ViInt32 Autorang; /* 1 auto range on, 0 off */
extern ViReal64 Range;
extern ViInt32 TrigSource;
extern ViInt32 TrigSlope;
extern ViInt32 TransducerType;
extern ViInt32 ThermocoupleReferenceJunctionType;
extern ViInt32 TriggerCount;
extern ViInt32 SampleCount;
extern ViInt32 SampleTrigger;
extern ViInt32 MeasurementCompleteDestination;
extern ViInt32 AutoZero;
extern ViReal64 TriggerDelay;
extern ViReal64 ACMinFreq;
extern ViReal64 ACMaxFreq;
extern ViReal64 FreqVoltRang;
extern ViReal64 TempTcFixedRefJunc;
extern ViReal64 RTDRes;
extern ViReal64 RTDAlpha;
extern ViReal64 ThermRes;
extern ViReal64 SampleInterval;
extern ViReal64 AperTime;
extern ViReal64 PwlnFreq;

/* Test support: puts every state variable above back to its value at program
 * load. The program itself never calls it. */
void viCustomRestoreInitialState(void);

#ifdef __cplusplus
}
#endif

#endif /* VISA_CUSTOM_H */
