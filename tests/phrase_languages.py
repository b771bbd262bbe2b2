#!/usr/bin/env python3
"""Every phrase that is a word has its line in all eight languages.

A phrase of Mmi/phrases.tbl (spare phrases "?" aside) that has no line in one of the seven other
languages shows in English there. That is right only for the phrases listed below, each under
its rule: letters and signs, units, refrigerants, names of products, makers and devices, the
controller's own codes, and the few phrases one language keeps in English. Any other phrase
without a line fails the test, named with its language and its English text, so a new phrase
gets its translations (tools/translations/<lang>.tsv, written by tools/apply_translations.py)
or, when it is a name, unit or code, its place in a list here.

Usage: phrase_languages.py REPOSITORY [--list]. With --list the phrases that lack a language are
printed one a line (language, phrase name, English text) and the exit code is 0.
"""
import pathlib
import re
import sys

LANGS = ['Spa', 'Por', 'Ger', 'Fre', 'Dut', 'Chi', 'Jap']
LINE = re.compile(r'^(Eng|Spa|Por|Ger|Fre|Dut|Chi|Jap) ((?:FPH|MPH)_\S+)\s+"((?:[^"\\]|\\.)*)"')

# Letters, digits and signs.
SYMBOLS = {
    'FPH_CARET', 'FPH_LEFTBRACE', 'FPH_RIGHTBRACE', 'FPH_BLANK', 'FPH_A', 'FPH_B', 'FPH_C',
    'FPH_P8', 'FPH_D', 'FPH_E', 'FPH_F', 'FPH_P12', 'FPH_G', 'FPH_H', 'FPH_I', 'FPH_J', 'FPH_K',
    'FPH_L', 'FPH_P19', 'FPH_M', 'FPH_N', 'FPH_O', 'FPH_P', 'FPH_Q', 'FPH_R', 'FPH_S', 'FPH_T',
    'FPH_U', 'FPH_W', 'FPH_X', 'FPH_Y', 'FPH_Z', 'FPH_P0', 'FPH_Day_letters', 'FPH_Holiday_digits',
}

# Units of measure.
UNITS = {
    'FPH_psi', 'FPH_Bar', 'FPH_F_129', 'FPH_C_130', 'FPH_Hz', 'FPH_gpm', 'FPH_fps', 'FPH_pH',
    'FPH_min', 'FPH_hr', 'FPH_sec', 'FPH_lpm', 'FPH_lps', 'FPH_hp', 'FPH_mBtu', 'FPH_Amp',
    'FPH_1_min', 'FPH_2_min', 'FPH_10_min', 'FPH_30_min', 'FPH_fc', 'FPH_kW', 'FPH_kWh', 'FPH_ppm',
    'FPH_RPM', 'FPH_V',
}

# Refrigerant names.
REFRIGERANTS = {
    'FPH_R12', 'FPH_R13', 'FPH_R13b1', 'FPH_R22', 'FPH_R23', 'FPH_R32', 'FPH_R114', 'FPH_R123',
    'FPH_R125', 'FPH_R134a', 'FPH_R142b', 'FPH_R152a', 'FPH_R170', 'FPH_R227', 'FPH_R290',
    'FPH_R401A', 'FPH_R401B', 'FPH_R402A', 'FPH_R402B', 'FPH_R403B', 'FPH_R404A', 'FPH_R407A',
    'FPH_R407B', 'FPH_R407C', 'FPH_R408A', 'FPH_R409A', 'FPH_R410A', 'FPH_R413A', 'FPH_R417A',
    'FPH_R500', 'FPH_R502', 'FPH_R503', 'FPH_R507', 'FPH_R600', 'FPH_R600a', 'FPH_R717',
    'FPH_R744', 'FPH_R1270',
}

