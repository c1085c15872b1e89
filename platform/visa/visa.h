/* VISA stand-in: resource manager, sessions, attributes, buffers, events and
 * raw I/O with the call names, argument lists and status codes of VISA
 * (VPP-4.3). No hardware stands behind it: sessions open on any well-formed
 * resource name, raw writes are accepted and discarded, raw reads time out at
 * once. Safe to call from several threads. C-compatible. */
#ifndef VISA_H
#define VISA_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Completion and warning codes */
#define VI_SUCCESS_EVENT_EN VI_STATUS(0x3FFF0002)
#define VI_SUCCESS_EVENT_DIS VI_STATUS(0x3FFF0003)
#define VI_SUCCESS_QUEUE_EMPTY VI_STATUS(0x3FFF0004)
#define VI_SUCCESS_MAX_CNT VI_STATUS(0x3FFF0006)
#define VI_WARN_QUEUE_OVERFLOW VI_STATUS(0x3FFF000C)
#define VI_WARN_NULL_OBJECT VI_STATUS(0x3FFF0082)
#define VI_WARN_NSUP_BUF VI_STATUS(0x3FFF0088)
#define VI_SUCCESS_QUEUE_NEMPTY VI_STATUS(0x3FFF0080)

/* Error codes */
#define VI_ERROR_SYSTEM_ERROR VI_STATUS(0xBFFF0000)
#define VI_ERROR_INV_OBJECT VI_STATUS(0xBFFF000E)
#define VI_ERROR_RSRC_NFOUND VI_STATUS(0xBFFF0011)
#define VI_ERROR_INV_RSRC_NAME VI_STATUS(0xBFFF0012)
#define VI_ERROR_INV_ACC_MODE VI_STATUS(0xBFFF0013)
#define VI_ERROR_TMO VI_STATUS(0xBFFF0015)
#define VI_ERROR_NSUP_ATTR VI_STATUS(0xBFFF001D)
#define VI_ERROR_NSUP_ATTR_STATE VI_STATUS(0xBFFF001E)
#define VI_ERROR_ATTR_READONLY VI_STATUS(0xBFFF001F)
#define VI_ERROR_INV_EVENT VI_STATUS(0xBFFF0026)
#define VI_ERROR_INV_MECH VI_STATUS(0xBFFF0027)
#define VI_ERROR_HNDLR_NINSTALLED VI_STATUS(0xBFFF0028)
#define VI_ERROR_NENABLED VI_STATUS(0xBFFF002F)
#define VI_ERROR_ALLOC VI_STATUS(0xBFFF003C)
#define VI_ERROR_INV_MASK VI_STATUS(0xBFFF003D)
#define VI_ERROR_IO VI_STATUS(0xBFFF003E)
#define VI_ERROR_NSUP_OPER VI_STATUS(0xBFFF0067)
#define VI_ERROR_INV_PARAMETER VI_STATUS(0xBFFF0078)
#define VI_ERROR_INV_SIZE VI_STATUS(0xBFFF007B)
#define VI_ERROR_USER_BUF VI_STATUS(0xBFFF0071)

/* Attributes */
#define VI_ATTR_RSRC_NAME ((ViAttr)0xBFFF0002UL)
#define VI_ATTR_TMO_VALUE ((ViAttr)0x3FFF001AUL)
#define VI_ATTR_RD_BUF_OPER_MODE ((ViAttr)0x3FFF002AUL)
#define VI_ATTR_WR_BUF_OPER_MODE ((ViAttr)0x3FFF002DUL)
#define VI_ATTR_RD_BUF_SIZE ((ViAttr)0x3FFF002BUL)
#define VI_ATTR_WR_BUF_SIZE ((ViAttr)0x3FFF002EUL)
#define VI_ATTR_INTF_TYPE ((ViAttr)0x3FFF0171UL)
#define VI_ATTR_INTF_NUM ((ViAttr)0x3FFF0176UL)
#define VI_ATTR_MAX_QUEUE_LENGTH ((ViAttr)0x3FFF0005UL)
#define VI_ATTR_EVENT_TYPE ((ViAttr)0x3FFF4010UL)

/* Size of the buffer that receives VI_ATTR_RSRC_NAME. */
#define VI_FIND_BUFLEN 256

/* Interface types (VI_ATTR_INTF_TYPE) */
#define VI_INTF_GPIB 1
#define VI_INTF_VXI 2
#define VI_INTF_GPIB_VXI 3
#define VI_INTF_ASRL 4
#define VI_INTF_PXI 5
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

/* Buffer operation modes */
#define VI_FLUSH_ON_ACCESS 1
#define VI_FLUSH_WHEN_FULL 2
#define VI_FLUSH_DISABLE 3

/* viSetBuf masks */
#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32

/* Time-outs (milliseconds) */
#define VI_TMO_IMMEDIATE 0UL
#define VI_TMO_INFINITE 0xFFFFFFFFUL

/* Access modes */
#define VI_NO_LOCK 0
#define VI_EXCLUSIVE_LOCK 1
#define VI_SHARED_LOCK 2
#define VI_LOAD_CONFIG 4

/* Events and mechanisms */
#define VI_EVENT_SERVICE_REQ ((ViEventType)0x3FFF200BUL)
#define VI_ALL_ENABLED_EVENTS ((ViEventType)0x3FFF7FFFUL)
#define VI_QUEUE 1
#define VI_HNDLR 2
#define VI_SUSPEND_HNDLR 4
#define VI_ALL_MECH 0xFFFF

ViStatus viOpenDefaultRM(ViSession *rmSession);
ViStatus viOpen(ViSession rmSession, ViConstRsrc resourceName, ViAccessMode accessMode,
                ViUInt32 openTimeout, ViSession *vi);
ViStatus viClose(ViObject vi);

ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void *attrValue);
ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue);
ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size);

ViStatus viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism,
                       ViEventFilter context);
ViStatus viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism);
ViStatus viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism);
/* Waits at most timeout milliseconds for an event of inEventType queued on
 * vi; outEventType and outContext may be VI_NULL. */
ViStatus viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout,
                       ViEventType *outEventType, ViEvent *outContext);

ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount);
ViStatus viBufWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount);
ViStatus viRead(ViSession vi, ViBuf buf, ViUInt32 count, ViUInt32 *retCount);
ViStatus viReadSTB(ViSession vi, ViUInt16 *status);

/* Text for a status code into desc (at least 256 bytes). Unknown codes get a
 * generic text and VI_WARN_UNKNOWN_STATUS. */
#define VI_WARN_UNKNOWN_STATUS VI_STATUS(0x3FFF0085)
ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]);

/* Stand-in extension: queues an event on a session as a device would (for
 * tests; no device here raises one by itself). Fails with VI_ERROR_NENABLED
 * when the event is not enabled for the queue. */
ViStatus viStandInQueueEvent(ViSession vi, ViEventType eventType);

#ifdef __cplusplus
}
#endif

#endif /* VISA_H */
