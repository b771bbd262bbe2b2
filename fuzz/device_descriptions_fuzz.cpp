// Fuzz target: the parsers of device description files (description, old-format description,
// user file, library index, emergency file) and each section parser in each install mode. The
// first byte picks the parser, the rest is the file's text.
#include <cstdint>
#include <cstring>

#include "flash/file_layer.h"
#include "fuzz/harness.h"
#include "network/devices/description_parsers.h"

namespace {

device_slot slot;

void Ignore(const device_list_file_entry&, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        fuzz::Install_quiet_services();
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    size_t n = size - 1;
    if (n > size_t(READ_FILE_BUFFER_SIZE)) n = READ_FILE_BUFFER_SIZE;
    std::memcpy(read_file_buffer, data + 1, n);
    read_file_buffer[n] = 0;
    char* text = read_file_buffer;
    const int length = int(n);

    slot = device_slot{};
    std::strcpy(slot.device_id, "CASE01_0100");
    const text_block whole{text, text + length};
    const int mode = (pick >> 4) % 3;
    emf_info info{};
    switch (pick % 11) {
    case 0: Install_edf(slot, text, length); break;
    case 1: Parse_gdf(slot, text, length); break;
    case 2: Install_udf_text(slot, text, length); break;
    case 3: Parse_device_list(text, length, 190, Ignore, nullptr); break;
    case 4: Parse_emf_basic_info(text, length, &info); break;
    case 5: Install_group_texts(slot, whole, mode); break;
    case 6: Install_parameters(slot, whole, mode); break;
    case 7: Install_xml_names(slot, whole, mode); break;
    case 8: Install_alarm_texts(slot, whole, mode); break;
    case 9: Install_dyn_lists(slot, whole, mode); break;
    default: Install_device_specific(slot, whole, mode); break;
    }
    Parse_error_line(text);
    return 0;
}
