// Types shared by the network libraries' C interfaces (download client,
// dial-up library, mail sender), so that a program including several of
// their headers sees each type once.
#ifndef PLATFORM_NET_TYPES_H
#define PLATFORM_NET_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Progress report of a network operation: code 3001 a connection step (done
// and total 0), 3004 a transfer (bytes so far, announced length or 0),
// 200001 a mail phase. The text is CP932 and valid only during the call. A
// non-zero result asks the library to stop.
typedef int32_t (*NETPROGRESSPROC)(int32_t code, int32_t done, int32_t total, const char *text);

// One dial-up phonebook entry name: bytes 0 to 256 hold the name, terminated;
// bytes 257 to 263 are never written.
typedef struct DIALUPNAMEREC {
    char name[257];
    char reserved[7];
} DIALUPNAMEREC;

#ifdef __cplusplus
}
static_assert(sizeof(DIALUPNAMEREC) == 264, "callers allocate 264-byte rows");
#endif

#endif
