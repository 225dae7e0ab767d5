/* The C client: the generated header's slots and names, nothing of ours. */
#define COBJMACROS
#include <windows.h>

#include <ole2.h>

/* After the platform's headers, so that of the identifiers only the
   generated header's are defined here. */
#include <initguid.h>

#include <Kelvaron.h>

#include "idl_client.h"

static const IID kNoInterface = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

static void TakeText(BSTR text, KelvaronAnswer* answer) {
  UINT i = 0;
  const UINT length = SysStringLen(text);
  for (; i < length && i + 1 < sizeof answer->text; ++i) answer->text[i] = (char)text[i];
  answer->text[i] = '\0';
  SysFreeString(text);
}

/* Calls method m of the table through its slot. */
static void CallEarly(IPrograms2* programs, int m, LONG index, BSTR name, KelvaronAnswer* answer) {
  BSTR text = NULL;
  switch (m) {
    case 0:
      answer->result = IPrograms2_GetNumberOfItems(programs, &answer->number);
      break;
    case 1:
      answer->result = IPrograms2_GetItemKelvaron(programs, index, 0, &answer->number);
      break;
    case 2:
      answer->result = IPrograms2_Refresh(programs);
      break;
    case 3:
      answer->result = IPrograms2_GetName(programs, index, &text);
      TakeText(text, answer);
      break;
    case 4:
      answer->result = IPrograms2_GetItemMemAvail(programs, index, 0, &answer->number);
      break;
    case 5:
      answer->result = IPrograms2_TerminateProgram(programs, name);
      break;
    case 6:
      answer->result = IPrograms2_SetInteraction(programs, name);
      break;
    case 7:
      answer->result = IPrograms2_GetItemProcessId(programs, index, &answer->number);
      break;
    case 8:
      answer->result = IPrograms2_GetItemUsedBytes(programs, index, &answer->figure);
      break;
    default:
      answer->result = IPrograms2_GetItemTotalBytes(programs, index, &answer->figure);
      break;
  }
}

/* Calls method m by its name, with the arguments that CallEarly passes. */
static HRESULT CallLate(IDispatch* dispatch, const KelvaronMethod* method, LONG index, BSTR name,
                        KelvaronAnswer* answer) {
  LPOLESTR names[1];
  DISPID id = DISPID_UNKNOWN;
  VARIANT arguments[2];
  DISPPARAMS parameters;
  VARIANT result;
  EXCEPINFO exception;
  UINT failed = 0;
  HRESULT found;
  names[0] = (LPOLESTR)method->name;
  found = IDispatch_GetIDsOfNames(dispatch, &kNoInterface, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(found)) return found;
  answer->member = id;
  VariantInit(&arguments[0]);
  VariantInit(&arguments[1]);
  VariantInit(&result);
  ZeroMemory(&exception, sizeof exception);
  parameters.rgvarg = arguments;
  parameters.rgdispidNamedArgs = NULL;
  parameters.cNamedArgs = 0;
  /* Last first: the unit before the index. */
  switch (method->arguments) {
    case kText:
      arguments[0].vt = VT_BSTR;
      arguments[0].bstrVal = name;
      parameters.cArgs = 1;
      break;
    case kIndexAndUnit:
      arguments[0].vt = VT_I4;
      arguments[0].lVal = 0;
      arguments[1].vt = VT_I4;
      arguments[1].lVal = index;
      parameters.cArgs = 2;
      break;
    case kIndex:
      arguments[0].vt = VT_I4;
      arguments[0].lVal = index;
      parameters.cArgs = 1;
      break;
    default:
      parameters.cArgs = 0;
      break;
  }
  answer->result = IDispatch_Invoke(dispatch, id, &kNoInterface, LOCALE_USER_DEFAULT,
                                    DISPATCH_METHOD, &parameters, &result, &exception, &failed);
  if (answer->result == DISP_E_EXCEPTION) answer->result = exception.scode;
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (result.vt == VT_I4) answer->number = result.lVal;
  if (result.vt == VT_R8) answer->figure = result.dblVal;
  if (result.vt == VT_BSTR) {
    TakeText(result.bstrVal, answer);
    result.vt = VT_EMPTY;
  }
  (void)VariantClear(&result);
  return S_OK;
}

/* The place of Refresh in the table of methods. */
enum { kRefreshSlot = 2 };

HRESULT CallEveryMethodBothWays(DWORD context, const KelvaronMethod methods[kKelvaronMethods],
                                const wchar_t* text, LONG room, LONG* records,
                                KelvaronAnswers* answers) {
  IPrograms2* programs = NULL;
  IDispatch* dispatch = NULL;
  BSTR argument = NULL;
  HRESULT hr;
  LONG index;
  int m;
  *records = 0;
  hr = CoCreateInstance(&CLSID_Programs, NULL, context, &IID_IPrograms2, (void**)&programs);
  if (FAILED(hr)) return hr;
  /* The header declares IUnknown's methods as the description's base gives
     them: the interface id by a plain pointer. */
  hr = IPrograms2_QueryInterface(programs, (GUID*)&IID_IDispatch, (void**)&dispatch);
  argument = SysAllocString(text);
  if (SUCCEEDED(hr) && argument == NULL) hr = E_OUTOFMEMORY;
  /* Refresh (slot 2) takes a new snapshot, and other programs start and end
     meanwhile: it is called both ways once, before the count is taken, so
     that every index below reads the one list that the last call left. */
  if (SUCCEEDED(hr)) {
    ZeroMemory(&answers[kRefreshSlot], sizeof answers[kRefreshSlot]);
    CallEarly(programs, kRefreshSlot, 0, argument, &answers[kRefreshSlot].early);
    hr = CallLate(dispatch, &methods[kRefreshSlot], 0, argument, &answers[kRefreshSlot].late);
  }
  if (SUCCEEDED(hr)) hr = IPrograms2_GetNumberOfItems(programs, records);
  for (index = 0; index <= *records && index < room && SUCCEEDED(hr); ++index) {
    for (m = 0; m < kKelvaronMethods && SUCCEEDED(hr); ++m) {
      KelvaronAnswers* answer = &answers[index * kKelvaronMethods + m];
      if (m == kRefreshSlot) {
        if (index > 0) *answer = answers[kRefreshSlot];
        continue;
      }
      ZeroMemory(answer, sizeof *answer);
      CallEarly(programs, m, index, argument, &answer->early);
      hr = CallLate(dispatch, &methods[m], index, argument, &answer->late);
    }
  }
  SysFreeString(argument);
  if (dispatch != NULL) IDispatch_Release(dispatch);
  IPrograms2_Release(programs);
  return hr;
}
