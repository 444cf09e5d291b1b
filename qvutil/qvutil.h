// qvutil: the basic utility library every other library and program links.
//
// Contract:
// - Record blocks are made, resized, copied and freed only here. A handle is
//   the address of the first record; the caller that receives a block owns it
//   and frees it with release_data. A block of 0 records is a valid empty list;
//   null means failure. get_rec_size returns the number of records.
// - Texts are CP932 bytes. Fixed-width fields are never terminated inside
//   records; the functions taking `char *` texts expect terminated strings.
// - Results follow the system's rule: 0 or a count for success, -1 for
//   failure, 1 and 0 for yes and no.
// - Nothing here starts a thread or takes a lock; the byte counters, the
//   wildcard cache and the pinned date are process-wide plain data used from
//   one logic thread.
#ifndef QVUTIL_QVUTIL_H
#define QVUTIL_QVUTIL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

extern "C" {

// ---- Record blocks -------------------------------------------------------

void *alloc_data(int rec_size, int count);
void *realloc_data(void *block, int rec_size, int count);
void release_data(void *block);
void *dup_data(const void *block);
int get_rec_size(const void *block);
int get_alloc_memory_size();
int get_max_allocated_memory_size();

// ---- Fixed-width fields and strings -------------------------------------

int mui(const char *field, int width);
double muf(const char *field, int width);
char *buf2str(char *dst, const char *src, int n);
char *str2buf_ex(char *field, const char *text, char pad, int right_aligned, int width);
char *del_space(char *s);
char *del_tspace(char *s);
char *chop(char *s);
void split(const char *delimiters, int n, char *text, char *slots, int slot_size);
void n2zn(char *dst, int number);

// ---- Wildcard matching ----------------------------------------------------

// 1 when the CP932 text matches the pattern (* any run, ? one character).
int strcmpw(const char *pattern, const char *text);

// ---- Command strings ------------------------------------------------------

enum { QV_CMD_SLOT = 256, QV_CMD_NAME = 128, QV_CMD_VALUE = 128, QV_CMD_SLOTS = 128 };

void splitword(char *word, char *text, char delimiter);
// Parses "name=value&..." into slots of 256 bytes (name 128, value 128).
// Returns the slots used, 0 for a null string, -1 when the items do not fit
// the given number of slots or a name or value is too long (nothing overrun).
int perse_command(char *table, const char *command, int max_slots = QV_CMD_SLOTS);
char *get_command_val(char *table, const char *name, int count);
char x2c(const char *hex);
void unescape_url(char *text);

// ---- Files and folders (CP932 paths, "\" or "/" separators) --------------

int get_filename_size(const char *path);
int is_fileexist(const char *path);
int is_direxist(const char *path);
int make_directory(const char *path);
long get_stream_length(FILE *stream);

// ---- Dates -----------------------------------------------------------------

int get_year();
int get_month();
int get_day();
int get_current_age(int year, int month, int day);
int ut2jd(int yyyymmdd);
int jd2ut(int day_number);
int calc_week(int date_a, int date_b);

// ---- Private profiles (INI files) ------------------------------------------

int get_profile_string(const char *section, const char *key, const char *def, char *buffer, int size, const char *file);
int get_profile_int(const char *section, const char *key, int def, const char *file);
int write_profile_string(const char *section, const char *key, const char *value, const char *file);
int write_profile_int(const char *section, const char *key, int value, const char *file);

void dbgprintf(const char *format, ...);

} // extern "C"

// ---- C++ helpers for the rest of the system --------------------------------
namespace qv {

// CP932 byte classes.
inline bool cp932_is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool cp932_is_trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The number of bytes of the character at p (1 or 2; 1 for a lead byte
// without a trail byte before `end`).
std::size_t cp932_char_len(const char *p, const char *end);

// The longest prefix of at most max_bytes bytes that ends at a character
// boundary.
std::size_t cp932_prefix(std::string_view text, std::size_t max_bytes);
std::string cp932_cut(std::string_view text, std::size_t max_bytes);

// Writes text into a fixed field of width bytes: cut at a character boundary,
// padded with `pad` (left-aligned, or right-aligned when right is true). No
// terminator.
void cp932_put(char *field, std::string_view text, std::size_t width, char pad = ' ', bool right = false);
// Copies at most width bytes of text into dst (dst_size bytes including the
// terminator), never splitting a character. Returns the bytes copied.
std::size_t cp932_copy(char *dst, std::size_t dst_size, std::string_view text);

// A fixed field's value: its bytes less trailing ASCII blanks.
std::string field_text(const char *field, std::size_t width);

// CP932 <-> UTF-8 (iconv "CP932"). Undecodable bytes become U+FFFD (to UTF-8)
// or "?" (to CP932).
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

// A CP932 path with "\" or "/" separators as a UTF-8 path for the OS.
std::string native_path(std::string_view cp932_path);

// Today's date as yyyymmdd; tests pin it with set_today (0 restores the clock).
int today();
void set_today(int yyyymmdd);

// Wildcard cache statistics, for tests: how many patterns were compiled.
int wildcard_compile_count();

// Folders. root(): the QV_ROOT variable, else the "Root" entry of section
// "Paths" in config_dir()/Sorahane.ini, else ~/.local/share/Sorahane.
// config_dir(): $XDG_CONFIG_HOME/Sorahane (default ~/.config/Sorahane).
std::string config_dir();
std::string root();
std::string program_dir();  // root()/program
std::string database_dir(); // root()/dbf
std::string data_dir();     // root()/data

// The INI file standing in for a registry key path such as
// "Sorahane\Fudo\qvdesk": config_dir()/Fudo/qvdesk.ini (the leading
// "Sorahane" is the folder config_dir() already names).
std::string registry_file(std::string_view key_path);

// Replaces a file's contents through a temporary file in the same folder and
// a rename. Returns true when done.
bool write_file_atomic(const std::string &native, std::string_view bytes);

} // namespace qv

#endif
