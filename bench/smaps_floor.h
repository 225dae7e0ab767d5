/* The floor under a survey: the plainest C loop that reads the memory map
 * (/proc/PID/smaps) of every process once, with nothing kept. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Opens /proc and for each numeric entry reads /proc/PID/smaps to its end.
 * Gives the number of maps read, or -1 when /proc cannot be opened. */
long ReadEverySmapsOnce(void);

#ifdef __cplusplus
}
#endif
