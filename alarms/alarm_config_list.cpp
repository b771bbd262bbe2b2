#include "alarms/alarm_config_list.h"

void Build_alarm_cfg_list() {}
void Add_alarm_cfg_item(int, int, int, int, int, int) {}
int Apply_alarm_cfg_entry(int, int, int) { return 0; }
bool Find_alarm_cfg_entry(const acfg_edit_rec*, int, int, int) { return false; }
int New_alarm_cfg_entry(const acfg_edit_rec*, int, int) { return -1; }
void Update_alarm_cfg_entry(const acfg_edit_rec*, int, int) {}
