// The device description library: loads, reloads and clears the ten description slots, applies
// user definition files, builds the device list (from device.lst and the emergency files) from
// which the user picks a description, and guards the start-up against a description file that
// stops the controller (the start is counted in syst_file_err before any file is touched).
//
// Every file is read whole into read_file_buffer from the device directory (device_file_dir).
// Messages go to the output log; none reaches the LCD.
#pragma once

#include <cstdint>

#include "network/devices/device_slot.h"

// Results of Load_device_description.
inline constexpr uint8_t DEVLOAD_OK = 1;
inline constexpr uint8_t DEVLOAD_BAD_SLOT = 2;
inline constexpr uint8_t DEVLOAD_NOT_READ = 5;     // file not read, or the EDF install failed
inline constexpr uint8_t DEVLOAD_UNKNOWN = 6;      // neither format recognised
inline constexpr uint8_t DEVLOAD_GDF_FAILED = 7;
// Results of Load_udf.
inline constexpr uint8_t UDF_DONE = 1;
inline constexpr uint8_t UDF_UNUSABLE = 3;
inline constexpr uint8_t UDF_INSTALL_FAILED = 4;

// The device list holds at most this many entries; device.lst contributes at most
// DEVICE_LIST_FILE_MAX of them.
inline constexpr int DEVICE_LIST_MAX = 200;
inline constexpr int DEVICE_LIST_FILE_MAX = 190;
// Starts in a row that may end inside the start-up check before it stops reading files.
inline constexpr int DEVICE_CHECK_ATTEMPTS = 3;
// Alarm type of the file failures and its sub-codes (1-10 the slots).
inline constexpr int ALARM_FILE_FAIL = 225;
inline constexpr uint8_t FILE_FAIL_DEVICE_LIST = 11;
inline constexpr uint8_t FILE_FAIL_PARSE = 12;

// Sets device_file_dir to the working directory (".\\").
void Set_device_file_dir();
// Zeroes slot 0-9: 0, or -1 when slot > 9.
int Clear_device_slot(uint8_t slot);
// Copies the base set of slot 0-9 into its user copy.
void Save_device_slot_base(uint8_t slot);
// Loads the description file octl_generic_filename[slot] into slot 0-9 (see DEVLOAD_*).
uint8_t Load_device_description(uint8_t slot);
// Applies the user definition file (file, or octl_generic_userfile[slot] when null) to slot 0-9
// (see UDF_*).
uint8_t Load_udf(uint8_t slot, const char* file);
// Installs the user definition file in read_file_buffer into slot 0-9: 0, 3 on a section error,
// 128 without "<UDF_DEVICE_ID>" or "<UDF_EOF>".
int Install_udf(uint8_t slot);
// Loads every slot in use that is not loaded; a failed slot is cleared.
void Load_used_device_slots();
// Reloads every slot that a node names (after a language change: texts follow the language).
void Reload_device_library();
// The start-up check (attempt counter, device list, loads, alarm list clean-up, alarm 225).
void Check_device_library();
// Reads device.lst into the device list: 1, or 2-14 for what is missing or does not fit.
uint8_t Read_device_list();
// Appends an entry (id model "_" version, name name "-" version); none beyond DEVICE_LIST_MAX.
void Append_device_list_entry(const char* model, const char* version, const char* name, const char* file,
                              uint16_t category, uint16_t subcategory, const char* info);
// Sorts the device list by name without regard to case (equal names keep their order).
void Sort_device_list();
// Adds the emergency description files (*.emf) of the device directory to the device list, or
// points a slot back at the listed file when the list already has the device.
void Scan_emergency_files();

// How many reloads of the library were made since the program started.
extern int32_t device_library_reloads;