# Names of products, makers, devices, sensor types and output ranges, and each language by its
# own name.
NAMES = {
    'FPH_PT1000', 'FPH_QRS61_200', 'FPH_QRS61_500', 'FPH_HXT240', 'FPH_EMHS_3', 'FPH_EMHS3_1',
    'FPH_EMHS_4', 'FPH_PHOTO_OD_1', 'FPH_PHOTO_ID', 'FPH_PHOTO_SKY', 'FPH_HGM_CHAN',
    'FPH_HGM_LEAK', 'FPH_P78_200A_CT', 'FPH_Leak_5V', 'FPH_IR_F4_R', 'FPH_Percent_5V',
    'FPH_Percent_10V', 'FPH_UWJ_Leak10V', 'FPH_UWJ_KW_10V', 'FPH_P86_0_10_Volts',
    'FPH_P87_10_0_Volts', 'FPH_P88_0_5_Volts', 'FPH_English', 'FPH_Espa_ol', 'FPH_Portugu_s',
    'FPH_Deutsch', 'FPH_Fran_ais', 'FPH_Nederl', 'FPH_QR7_CM_Module', 'FPH_QR7_MV430_Unit',
    'FPH_QRC_52x', 'FPH_QRC_52x_Controls', 'FPH_Bitzer', 'FPH_Carrier', 'FPH_Quenlar',
    'FPH_Cutler_Hammer', 'FPH_JQV', 'FPH_QRC_521', 'FPH_QRC_524', 'FPH_QRC_525', 'FPH_AHU',
    'FPH_Brevane', 'FPH_XJT', 'FPH_QMC', 'FPH_EMON', 'FPH_HGM', 'FPH_Yokogawa', 'FPH_EEPR',
    'FPH_Powerlink', 'FPH_RTC', 'FPH_Square_D', 'FPH_VFX', 'FPH_QR7_MV430', 'FPH_430_Subcool',
    'FPH_NA', 'FPH_QRV', 'FPH_TZB',
}

# Codes and abbreviations the controller shows as they are: node types, case-controller
# states, keys and buttons, formula words, HI/LO, date formats and the condenser split codes.
CODES = {
    'FPH_Acc', 'FPH_AreaC', 'FPH_Bcast', 'FPH_Bcast_Rec', 'FPH_C_I', 'FPH_C_O', 'FPH_Ca',
    'FPH_CoilC', 'FPH_CT', 'FPH_CR', 'FPH_GN', 'FPH_52X', 'FPH_RT', 'FPH_UM', 'FPH_LP', 'FPH_VF',
    'FPH_CM', 'FPH_QM', 'FPH_DM', 'FPH_DC', 'FPH_CH', 'FPH_Ctl', 'FPH_Cal', 'FPH_DimrFB',
    'FPH_ExSht', 'FPH_FOTO', 'FPH_HI', 'FPH_HVAC', 'FPH_KVOff', 'FPH_LO', 'FPH_LoSup', 'FPH_Modem',
    'FPH_N_A', 'FPH_OI', 'FPH_OK', 'FPH_PG_DN', 'FPH_PG_DN_2272', 'FPH_PG_UP', 'FPH_RO',
    'FPH_SADef', 'FPH_SCool', 'FPH_SHeat', 'FPH_SI', 'FPH_SnsrF', 'FPH_ID', 'FPH_SvcSh',
    'FPH_P0_Ref', 'FPH_First_true_line', 'FPH_TrmDf', 'MPH_OK_3522', 'FPH_MM_DD_YY', 'FPH_MM_DD_YYYY',
    'FPH_DD_MM_YY', 'FPH_DD_MM_YYYY', 'FPH_1valve_1split', 'FPH_2valve_2split', 'FPH_2valve_3split',
    'FPH_3valve_3split',
}

# The clear-database prompts, kept in English with the start-up boxes that show before the
# database (and so the language) is read.
START_UP_MESSAGES = {
    'MPH_Do_you_wish_to_clear_the_datab', 'MPH_The_database_needs_to_be_clear',
}

