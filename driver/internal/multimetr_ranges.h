/* The driver's range tables: the constant tables of legal values, coercions
 * and instrument words, and the choice of the RANGE table by measurement
 * function. Internal to the driver. */
#ifndef MULTIMETR_RANGES_H
#define MULTIMETR_RANGES_H

#include "ivi_engine.h"

/* Tables attached to attributes when they are created. */
extern const IviRangeTable multimetrAttrFunction_RangeTable;
extern const IviRangeTable multimetrAttrTriggerSource_RangeTable;
extern const IviRangeTable multimetrAttrACMinFreq_RangeTable;
extern const IviRangeTable multimetrAttrACMaxFreq_RangeTable;
extern const IviRangeTable multimetrAttrFreqVoltageRange_RangeTable;
extern const IviRangeTable multimetrAttrTempTransducerType_RangeTable;
extern const IviRangeTable multimetrAttrTempTcType_RangeTable;
extern const IviRangeTable multimetrAttrTempTcRefJuncType_RangeTable;
extern const IviRangeTable multimetrAttrTempTcFixedRefJunc_RangeTable;
extern const IviRangeTable multimetrAttrTempRTDAlpha_RangeTable;
extern const IviRangeTable multimetrAttrTempRTDRes_RangeTable;
extern const IviRangeTable multimetrAttrTempThermistorRes_RangeTable;
extern const IviRangeTable multimetrAttrAutoZero_RangeTable;
extern const IviRangeTable multimetrAttrPowerlineFreq_RangeTable;
extern const IviRangeTable multimetrAttrSampleCount_RangeTable;
extern const IviRangeTable multimetrAttrSampleTrigger_RangeTable;
extern const IviRangeTable multimetrAttrSampleInterval_RangeTable;
extern const IviRangeTable multimetrAttrTriggerCount_RangeTable;
extern const IviRangeTable multimetrAttrTriggerDelay_RangeTable;
extern const IviRangeTable multimetrAttrTriggerSlope_RangeTable;
extern const IviRangeTable multimetrAttrMeasCompleteDest_RangeTable;

/* The RANGE tables, one of which the range's range-table callback returns. */
extern const IviRangeTable multimetrAttrRange_DCVoltsRangeTable;
extern const IviRangeTable multimetrAttrRange_ACVoltsRangeTable;
extern const IviRangeTable multimetrAttrRange_DCCurrentRangeTable;
extern const IviRangeTable multimetrAttrRange_ACCurrentRangeTable;
extern const IviRangeTable multimetrAttrRange_ResistanceRangeTable;
extern const IviRangeTable multimetrAttrRange_FrequencyRangeTable;
extern const IviRangeTable multimetrAttrRange_PeriodRangeTable;
extern const IviRangeTable multimetrAttrRange_TemperatureRangeTable;

/* Resolution as a fraction of the range; scaled by the present range into
 * the session's run-time resolution table. */
extern const IviRangeTable multimetrAttrResolutionAbsolute_RelativeRangeTable;

/* The RANGE table of a measurement function, VI_NULL for a function that has
 * none (102, 103 and every value outside the function table). */
IviRangeTablePtr multimetr_RangeTableForFunction(ViInt32 function);

#endif /* MULTIMETR_RANGES_H */
