// Recording a class in the component categories, through the platform's
// categories manager, which each call makes afresh and gives back.
#pragma once

#include "platform/automation/guid.h"
#include "platform/types.h"
#include "registration/script_mode.h"
#include "server/class_table.h"

namespace kelvaron::component_registration {

// The component categories that the module's exports record Programs in,
// in the order of registration and of removal:
// {7DD95802-9882-11CF-9FA9-00AA006C42C4} and
// {7DD95801-9882-11CF-9FA9-00AA006C42C4}.
inline constexpr platform::GUID kProgramsCategories[] = {
    {0x7DD95802, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}},
    {0x7DD95801, 0x9882, 0x11CF, {0x9F, 0xA9, 0x00, 0xAA, 0x00, 0x6C, 0x42, 0xC4}}};

// Records (or in unregistration removes) each category of list for the
// class. S_OK when there is no list or no categories manager; in
// registration the failure of a category call, which stops the rest.
platform::HRESULT UpdateClassCategories(const platform::CLSID& classId,
                                        const server::CategoryMapEntry* list,
                                        registration::ScriptMode mode);

// The class as implementing, or no longer implementing, one category. The
// failure to make the manager, else the manager's result.
platform::HRESULT AddImplementedCategory(const platform::CLSID& classId,
                                         const platform::GUID& categoryId);
platform::HRESULT RemoveImplementedCategory(const platform::CLSID& classId,
                                            const platform::GUID& categoryId);

}  // namespace kelvaron::component_registration
