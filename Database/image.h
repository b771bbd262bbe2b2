// The stored database image: its 256-byte header, its self-description, the start-up check
// that decides what happens to the image at every firmware start, and the saving of the image
// to "WIN38.RAM".
//
// The image (`db_image`) is the header followed by the value area of every parameter not of
// kind R. Eight parm_ parameters describe the layout that wrote the image, so an image of an
// older layout can be checked and unpacked without the running definition table. The
// signature in the header marks every long operation (clear, staged load, conversion), so a
// start after a power loss in the middle knows what to do. `Db_init` runs the decision, carries
// it out (keep, repair, load, restore, convert, clear), finishes the start of the database and
// sets `ok_to_access_db`.
#pragma once

#include <cstddef>
#include <cstdint>

// Fields of the 256-byte image header (little-endian), by byte offset.
inline constexpr uint32_t IMG_SIGNATURE = 0x00;
inline constexpr uint32_t IMG_VERSION = 0x04;
inline constexpr uint32_t IMG_PARM_PIDX = 0x08;
inline constexpr uint32_t IMG_LANG_ID = 0x0A;
inline constexpr uint32_t IMG_SCHEME_NUM = 0x0B;
inline constexpr uint32_t IMG_DB_OFFSET = 0x0C;
inline constexpr uint32_t IMG_SRAM_VER_EXT = 0x10;
inline constexpr uint32_t IMG_B38_BLOCKS = 0x14;
inline constexpr uint32_t IMG_L38_BLOCKS = 0x16;
inline constexpr uint32_t IMG_LD_FILENAME = 0x18;  // 9 bytes
inline constexpr uint32_t IMG_LD_FILEDESC = 0x21;  // 31 bytes
inline constexpr uint32_t IMG_RESERVED = 0x40;     // 120 bytes
inline constexpr uint32_t IMG_BOOT_MSG = 0xB8;     // 36 bytes
inline constexpr uint32_t IMG_PREV_MSG = 0xDC;     // 36 bytes
inline constexpr uint32_t IMG_LD_FILENAME_SIZE = 9;
inline constexpr uint32_t IMG_LD_FILEDESC_SIZE = 31;
inline constexpr uint32_t IMG_RESERVED_SIZE = 120;
inline constexpr uint32_t IMG_MSG_SIZE = 36;       // 35 characters and a NUL
static_assert(IMG_PREV_MSG + IMG_MSG_SIZE == 256);

// Signatures: the state of the image.
inline constexpr uint32_t IMG_SIGNATURE_VALID = 0x0569FE5E;
inline constexpr uint32_t IMG_SIGNATURE_REBUILDING = 0x0569FE56;  // clear or remap under way
inline constexpr uint32_t IMG_SIGNATURE_STAGED = 0x0569FE58;      // next start loads "latest.l38"
inline constexpr uint32_t IMG_SIGNATURE_LOADING = 0x0569FE5C;     // staged or snapshot load under way
inline constexpr uint32_t IMG_SIGNATURE_CONVERTING = 0x0569FE5A;  // backup complete, being unpacked

inline constexpr int32_t IMG_VERSION_CURRENT = 2077;
inline constexpr int32_t IMG_VERSION_MIN = 471;
inline constexpr int32_t IMG_VERSION_MAX = 99999;
inline constexpr int32_t IMG_VERSION_FAILED = 1000000;  // added to the version of a failed conversion
inline constexpr uint8_t IMG_SCHEME_CURRENT = 5;
inline constexpr int32_t IMG_DB_OFFSET_CURRENT = 256;
// Most records a stored layout may describe.
inline constexpr int32_t IMG_MAX_RECORDS = 3100;
// Largest stored parm_offset[1] (the offset of parm_count): 3100 offsets of 4 bytes.
inline constexpr int32_t IMG_PARM_COUNT_OFFSET_MAX = 12400;
// Block counts of the staging area that a staged load accepts.
inline constexpr int IMG_STAGED_BLOCKS_MAX = 250;
// Bytes of one block of the backup and staging files.
inline constexpr int IMG_AREA_BLOCK = 528;
// Bytes of one block of "WIN38.RAM" and snapshot files.
inline constexpr int IMG_FILE_BLOCK = 1000;
// The software's build time, 16 August 2013 12:22:28, local.
inline constexpr int IMG_BUILD_YEAR = 2013, IMG_BUILD_MONTH = 8, IMG_BUILD_DAY = 16;
inline constexpr int IMG_BUILD_HOUR = 12, IMG_BUILD_MINUTE = 22, IMG_BUILD_SECOND = 28;

