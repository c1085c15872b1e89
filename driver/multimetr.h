/* Public interface of the multimetr driver: an IviDmm specific driver for
 * the simulated multimeter. Attribute ids, value names, status codes and the
 * C-callable functions. C-compatible. */
#ifndef MULTIMETR_H
#define MULTIMETR_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- attribute ids, values and status codes ---- */
/* ---- end of attribute ids, values and status codes ---- */

/* ---- public functions ---- */
/* ---- end of public functions ---- */

#ifdef __cplusplus
}
#endif

#endif /* MULTIMETR_H */
