// What several fuzz targets share: quiet shell services and a scratch run tree.
//
// A target that lets its input reach code which writes files runs each input inside a scratch
// data folder of its own process (<tmp>/win38_fuzz_<pid>/run/38, so that the firmware's
// developer folders "..\\Mmi", "..\\Bmp" and the like land in <tmp>/win38_fuzz_<pid>/run), and
// empties the run tree after each input. Each file written there is capped in size by the
// process's file-size limit, so no input can fill the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Largest file any input may write (bytes); a longer write fails as a full disk would.
inline constexpr uint64_t FILE_BYTES_MAX = 8u << 20;
// Most bytes all files of one input may hold together before the harness stops the input.
inline constexpr uint64_t INPUT_BYTES_MAX = 64u << 20;

// Installs shell services that swallow every trace and answer every message box with OK.
void Install_quiet_services();

// Installs the quiet services with what the console's commands need beside them: the monitor
// level and the snapshot services (SAVERAM, S38 and the snapshot commands write and read real
// files in the scratch folder). Then enters the scratch folder (below).
void Install_console_services();

// Creates the scratch run tree on first use (and sets the file-size cap), registers it with
// the file layer and makes its data folder the current directory. Returns the data folder.
const std::string& Enter_scratch_folder();

// Removes everything below the scratch run tree, recreates the empty data folder and goes back
// to the folder the process started in (where libFuzzer's relative corpus names point).
void Empty_scratch_folder();

// Bytes held by the files below the scratch run tree.
uint64_t Scratch_bytes();

// Writes bytes as the file `name` of the scratch data folder; returns its full path (empty
// when it could not be written).
std::string Write_scratch_file(const char* name, const uint8_t* data, size_t size);

}  // namespace fuzz
