/* Our own C client of Kelvaron, built against the header that widl writes
   from the interface description: each of the ten methods called through
   the slot that the header gives it, and by name through IDispatch. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What one call gave: its result (for a late-bound call that failed with
   an exception, the exception's code), and its value, if any; for a
   late-bound call, the member id that the name gave and the call used. */
typedef struct KelvaronAnswer {
  HRESULT result;
  DISPID member;
  LONG number;
  double figure;
  char text[64];
} KelvaronAnswer;

typedef struct KelvaronAnswers {
  KelvaronAnswer early;
  KelvaronAnswer late;
} KelvaronAnswers;

enum { kKelvaronMethods = 10 };

/* The arguments that a method takes before its value. */
typedef enum KelvaronArguments { kNoArguments, kIndex, kIndexAndUnit, kText } KelvaronArguments;

/* A method of the table, in the order of the method table. */
typedef struct KelvaronMethod {
  const wchar_t* name;
  KelvaronArguments arguments;
} KelvaronMethod;

/* Makes Kelvaron.Programs in context and has it refresh its list; then, for
   each index from 0 to the count of records that GetNumberOfItems gives
   (that last one an index with no record), calls every method in the order
   of methods, with the unit bytes and text as the text argument:
   answers[index * kKelvaronMethods + m]. At most room indexes are called;
   *records is the count. S_OK, or the failure of making the object, of its
   IDispatch or of a name's look-up (answers then partly written). */
HRESULT CallEveryMethodBothWays(DWORD context, const KelvaronMethod methods[kKelvaronMethods],
                                const wchar_t* text, LONG room, LONG* records,
                                KelvaronAnswers* answers);

#ifdef __cplusplus
}
#endif
