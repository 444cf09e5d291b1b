// The records and the progress callback that the network libraries (the
// download client, the dial-up library and the mail sender) share with
// their callers. Header-only, so that each of those libraries keeps linking
// nothing of this system.
#ifndef PLATFORM_NETWORK_TYPES_H
#define PLATFORM_NETWORK_TYPES_H

extern "C" {

// The progress callback: (code, done, total, text) -> a non-zero result asks
// the library to stop. Codes: 3001 a connection step (done and total 0), 3004
// a transfer (bytes so far, announced length), 200001 a mail phase (part
// number and number of parts of a split mail, else 0). The text is CP932 and
// valid only during the call. A null callback means no reports.
typedef int (*NETPROGRESSPROC)(int code, int done, int total, const char *text);

// One phonebook entry name: bytes 0 to 256 hold the zero-terminated name (at
// most 256 bytes); bytes 257 to 263 are never written by the libraries.
typedef struct DIALUPNAMEREC {
    char szEntryName[257];
    char reserved[7];
} DIALUPNAMEREC;

static_assert(sizeof(DIALUPNAMEREC) == 264, "callers allocate rows of this size");

} // extern "C"

#endif
