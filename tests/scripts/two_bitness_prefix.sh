# Sourced by the tests that run both DLLs in one 64-bit prefix: what each of
# them needs to start the prefix's programs of either bitness. The caller
# sets wine_run (cmake/wine-run.sh), module64 and module32 (absolute paths of
# the x64 and the 32-bit Kelvaron.DLL) before sourcing it; status collects
# the failures that fail reports.
export KELVARON_WINEARCH=win64
status=0

fail() {
  echo "FAILED: $*"
  status=1
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
cscript64() { "$wine_run" cscript //nologo "$@"; }
cscript32() { "$wine_run" 'C:\windows\syswow64\cscript.exe' //nologo "$@"; }
register64() { "$wine_run" regsvr32 /s "$@" "$(windows_path "$module64")"; }
register32() { "$wine_run" 'C:\windows\syswow64\regsvr32.exe' /s "$@" "$(windows_path "$module32")"; }
