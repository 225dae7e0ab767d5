' close.vbs - closes every running program of a given executable name
' through the Kelvaron component, and says how many were running before and
' how many are left.
'
' Usage:  cscript //nologo close.vbs NAME [/silent | /phrase-file:PATH]
'
'   NAME               the executable name, such as notepad.exe; case does
'                      not matter.
'   /silent            read the pass phrase of silent mode from the first
'                      line of standard input, and close without asking:
'                        cscript //nologo close.vbs notepad.exe /silent < phrase.txt
'   /phrase-file:PATH  read the pass phrase from the first line of the file
'                      PATH, and close without asking (implies /silent). For
'                      script hosts that give scripts no standard input, as
'                      Wine's cscript:
'                        cscript //nologo close.vbs notepad.exe /phrase-file:C:\jobs\phrase.txt
'
' The phrase itself is never given on the command line, where every user of
' the machine could read it; keep its file readable by its owner alone. A
' phrase that does not match the setting leaves the component asking, as
' without /silent.
'
' Without a phrase the component asks first, in a warning box for each
' program of that name: Yes closes that program, No keeps it running. Where
' no box can be shown (a session without a display) the answer is No.
'
' The script counts the programs of that name through the component before
' the close and again after it, and ends with one line:
'   close.vbs: NAME: N running before, M left
' A program that was made to end needs a moment to be gone, so the count
' after the close is taken again while it falls, for at most two seconds.
' When NAME is the script host's own (cscript.exe), the host counts among
' them: the component never closes the process that calls it.
'
' Exit codes: 0 every program of that name was closed; 1 no program of that
' name was running, or none could be closed (and none is left); 2 the
' component or the script host failed; 3 some are left (declined, or not
' ended); 64 wrong usage.
'
' Kelvaron.DLL must be registered first (once, as an administrator), the DLL
' of the script host's bitness: on x64 Windows system32\cscript.exe is the
' 64-bit host and SysWOW64\cscript.exe the 32-bit one.
'   regsvr32 Kelvaron.DLL
Option Explicit

Const EXIT_NONE_CLOSED = 1
Const EXIT_FAILED = 2
Const EXIT_SOME_LEFT = 3
Const EXIT_USAGE = 64
' TerminateProgram's result when no program of the name was closed.
Const E_FAIL = &H80004005
Const PHRASE_FILE_SWITCH = "/phrase-file:"
' How long the count after the close may wait for ended programs to go,
' and the pause between two counts, in seconds.
Const LONGEST_ENDING_WAIT = 2
Const ENDING_POLL = 0.02
Const SECONDS_A_DAY = 86400

' Prints what failed, with the error as the component or the script host
' gave it, and ends the script.
Sub Fail(action, number, description)
  WScript.Echo "close.vbs: " & action & " failed: error &H" & Hex(number) & _
    " " & description
  WScript.Quit EXIT_FAILED
End Sub

Sub Usage()
  WScript.Echo "Usage: cscript //nologo close.vbs NAME [/silent | /phrase-file:PATH]"
  WScript.Echo "  /silent reads the pass phrase from standard input;"
  WScript.Echo "  /phrase-file:PATH reads it from the first line of the file PATH."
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

' The first line of a text stream; empty when it holds none.
Function FirstLine(stream)
  If stream.AtEndOfStream Then
    FirstLine = ""
  Else
    FirstLine = stream.ReadLine
  End If
End Function

' The first line of standard input. A host without standard input
' (wscript.exe, which runs scripts in windows, or Wine's cscript) ends the
' script here, before anything is closed.
Function ReadPassPhraseFromInput()
  On Error Resume Next
  Dim input
  Set input = WScript.StdIn
  If Err.Number = 0 Then ReadPassPhraseFromInput = FirstLine(input)
  If Err.Number <> 0 Then
    Fail "Reading the pass phrase from standard input (this script host gives scripts " & _
      "none: run the script with cscript, or name a file that holds the phrase with " & _
      PHRASE_FILE_SWITCH & "PATH)", Err.Number, Err.Description
  End If
End Function

' The first line of the file at path, read as text in the system's code
' page, as standard input is.
Function ReadPassPhraseFromFile(path)
  On Error Resume Next
  Const FOR_READING = 1
  Dim files, stream
  Set files = CreateObject("Scripting.FileSystemObject")
  If Err.Number = 0 Then Set stream = files.OpenTextFile(path, FOR_READING)
  If Err.Number = 0 Then ReadPassPhraseFromFile = FirstLine(stream)
  If Err.Number <> 0 Then
    Fail "Reading the pass phrase from the file " & path, Err.Number, Err.Description
  End If
  stream.Close