# Phrases that one language keeps in English: the same word in that language, no room on the
# LCD for the word, characters the LCD font lacks, or (Chinese and Japanese) the shell's menus
# and dialogs.
ENGLISH_IN = {
    'Spa': {
        'FPH_Off', 'FPH_On',
    },
    'Por': {
        'FPH_Off', 'FPH_On',
    },
    'Ger': {
        'MPH_No_available_connections_on_QR',
    },
    'Fre': {
        'FPH_Off', 'FPH_On',
    },
    'Dut': {
        'FPH_No', 'FPH_On',
    },
    'Chi': {
        'FPH_Pulse', 'FPH_Off_Still_Proven', 'FPH_Ice_Cream', 'FPH_Beer_Box', 'FPH_Beverage',
        'FPH_Pizza', 'FPH_Juice', 'FPH_Poultry', 'FPH_Well', 'FPH_Beer', 'FPH_Called',
        'FPH_OA_LAT', 'FPH_Product', 'MPH_Select_graph_colors', 'MPH_Select_icon_style',
        'MPH_Select_main_window_colors', 'MPH_ID_Commands_for_working_with_a_wi',
        'MPH_ID_Restore_Restore_the_window_to', 'MPH_ID_Move_Change_the_window_positio',
        'MPH_ID_Size_Change_the_window_size', 'MPH_ID_Mi_nimize_Reduce_the_window_to',
        'MPH_ID_Ma_ximize_Enlarge_the_window_t', 'MPH_ID_Quit_t_Alt_F4_Quit_the_applica',
        'MPH_ID_Close_t_Alt_F4_Close_the_windo', 'MPH_ID_Session_Toggle_the_Session_Win',
        'MPH_ID_Bold_font_Toggle_bold_font', 'MPH_ID_File_File_Menu',
        'MPH_ID_Load_Database_Load_database_fr', 'MPH_ID_Load_Files_Send_files_from_dis',
        'MPH_ID_Save_Database_Save_database_to', 'MPH_ID_Print_Screen_Print_current_scr',
        'MPH_ID_Print_Points_Print_configured', 'MPH_ID_Print_Set_up_Select_printing_o',
        'MPH_ID_Pa_ge_Setup_Select_page_option', 'MPH_ID_E_xit_Quit_the_application',
        'MPH_ID_Edit_Edit_Menu', 'MPH_ID_Font_Select_font', 'MPH_ID_Options_Select_window_options',
        'MPH_ID_View_View_Menu', 'MPH_ID_Small_Window_Re_size_to_small',
        'MPH_ID_Large_Window_Re_size_to_large', 'MPH_ID_Defrost_Map_Display_defrost_ma',
        'MPH_ID_Simulator_Simulator_Menu', 'MPH_ID_HVAC_Task_Toggle_HVAC_algorith',
        'MPH_ID_Lighting_Task_Toggle_Lighting', 'MPH_ID_Misc_Task_Toggle_Misc_algorith',
        'MPH_ID_Refrig_Task_Toggle_Refrigerati', 'MPH_ID_RO_Board_Toggle_RO_Board_simul',
        'MPH_ID_SI_Board_Toggle_SI_Board_simul', 'MPH_ID_OI_Board_Toggle_OI_Board_simul',
        'MPH_ID_P3466_52x_Controls_Toggle_52x_Co', 'MPH_ID_Auth_Authorization_Menu',
        'MPH_ID_Make_it_so_Engage_authorizatio', 'MPH_Reload_phrases_tbl', 'MPH_Load',
        'MPH_Merge_to_phrases_new', 'MPH_Save', 'MPH_Load_Wexo', 'MPH_Clear_All_Text',
        'MPH_Delete_Text_Cursor_To_End', 'MPH_Run', 'MPH_Run_Output_at_Bottom_t_Shift_E',
        'MPH_Run_Output_Here_t_Enter', 'MPH_Monitor', 'MPH_PcPrintf_to_Session_Window',
        'MPH_PcPrintf_to_File_SIM38_OUT', 'MPH_Window', 'MPH_Win_Standard', 'MPH_Win_640x480',
        'MPH_Win_320x240', 'MPH_AMX_640x480_Color', 'MPH_AMX_320x240_Color',
        'MPH_AMX_320x240_Monochrome', 'MPH_Color_Info', 'MPH_Pixel_Info', 'MPH_Options',
        'MPH_Text', 'MPH_Background', 'MPH_Default_3504', 'MPH_Background_3505', 'MPH_Trace_1',
        'MPH_Trace_2', 'MPH_Trace_3', 'MPH_Trace_4', 'MPH_Trace_5', 'MPH_Default_3511',
        'MPH_Color_3512', 'MPH_Monochrome', 'MPH_Initialization_Warning', 'MPH_Database_Warning',
        'MPH_Print_Options', 'MPH_Printing', 'MPH_Apply', 'MPH_Best_Fit', 'MPH_Cancel',
        'MPH_No_3521', 'MPH_Sca_le', 'MPH_Stretch_to_Page', 'MPH_Yes_3525', 'MPH_file',
        'MPH_Page_Setup', 'MPH_Sending', 'MPH_to_print_spooler', 'MPH_X_Axis', 'MPH_Y_Axis',
    },
    'Jap': {
        'FPH_Air', 'FPH_Pulse', 'FPH_Ack', 'FPH_Addr', 'FPH_False', 'FPH_True', 'FPH_at',
        'FPH_Case', 'FPH_Off_Still_Proven', 'FPH_Cyc', 'FPH_Fan', 'FPH_Seafood_Box',
        'FPH_Beverage', 'FPH_Seafood', 'FPH_Poultry', 'FPH_for', 'FPH_Graph', 'FPH_Icons',
        'FPH_in', 'FPH_Ice_Machine', 'FPH_Lvl', 'FPH_Max', 'FPH_Min',
        'FPH_OA_Coil', 'FPH_OA_LAT', 'FPH_Product', 'FPH_Relay', 'FPH_WC_Pump',
        'MPH_Select_graph_colors', 'MPH_Select_icon_style', 'MPH_Select_main_window_colors',
        'MPH_ID_Commands_for_working_with_a_wi', 'MPH_ID_Restore_Restore_the_window_to',
        'MPH_ID_Move_Change_the_window_positio', 'MPH_ID_Size_Change_the_window_size',
        'MPH_ID_Mi_nimize_Reduce_the_window_to', 'MPH_ID_Ma_ximize_Enlarge_the_window_t',
        'MPH_ID_Quit_t_Alt_F4_Quit_the_applica', 'MPH_ID_Close_t_Alt_F4_Close_the_windo',
        'MPH_ID_Session_Toggle_the_Session_Win', 'MPH_ID_Bold_font_Toggle_bold_font',
        'MPH_ID_File_File_Menu', 'MPH_ID_Load_Database_Load_database_fr',
        'MPH_ID_Load_Files_Send_files_from_dis', 'MPH_ID_Save_Database_Save_database_to',
        'MPH_ID_Print_Screen_Print_current_scr', 'MPH_ID_Print_Points_Print_configured',
        'MPH_ID_Print_Set_up_Select_printing_o', 'MPH_ID_Pa_ge_Setup_Select_page_option',
        'MPH_ID_E_xit_Quit_the_application', 'MPH_ID_Edit_Edit_Menu', 'MPH_ID_Font_Select_font',
        'MPH_ID_Options_Select_window_options', 'MPH_ID_View_View_Menu',
        'MPH_ID_Small_Window_Re_size_to_small', 'MPH_ID_Large_Window_Re_size_to_large',
        'MPH_ID_Defrost_Map_Display_defrost_ma', 'MPH_ID_Simulator_Simulator_Menu',
        'MPH_ID_HVAC_Task_Toggle_HVAC_algorith', 'MPH_ID_Lighting_Task_Toggle_Lighting',
        'MPH_ID_Misc_Task_Toggle_Misc_algorith', 'MPH_ID_Refrig_Task_Toggle_Refrigerati',
        'MPH_ID_RO_Board_Toggle_RO_Board_simul', 'MPH_ID_SI_Board_Toggle_SI_Board_simul',
        'MPH_ID_OI_Board_Toggle_OI_Board_simul', 'MPH_ID_P3466_52x_Controls_Toggle_52x_Co',
        'MPH_ID_Auth_Authorization_Menu', 'MPH_ID_Make_it_so_Engage_authorizatio',
        'MPH_Reload_phrases_tbl', 'MPH_Load', 'MPH_Merge_to_phrases_new', 'MPH_Save',
        'MPH_Load_Wexo', 'MPH_Clear_All_Text', 'MPH_Delete_Text_Cursor_To_End', 'MPH_Run',
        'MPH_Run_Output_at_Bottom_t_Shift_E', 'MPH_Run_Output_Here_t_Enter', 'MPH_Monitor',
        'MPH_PcPrintf_to_Session_Window', 'MPH_PcPrintf_to_File_SIM38_OUT', 'MPH_Window',
        'MPH_Win_Standard', 'MPH_Win_640x480', 'MPH_Win_320x240', 'MPH_AMX_640x480_Color',
        'MPH_AMX_320x240_Color', 'MPH_AMX_320x240_Monochrome', 'MPH_Color_Info', 'MPH_Pixel_Info',
        'MPH_Options', 'MPH_Text', 'MPH_Background', 'MPH_Default_3504', 'MPH_Background_3505',
        'MPH_Trace_1', 'MPH_Trace_2', 'MPH_Trace_3', 'MPH_Trace_4', 'MPH_Trace_5',
        'MPH_Default_3511', 'MPH_Color_3512', 'MPH_Monochrome', 'MPH_Initialization_Warning',
        'MPH_Database_Warning', 'MPH_Print_Options', 'MPH_Printing', 'MPH_Apply', 'MPH_Best_Fit',
        'MPH_Cancel', 'MPH_No_3521', 'MPH_Sca_le', 'MPH_Stretch_to_Page', 'MPH_Yes_3525',
        'MPH_file', 'MPH_Page_Setup', 'MPH_Sending', 'MPH_to_print_spooler', 'MPH_X_Axis',
        'MPH_Y_Axis',
    },
}

