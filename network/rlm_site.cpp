// Site, login and clock requests of the remote data interface.
#include "network/rlm.h"

int Rlm_version(rlm_request&) { return 0; }
int Rlm_auth_level(rlm_request&) { return 0; }
int Rlm_login(rlm_request&) { return 0; }
int Rlm_contact(rlm_request&) { return 0; }
int Rlm_time(rlm_request&) { return 0; }
int Rlm_set_time(rlm_request&) { return 0; }