End Function

Sub SetInteraction(programs, text)
  On Error Resume Next
  programs.SetInteraction text
  If Err.Number <> 0 Then Fail "SetInteraction", Err.Number, Err.Description
End Sub

' The programs of the name in a new survey of the component, compared as the
' component compares them: case aside.
Function CountNamesakes(programs, name)
  On Error Resume Next
  Dim count, index, found
  programs.Refresh
  If Err.Number <> 0 Then Fail "Refresh", Err.Number, Err.Description
  count = programs.GetNumberOfItems
  If Err.Number <> 0 Then Fail "GetNumberOfItems", Err.Number, Err.Description
  ' The component answers a survey that failed with an empty list; the
  ' script's own host is always in a survey that worked.
  If count = 0 Then Fail "Refresh", E_FAIL, "the running programs could not be listed"
  found = 0
  For index = 0 To count - 1
    If StrComp(programs.GetName(index), name, vbTextCompare) = 0 Then found = found + 1
    If Err.Number <> 0 Then Fail "GetName(" & index & ")", Err.Number, Err.Description
  Next
  CountNamesakes = found
End Function

' Seconds since start, across midnight, when Timer starts again from 0.
Function SecondsSince(start)
  SecondsSince = Timer - start
  If SecondsSince < 0 Then SecondsSince = SecondsSince + SECONDS_A_DAY
End Function

' Waits a moment: with WScript.Sleep where the host has it, otherwise (Wine's
' cscript has none) by watching the clock.
Sub Pause(seconds)
  On Error Resume Next
  WScript.Sleep CLng(seconds * 1000)
  If Err.Number = 0 Then Exit Sub
  Dim start
  start = Timer
  Do While SecondsSince(start) < seconds
  Loop
End Sub

' The programs of the name left after the close. A declined program stays,
' so a count that did not fall will not fall later.
Function CountLeft(programs, name, before)
  Dim start, previous, remaining
  start = Timer
  previous = before
  Do
    remaining = CountNamesakes(programs, name)
    If remaining = 0 Or remaining >= previous Or SecondsSince(start) >= LONGEST_ENDING_WAIT Then Exit Do
    previous = remaining
    Pause ENDING_POLL
  Loop
  CountLeft = remaining
End Function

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

' The arguments: one name, and /silent or /phrase-file:PATH (either in any
' case) anywhere.
Dim silent, phraseFile, name, index, argument
silent = False
phraseFile = Empty
name = Empty
For index = 0 To WScript.Arguments.Count - 1
  argument = WScript.Arguments(index)
  If LCase(argument) = "/silent" Then
    silent = True
  ElseIf LCase(Left(argument, Len(PHRASE_FILE_SWITCH))) = PHRASE_FILE_SWITCH Then
    phraseFile = Mid(argument, Len(PHRASE_FILE_SWITCH) + 1)
    If phraseFile = "" Then Usage
    silent = True
  ElseIf Left(argument, 1) = "/" Or Not IsEmpty(name) Then
    Usage
  Else
    name = argument
  End If
Next
If IsEmpty(name) Then Usage

Dim phrase, programs, before, closed, remaining
If Not IsEmpty(phraseFile) Then
  phrase = ReadPassPhraseFromFile(phraseFile)
ElseIf silent Then
  phrase = ReadPassPhraseFromInput()
End If
Set programs = CreatePrograms()
If silent Then SetInteraction programs, phrase

' The count's survey is the list that TerminateProgram works on.
before = CountNamesakes(programs, name)
closed = TerminateProgram(programs, name)
remaining = CountLeft(programs, name, before)

If Not closed Then
  If before = 0 Then
    WScript.Echo "Not closed: no program named " & name & " is running."
  Else
    WScript.Echo "Not closed: no program named " & name & _
      " could be closed (none that may be opened, or every close failed)."
  End If
ElseIf remaining > 0 Then
  WScript.Echo "Kept: " & remaining & " of the programs named " & name & _
    " still run (the warning was answered No or could not be shown, or the close failed;" & _
    " in silent mode, a phrase that does not match the setting leaves each to the warning)."
End If
WScript.Echo "close.vbs: " & name & ": " & before & " running before, " & remaining & " left"
If remaining > 0 Then WScript.Quit EXIT_SOME_LEFT
If Not closed Then WScript.Quit EXIT_NONE_CLOSED
