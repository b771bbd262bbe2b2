// What the entry functions of the generic-device screens share with the device grids: the
// file filters of the device directory and the read request for the listed parameters.
#pragma once

#include <cstdint>

// Lists the device directory for the current connection and keeps, in octl_dir_result (from
// entry 1 on) and octl_dir_result_num, the user files (".udf") whose device id, the 13
// characters after "<UDF_DEVICE_ID>" in the file's first 100 bytes, equals the one of the
// description in slot cur_dim[DFILE]. Nothing is kept without a loaded description.
void Fill_udf_list();
// The same for the node configuration files (".cfx", "<CFG_DEVICE_ID>").
void Fill_cfx_list();

// When set, coming back to a generic device's configuration screen offers to retrieve the
// device's configuration (set by the screens that leave the node's configuration, cleared once
// the offer was made or the configuration was read).
extern uint8_t ask_upload;

// Asks generic node `node` (board-point index 1-120) for the values of the first entries of
// octl_generic_param_list (at most 30, in list order); nothing when the list is empty. The
// message line shows that the values are being read.
void Read_listed_params(int node);

// Offers to retrieve the configuration of the screen's node (`node`, board-point index) when
// the user comes back to a configuration screen of an online node: ask_upload and
// exited_generic_config set, the node's address not 0 and its status 1. Controller mode only;
// sets ask_upload.
void Offer_config_retrieve(int node);
// Key callback of that question: '1' starts the upload (refused while a node request is
// outstanding), '1' and '2' close the box, other keys are not taken.
uint8_t Retrieve_config_key(uint8_t key);
