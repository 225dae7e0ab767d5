// list.js - lists the running programs and their heap figures through the
// Kelvaron component; the JScript twin of list.vbs, with the same output.
//
// Usage:  cscript //nologo list.js
//
// One line for each program, in the component's own order: its index, its
// process id, the bytes held in heap blocks that are in use, the bytes of all
// heap blocks, each in bytes, kilobytes and megabytes, and its executable
// name. The bytes are exact (GetItemUsedBytes and GetItemTotalBytes of
// IPrograms2 give them as doubles, whole up to 2^53). The
// component gives kilobytes and megabytes in hundredths (units 1 and 2 of
// GetItemKelvaron and GetItemMemAvail); they are shown here with two
// decimals, so 1.50 KB stands for 1,536 bytes.
//
// Kelvaron.DLL must be registered first (once, as an administrator):
//   regsvr32 Kelvaron.DLL

// The units of GetItemKelvaron and GetItemMemAvail.
var UNIT_KB = 1; // hundredths of a kilobyte
var UNIT_MB = 2; // hundredths of a megabyte

// Exit codes: 0 listed, 2 the component failed, 64 wrong usage.
var EXIT_FAILED = 2;
var EXIT_USAGE = 64;

// Runs call; if it throws, prints what failed with the error number as the
// component or the script host gave it, and ends the script.
function attempt(action, call) {
  try {
    return call();
  } catch (e) {
    // e.number is the error code as a signed number; shown as unsigned hex.
    var code = (e.number < 0 ? e.number + 4294967296 : e.number).toString(16).toUpperCase();
    WScript.Echo("list.js: " + action + " failed: error &H" + code + " " +
                             e.description);
    WScript.Quit(EXIT_FAILED);
  }
}


// Hundredths as a number with two decimals: 150 gives "1.50".
function hundredths(value) {
  var rest = value % 100;
  return Math.floor(value / 100) + "." + (rest < 10 ? "0" : "") + rest;
}

function padLeft(text, width) {
  text = String(text);
  while (text.length < width) text = " " + text;
  return text;
}

// One figure of the program at index in its three units, as three columns.
function threeUnits(programs, index, inUse) {
  var method = inUse ? "GetItemKelvaron" : "GetItemMemAvail";
  function figure(unit) {
    return attempt(method + "(" + index + ")", function () {
      return inUse ? programs.GetItemKelvaron(index, unit) : programs.GetItemMemAvail(index, unit);
    });
  }
  var exact = inUse ? "GetItemUsedBytes" : "GetItemTotalBytes";
  var bytes = attempt(exact + "(" + index + ")", function () {
    return inUse ? programs.GetItemUsedBytes(index) : programs.GetItemTotalBytes(index);
  });
  return padLeft(bytes, 12) + padLeft(hundredths(figure(UNIT_KB)), 12) +
         padLeft(hundredths(figure(UNIT_MB)), 10);
}

if (WScript.Arguments.length !== 0) {
  WScript.Echo("Usage: cscript //nologo list.js");
  WScript.Quit(EXIT_USAGE);
}

var programs = attempt(
    "Creating \"Kelvaron.Programs\" (is Kelvaron.DLL registered? regsvr32 Kelvaron.DLL)",
    function () { return new ActiveXObject("Kelvaron.Programs"); });
attempt("Refresh", function () { programs.Refresh(); });
var count = attempt("GetNumberOfItems", function () { return programs.GetNumberOfItems(); });

WScript.Echo(padLeft("Index", 5) + padLeft("PID", 8) + padLeft("In use (B)", 12) + padLeft("(KB)", 12) +
                         padLeft("(MB)", 10) + padLeft("All (B)", 12) + padLeft("(KB)", 12) +
                         padLeft("(MB)", 10) + "  Name");
for (var index = 0; index < count; ++index) {
  var name = attempt("GetName(" + index + ")", function () { return programs.GetName(index); });
  var pid = attempt("GetItemProcessId(" + index + ")",
                    function () { return programs.GetItemProcessId(index); });
  WScript.Echo(padLeft(index, 5) + padLeft(pid, 8) + threeUnits(programs, index, true) +
                           threeUnits(programs, index, false) + "  " + name);
}
WScript.Echo(count + " programs");
