/* Basic types of the instrument I/O and driver interfaces, shared by every part
 * of the bench: handles, status codes, integers, reals, texts and buffers.
 * C-compatible. */
#ifndef VITYPES_H
#define VITYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t ViUInt8;
typedef int8_t ViInt8;
typedef uint16_t ViUInt16;
typedef int16_t ViInt16;
typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint64_t ViUInt64;
typedef int64_t ViInt64;
typedef float ViReal32;
typedef double ViReal64;
typedef ViUInt16 ViBoolean;
typedef char ViChar;
typedef unsigned char ViByte;
typedef void *ViAddr;

typedef ViChar *ViString;
typedef const ViChar *ViConstString;
typedef ViString ViRsrc;
typedef ViConstString ViConstRsrc;
typedef ViByte *ViBuf;
typedef const ViByte *ViConstBuf;

typedef ViUInt32 ViObject;
typedef ViObject ViSession;
typedef ViObject ViEvent;
typedef ViInt32 ViStatus;
typedef ViUInt32 ViAttr;
typedef ViUInt64 ViAttrState;
typedef ViUInt32 ViAccessMode;
typedef ViUInt32 ViEventType;
typedef ViUInt32 ViEventFilter;
typedef ViUInt32 ViVersion;

typedef ViInt16 *ViPInt16;
typedef ViUInt16 *ViPUInt16;
typedef ViInt32 *ViPInt32;
typedef ViUInt32 *ViPUInt32;
typedef ViReal64 *ViPReal64;
typedef ViBoolean *ViPBoolean;
typedef ViSession *ViPSession;
typedef ViStatus *ViPStatus;
typedef ViEvent *ViPEvent;
typedef ViEventType *ViPEventType;
typedef ViByte *ViPBuf;
typedef ViAttrState *ViPAttrState;
typedef ViAddr *ViPAddr;

#define VI_NULL 0
#define VI_TRUE ((ViBoolean)1)
#define VI_FALSE ((ViBoolean)0)
#define VI_SUCCESS ((ViStatus)0)

/* A status below 0 is an error, above 0 a warning. Status values are written
 * as unsigned hexadecimal numbers; this turns one into the signed ViStatus. */
#define VI_STATUS(x) ((ViStatus)(ViUInt32)(x))

#ifdef __cplusplus
}
#endif

#endif /* VITYPES_H */
