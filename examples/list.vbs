' list.vbs - lists the running programs and their heap figures through the
' Kelvaron component.
'
' Usage:  cscript //nologo list.vbs
'
' One line for each program, in the component's own order: its index, its
' process id, the bytes held in heap blocks that are in use, the bytes of all
' heap blocks, each in bytes, kilobytes and megabytes, and its executable
' name. The bytes are exact (GetItemUsedBytes and GetItemTotalBytes of
' IPrograms2 give them as doubles, whole up to 2^53). The
' component gives kilobytes and megabytes in hundredths (units 1 and 2 of
' GetItemKelvaron and GetItemMemAvail); they are shown here with two
' decimals, so 1.50 KB stands for 1,536 bytes.
'
' Kelvaron.DLL must be registered first (once, as an administrator):
'   regsvr32 Kelvaron.DLL
Option Explicit

' The units of GetItemKelvaron and GetItemMemAvail.
Const UNIT_KB = 1   ' hundredths of a kilobyte
Const UNIT_MB = 2   ' hundredths of a megabyte

' Exit codes: 0 listed, 2 the component failed, 64 wrong usage.
Const EXIT_FAILED = 2
Const EXIT_USAGE = 64

' Prints what failed, with the error as the component or the script host
' gave it, and ends the script.
Sub Fail(action, number, description)
  WScript.Echo "list.vbs: " & action & " failed: error &H" & Hex(number) & _
    " " & description
  WScript.Quit EXIT_FAILED
End Sub

Function CreatePrograms()
  On Error Resume Next
  Set CreatePrograms = CreateObject("Kelvaron.Programs")
  If Err.Number <> 0 Then
    Fail "Creating ""Kelvaron.Programs"" (is Kelvaron.DLL registered? regsvr32 Kelvaron.DLL)", _
      Err.Number, Err.Description
  End If
End Function

Sub Refresh(programs)
  On Error Resume Next
  programs.Refresh
  If Err.Number <> 0 Then Fail "Refresh", Err.Number, Err.Description
End Sub

Function CountPrograms(programs)
  On Error Resume Next
  CountPrograms = programs.GetNumberOfItems
  If Err.Number <> 0 Then Fail "GetNumberOfItems", Err.Number, Err.Description
End Function

Function ProgramName(programs, index)
  On Error Resume Next
  ProgramName = programs.GetName(index)
  If Err.Number <> 0 Then Fail "GetName(" & index & ")", Err.Number, Err.Description
End Function

' The bytes in use (inUse True) or of all blocks, in the given unit.
Function Figure(programs, index, inUse, unit)
  On Error Resume Next
  If inUse Then
    Figure = programs.GetItemKelvaron(index, unit)
    If Err.Number <> 0 Then Fail "GetItemKelvaron(" & index & ")", Err.Number, Err.Description
  Else
    Figure = programs.GetItemMemAvail(index, unit)
    If Err.Number <> 0 Then Fail "GetItemMemAvail(" & index & ")", Err.Number, Err.Description
  End If
End Function

' The exact bytes in use (inUse True) or of all blocks.
Function ExactBytes(programs, index, inUse)
  On Error Resume Next
  If inUse Then
    ExactBytes = programs.GetItemUsedBytes(index)
    If Err.Number <> 0 Then Fail "GetItemUsedBytes(" & index & ")", Err.Number, Err.Description
  Else
    ExactBytes = programs.GetItemTotalBytes(index)
    If Err.Number <> 0 Then Fail "GetItemTotalBytes(" & index & ")", Err.Number, Err.Description
  End If
End Function

Function ProcessId(programs, index)
  On Error Resume Next
  ProcessId = programs.GetItemProcessId(index)
  If Err.Number <> 0 Then Fail "GetItemProcessId(" & index & ")", Err.Number, Err.Description
End Function

' Hundredths as a number with two decimals: 150 gives "1.50".
Function Hundredths(value)
  Hundredths = CStr(value \ 100) & "." & Right("0" & CStr(value Mod 100), 2)
End Function

Function PadLeft(text, width)
  If Len(text) >= width Then
    PadLeft = text
  Else
    PadLeft = Space(width - Len(text)) & text
  End If
End Function

' One figure in its three units, as three columns.
Function ThreeUnits(programs, index, inUse)
  ThreeUnits = PadLeft(CStr(ExactBytes(programs, index, inUse)), 12) & _
    PadLeft(Hundredths(Figure(programs, index, inUse, UNIT_KB)), 12) & _
    PadLeft(Hundredths(Figure(programs, index, inUse, UNIT_MB)), 10)
End Function

If WScript.Arguments.Count <> 0 Then
  WScript.Echo "Usage: cscript //nologo list.vbs"
  WScript.Quit EXIT_USAGE
End If

Dim programs, count, index
Set programs = CreatePrograms()
Refresh programs
count = CountPrograms(programs)

WScript.Echo PadLeft("Index", 5) & PadLeft("PID", 8) & _
  PadLeft("In use (B)", 12) & PadLeft("(KB)", 12) & PadLeft("(MB)", 10) & _
  PadLeft("All (B)", 12) & PadLeft("(KB)", 12) & PadLeft("(MB)", 10) & "  Name"
For index = 0 To count - 1
  WScript.Echo PadLeft(CStr(index), 5) & PadLeft(CStr(ProcessId(programs, index)), 8) & _
    ThreeUnits(programs, index, True) & ThreeUnits(programs, index, False) & _
    "  " & ProgramName(programs, index)
Next
WScript.Echo count & " programs"
