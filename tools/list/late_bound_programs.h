// A Programs object called as a script calls it: every method late-bound,
// its member id asked for by name, its arguments and result in variants.
#pragma once

#include <string>

#include "base/interface_ref.h"
#include "platform/automation/dispatch.h"
#include "platform/types.h"

namespace kelvaron::tools {

class LateBoundPrograms {
 public:
  // Takes over one reference to object.
  explicit LateBoundPrograms(platform::IDispatch* object) : object_(object) {}
  LateBoundPrograms(const LateBoundPrograms&) = delete;
  LateBoundPrograms& operator=(const LateBoundPrograms&) = delete;

  platform::HRESULT Refresh();
  platform::HRESULT GetNumberOfItems(platform::LONG& count);
  // The name as text in codePage.
  platform::HRESULT GetName(platform::LONG index, platform::UINT codePage, std::string& name);
  platform::HRESULT GetItemKelvaron(platform::LONG index, platform::LONG flags,
                                    platform::LONG& figure);
  platform::HRESULT GetItemMemAvail(platform::LONG index, platform::LONG flags,
                                    platform::LONG& figure);
  platform::HRESULT GetItemProcessId(platform::LONG index, platform::LONG& processId);
  platform::HRESULT GetItemUsedBytes(platform::LONG index, double& bytes);
  platform::HRESULT GetItemTotalBytes(platform::LONG index, double& bytes);
  platform::HRESULT SetInteraction(const std::string& passPhrase);
  platform::HRESULT TerminateProgram(const std::string& name);

 private:
  // Calls the method of that name with the arguments in the order the
  // method declares them; result receives its value (VT_EMPTY when none).
  // A failure that the platform reports as an exception gives the method's
  // own result code.
  platform::HRESULT Call(const char16_t* method, platform::VARIANT* arguments, platform::UINT count,
                         platform::VARIANT& result);
  // Calls a method of one string argument whose value is not used.
  platform::HRESULT CallWithText(const char16_t* method, const std::string& text);
  platform::HRESULT CallForLong(const char16_t* method, platform::VARIANT* arguments,
                                platform::UINT count, platform::LONG& value);
  platform::HRESULT CallForDouble(const char16_t* method, platform::LONG index, double& value);

  base::InterfaceRef<platform::IDispatch> object_;
};

}  // namespace kelvaron::tools
