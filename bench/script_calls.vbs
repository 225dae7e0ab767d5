' script_calls.vbs - what a late-bound call from VBScript costs on the
' component, against the same call on an object of the system's own: a loop
' of GetNumberOfItems on Kelvaron.Programs beside the same loop on
' Scripting.Dictionary's Count, in one run of the script host.
'
' Usage:  cscript //nologo script_calls.vbs [CALLS [ROUNDS [alone]]]
'
' Each round times CALLS calls (100,000 unless given) on each object, the
' two loops in turn; the fastest round of each counts, as the one least
' disturbed by the rest of the machine. Prints both times and the ratio of
' the component's to the dictionary's. Exit code 0 when the ratio is at most
' 1.2, 1 when it is more, 2 when an object cannot be made. With "alone" it
' times the component's loop only and prints "component SECONDS", for a
' comparison that the caller makes (in and out of process).
Option Explicit

Const TARGET_RATIO = 1.2
Const SECONDS_A_DAY = 86400

Dim calls, rounds
calls = 100000
rounds = 5
If WScript.Arguments.Count >= 1 Then calls = CLng(WScript.Arguments(0))
If WScript.Arguments.Count >= 2 Then rounds = CLng(WScript.Arguments(1))

' Seconds since started, across midnight too (Timer starts again at 0).
Function Elapsed(started)
  Elapsed = Timer - started
  If Elapsed < 0 Then Elapsed = Elapsed + SECONDS_A_DAY
End Function

' The two loops are alike but for the call, so that both pay the same for
' the loop itself.
Function TimeComponent(programs)
  Dim i, count, started
  started = Timer
  For i = 1 To calls
    count = programs.GetNumberOfItems
  Next
  TimeComponent = Elapsed(started)
End Function

Function TimeDictionary(dictionary)
  Dim i, count, started
  started = Timer
  For i = 1 To calls
    count = dictionary.Count
  Next
  TimeDictionary = Elapsed(started)
End Function

Function Make(progID)
  On Error Resume Next
  Set Make = CreateObject(progID)
  If Err.Number <> 0 Then
    WScript.Echo "script_calls.vbs: cannot create " & progID & ": error &H" & Hex(Err.Number) & _
      " " & Err.Description
    WScript.Quit 2
  End If
End Function

' Microseconds a call, with one decimal.
Function PerCall(seconds)
  PerCall = FormatNumber(seconds * 1000000 / calls, 1)
End Function

Dim programs, dictionary, round, component, system, best, bestSystem
Set programs = Make("Kelvaron.Programs")
If WScript.Arguments.Count >= 3 Then
  programs.Refresh
  best = -1
  For round = 1 To rounds
    component = TimeComponent(programs)
    If best < 0 Or component < best Then best = component
  Next
  WScript.Echo "component " & best
  WScript.Quit 0
End If
Set dictionary = Make("Scripting.Dictionary")
programs.Refresh
dictionary.Add "entry", programs.GetNumberOfItems

best = -1
bestSystem = -1
For round = 1 To rounds
  component = TimeComponent(programs)
  system = TimeDictionary(dictionary)
  If best < 0 Or component < best Then best = component
  If bestSystem < 0 Or system < bestSystem Then bestSystem = system
Next

WScript.Echo calls & " late-bound calls, fastest of " & rounds & " rounds:"
WScript.Echo "  Kelvaron.Programs.GetNumberOfItems  " & FormatNumber(best, 3) & " s  (" & _
  PerCall(best) & " us a call)"
WScript.Echo "  Scripting.Dictionary.Count          " & FormatNumber(bestSystem, 3) & " s  (" & _
  PerCall(bestSystem) & " us a call)"
If bestSystem <= 0 Then
  WScript.Echo "  the dictionary's loop took no measurable time; give more CALLS"
  WScript.Quit 2
End If
Dim ratio
ratio = best / bestSystem
If ratio <= TARGET_RATIO Then
  WScript.Echo "  ratio " & FormatNumber(ratio, 2) & " x  (target at most " & TARGET_RATIO & ")  PASS"
  WScript.Quit 0
End If
WScript.Echo "  ratio " & FormatNumber(ratio, 2) & " x  (target at most " & TARGET_RATIO & ")  MISS"
WScript.Quit 1
