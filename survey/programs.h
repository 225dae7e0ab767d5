// A Programs object: the list of running programs that its last Refresh
// found, the queries by index, the closing of programs by name and the
// switch between confirmation and silent mode.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "survey/program_list.h"

namespace kelvaron::survey {

using platform::BSTR;
using platform::HRESULT;

// InteractionMode holds this value in silent mode; any other means that
// every program is confirmed by the user before it is closed.
constexpr LONG SilentModeMarker = 0x534C4E54;
constexpr LONG kConfirmationMode = 0;

class Programs {
 public:
  Programs() = default;
  ~Programs() { Clear(); }
  Programs(const Programs&) = delete;
  Programs& operator=(const Programs&) = delete;

  HRESULT GetNumberOfItems(LONG* Count);
  HRESULT GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage);
  HRESULT Refresh();
  HRESULT GetName(LONG Index, BSTR* Name);
  HRESULT GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc);
  HRESULT TerminateProgram(BSTR Name);
  HRESULT SetInteraction(BSTR Interaction);
  HRESULT GetItemProcessId(LONG Index, LONG* ProcessId);
  // The figures in bytes, whole: a double holds every count up to 2^53.
  HRESULT GetItemUsedBytes(LONG Index, double* Bytes);
  HRESULT GetItemTotalBytes(LONG Index, double* Bytes);

  // The process id of the record at Index, 0 when there is none.
  DWORD ProcessIdAt(LONG Index) const {
    const ProgramRecord* record = Records.FindByIndex(Index);
    return record == nullptr ? 0 : record->ProcessId;
  }

  // Frees the records; the frame calls this before the object's memory goes.
  void Clear() { Records.Clear(); }

 private:
  HRESULT Survey();
  HRESULT CloseMatchingProgram(const ProgramRecord& record);
  // One of a record's figures, in bytes, for GetItemUsedBytes and
  // GetItemTotalBytes.
  HRESULT ExactFigure(LONG Index, std::uint64_t ProgramRecord::*figure, double* Bytes) const;

  LONG InteractionMode = kConfirmationMode;
  ProgramList Records;
};

}  // namespace kelvaron::survey
