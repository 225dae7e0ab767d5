// The program that the close benchmark starts many copies of, under one
// name: it does nothing but wait to be ended.
#include <unistd.h>

int main(void) {
  for (;;) pause();
}
