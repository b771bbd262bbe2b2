// The history's storage: the 528-byte history page and its sample coding, the heaps that keep
// the unarchived part of every current page, the archive of full pages, and the history files
// that hold heaps and archive in the database folder.
//
// A page is 512 bytes of coded samples and a 16-byte header. The header's fields are least
// significant byte first; sample values inside the data are most significant byte first.
// Page numbers 1 to 600 name the current page of that logged data point (LDP); 2001 to 2000 +
// max_flash_hist_pages name archive pages, kept in arcdata.hst (data) and archead.hst
// (headers; all of them also in memory). Flash heaps 2 to 50 live in current.hst.
//
// Every operation returns the number of bytes moved, or 0 on failure, and logs a failure with
// Output_printf.
#pragma once

#include <cstdint>

#include "kernel/bytes.h"

inline constexpr int HIST_PAGE_SIZE = 528;
inline constexpr int HIST_DATA_SIZE = 512;
inline constexpr int HIST_HEADER_SIZE = 16;
inline constexpr int HIST_MAX_LDPS = 600;
inline constexpr int HIST_ARCHIVE_FIRST = 2001;
inline constexpr int HIST_ARCHIVE_PAGES = 16000;
inline constexpr int HIST_FIRST_FLASH_HEAP = 2;
inline constexpr int HIST_LAST_FLASH_HEAP = 50;
inline constexpr int HIST_FLASH_HEAP_SIZE = 16384;
inline constexpr int HIST_RAM_HEAP_SIZE = 16896;
inline constexpr int HIST_RAM_HEAP_LIMIT = 16379;
inline constexpr int HIST_CACHE_SLOTS = 32;
inline constexpr int HIST_PATH_SIZE = 300;
// A page number that stands for the LDP's current page in a page search.
inline constexpr uint16_t HIST_CURRENT_PAGE = 0xFFFE;

// Values below -2000000000 carry a state instead of a measurement.
inline constexpr int32_t SAMPLE_PENDING = -2000000001;
inline constexpr int32_t SAMPLE_INVALID = -2000000002;
inline constexpr int32_t SAMPLE_GAP = -2000000003;
inline constexpr int32_t SAMPLE_OFFLINE = -2000000004;
inline constexpr int32_t SAMPLE_SUSPENDED = -2000000005;
inline constexpr bool Is_no_data(int32_t v) { return v < -2000000000; }

// Code bytes of the sample data.
inline constexpr uint8_t HIST_CODE_RUN1 = 0x7D;
inline constexpr uint8_t HIST_CODE_RUN2 = 0x7E;
inline constexpr uint8_t HIST_CODE_RUN4 = 0x7F;
inline constexpr uint8_t HIST_CODE_ABSOLUTE = 0x80;
inline constexpr uint8_t HIST_CODE_GAP = 0x81;
inline constexpr uint8_t HIST_CODE_OFFLINE = 0x82;
inline constexpr uint8_t HIST_CODE_SUSPENDED = 0x83;

// Header fields, as offsets into a page (or, less HIST_DATA_SIZE, into a 16-byte header).
inline constexpr int HPG_CREATE_TIME = 512;
inline constexpr int HPG_FIRST_TIME = 516;
inline constexpr int HPG_LAST_TIME = 520;
inline constexpr int HPG_LDP = 524;
inline constexpr int HPG_PREVIOUS = 526;

// Accessors of a 16-byte page header.
inline int32_t Hdr_create_time(const uint8_t* h) { return int32_t(get_u32le(h)); }
inline uint32_t Hdr_first_time(const uint8_t* h) { return get_u32le(h + 4); }
inline uint32_t Hdr_last_time(const uint8_t* h) { return get_u32le(h + 8); }
inline uint16_t Hdr_ldp(const uint8_t* h) { return get_u16le(h + 12); }
inline uint16_t Hdr_previous(const uint8_t* h) { return get_u16le(h + 14); }
void Hdr_set(uint8_t* h, int32_t create_time, uint32_t first, uint32_t last, uint16_t ldp, uint16_t previous);

// Bytes a value of the data type takes in the sample data: 1, 2 or 4; 0 for a type that cannot
// be coded.
int Hist_value_width(int data_type);
// Reads (most significant byte first) or writes a value of the data type's width.
int32_t Hist_get_value(const uint8_t* p, int width, int data_type);
void Hist_put_value(uint8_t* p, int width, int32_t value);

// True for a page number of the archive: 2001 to 2000 + max_flash_hist_pages.
bool Is_archive_page(int page);

// The archive size: 16000 pages once the logged data points are set up.
extern uint16_t max_flash_hist_pages;
// 1 enables all history file work (set by Hist_file_names).
extern uint8_t ok_to_access_flash;
// The kept write handles of the three files, -1 while closed.
extern int32_t fdw_curhist;
extern int32_t fdw_arcdata;
extern int32_t fdw_archead;

// Full paths built by Hist_file_names from szDbPath.
extern char ffpath_curhist[HIST_PATH_SIZE];
extern char ffpath_arcdata[HIST_PATH_SIZE];
extern char ffpath_archead[HIST_PATH_SIZE];
extern char ffpath_backupdb[HIST_PATH_SIZE];   // "latest.b38", the backup area
extern char ffpath_loaddb[HIST_PATH_SIZE];     // "latest.l38", the staging area
extern char ffpath_paramsdb[HIST_PATH_SIZE];   // "params.p38"
extern char ffpath_histstate[HIST_PATH_SIZE];  // "histstate.hst", the committed history state

// Enables file work and builds the seven paths from szDbPath; a path that would not fit is left
// empty and logged.
void Hist_file_names();
// Reserve and release the file store's resource while file work is enabled.
bool Flash_lock();
void Flash_unlock();
// Closes a kept handle unless it is -1, and sets it to -1.
void Close_handle(int32_t* handle);

// count bytes of flash heap 2..50 from offset.
int Curhist_get(uint8_t* buffer, int heap, int offset, int count);
int Curhist_put(const uint8_t* buffer, int heap, int offset, int count);
// The 16-byte header of an archive page from memory.
int Archead_get(uint8_t* buffer, int page);
// A whole archive page (data through the 32-slot cache, header from memory).
int Arcpage_get(uint8_t* buffer, int page);
// Writes a whole archive page: data, then header, then the in-memory header.
int Arcpage_put(const uint8_t* buffer, int page);
// Reads every archive header from archead.hst into memory (missing or short file: the rest
// stays zero) and empties the cache. Returns the number of headers read.
int Archead_load();
// Empties the archive data cache.
void Arcdata_cache_clear();

// The history arrays of the database's working area.
uint8_t* Hist_archead_area();        // 16000 x 16 bytes
uint8_t* Hist_current_page(int ldp);  // the 528-byte current page of LDP 1..600, or none
