/* parameters by name */
#define MY_PNUM syst_low_ct_trig_level
static const char* s = "refr_two_stage_cntl_enabl \" still a literal";
int f(void) { return Db_getval(hist_sram_atomic, 3) + Db_getval(refr_sctn_grp_index, 2, ALL); }
// PH_ phrases and lists
void g() { Get_phrase(PHR_MAIN_MENU); Show(LST_YES_NO, '\'', "a/*b*/c"); }
#ifdef X
 x = { { 1, 2 }, [3] = syst_pvcs_revision };
#endif
