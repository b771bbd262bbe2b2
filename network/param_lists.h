// Parameter lists: the LOCAL_TO_47 transfer (a gateway loads chosen local parameters of its
// controller) and the parameter file "params.p38" (either unit saves chosen parameters and
// loads them back).
//
// A list in a request is a sequence of 16-bit PNUMs in which 99 between two PNUMs stands for
// every parameter from the one to the other. The selected list holds the chosen PNUMs in the
// order of the definition table, without duplicates. The parameters travel in the 528-byte
// transfer blocks of the database (selection 4). A load that fails before its final block puts
// the database back as it was before the first block.
#pragma once

#include <cstdint>

#include "Database/pnum.h"

struct task_msg;

inline constexpr uint16_t PARAM_LIST_RANGE = 99;
inline constexpr uint8_t LIST_SELECTION = 4;
inline constexpr char PARAM_FILE_NAME[] = "params.p38";
inline constexpr int PARAM_FILE_TITLE_MAX = 30;  // characters of the title before its NUL
inline constexpr int32_t STATUS_FILE_ERROR = 15;

// The selected list: count, then the PNUMs.
struct selected_param_list {
    uint16_t count;
    uint16_t pnums[PARAM_COUNT];
};
extern selected_param_list selected_params;

// Builds the selected list from `count` 16-bit entries. local_only: records whose second
// class letter is 'G' or 'B' are left out (LOCAL_TO_47). Returns the number selected.
int Select_param_list(const uint16_t* entries, int count, bool local_only);

// Controller: 831 (the addresses already swapped). True: release the buffer.
bool List_request(task_msg* msg);
// Controller: 833 from the slot of the active list transfer. True: release the buffer.
bool List_block_ack(task_msg* msg);
// Gateway: an empty copy of an outgoing 831 resets the block counters. True: release.
bool Gateway_list_reset(task_msg* msg);
// Gateway: 832. True: release the buffer.
bool Gateway_list_block(task_msg* msg);

struct xfer_ctx;
// Writes the file at path whole (under a temporary name, renamed when complete): the unit
// title with its NUL, then every block ctx packs into block, each written with its full 528
// bytes (the last padded with zeros); progress, when given, is called after each block with
// its number. Returns 0 with the number of blocks in *blocks, 15 for a file error, or the
// packer's status. A failure leaves the previous file as it was.
int32_t Write_block_file(const char* path, xfer_ctx* ctx, uint8_t* block, int* blocks, void (*progress)(int));

// 902 and 903 on either unit: answered in place (+13 the status, payload a text with its NUL).
void Save_params_file(task_msg* msg);
void Load_params_file(task_msg* msg);
