/*
 * Defines the table, whose records take their values from ParameterOverride's member initializers.
 */
#include "bridges/rtas/ParameterOverrideTable.h"

ParameterOverride parameterOverrideTable[parameterOverrideCount];
