// The firmware start of a run.
#include "testsupport/startup.h"

#include "text/lcd_charset.h"
#include "Mmi/lcd_setup.h"
#include "Mmi/mmi_task.h"
#include "Mmi/screen_files.h"
#include "alarms/alarm_task.h"
#include "hvac/hvac_task.h"
#include "lighting/bool_task.h"
#include "lighting/lite_task.h"
#include "site/site_install.h"
#include "kernel/message.h"
#include "kernel/rtim.h"
#include "kernel/smon.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "history/hist_sampler.h"
#include "history/offl_server.h"
#include "network/link_entries.h"
#include "network/link_task.h"
#include "network/nodes/io_task.h"
#include "refrigeration/refr_task.h"

// Brings the firmware to the point where its kernel can run, and optionally starts it.
// Prepare_firmware does the set-up in a fixed order, the LCD before the screens and the task
// installs; Start_firmware adds Kernel_start as the last step.
uint8_t Prepare_firmware(uint8_t* image, uint8_t lcd_style)
{
    Init_timer_slots();
    Init_buffer_statistics();
    // Init_lcd gets no style argument, so the global has to be set first.
    lcd_type = lcd_style;
    Init_lcd(image, nullptr);
    Register_compiled_screens();
    Mmi_install();
    Rtim_install();
    Alrm_install();
    Smon_install();
    Refr_install();
    Hvac_install();
    Lite_install();
    Bool_install();
    Site_install();
    Hist_install();
    Offl_install();
    Dbif_install();
    Link_tasks_install();
    Ioid_install();
    // Read back from the global, so it can differ from lcd_style.
    return lcd_type;
}

void Start_firmware(uint8_t* image, uint8_t lcd_style)
{
    Prepare_firmware(image, lcd_style);
    Kernel_start();
}
