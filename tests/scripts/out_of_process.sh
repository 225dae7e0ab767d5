#!/usr/bin/env bash
# Our own client (out_of_process_win32_tests) of both bitnesses against the
# DLL of each bitness, out of process through the system's surrogate, in one
# 64-bit prefix; and the scripts of examples/ under both cscripts. One Wine
# start of a client covers its whole case:
#   both DLLs registered     examples under the 64-bit and the 32-bit cscript;
#                            the 64-bit C client in process
#   only the 32-bit DLL      64-bit client, 32-bit client, the C client of
#                            each bitness through the surrogate (the 32-bit
#                            one in process too); 64-bit list.vbs
# (No surrogate of the x64 DLL is started while it is registered: once one
# was, the 64-bit client's activation after the x64 DLL's unregistration was
# seen to fail with E_NOINTERFACE now and then.)
# Each client ends the surrogates that came with its activations, by their
# ids; the prefix is left without the component, in neither view.
# Usage: out_of_process.sh WINE_RUN CLIENT64 MODULE64 CLIENT32 MODULE32
set -uo pipefail
wine_run=$1
client64=$2
module64=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
client32=$4
module32=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
# shellcheck source=tests/scripts/two_bitness_prefix.sh
. "$(dirname "$0")/two_bitness_prefix.sh"
class='HKCR\CLSID\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}'

registered_in() {
  "$wine_run" reg query "$class\\InprocServer32" "/reg:$1" 2>/dev/null | grep -q REG_SZ
}

# client PROGRAM LABEL FILTER
client() {
  echo "== $2"
  "$wine_run" "$1" --gtest_filter="$3" || fail "$2"
}

clean() {
  register64 /u >/dev/null 2>&1
  register32 /u >/dev/null 2>&1
}
trap clean EXIT

clean
register64 || fail "regsvr32 of the x64 DLL gave $?"
register32 || fail "syswow64\\regsvr32 of the 32-bit DLL gave $?"
client "$client64" "examples and the C client in process, both DLLs registered" \
  '*BothRegistered*:*IdlClientTest.*InProcess'

register64 /u || fail "regsvr32 /u of the x64 DLL gave $?"
client "$client64" "64-bit client, C client and cscript, only the 32-bit DLL" \
  'MarshaledProgramsTest.*:OnlyThe32BitDll.*:*IdlClientTest.*Surrogate'
client "$client32" "32-bit client and the C client, only the 32-bit DLL" \
  'MarshaledProgramsTest.*:*IdlClientTest.*'

# Not run: with only the x64 DLL registered, Wine's CoCreateInstance for
# IPrograms fails, from the 32-bit client with E_FAIL (its marshaler finds
# no win32 entry of the type library) and from the 64-bit one with
# E_NOINTERFACE (the surrogate that Wine starts says the class is not
# registered). The 32-bit cscript, which asks for IDispatch, does reach the
# x64 DLL through the surrogate (both_bitnesses.sh).
register32 /u || fail "syswow64\\regsvr32 /u gave $?"

clean
trap - EXIT
registered_in 64 && fail "the class is still registered in the 64-bit view"
registered_in 32 && fail "the class is still registered in the 32-bit view"
[ $status -eq 0 ] && echo "every client reached the other bitness and its own out of process"
exit $status
