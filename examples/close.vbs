' close.vbs - closes every running program of a given executable name
' through the Kelvaron component.
'
' Usage:  cscript //nologo close.vbs NAME [/silent]
'
'   NAME     the executable name, such as notepad.exe; case does not matter.
'   /silent  read the pass phrase of silent mode from the first line of
'            standard input, and close without asking:
'              cscript //nologo close.vbs notepad.exe /silent < phrase.txt
'            The phrase is never given on the command line, where every
'            user of the machine could read it. A wrong phrase leaves the
'            component asking, as without /silent.
'
' Without /silent the component asks first, in a warning box for each
' program of that name: Yes closes that program, No keeps it running.
'
' Exit codes: 0 every program of that name was closed or kept as answered;
' 1 no program of that name was running, or none could be closed; 2 the
' component failed; 64 wrong usage.
'
' Kelvaron.DLL must be registered first (once, as an administrator):
'   regsvr32 Kelvaron.DLL
Option Explicit

Const EXIT_NONE_CLOSED = 1
Const EXIT_FAILED = 2
Const EXIT_USAGE = 64
' TerminateProgram's result when no program of the name was closed.
Const E_FAIL = &H80004005

' Prints what failed, with the error as the component or the script host
' gave it, and ends the script.
Sub Fail(action, number, description)
  WScript.Echo "close.vbs: " & action & " failed: error &H" & Hex(number) & _
    " " & description
  WScript.Quit EXIT_FAILED
End Sub

Sub Usage()
  WScript.Echo "Usage: cscript //nologo close.vbs NAME [/silent]"
  WScript.Echo "  /silent reads the pass phrase from standard input."
  WScript.Quit EXIT_USAGE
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

' The first line of standard input; empty when there is none. A host
' without standard input (wscript.exe, which runs scripts in windows) ends
' the script here, before anything is closed.
Function ReadPassPhrase()
  On Error Resume Next
  Dim input
  Set input = WScript.StdIn
  If Err.Number = 0 Then
    If input.AtEndOfStream Then
      ReadPassPhrase = ""
    Else
      ReadPassPhrase = input.ReadLine
    End If
  End If
  If Err.Number <> 0 Then
    Fail "Reading the pass phrase from standard input (run the script with cscript)", _
      Err.Number, Err.Description
  End If
End Function

Sub SetInteraction(programs, text)
  On Error Resume Next
  programs.SetInteraction text
  If Err.Number <> 0 Then Fail "SetInteraction", Err.Number, Err.Description
End Sub

' True when at least one program was closed or declined, False when none
' of that name could be closed.
Function TerminateProgram(programs, name)
  On Error Resume Next
  programs.TerminateProgram name
  If Err.Number = 0 Then
    TerminateProgram = True
  ElseIf Err.Number = E_FAIL Then
    TerminateProgram = False
  Else
    Fail "TerminateProgram", Err.Number, Err.Description
  End If
End Function

' The arguments: one name, and /silent (in any case) anywhere.
Dim silent, name, index, argument
silent = False
name = Empty
For index = 0 To WScript.Arguments.Count - 1
  argument = WScript.Arguments(index)
  If LCase(argument) = "/silent" Then
    silent = True
  ElseIf Left(argument, 1) = "/" Or Not IsEmpty(name) Then
    Usage
  Else
    name = argument
  End If
Next
If IsEmpty(name) Then Usage

Dim phrase, programs
If silent Then phrase = ReadPassPhrase()
Set programs = CreatePrograms()
If silent Then SetInteraction programs, phrase
Refresh programs

If TerminateProgram(programs, name) Then
  WScript.Echo "Done: the programs named " & name & _
    " were closed, or kept where the warning was answered No."
Else
  WScript.Echo "Not closed: no program named " & name & _
    " is running, or none could be closed."
  WScript.Quit EXIT_NONE_CLOSED
End If
