// Equipment records of the remote data interface: rack and suction-group configuration and live
// values, fixed-width status records of circuits, air handlers and lighting zones. Each handler
// takes the whole request record and returns the data length of its reply.
#pragma once

#include <cstdint>

int Rlm_racks(uint8_t* rec);
int Rlm_circuit(uint8_t* rec);
int Rlm_circuits(uint8_t* rec);
int Rlm_ahu(uint8_t* rec);
int Rlm_ahus(uint8_t* rec);
int Rlm_light_zone(uint8_t* rec);
int Rlm_light_zones(uint8_t* rec);

// Record builders: each writes one '$'-ended record into out (at most size bytes with its NUL)
// and returns its length. s, c, k and index are 0-based.
int Rlm_circuit_record(char* out, int size, int s, int c, int k);
int Rlm_ahu_record(char* out, int size, int index);
int Rlm_zone_record(char* out, int size, int index);
