/* Routines of the multimetr driver that lie behind its public functions and
 * that the public functions call: attribute creation, the default setup, the
 * status check, operation-complete waiting, closing the I/O session, the raw
 * file pass-throughs and the range query. Internal to the driver; none of
 * them takes the session lock (their callers hold it where needed). */
#ifndef MULTIMETR_INTERNAL_H
#define MULTIMETR_INTERNAL_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates every attribute of a new engine session, with its defaults, flags,
 * callbacks and range tables (59 engine calls; a Log4 line after 58 of them).
 * Returns 0 or the negative status of the first call that failed. */
ViStatus multimetr_CreateAttributes(ViSession vi);

/* Default instrument setup: invalidates the cache, sends the status setup
 * (instrument sessions only), writes trigger count 1, sample count 1 and
 * auto-zero off, then runs the status check. 0 or the first negative status. */
ViStatus multimetr_DefaultSetup(ViSession vi);

/* Status check: asks "*ESR?" when status querying is on, the check is marked
 * as needed and the session does not simulate; clears the mark on success. */
ViStatus multimetr_CheckStatus(ViSession vi);

/* Engine-level callbacks (values of IVI_ATTR_CHECK_STATUS_CALLBACK and
 * IVI_ATTR_OPC_CALLBACK). */
ViStatus multimetr_CheckStatusCallback(ViSession vi, ViSession io);
ViStatus multimetr_WaitForOPCCallback(ViSession vi, ViSession io);

/* Waits for operation complete for at most maxTime milliseconds (nothing on a
 * simulating session). */
ViStatus multimetr_WaitForOPC(ViSession vi, ViInt32 maxTime);

/* Clears IVI_ATTR_IO_SESSION and closes the VISA session it held. Returns 0 or
 * the negative status of reading the attribute. */
ViStatus multimetr_CloseSession(ViSession vi);

/* Raw instrument data to or from a file, through the engine; the engine's
 * status is returned unchanged. */
ViStatus multimetr_ReadToFile(ViSession vi, ViConstString filename, ViInt32 maxBytesToRead,
                              ViInt32 fileAction, ViInt32 *totalBytesWritten);
ViStatus multimetr_WriteFromFile(ViSession vi, ViConstString filename, ViInt32 numBytesToWrite,
                                 ViInt32 byteOffset, ViInt32 *numBytesWritten);

/* Asks the instrument for its present range ("RANGEQUERY?", read with "%le")
 * into *value. Records a failure with Ivi_SetErrorInfo; 0 or the error. */
ViStatus multimetr_QueryRange(ViSession vi, ViSession io, ViReal64 *value);

#ifdef __cplusplus
}
#endif

#endif /* MULTIMETR_INTERNAL_H */
