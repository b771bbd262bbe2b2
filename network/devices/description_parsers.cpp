// Parsers of the device description files; see description_parsers.h.
#include "network/devices/description_parsers.h"

int32_t Convert_unit_value(int32_t v, int) { return v; }
int32_t Convert_tenths_unit(int32_t v, int) { return v; }
int Install_group_texts(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Install_parameters(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Install_xml_names(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Install_alarm_texts(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Install_dyn_lists(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Install_device_specific(device_slot&, text_block, int) { return DEVPARSE_ERROR; }
int Parse_gdf(device_slot&, char*, int) { return DEVPARSE_NOT_GDF; }
int Install_edf(device_slot&, char*, int) { return DEVPARSE_ERROR; }
int Install_udf_text(device_slot&, const char*, int) { return DEVPARSE_ERROR; }
bool Parse_emf_basic_info(const char*, int, emf_info*) { return false; }
uint8_t Parse_device_list(const char*, int, int, void (*)(const device_list_file_entry&, void*), void*) { return 2; }