ENGLISH_EVERYWHERE = SYMBOLS | UNITS | REFRIGERANTS | NAMES | CODES | START_UP_MESSAGES


def read_phrases(path):
    """The English text of every phrase, in file order, and the languages each has a line in."""
    english = {}
    languages = {}
    for line in path.read_text(encoding='utf-8-sig').split('\n'):
        m = LINE.match(line)
        if not m:
            continue
        tag, name, text = m.groups()
        if tag == 'Eng':
            english[name] = text
        else:
            languages.setdefault(name, set()).add(tag)
    return english, languages


def lacking(english, languages):
    """(language, name, English text) of each phrase line that is missing against the lists."""
    out = []
    for name, text in english.items():
        if text == '?' or name in ENGLISH_EVERYWHERE:
            continue
        for lang in LANGS:
            if lang not in languages.get(name, ()) and name not in ENGLISH_IN[lang]:
                out.append((lang, name, text))
    return out


def main():
    if len(sys.argv) < 2:
        print('usage: phrase_languages.py REPOSITORY [--list]')
        return 2
    english, languages = read_phrases(pathlib.Path(sys.argv[1]) / 'Mmi' / 'phrases.tbl')
    missing = lacking(english, languages)
    if '--list' in sys.argv[2:]:
        for lang, name, text in missing:
            print('%s\t%s\t%s' % (lang, name, text))
        return 0
    unknown = sorted(n for n in ENGLISH_EVERYWHERE.union(*ENGLISH_IN.values()) if n not in english)
    for name in unknown:
        print('listed phrase %s is not in the phrase file' % name)
    for lang, name, text in missing:
        print('%s has no line for %s "%s"' % (lang, name, text))
    names = len({name for _, name, _ in missing})
    if missing:
        print('%d phrases lack %d lines; translate them or list them under their rule' % (names, len(missing)))
    return 1 if missing or unknown else 0


if __name__ == '__main__':
    sys.exit(main())
