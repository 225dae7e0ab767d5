// All of the platform's OLE Automation declarations that the system uses.
#pragma once

#include "platform/automation/automation_results.h"
#include "platform/automation/automation_types.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/dispatch_parameters.h"
#include "platform/automation/guid.h"
#include "platform/automation/safe_array.h"
#include "platform/automation/type_comp.h"
#include "platform/automation/type_descriptions.h"
#include "platform/automation/type_info.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/type_library.h"
#include "platform/automation/unknown.h"
#include "platform/automation/var_type.h"
#include "platform/automation/variant.h"
