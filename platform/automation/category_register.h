// ICatRegister, the component categories manager's interface for writing
// categories and the categories that classes implement or require, with the
// platform's method order, and the ids of the manager's class and interface.
// Windows declares CATEGORYINFO and the ids at global scope; ours live in
// this namespace, so the two can stand side by side.
#pragma once

#include "platform/automation/automation_types.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

using CATID = GUID;

// {0002E005-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_StdComponentCategoriesMgr = {
    0x0002E005, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E012-0000-0000-C000-000000000046}
inline constexpr IID IID_ICatRegister = {
    0x0002E012, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A category's description in one locale.
struct CATEGORYINFO {
  CATID catid;
  LCID lcid;
  OLECHAR szDescription[128];
};
static_assert(sizeof(CATEGORYINFO) == 276);

struct ICatRegister : public IUnknown {
  virtual HRESULT KELVARON_STDCALL RegisterCategories(ULONG cCategories,
                                                      CATEGORYINFO rgCategoryInfo[]) = 0;
  virtual HRESULT KELVARON_STDCALL UnRegisterCategories(ULONG cCategories, CATID rgcatid[]) = 0;
  virtual HRESULT KELVARON_STDCALL RegisterClassImplCategories(const CLSID& rclsid,
                                                               ULONG cCategories,
                                                               CATID rgcatid[]) = 0;
  virtual HRESULT KELVARON_STDCALL UnRegisterClassImplCategories(const CLSID& rclsid,
                                                                 ULONG cCategories,
                                                                 CATID rgcatid[]) = 0;
  virtual HRESULT KELVARON_STDCALL RegisterClassReqCategories(const CLSID& rclsid,
                                                              ULONG cCategories,
                                                              CATID rgcatid[]) = 0;
  virtual HRESULT KELVARON_STDCALL UnRegisterClassReqCategories(const CLSID& rclsid,
                                                                ULONG cCategories,
                                                                CATID rgcatid[]) = 0;
};

}  // namespace kelvaron::platform