// Results of Db_init.
enum : int {
    DB_INIT_KEPT = 0,
    DB_INIT_REPAIRED = 1,
    DB_INIT_LOADED = 2,
    DB_INIT_RESTORED = 3,
    DB_INIT_CONVERTED = 4,
    DB_INIT_CLEARED = 5,
};

// Keypad codes of the keys the boot boxes wait for.
inline constexpr uint8_t BOOT_KEY_CONVERT = '1';
inline constexpr uint8_t BOOT_KEY_CLEAR = '9';

struct version_info {
    int32_t number;
    int32_t ext_number;
    char letter;
    uint8_t same_edition;  // 1 exactly when the letter is R
    char text[16];         // "%c%02d.%03d"
};

// Fills info for an image or stream of (version, stamp); stamp -1 means the running software.
// An older image (version and stamp disagree) of version 1000 or above takes its edition from
// the first-dimension count that the stored image holds for PNUM 1004.
void Db_version_info(version_info* info, int32_t version, int32_t stamp);

// The layout scheme of an image written by version: 0 to 5.
int Db_scheme_of_version(int32_t version);

// Writes the running layout's self-description (the parm_ records) and stamps the header for
// the current layout (version, parm_pidx, scheme, db_offset, extended version). The signature
// and the block counts are left alone.
void Db_describe_layout();

// Checks that the stored header and self-description are plausible: 1 when they are, else 0
// with the reason (at most 35 characters and a NUL) in message, which holds IMG_MSG_SIZE
// bytes (none: no text).
int Db_check_sram_header(char* message);

// The start of the database, run at every firmware start: decides and carries out what
// becomes of the stored image, finishes the start and sets ok_to_access_db. Returns
// DB_INIT_KEPT ... DB_INIT_CLEARED; a gateway always DB_INIT_KEPT.
int Db_init();
// Set by the shell when "WIN38.RAM" was there but could not be restored: the clear that
// follows then says so instead of calling it a first start.
extern bool image_restore_failed;

// Opens the boot message box: formats the text (a format of exactly "%s" takes its argument
// unchanged; any other is formatted into 2032 bytes), waits until the user interface runs,
// clears the LCD and shows the box for `kind` draws (negative: until closed). With key not 0
// (and LCDstyle not 0xFF) the box waits, pumping, until Db_boot_message_key takes that key.
void Db_boot_message_box(int kind, uint8_t key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Key callback of the boot box: the awaited key (0 when the box did not wait) closes it and is
// returned; any other key returns 0.
uint8_t Db_boot_message_key(uint8_t key);

// The header's message texts (NUL-terminated within IMG_MSG_SIZE bytes).
const char* Db_boot_msg();
const char* Db_prev_msg();
// Moves a non-empty boot message to the previous message and empties the boot message.
void Db_push_boot_msg();
// Writes the boot message (at most 35 characters; longer texts are cut).
void Db_set_boot_msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Saves the database image as `name` in the database folder (szDbPath): description (cut to
// 30 characters) with its NUL, then the transfer of every record in 1000-byte blocks. The file
// is written under a temporary name, readable by its owner only, and renamed over `name` only
// when every write succeeded, so a failure leaves the previous file as it was. Returns AOK,
// FILE (a file step failed; logged) or the transfer's status.
int Db_save_image(const char* name, const char* description);
