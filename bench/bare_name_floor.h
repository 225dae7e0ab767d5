/* The floor under one process snapshot: the plainest C loop that reads the
 * name of every process once, with nothing kept. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Opens /proc and for each numeric entry opens /proc/PID/comm, reads it and
 * closes it. Gives the number of names read, or -1 when /proc cannot be
 * opened. */
long ReadEveryNameOnce(void);

#ifdef __cplusplus
}
#endif
